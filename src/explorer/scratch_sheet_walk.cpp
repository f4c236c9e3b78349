// The scratch-sheet walk: validations or conditional formats of each worksheet
// are pasted onto a scratch worksheet, where each group of cells sharing one
// rule set is found, listed and deleted until none is left.
#include "explorer/category_enumeration.h"
#include "explorer/object_labels.h"
#include "explorer/scratch_sheet.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"

namespace vellumax {
namespace {

// Lists and deletes the next group; false when the scratch sheet has none left.
bool consumeGroup(Listing& listing, excel::Worksheet& scratch, ScratchKind kind,
                  const std::string& sheet, int k) {
    auto [first, group] = nextRuleGroup(scratch, kind);
    if (!group) return false;
    std::string text;
    std::int64_t cells = 0;
    if (kind == ScratchKind::validations) {
        text = ruleTextOf(*group->validation());
        cells = group->count();
    } else {
        // A group can consist of several separate blocks, so the cells are summed area by area:
        // blocks of 10 and 5 cells give 15.
        auto areas = group->areas();
        for (int a = 1; a <= areas->count(); ++a) cells += areas->item(a)->count();
        auto conditions = group->formatConditions();
        for (int j = 1; j <= conditions->count(); ++j) {
            // Two conditions read as "#1 ..., #2 ...", numbered in the order of the collection.
            if (j > 1) text += ", ";
            text += "#" + std::to_string(j) + " " + ruleTextOf(*conditions->item(j));
        }
    }
    // The text and the count are taken by now, because they can't be read once the rules are gone.
    // Without the removal nextRuleGroup would find the same group again and the caller's loop
    // would not end. The cells themselves remain, so the position of first can still be read
    // below.
    removeRules(*group, kind);
    listing.add(sheet + text + ", " + std::to_string(cells) + " cell(s)" +
                    positionKey(first->row(), first->column()),
                k);
    return true;
}

}  // namespace

void listByScratchSheet(Listing& listing, ScratchKind kind) {
    auto& app = *listing.addin.host().wordAppSW;
    auto& desktop = listing.addin.desktop();
    // Excel refuses to add or delete sheets while the workbook structure is protected, and the
    // walk does both for each sheet.
    if (listing.wb->protectStructure()) {
        desktop.messageBox(nullptr,
                           "The workbook structure is protected. Please unprotect and try again.",
                           "Vellumax", sys::Buttons::ok, sys::Icon::warning);
        return;
    }
    auto& worksheets = *listing.worksheets;
    auto first = worksheets.item(1);
    // Declared outside the loop, so it is destroyed after the last ScratchSheet, whose destructor
    // leaves the alerts off.
    ScratchWalkScope scope(app, listing.wb->activeSheet());
    bool cancelled = false;
    for (int k = 1; k <= listing.sheetCount && !cancelled; ++k) {
        excel::WorksheetPtr added;
        if (kind == ScratchKind::validations) {
            // Without an argument Excel adds the new sheet before the active one, so the first
            // sheet is activated to put the scratch sheet in front.
            first->activate();
            added = absentOnError([&] { return worksheets.add(); });
        } else {
            added = absentOnError([&] { return worksheets.add(excel::SheetPtr(first)); });
        }
        // A failed add ends the whole walk, not just the turn of this sheet.
        if (!added) break;
        ScratchSheet scratch(app, added);
        // The scratch sheet stands at position 1 and shifts the others by one: for k = 1 the
        // target is item 2. Its deletion at the end of each turn, also on the continue below,
        // restores the numbering for the next k.
        auto target = worksheets.item(k + 1);
        if (target->type() == excel::sheetType::chart) continue;
        pasteRules(app, *target, *scratch, kind);
        std::string sheet = sheetPart(target->name());
        while (consumeGroup(listing, *scratch, kind, sheet, k)) {
            // The key is polled after each group, so groups listed before the cancel stay in the
            // listing.
            if (desktop.keyDown(sys::Key::control)) {
                cancelled = true;
                break;
            }
        }
    }
}

}  // namespace vellumax
