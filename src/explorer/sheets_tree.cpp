// The Sheets tree: one node per open workbook with all of its sheets.
#include "explorer/explorer.h"
#include "explorer/tree_utilities.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

// The status digits after the name: visibility, protection, chart sheet.
std::string sheetItemText(const excel::Sheet& sheet, bool isChart) {
    // The digits follow the colon: a visible, protected worksheet named Data becomes "Data:010",
    // and a hidden, unprotected chart sheet named Plot becomes "Plot:101".
    std::string text = sheet.name() + ":";
    switch (sheet.visible()) {
        case excel::visibility::visible:
            text += '0';
            break;
        case excel::visibility::hidden:
            text += '1';
            break;
        case excel::visibility::veryHidden:
            text += '2';
            break;
        default:
            break;
    }
    text += sheet.protectContents() ? '1' : '0';
    text += isChart ? '1' : '0';
    return text;
}

}  // namespace

// Both update methods return at once while this is true and leave the tree as it stands, so nodes
// aren't added, deleted or relabelled in the middle of a drag or a sheet operation.
bool Explorer::sheetsTreeBusy() const {
    auto& pane = addin_.pane();
    return activatedByClicking || !pane.sheetsTreeIsCurrent() || pane.isDragging() ||
           sheetOpInProgress;
}

// Only evens out the number of nodes, by position; new nodes hold a blank text, and the names and
// values come from updateSheetLabels.
void Explorer::updateSheets() {
    if (sheetsTreeBusy()) return;
    auto& tree = addin_.pane().sheetsTree();
    const auto& workbooks = addin_.host().workbooks;
    // Without a workbooks collection n is 0, so all top-level nodes are deleted and the loop below
    // never touches the null pointer.
    int n = workbooks ? workbooks->count() : 0;
    int t = topLevelCount(tree);
    for (int k = t; k < n; ++k)
        tree.insertItem(nullptr, ui::TreeView::InsertPos::last(), " ", 0, 0, 0);
    for (int k = n; k < t; ++k) tree.deleteItem(tree.root());

    int i = 1;
    for (auto* node = tree.root(); node; node = tree.nextSibling(node), ++i) {
        int c = tree.childCount(node);
        auto wb = absentOnError([&] { return workbooks->item(i); });
        // A workbook that can't be read keeps its child nodes as they are; the loop header still
        // advances i together with node, so the later pairs stay aligned.
        if (!wb) continue;
        auto sheets = absentOnError([&] { return wb->sheets(); });
        if (!sheets) return;
        int s = sheets->count();
        // With 5 sheets and 3 child nodes two are appended here; with 3 sheets and 5 nodes the
        // loop below deletes two from the front.
        for (int k = c; k < s; ++k)
            tree.insertItem(node, ui::TreeView::InsertPos::last(), " ", 0, 1, 1);
        for (int k = s; k < c; ++k) tree.deleteItem(tree.firstChild(node));
    }
}

void Explorer::updateSheetLabels(bool activeOnly) {
    if (sheetsTreeBusy()) return;
    const auto& workbooks = addin_.host().workbooks;
    if (!workbooks) return;
    auto active = absentOnError([&] { return addin_.host().wordAppSW->activeWorkbook(); });
    if (!active) return;
    auto& tree = addin_.pane().sheetsTree();
    int n = workbooks->count();
    std::string activeName = active->name();

    auto* node = tree.root();
    // Node and workbook are paired by position, and the loop stops at the shorter of the two, so a
    // node count that is out of step leaves the surplus unlabelled.
    for (int i = 1; i <= n && node; ++i, node = tree.nextSibling(node)) {
        auto wb = absentOnError([&] { return workbooks->item(i); });
        if (!wb) continue;
        std::string name = wb->name();
        if (activeOnly && name != activeName) continue;
        tree.setText(node, name);
        // Workbook nodes carry a 0-based value, while the sheet nodes below carry the 1-based
        // index j.
        tree.setValue(node, i - 1);
        auto sheets = absentOnError([&] { return wb->sheets(); });
        if (!sheets) return;
        int count = sheets->count();

        bool holdsActive = name == activeName;
        std::string activeSheetName;
        if (holdsActive) {
            // When the active sheet can't be read the name stays empty, and the caret is left
            // where it is.
            if (auto sheet = absentOnError([&] { return wb->activeSheet(); }))
                activeSheetName = sheet->name().substr(0, 255);
        }

        auto* child = tree.firstChild(node);
        for (int j = 1; j <= count && child; ++j, child = tree.nextSibling(child)) {
            auto sheet = absentOnError([&] { return sheets->item(j); });
            if (!sheet) continue;
            // A sheet that is neither a worksheet nor a chart counts as no chart and gets '0' as
            // its last digit.
            bool isChart = !std::dynamic_pointer_cast<excel::Worksheet>(sheet) &&
                           std::dynamic_pointer_cast<excel::Chart>(sheet);
            tree.setText(child, sheetItemText(*sheet, isChart));
            tree.setValue(child, j);
            // Sheet names repeat across workbooks, so the match counts only inside the active
            // workbook; otherwise a "Sheet1" elsewhere could take the caret.
            if (holdsActive && !activeSheetName.empty() && sheet->name() == activeSheetName)
                tree.selectCaret(child);
        }
    }
}

}  // namespace vellumax
