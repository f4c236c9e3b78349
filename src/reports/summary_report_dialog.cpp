// The dialog "Generate Summary Report": a workbook and a report type are
// chosen; OK builds the report in a new workbook and closes the dialog.
#include <string>
#include <string_view>

#include "explorer/categories.h"
#include "explorer/category_enumeration.h"
#include "explorer/tree_utilities.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "options/options_dialog.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "reports/combo_choice.h"
#include "reports/reports.h"
#include "reports/summary_report.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

constexpr int kReportDialog = 18673;
constexpr int kHeading = 28671;
constexpr int kWorkbookCombo = 28735;
constexpr int kTypeCombo = 28736;
constexpr int kProcessingText = 28753;
constexpr int kOptionsButton = 18671;
constexpr int kOkButton = 18670;
constexpr int kCancelButton = 28672;

// An entry's position is its meaning: runReport uses the index of a type entry as the report type,
// and that of a workbook entry to find the workbook. Sorting either list, or leaving an entry out,
// would make OK pick the wrong one.
void fillLists(Addin& addin, ui::Dialog& dialog) {
    for (auto label : categoryLabels) dialog.addItem(kTypeCombo, std::string(label));
    const auto& home = *addin.pane().windows.hwndTree;
    for (auto* node = home.firstChild(nullptr); node; node = home.nextSibling(node))
        dialog.addItem(kWorkbookCombo, home.text(node));
    if (auto* caret = home.caret())
        dialog.setSelection(kWorkbookCombo, home.value(upToTwoLevels(home, caret)));
    // Preselects the type of the last run, which runReport stores as an index into the same list
    // of labels.
    dialog.setSelection(kTypeCombo, addin.reports().lastSelected);
    dialog.setFont(kHeading, addin.pane().fonts.bold10);
}

void showError(Addin& addin, std::string_view text) {
    addin.desktop().messageBox(nullptr, text, "Vellumax", sys::Buttons::ok, sys::Icon::none);
}

// Builds the report; false when the dialog is to stay open for another try.
bool runReport(Addin& addin, ui::Dialog& dialog) {
    int type = chosenEntry(dialog, kTypeCombo);
    // Typed text that names no report type is refused: the dialog stays open.
    if (type < 0) return false;
    // The options are written and the type remembered before the workbook is fetched, so the
    // choice is kept even when one of the steps below fails.
    addin.options().writeOptions();
    addin.reports().lastSelected = type;
    auto& app = *addin.host().wordAppSW;
    int index = chosenEntry(dialog, kWorkbookCombo);
    // The list counts from 0 and the Workbooks collection from 1, so the first entry fetches item
    // 1. A negative index, for text that matches no entry, gives null and ends in the same message
    // as a failed fetch.
    auto source =
        absentOnError([&] { return index < 0 ? nullptr : app.workbooks()->item(index + 1); });
    if (!source) {
        showError(addin, "Extract Error 1");
        return false;
    }
    // Lives until the function returns, so it spans the adding of the new workbook and the whole
    // build of the report.
    KeepSavedFlag keepSaved(*source);
    excel::WorkbookPtr book = absentOnError([&] { return app.workbooks()->add(); });
    if (!book) {
        showError(addin, "Extract Error 2");
        return false;
    }
    auto report = absentOnError([&] { return book->worksheets()->item(1); });
    if (!report) return true;
    dialog.setVisible(kProcessingText, true);
    // Lets waiting window messages through, so that the processing text can be painted before the
    // build occupies the thread.
    addin.windows().pumpAll();
    generateSummaryReport(addin, *source, type, *report);
    return true;
}

void reportDialogProc(Addin& addin, ui::Dialog& dialog, const ui::DialogMessage& message) {
    if (std::holds_alternative<ui::DialogInit>(message)) {
        fillLists(addin, dialog);
        return;
    }
    // Whatever is not the init message is taken as a command; std::get throws if the variant holds
    // anything else.
    const auto& command = std::get<ui::DialogCommand>(message);
    // The Cancel button has an id of its own, so the general cancel id is tested beside it.
    if (command.controlId == kCancelButton || command.controlId == ui::idCancel) {
        dialog.end(ui::idCancel);
    } else if (command.controlId == kOptionsButton) {
        showOptionsDialog(addin);
    } else if (command.controlId == kOkButton && runReport(addin, dialog)) {
        dialog.end(ui::idOk);
    }
}

}  // namespace

void runSummaryReportDialog(Addin& addin) {
    // The handler holds the add-in by reference, which is enough because the dialog is modal and
    // ends before this call returns.
    addin.desktop().modalDialog(kReportDialog, addin.pane().mainWindow(),
                                [&addin](ui::Dialog& dialog, const ui::DialogMessage& message) {
                                    reportDialogProc(addin, dialog, message);
                                });
}

}  // namespace vellumax
