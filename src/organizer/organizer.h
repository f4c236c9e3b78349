#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/excel/fwd.h"
#include "platform/ui/dialog.h"

namespace ui {
class TreeItem;
class TreeView;
}  // namespace ui

namespace vellumax {

class Addin;

// The sheet sort modes, in the order of the sort menu.
enum class SortMode { azAlpha, zaAlpha, azAlnum, zaAlnum, byVisibility, byProtection };

// What applyToSelectedSheets does to each selected sheet.
enum class SheetOperation { remove, print, visible, hidden, veryHidden, unprotect, protect };

// The Sheets organizer: operations on the sheets selected in the Sheets tree
// across workbooks, inserting many sheets at once, and the sorts of sheets,
// object lists and favorites.
class Organizer {
public:
    explicit Organizer(Addin& addin) : addin_(addin) {}

    // The selected sheet items in display order (workbook nodes never take part).
    std::vector<ui::TreeItem*> selectionList() const;
    // The context menu's "Delete Sheets".
    void deleteSheets();
    // Applies one operation to every selected sheet; password only for protect.
    void applyToSelectedSheets(SheetOperation operation,
                               std::optional<std::string> password = std::nullopt);
    // The protect dialog (resource 31680) and its procedure.
    void protectSelectedSheets();
    void protectDialogProc(ui::Dialog& dialog, const ui::DialogMessage& message);

    // The insert dialog (resource 31679) and its procedure.
    void insertMultipleSheets();
    void insertProc(ui::Dialog& dialog, const ui::DialogMessage& message);

    // Reorders the sheets of the selected workbook in the workbook itself.
    void sortSheets(SortMode mode);
    // Reorders and renumbers the objects listed under the selected Home tree category, once.
    void sortObjectList();
    // The Favorites tree: the groups by name, and the favorites of the selection's parent by
    // file name.
    void sortGroups();
    void sortTheseFavorites();

private:
    // False, after telling the user, when the operation would leave a workbook without a
    // visible sheet.
    bool visibleSheetCheck(const std::vector<ui::TreeItem*>& list, const char* message);
    bool confirmRemoval(std::size_t count);
    // The workbook of a sheet item, found by its node's text; null when it is gone.
    excel::WorkbookPtr workbookOf(ui::TreeItem* sheetItem) const;
    // Brings the Sheets tree up to date after sheets changed.
    void refreshSheetsTree();
    ui::TreeView& sheetsTree() const;

    Addin& addin_;
};

}  // namespace vellumax
