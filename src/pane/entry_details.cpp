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

namespace vellumax {
namespace {

int digitsAt(const std::string& label, std::size_t start, std::size_t length) {
    return static_cast<int>(sys::parseLeadingInt(
        std::string_view(label).substr(std::min(start, label.size()), length)));
}

}  // namespace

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
    if (!parent || parent == items.itemGroups) return;

    const std::string& label = tree.text(item);
    sys::LocalTime when;
    when.year = digitsAt(label, 0, 4);
    when.month = digitsAt(label, 4, 2);
    when.day = digitsAt(label, 6, 2);
    when.hour = digitsAt(label, 8, 2);
    when.minute = digitsAt(label, 10, 2);

    bool isFavorite = &tree == windows.hwndTreeFavs;
    std::string prefix;
    if (isFavorite) {
        prefix = "Added on ";
    } else if (label.size() > 14) {
        switch (label[14]) {
            case '0':
                prefix = "Opened on ";
                break;
            case '1':
                prefix = "Saved on ";
                break;
            case '2':
                prefix = "Switched-to on ";
                break;
            default:
                break;
        }
    }
    std::string date =
        sys::truncateChars(sys::formatDateTime(when, "ddd',' MMMM dd',' yyyy  'at'  "), 90);
    std::size_t pathStart = isFavorite ? 12 : 15;
    std::string path = label.size() > pathStart ? label.substr(pathStart) : std::string();

    std::string text =
        prefix + date + sys::formatDateTime(when, "hh':'mm tt") + "\r\n" + sys::folderPart(path);
    showInfo(text);
}

}  // namespace vellumax
