#pragma once

#include <string>

#include "platform/excel/fwd.h"

namespace vellumax {

enum class ScratchKind { validations, formatConditions };

// The rule text of a validation or a format condition: the operator is read
// only for cell-value rules, formula2 only for the two range operators.
std::string ruleTextOf(excel::Validation& rule);
std::string ruleTextOf(excel::FormatCondition& rule);

// Pastes only the validations, or only the formats, of every cell of the
// sheet onto the scratch sheet, and cancels the copy mode.
void pasteRules(excel::Application& app, excel::Worksheet& from, excel::Worksheet& scratch,
                ScratchKind kind);
// The next group of scratch cells that share one validation (or one set of
// format conditions): the first cell that has any, and the cells like it;
// nulls when none is left.
struct RuleGroup {
    excel::RangePtr first;
    excel::RangePtr cells;
};
RuleGroup nextRuleGroup(excel::Worksheet& scratch, ScratchKind kind);
// Deletes the group's validation or format conditions, so that the next
// search finds the next group.
void removeRules(excel::Range& group, ScratchKind kind);

// Brings the alerts setting and the active sheet back after a scratch walk.
class ScratchWalkScope {
public:
    ScratchWalkScope(excel::Application& app, excel::SheetPtr active);
    ~ScratchWalkScope();
    ScratchWalkScope(const ScratchWalkScope&) = delete;
    ScratchWalkScope& operator=(const ScratchWalkScope&) = delete;

private:
    excel::Application& app_;
    excel::SheetPtr active_;
    bool alerts_;
};

// Deletes the scratch sheet, with alerts off, however the walk over it ends.
class ScratchSheet {
public:
    ScratchSheet(excel::Application& app, excel::WorksheetPtr sheet);
    ~ScratchSheet();
    ScratchSheet(const ScratchSheet&) = delete;
    ScratchSheet& operator=(const ScratchSheet&) = delete;
    excel::Worksheet& operator*() const { return *sheet_; }

private:
    excel::Application& app_;
    excel::WorksheetPtr sheet_;
};

}  // namespace vellumax
