// Operations on the sheets selected in the Sheets tree: show, hide, protect,
// unprotect, delete and print, with the checks made before anything changes.
#include <map>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "organizer/organizer.h"
#include "organizer/sheet_items.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

// Carries out one operation on the sheets selected in the Sheets tree, which may belong to several
// workbooks. The selection is collected first, then checked so that no workbook loses its last
// visible sheet, and deletions are confirmed. The loop over the sheets runs inside a SheetOpScope,
// and the tree is refreshed only after that scope has ended. A sheet that fails does not stop the
// ones after it. The protect dialog only gathers an optional password and passes it to the same
// loop, where the copies made for the call are wiped after use.
constexpr const char* kNoVisibleSheetOnDelete =
    "You are trying to delete all visible worksheets in a workbook. At least one sheet must be "
    "visible in a workbook.";
constexpr const char* kNoVisibleSheet =
    "The operation will result in a workbook with no visible sheets. At least one sheet must be "
    "visible in a workbook. The operation is cancelled.";
constexpr const char* kFailureListStart =
    "The operation failed on the following workbooks because their structure is protected: \n";
// The failure list never grows beyond this many characters; names that do not fit are counted.
constexpr std::size_t kFailureListChars = 899;
// The unprotect prompt's title buffer.
constexpr std::size_t kPromptTitleChars = 99;

// The protected-structure workbooks, named once per entry, as the message shows them.
std::string failureList(const std::vector<std::string>& names) {
    std::string text = kFailureListStart;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string line = "\n" + names[i];
        // The room for this line is set aside before a name is added, so the shortened ending fits
        // if the next name does not. With three names, accepting the first reserves "and 2 more",
        // which is exactly what is returned when the second is too long.
        std::string rest = "\nand " + std::to_string(names.size() - i - 1) + " more";
        bool last = i + 1 == names.size();
        // The last name needs no reserve, because nothing can follow it.
        if (sys::charCount(text) + sys::charCount(line) + (last ? 0 : sys::charCount(rest)) >
            kFailureListChars) {
            return text + "\nand " + std::to_string(names.size() - i) + " more";
        }
        text += line;
    }
    return text;
}

// Restores alerts and screen updating, and lets the Sheets tree follow again, however the
// operation ends.
class SheetOpScope {
public:
    // Alerts are off because Excel would otherwise ask for confirmation at each deleted sheet. The
    // flag marks the operation for the explorer until the destructor clears it.
    SheetOpScope(Addin& addin) : addin_(addin) {
        addin_.explorer().sheetOpInProgress = true;
        auto& app = *addin_.host().wordAppSW;
        app.setDisplayAlerts(false);
        app.setScreenUpdating(false);
    }
    ~SheetOpScope() {
        // Cleared before the application is called, so the tree can follow again even when
        // restoring the settings fails.
        addin_.explorer().sheetOpInProgress = false;
        atHandlerEdge([&] {
            auto& app = *addin_.host().wordAppSW;
            app.setDisplayAlerts(true);
            app.setScreenUpdating(true);
        });
    }
    // A copy would restore the settings when it is destroyed, while the operation is still
    // running.
    SheetOpScope(const SheetOpScope&) = delete;
    SheetOpScope& operator=(const SheetOpScope&) = delete;

private:
    Addin& addin_;
};

// Builds the arguments for both directions, since unprotecting also goes through the sheet's
// protect call, with contents false. Drawings and scenarios take the opposite of their present
// state. For an unprotected worksheet, protecting therefore sets all three to true; for a fully
// protected one, unprotecting sets all three to false.
excel::ProtectArgs protectArgsFor(excel::Sheet& sheet, bool contents,
                                  const std::optional<std::string>& password) {
    excel::ProtectArgs args;
    args.password = password;
    args.contents = contents;
    args.userInterfaceOnly = sheet.protectionMode();
    args.drawingObjects = !sheet.protectDrawingObjects();
    // Sheets can also be of other kinds, such as chart sheets. These return early, with the
    // scenarios and permission fields as ProtectArgs initializes them.
    auto* worksheet = dynamic_cast<excel::Worksheet*>(&sheet);
    if (!worksheet) return args;
    // The user's earlier permissions are kept; only contents, drawings and scenarios change.
    args.scenarios = !sheet.protectScenarios();
    // A protect call sets the permissions anew, so the present ones are read and passed along; one
    // that is left out here would not be carried over.
    auto p = worksheet->protection();
    args.allowFormattingCells = p->allowFormattingCells();
    args.allowFormattingColumns = p->allowFormattingColumns();
    args.allowFormattingRows = p->allowFormattingRows();
    args.allowInsertingColumns = p->allowInsertingColumns();
    args.allowInsertingRows = p->allowInsertingRows();
    args.allowInsertingHyperlinks = p->allowInsertingHyperlinks();
    args.allowDeletingColumns = p->allowDeletingColumns();
    args.allowDeletingRows = p->allowDeletingRows();
    args.allowSorting = p->allowSorting();
    args.allowFiltering = p->allowFiltering();
    args.allowUsingPivotTables = p->allowUsingPivotTables();
    return args;
}

}  // namespace

ui::TreeView& Organizer::sheetsTree() const { return *addin_.pane().windows.hwndTreeSheets; }

std::vector<ui::TreeItem*> Organizer::selectionList() const {
    auto& tree = sheetsTree();
    std::vector<ui::TreeItem*> list;
    // Workbook nodes are the items without a parent. The methods that take this list read each
    // item's parent without a check, so they depend on this filter.
    for (auto* item : tree.visibleItems())
        if (tree.isSelected(item) && tree.parent(item)) list.push_back(item);
    return list;
}

excel::WorkbookPtr Organizer::workbookOf(ui::TreeItem* sheetItem) const {
    auto& tree = sheetsTree();
    // The item must be a sheet item, because its parent's text is the lookup key. A failed lookup
    // gives null as well, and the loops below skip such a sheet.
    auto& workbooks = addin_.host().workbooks;
    if (!workbooks) return nullptr;
    std::string name = tree.text(tree.parent(sheetItem));
    return absentOnError([&] { return workbooks->item(name); });
}

// Compares, for each workbook node, the visible sheets with the visible ones among the selected.
// With three visible sheets, selecting two of them and a hidden one leaves 3 - 2 = 1 and passes;
// selecting all three leaves 0, which shows the message and returns false. Without a workbooks
// collection the check passes.
bool Organizer::visibleSheetCheck(const std::vector<ui::TreeItem*>& list, const char* message) {
    auto& tree = sheetsTree();
    auto& workbooks = addin_.host().workbooks;
    if (!workbooks) return true;
    // Grouped by workbook node, because the rule applies to each workbook separately and the
    // selection can span several.
    std::map<ui::TreeItem*, std::vector<ui::TreeItem*>> entriesByNode;
    for (auto* item : list) entriesByNode[tree.parent(item)].push_back(item);
    for (auto* node = tree.root(); node; node = tree.nextSibling(node)) {
        // The node's value counts from 0 and the collection's index from 1.
        auto wb = absentOnError([&] { return workbooks->item(tree.value(node) + 1); });
        auto sheets = wb ? absentOnError([&] { return wb->sheets(); }) : nullptr;
        // A workbook whose sheets cannot be read is passed over and does not block the operation.
        if (!sheets) continue;
        int visible = 0;
        for (int j = 1; j <= sheets->count(); ++j)
            if (sheets->item(j)->visible() == excel::visibility::visible) ++visible;
        int selectedVisible = 0;
        // A node without selected sheets gets an empty list here, so nothing is subtracted for it.
        for (auto* item : entriesByNode[node]) {
            auto sheet =
                absentOnError([&] { return sheets->item(plainSheetName(tree.text(item))); });
            // Selected sheets that are hidden already do not lower the number of visible ones, so
            // they are not counted.
            if (sheet && sheet->visible() == excel::visibility::visible) ++selectedVisible;
        }
        if (visible - selectedVisible < 1) {
            addin_.desktop().messageBox(nullptr, message, "Brimwork", sys::Buttons::ok,
                                        sys::Icon::none);
            return false;
        }
    }
    return true;
}

bool Organizer::confirmRemoval(std::size_t count) {
    return addin_.desktop().messageBox(
               &sheetsTree(),
               "Are you sure you want to remove " + std::to_string(count) + " sheet(s)?",
               "Vellumax", sys::Buttons::yesNo, sys::Icon::warning) != sys::Answer::no;
}

void Organizer::refreshSheetsTree() {
    // deleteSheets, applyToSelectedSheets and insertProc clear sheetOpInProgress before they come
    // here. The sheets are updated first and their labels second.
    auto& explorer = addin_.explorer();
    explorer.updateSheets();
    explorer.updateSheetLabels(false);
    sheetsTree().invalidate();
}

void Organizer::deleteSheets() {
    // Excel rejects calls from outside while a cell is being edited, so nothing is started then.
    if (addin_.pane().excelIsEditing()) return;
    auto list = selectionList();
    // The visibility check comes first, so the user is not asked to confirm a deletion that would
    // be refused anyway.
    if (!visibleSheetCheck(list, kNoVisibleSheetOnDelete) || !confirmRemoval(list.size())) return;
    auto& tree = sheetsTree();
    {
        SheetOpScope scope(addin_);
        // The list holds pointers to tree items, so the items must outlive the loop; the tree is
        // refreshed only after it.
        for (auto* item : list) {
            auto wb = workbookOf(item);
            if (!wb) continue;
            // Excel does not delete sheets from a workbook with protected structure. The message
            // appears for each selected sheet of such a workbook, and the loop goes on with the
            // next sheet.
            if (wb->protectStructure()) {
                addin_.desktop().messageBox(
                    nullptr, "The workbook structure is protected. Please unprotect and try again.",
                    "Vellumax", sys::Buttons::ok, sys::Icon::warning);
                continue;
            }
            // An error from Excel affects this sheet only. The returned 0 merely gives
            // absentOnError a value to pass on.
            absentOnError([&] {
                wb->sheets()->item(plainSheetName(tree.text(item)))->remove();
                return 0;
            });
        }
    }
    refreshSheetsTree();
}

void Organizer::applyToSelectedSheets(SheetOperation operation,
                                      std::optional<std::string> password) {
    using Op = SheetOperation;
    if (addin_.pane().excelIsEditing()) return;
    auto list = selectionList();
    // Only these operations can lower the number of visible sheets; the others skip the check.
    if ((operation == Op::remove || operation == Op::hidden || operation == Op::veryHidden) &&
        !visibleSheetCheck(list, kNoVisibleSheet))
        return;
    if (operation == Op::remove && !confirmRemoval(list.size())) return;

    // The last case also covers the operations that never use this value.
    const int targetVisibility = operation == Op::veryHidden ? excel::visibility::veryHidden
                                 : operation == Op::hidden   ? excel::visibility::hidden
                                                             : excel::visibility::visible;
    auto& tree = sheetsTree();
    auto& desktop = addin_.desktop();
    std::vector<std::string> failures;
    {
        SheetOpScope scope(addin_);
        for (auto* item : list) {
            auto wb = workbookOf(item);
            if (!wb) continue;
            if (wb->protectStructure()) {
                // One entry is added per skipped sheet, so a workbook with three selected sheets
                // appears three times. The names are reported together after the loop.
                failures.push_back(tree.text(tree.parent(item)));
                continue;
            }
            auto sheet =
                absentOnError([&] { return wb->sheets()->item(plainSheetName(tree.text(item))); });
            if (!sheet) continue;
            absentOnError([&] {
                switch (operation) {
                    case Op::print:
                        sheet->printOut();
                        break;
                    case Op::remove:
                        // Excel refuses to delete a very hidden sheet, so the sheet is made
                        // visible first.
                        sheet->setVisible(excel::visibility::visible);
                        sheet->remove();
                        break;
                    case Op::visible:
                    case Op::hidden:
                    case Op::veryHidden:
                        sheet->setVisible(targetVisibility);
                        break;
                    // Handled below instead, because a failure there is reported to the user,
                    // while an error inside this switch is dropped.
                    case Op::protect:
                    case Op::unprotect:
                        break;
                }
                return 0;
            });
            if (operation != Op::protect && operation != Op::unprotect) continue;
            // Declared outside the try block, so that the password copy it holds can be wiped
            // after a failure too.
            excel::ProtectArgs args;
            try {
                bool contents = operation == Op::protect;
                args = protectArgsFor(*sheet, contents, password);
                if (!contents) {
                    auto& prompt = addin_.pane().unprotect;
                    // The title and its request flag are set before protect is called. They name
                    // the current sheet, so they are renewed for each one.
                    prompt.unprotectTitle =
                        sys::truncateChars("Unprotect " + sheet->name(), kPromptTitleChars);
                    prompt.unprotectTitleRequested = true;
                }
                sheet->protect(args);
            } catch (const excel::Error&) {
                // Any Excel error from reading the sheet's protection or from the protect call
                // ends in this message, after which the loop continues.
                desktop.messageBox(desktop.foreground().window,
                                   "The password specified was incorrect.", "Excel",
                                   sys::Buttons::ok, sys::Icon::none);
            }
            // protectArgsFor copies the password for each sheet, so each copy is wiped here before
            // the next one is made.
            if (args.password) sys::wipe(*args.password);
        }
    }
    // The parameter is taken by value, so this wipes the method's own string, which has to last
    // until the loop is done.
    if (password) sys::wipe(*password);
    // The scope has ended by now, so alerts and screen updating are switched back on before this
    // message waits for the user.
    if (!failures.empty())
        desktop.messageBox(nullptr, failureList(failures), "Vellumax", sys::Buttons::ok,
                           sys::Icon::warning);
    refreshSheetsTree();
}

void Organizer::protectSelectedSheets() {
    addin_.desktop().modalDialog(31680, addin_.desktop().foreground().window,
                                 [this](ui::Dialog& dialog, const ui::DialogMessage& message) {
                                     atHandlerEdge([&] { protectDialogProc(dialog, message); });
                                 });
}

void Organizer::protectDialogProc(ui::Dialog& dialog, const ui::DialogMessage& message) {
    constexpr int withPassword = 28767, password = 28768, again = 28769;
    // Both password edits follow the check box, so its state must be set before this is called.
    auto enableEdits = [&] {
        bool on = dialog.isChecked(withPassword);
        dialog.setEnabled(password, on);
        dialog.setEnabled(again, on);
    };
    if (std::holds_alternative<ui::DialogInit>(message)) {
        // The dialog starts without a password, with both edits disabled.
        dialog.setChecked(withPassword, false);
        enableEdits();
        return;
    }
    const auto& command = std::get<ui::DialogCommand>(message);
    if (command.controlId == withPassword) {
        enableEdits();
    } else if (command.controlId == 28741) {
        // The numbers compared here and in the cancel branch are those insert_sheets.cpp names
        // okButton and cancelButton. This stays empty when the box is not checked, and the sheets
        // are then protected without a password.
        std::optional<std::string> chosen;
        if (dialog.isChecked(withPassword)) {
            std::string first = dialog.text(password);
            std::string second = dialog.text(again);
            bool same = first == second;
            // The second text is needed only for the comparison, so it is wiped at once. On a
            // mismatch the first is wiped too, and the dialog stays open for another try.
            sys::wipe(second);
            if (!same) {
                sys::wipe(first);
                addin_.desktop().messageBox(
                    nullptr,
                    "The passwords are not identical. Please make sure that they are and try "
                    "again.",
                    "Korvanta", sys::Buttons::ok, sys::Icon::none);
                return;
            }
            // Empty fields protect without a password.
            if (!first.empty()) chosen = std::move(first);
        }
        // The edits let go of the password before the sheets are protected with it.
        dialog.setText(password, "");
        dialog.setText(again, "");
        // Runs while the dialog is still open; the dialog ends once all selected sheets have been
        // handled, even if some of them failed.
        applyToSelectedSheets(SheetOperation::protect, std::move(chosen));
        dialog.end(ui::idOk);
    } else if (command.controlId == 28742 || command.controlId == ui::idCancel) {
        dialog.end(ui::idCancel);
    }
}

}  // namespace vellumax
