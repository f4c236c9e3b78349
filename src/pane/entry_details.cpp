// Selection changes: navigation for the Home and Sheets trees; for the
// Favorites and History trees the information area says when and where the
// selected favorite or history entry comes from.
#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/date_format.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"
#include "platform/ui/tree_view.h"
#include "store/entry_labels.h"

namespace vellumax {
// Sorts a selection change by the tree it came from. The Home tree navigates only when the mouse
// made the selection and Excel is not in edit mode; the Sheets tree navigates either way and
// passes on whether it was the mouse. The remaining three trees go to showEntryDetails, which
// parses the item's label, puts prefix, date, time and folder together and hands the text to
// showInfo.
void Pane::onSelectionChanged(const ui::Notify& notify) {
    auto* tree = treeOf(notify.from);
    bool byMouse = notify.action == ui::SelAction::byMouse;
    if (tree == windows.hwndTree && byMouse && !excelIsEditing())
        addin_.explorer().navigateHome(notify.newItem);
    else if (tree == windows.hwndTreeSheets)
        addin_.explorer().navigateSheets(notify.newItem, byMouse);
    else if (tree == windows.hwndTreeFavs || tree == windows.hwndTreeHistory ||
             tree == windows.hwndTreeHistoryComplete)
        showEntryDetails(*tree, notify.newItem);
}

void Pane::showEntryDetails(ui::TreeView& tree, ui::TreeItem* item) {
    if (!item || !tree.contains(item)) return;
    auto* parent = tree.parent(item);
    // Top-level rows have no parent and the groups hang under itemGroups; for both the information
    // area keeps its present text.
    if (!parent || parent == items.itemGroups) return;

    const std::string& label = tree.text(item);
    const bool isFavorite = &tree == windows.hwndTreeFavs;
    sys::LocalTime when;
    std::string_view path;
    std::string prefix;
    if (isFavorite) {
        const FavoriteEntry favorite = parseFavorite(label);
        when = favorite.added;
        path = favorite.path;
        prefix = "Added on ";
    } else {
        const HistoryEntry entry = parseHistoryEntry(label);
        when = entry.when;
        path = entry.path;
        switch (static_cast<HistoryKind>(entry.kind)) {
            case HistoryKind::opened:
                prefix = "Opened on ";
                break;
            case HistoryKind::saved:
                prefix = "Saved on ";
                break;
            case HistoryKind::switchedTo:
                prefix = "Switched-to on ";
                break;
            // A kind outside the three leaves the prefix empty, so the text starts with the date.
            default:
                break;
        }
    }
    // The limit of 90 characters applies to the date part alone; the time is formatted separately
    // below and cannot be cut off by it.
    std::string date =
        sys::truncateChars(sys::formatDateTime(when, "ddd',' MMMM dd',' yyyy  'at'  "), 90);
    std::string text = prefix + date + sys::formatDateTime(when, "hh':'mm tt") + "\r\n" +
                       sys::folderPart(std::string(path));
    showInfo(text);
}

}  // namespace vellumax
