// The application events and the deferred work that follows them on the pane timer.
#include "explorer/app_events_sink.h"
#include "explorer/explorer.h"
#include "explorer/tree_utilities.h"
#include "favorites/favorites.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// An open is followed by window activations that are ignored; one refresh
// runs once the open has settled.
constexpr int kOpenSettleMs = 500;

}  // namespace

void AppEventsSink::workbookOpen(excel::WorkbookPtr wb) {
    atHandlerEdge([&] { addin_.explorer().onWorkbookOpen(wb); });
}
void AppEventsSink::newWorkbook(excel::WorkbookPtr wb) {
    atHandlerEdge([&] { addin_.explorer().onNewWorkbook(wb); });
}
void AppEventsSink::windowActivate(excel::WorkbookPtr wb, excel::WindowPtr) {
    atHandlerEdge([&] { addin_.explorer().onWindowActivate(wb); });
}
// The interface requires this handler, but nothing in the explorer follows a deactivation.
void AppEventsSink::workbookDeactivate(excel::WorkbookPtr) {}
// The cancel flag is left unnamed and untouched, so the explorer never stops a save.
void AppEventsSink::workbookBeforeSave(excel::WorkbookPtr wb, bool saveAsUI, bool&) {
    atHandlerEdge([&] { addin_.explorer().onWorkbookBeforeSave(wb, saveAsUI); });
}
void AppEventsSink::sheetActivate(excel::SheetPtr) {
    atHandlerEdge([&] { addin_.explorer().onSheetActivate(); });
}

void Explorer::onWorkbookOpen(const excel::WorkbookPtr& wb) {
    // Set before the updates so that the window activations following the open return at once in
    // onWindowActivate. The sheets are not refreshed here; settleAfterOpen does that and clears
    // the flag.
    justOpened = true;
    updateDocs();
    updateDocLabels(false, false);
    if (addin_.options().option(OptionKey::historyRecordOpen) == 1 && wb) {
        std::string fullName = wb->fullName();
        addin_.favorites().addHistoryItem(fullName, HistoryKind::opened);
        addin_.favorites().addHistoryItemComplete(fullName, HistoryKind::opened);
    }
}

// Unlike an open, a new workbook does not set justOpened, so documents and sheets are both
// refreshed at once.
void Explorer::onNewWorkbook(const excel::WorkbookPtr&) {
    updateDocs();
    updateDocLabels(false, false);
    updateSheets();
    updateSheetLabels(false);
}

void Explorer::onWindowActivate(const excel::WorkbookPtr&) {
    if (justOpened) return;
    auto& host = addin_.host();
    if (!host.wordAppSW) return;
    // Applied at the first activation that gets this far and remembered in taskbarSettingDone, so
    // later changes to the setting are not overridden on each activation. Version 12 is left
    // alone.
    if (host.excelVersion != 12 && !taskbarSettingDone) {
        host.wordAppSW->setShowWindowsInTaskbar(false);
        taskbarSettingDone = true;
    }
    // Asking for the active workbook can fail; that is treated like having none, and the refresh
    // is skipped.
    auto active = absentOnError([&] { return host.wordAppSW->activeWorkbook(); });
    if (!host.workbooks || !active) return;
    // As many workbooks as nodes: a switch between open workbooks, not an open or a close.
    if (host.workbooks->count() == topLevelCount(addin_.pane().homeTree()) &&
        addin_.options().option(OptionKey::historyRecordSwitch) == 1)
        addin_.favorites().addHistoryItem(active->fullName(), HistoryKind::switchedTo);
    // Must stay behind the count comparison, which relies on the tree still showing the earlier
    // state. With 3 nodes, 3 workbooks mean a switch, while 4 mean that one was just added.
    updateDocs();
    updateDocLabels(false, false);
    updateSheets();
    updateSheetLabels(false);
}

// An ordinary save is recorded at once. With the Save As dialog the new name is not known yet, so
// the current name is kept for checkPendingSaveAs to compare with later.
void Explorer::onWorkbookBeforeSave(const excel::WorkbookPtr& wb, bool saveAsUI) {
    if (addin_.options().option(OptionKey::historyRecordSave) != 1 || !wb) return;
    std::string fullName = wb->fullName();
    if (saveAsUI) {
        pendingSaveName = sys::truncateChars(fullName, 255);
        justSaved = true;
    } else {
        addin_.favorites().addHistoryItem(fullName, HistoryKind::saved);
        addin_.favorites().addHistoryItemComplete(fullName, HistoryKind::saved);
    }
}

void Explorer::onSheetActivate() {
    updateSheets();
    updateSheetLabels(true);
}

// Polls for the end of a Save As. While another process is in front, or the foreground title is
// empty or "Save As", it returns with justSaved still set, so the next call tries again.
void Explorer::checkPendingSaveAs() {
    if (!justSaved) return;
    auto& desktop = addin_.desktop();
    auto foreground = desktop.foreground();
    if (foreground.processId != desktop.currentProcessId()) return;
    std::string title = sys::truncateChars(foreground.title, 14);
    if (title.empty() || title == "Save As") return;
    // Cleared before the work below, so each Save As is handled once even when no active workbook
    // is found.
    justSaved = false;
    updateDocLabels(false, false);
    updateSheetLabels(false);
    // A save under a new name is recorded once the dialog has gone.
    auto& host = addin_.host();
    auto active =
        host.wordAppSW ? absentOnError([&] { return host.wordAppSW->activeWorkbook(); }) : nullptr;
    if (!active) return;
    std::string fullName = active->fullName();
    // An unchanged name means the dialog was cancelled or the file kept its name; neither is
    // recorded.
    if (fullName == pendingSaveName) return;
    addin_.favorites().addHistoryItem(fullName, HistoryKind::saved);
    addin_.favorites().addHistoryItemComplete(fullName, HistoryKind::saved);
}

// Adds up timer ticks while an open is pending. With ticks of 200 ms the sums are 200, 400 and
// 600, so the refresh runs on the third.
void Explorer::settleAfterOpen(int tickMs) {
    if (!justOpened) return;
    openElapsedMs_ += tickMs;
    if (openElapsedMs_ < kOpenSettleMs) return;
    // Back to zero so that the next open waits its full time.
    openElapsedMs_ = 0;
    justOpened = false;
    updateDocs();
    updateDocLabels(true, true);
    updateSheets();
    updateSheetLabels(false);
}

}  // namespace vellumax
