// The scratch-sheet walk: validations or conditional formats of each worksheet
// are pasted onto a scratch worksheet, where each group of cells sharing one
// rule set is found, listed and deleted until none is left.
#include "explorer/category_enumeration.h"
#include "explorer/enumeration_labels.h"
#include "explorer/object_labels.h"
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

struct ScratchTypes {
    int paste;
    int all;
    int same;
};

ScratchTypes typesOf(ScratchKind kind) {
    if (kind == ScratchKind::validations)
        return {excel::pasteType::validation, excel::cellType::allValidation,
                excel::cellType::sameValidation};
    return {excel::pasteType::formats, excel::cellType::allFormatConditions,
            excel::cellType::sameFormatConditions};
}

// The operator is read only for cell-value rules, formula2 only for the two range operators.
template <class Rule>
std::string ruleTextOf(const Rule& rule) {
    int type = rule.type();
    int op = type == 1 ? rule.operatorCode() : 0;
    std::string formula2 = (type == 1 && (op == 1 || op == 2)) ? rule.formula2() : std::string();
    return ruleText(type, op, rule.formula1(), formula2);
}

// Lists and deletes the next group; false when the scratch sheet has none left.
bool consumeGroup(Listing& listing, excel::Worksheet& scratch, ScratchKind kind,
                  const std::string& sheet, int k) {
    auto types = typesOf(kind);
    auto all = absentOnError([&] { return scratch.range("A1")->specialCells(types.all); });
    if (!all) return false;
    auto first = all->range("A1");
    auto group = first->specialCells(types.same);
    std::string text;
    std::int64_t cells = 0;
    if (kind == ScratchKind::validations) {
        auto validation = group->validation();
        text = ruleTextOf(*validation);
        cells = group->count();
        validation->remove();
    } else {
        auto areas = group->areas();
        for (int a = 1; a <= areas->count(); ++a) cells += areas->item(a)->count();
        auto conditions = group->formatConditions();
        for (int j = 1; j <= conditions->count(); ++j) {
            if (j > 1) text += ", ";
            text += "#" + std::to_string(j) + " " + ruleTextOf(*conditions->item(j));
        }
        conditions->remove();
    }
    listing.add(sheet + text + ", " + std::to_string(cells) + " cell(s)" +
                    positionKey(first->row(), first->column()),
                k);
    return true;
}

// Brings the alerts setting and the active sheet back after the walk.
class WalkScope {
public:
    WalkScope(excel::Application& app, excel::SheetPtr active)
        : app_(app), active_(std::move(active)), alerts_(app.displayAlerts()) {}
    ~WalkScope() {
        atHandlerEdge([&] { app_.setDisplayAlerts(alerts_); });
        atHandlerEdge([&] {
            if (active_) active_->activate();
        });
    }

private:
    excel::Application& app_;
    excel::SheetPtr active_;
    bool alerts_;
};

// Deletes the scratch sheet however the walk over it ends.
class ScratchSheet {
public:
    ScratchSheet(excel::Application& app, excel::WorksheetPtr sheet)
        : app_(app), sheet_(std::move(sheet)) {}
    ~ScratchSheet() {
        atHandlerEdge([&] {
            app_.setDisplayAlerts(false);
            sheet_->remove();
        });
    }
    excel::Worksheet& operator*() const { return *sheet_; }

private:
    excel::Application& app_;
    excel::WorksheetPtr sheet_;
};

}  // namespace

void listByScratchSheet(Listing& listing, ScratchKind kind) {
    auto& app = *listing.addin.host().wordAppSW;
    auto& desktop = listing.addin.desktop();
    if (listing.wb->protectStructure()) {
        desktop.messageBox(nullptr,
                           "The workbook structure is protected. Please unprotect and try again.",
                           "Vellumax", sys::Buttons::ok, sys::Icon::warning);
        return;
    }
    auto& worksheets = *listing.worksheets;
    auto first = worksheets.item(1);
    WalkScope scope(app, listing.wb->activeSheet());
    auto types = typesOf(kind);
    bool cancelled = false;
    for (int k = 1; k <= listing.sheetCount && !cancelled; ++k) {
        excel::WorksheetPtr added;
        if (kind == ScratchKind::validations) {
            first->activate();
            added = absentOnError([&] { return worksheets.add(); });
        } else {
            added = absentOnError([&] { return worksheets.add(excel::SheetPtr(first)); });
        }
        if (!added) break;
        ScratchSheet scratch(app, added);
        auto target = worksheets.item(k + 1);
        if (target->type() == excel::sheetType::chart) continue;
        target->cells()->copy();
        (*scratch).range("A1")->pasteSpecial(types.paste, excel::pasteOperation::none);
        app.setCutCopyMode(false);
        std::string sheet = sheetPart(target->name());
        while (consumeGroup(listing, *scratch, kind, sheet, k)) {
            if (desktop.keyDown(sys::Key::control)) {
                cancelled = true;
                break;
            }
        }
    }
}

}  // namespace vellumax
