/*
 * Breaks the validations or conditional formats of a sheet into groups that can be read one at a
 * time, on a throwaway worksheet. After pasteRules fills the scratch sheet, a walk alternates
 * nextRuleGroup and removeRules until the search gives nulls; ruleTextOf has to read a group
 * before its rules are removed. The two scope classes undo the side effects on destruction:
 * ScratchSheet deletes the sheet, ScratchWalkScope restores the alerts setting and the active
 * sheet.
 */
#include "explorer/scratch_sheet.h"

#include "explorer/enumeration_labels.h"
#include "host/handler_edge.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"

namespace vellumax {
namespace {

template <class Rule>
std::string ruleTextOfRule(Rule& rule) {
    int type = rule.type();
    // Properties that do not apply are never asked for: type 2 gives op 0 and an empty formula2,
    // while type 1 with op 3 reads the operator but still leaves formula2 empty.
    int op = type == 1 ? rule.operatorCode() : 0;
    std::string formula2 = (type == 1 && (op == 1 || op == 2)) ? rule.formula2() : std::string();
    return ruleText(type, op, rule.formula1(), formula2);
}

}  // namespace

std::string ruleTextOf(excel::Validation& rule) { return ruleTextOfRule(rule); }

std::string ruleTextOf(excel::FormatCondition& rule) { return ruleTextOfRule(rule); }

void pasteRules(excel::Application& app, excel::Worksheet& from, excel::Worksheet& scratch,
                ScratchKind kind) {
    from.cells()->copy();
    scratch.range("A1")->pasteSpecial(
        kind == ScratchKind::validations ? excel::pasteType::validation : excel::pasteType::formats,
        excel::pasteOperation::none);
    app.setCutCopyMode(false);
}

RuleGroup nextRuleGroup(excel::Worksheet& scratch, ScratchKind kind) {
    const bool validations = kind == ScratchKind::validations;
    // Excel's SpecialCells raises an error instead of returning an empty range when no cell
    // matches, so a failure here is read as the end of the groups.
    auto all = absentOnError([&] {
        return scratch.range("A1")->specialCells(
            validations ? excel::cellType::allValidation : excel::cellType::allFormatConditions);
    });
    if (!all) return {};
    // The address is relative to the found range, so this is its top left cell and not A1 of the
    // scratch sheet.
    auto first = all->range("A1");
    return {first, first->specialCells(validations ? excel::cellType::sameValidation
                                                   : excel::cellType::sameFormatConditions)};
}

void removeRules(excel::Range& group, ScratchKind kind) {
    if (kind == ScratchKind::validations)
        group.validation()->remove();
    else
        group.formatConditions()->remove();
}

ScratchWalkScope::ScratchWalkScope(excel::Application& app, excel::SheetPtr active)
    : app_(app), active_(std::move(active)), alerts_(app.displayAlerts()) {}

ScratchWalkScope::~ScratchWalkScope() {
    atHandlerEdge([&] { app_.setDisplayAlerts(alerts_); });
    atHandlerEdge([&] {
        if (active_) active_->activate();
    });
}

ScratchSheet::ScratchSheet(excel::Application& app, excel::WorksheetPtr sheet)
    : app_(app), sheet_(std::move(sheet)) {}

ScratchSheet::~ScratchSheet() {
    atHandlerEdge([&] {
        // Excel asks for confirmation before deleting a sheet unless alerts are off. They stay off
        // afterwards; ScratchWalkScope brings the old setting back.
        app_.setDisplayAlerts(false);
        sheet_->remove();
    });
}

}  // namespace vellumax
