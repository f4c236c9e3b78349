// The favorites and history trees of the pane with the files that keep them.
#include "favorites/favorites.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/sys/clock.h"
#include "platform/sys/desktop.h"
#include "store/history_file.h"
#include "store/session_file.h"

namespace vellumax {

// The two session functions and the three history ones dereference the tree pointers without a
// test, so the pane's windows must exist before a call.
void Favorites::writeSessionFiles() {
    auto& pane = addin_.pane();
    // The namespace is spelled out because the member of the same name hides the free function
    // inside this class; the unqualified call would not compile.
    vellumax::writeSessionFiles(
        {*pane.windows.hwndTreeFavs, pane.items.itemFavs, pane.items.itemGroups},
        addin_.host().fileSessions);
}

void Favorites::readSessionFiles() {
    auto& pane = addin_.pane();
    vellumax::readSessionFiles(
        {*pane.windows.hwndTreeFavs, pane.items.itemFavs, pane.items.itemGroups},
        addin_.host().fileSessions);
}

void Favorites::readHistory() {
    auto& pane = addin_.pane();
    readHistoryFile({*pane.windows.hwndTreeHistory, pane.items.historyBuckets},
                    addin_.host().fileHistory, addin_.desktop().clock().now());
}

void Favorites::readHistoryComplete() {
    auto& pane = addin_.pane();
    readHistoryFile({*pane.windows.hwndTreeHistoryComplete, pane.items.historyCompleteBuckets},
                    addin_.host().fileHistoryComplete, addin_.desktop().clock().now());
}

void Favorites::writeHistory() {
    auto& pane = addin_.pane();
    writeHistoryFile({*pane.windows.hwndTreeHistory, pane.items.historyBuckets},
                     addin_.host().fileHistory);
}

sys::LocalTime Favorites::now() const { return addin_.desktop().clock().now(); }

void Favorites::openWorkbook(const std::string& path) {
    auto& workbooks = addin_.host().workbooks;
    // workbooks is null when Addin::onConnection could not get it, and then nothing happens. An
    // excel::Error from open is swallowed too, so the caller does not learn whether the workbook
    // was opened.
    if (workbooks) absentOnError([&] { return workbooks->open(path); });
}

// Only an explicit yes gives true; whatever else the box returns counts as a refusal.
bool Favorites::confirm(std::string_view question) {
    return addin_.desktop().messageBox(addin_.pane().windows.paneMainWindow, question, "Vellumax",
                                       sys::Buttons::yesNo, sys::Icon::warning) == sys::Answer::yes;
}

}  // namespace vellumax
