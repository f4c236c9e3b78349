// Sorting the sheets of a workbook: every sheet gets a text key in the
// hidden scratch tree, the tree's own child sort orders the keys, and the
// sheets are moved to the front one by one in key order.
#include <cstdio>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "organizer/organizer.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/text.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

// How much of an item's text a key is built from.
constexpr std::size_t kLabelChars = 259;
// Where a number in a sheet's name is looked for.
constexpr std::size_t kNumberSearchChars = 32;

// The first number in the name (as the C library's atoi reads it at each position), written
// with 27 digits so that keys order by it; 0 when the name holds none.
std::string numberKey(std::string_view label) {
    long n = 0;
    for (std::size_t pos = 0; pos < kNumberSearchChars; ++pos) {
        if (pos < label.size() && label[pos] == ':') break;
        n = pos < label.size() ? sys::parseLeadingInt(label.substr(pos)) : 0;
        if (n != 0) break;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%027ld", n);
    return buffer;
}

// The status key: hidden sheets before visible ones (very hidden first), protected before
// unprotected.
std::string statusKey(SortMode mode, std::string_view digits) {
    if (mode == SortMode::byVisibility && !digits.empty()) {
        switch (digits[0]) {
            case '0':
                return "2";
            case '1':
                return "1";
            case '2':
                return "0";
        }
    }
    if (mode == SortMode::byProtection && digits.size() > 1) {
        if (digits[1] == '0') return "1";
        if (digits[1] == '1') return "0";
    }
    return {};
}

}  // namespace

void Organizer::sortSheets(SortMode mode) {
    auto& explorer = addin_.explorer();
    explorer.updateSheets();
    explorer.updateSheetLabels(false);
    auto& tree = sheetsTree();
    auto* scratch = addin_.pane().windows.hwndSortScratch;
    auto& workbooks = addin_.host().workbooks;
    auto* s = tree.caret();
    if (!s || !scratch || !workbooks) return;
    auto* w = tree.parent(s) ? tree.parent(s) : s;
    auto wb = absentOnError([&] { return workbooks->item(tree.value(w) + 1); });
    auto sheets = wb ? absentOnError([&] { return wb->sheets(); }) : nullptr;
    if (!sheets) return;

    explorer.sheetOpInProgress = true;
    if (auto* old = scratch->root()) scratch->deleteItem(old);
    auto* r = scratch->insertItem(nullptr, ui::TreeView::InsertPos::last(), "");
    const bool alphanumeric = mode == SortMode::azAlnum || mode == SortMode::zaAlnum;
    for (auto* c = tree.firstChild(w); c; c = tree.nextSibling(c)) {
        std::string label = sys::truncateChars(tree.text(c), kLabelChars);
        auto colon = label.find(':');
        if (colon == std::string::npos) {
            explorer.sheetOpInProgress = false;
            return;
        }
        std::string key = alphanumeric ? numberKey(label) : std::string();
        key += statusKey(mode, std::string_view(label).substr(colon + 1));
        scratch->insertItem(r, ui::TreeView::InsertPos::last(), key + ":" + label);
    }
    scratch->sortChildren(r);

    // Moving each sheet in turn to the front leaves the workbook in the order of the walk,
    // reversed: the ascending modes walk from the largest key back.
    const bool forwards = mode == SortMode::zaAlpha || mode == SortMode::zaAlnum;
    auto& app = *addin_.host().wordAppSW;
    app.setScreenUpdating(false);
    for (auto* item = forwards ? scratch->firstChild(r) : scratch->lastChild(r); item;
         item = forwards ? scratch->nextSibling(item) : scratch->prevSibling(item)) {
        const std::string& text = scratch->text(item);
        auto start = text.find(':') + 1;
        std::string name = text.substr(start, text.find(':', start) - start);
        auto first = absentOnError([&] { return sheets->item(1); });
        if (!first) break;
        auto target = absentOnError([&] { return sheets->item(name); });
        if (!target || target == first) continue;
        // A hidden sheet is visible only for the moment of its move.
        int visible = target->visible();
        absentOnError([&] {
            target->setVisible(excel::visibility::visible);
            target->move(first);
            return 0;
        });
        absentOnError([&] {
            target->setVisible(visible);
            return 0;
        });
    }
    app.setScreenUpdating(true);
    explorer.sheetOpInProgress = false;
    explorer.updateSheetLabels(false);
}

}  // namespace vellumax
