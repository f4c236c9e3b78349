#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/detail/rect_index.h"
#include "spreadsheet/model.h"

// What special cells search among a worksheet's validations and conditional
// formats, kept up to date by the operations that change them, so that
// finding all of them, the first one, or those equal to a cell's costs
// O(log n) and deleting a group costs what the group holds.
namespace spreadsheet::detail {

struct RuleIndex {
    // Every rectangle of every validation (they are disjoint).
    RectMap<std::shared_ptr<model::Validation>> validationCells;
    Coverage validationCoverage;
    // Validations with equal rules, by validationKey.
    std::unordered_map<std::string, std::vector<std::shared_ptr<model::Validation>>>
        validationGroups;
    // Where each validation is in the sheet's list, so that removing one is O(1).
    std::unordered_map<const model::Validation*, std::size_t> validationPositions;

    // Every rectangle of every block (blocks may overlap).
    RectMap<std::shared_ptr<model::ConditionalFormat>> formatCells;
    Coverage formatCoverage;
    // A block's place in the sheet's order, which orders the rules of a cell.
    std::unordered_map<const model::ConditionalFormat*, std::uint64_t> formatOrder;
    std::uint64_t nextFormatOrder = 0;
    // Blocks with equal rule lists, by formatKey.
    std::unordered_map<std::string, std::vector<std::shared_ptr<model::ConditionalFormat>>>
        formatGroups;
};

// The sheet's index, built from its validations and blocks when there is none.
RuleIndex& ruleIndex(const model::Sheet& sheet);
// Drops the index after a change that did not go through the indexed
// operations; the next search builds it again.
void resetRuleIndex(const model::Sheet& sheet);

// Keys that are equal exactly when the rules are.
std::string validationKey(const model::Validation& rule);
std::string formatKey(const std::vector<std::shared_ptr<model::FormatRule>>& rules);

// Adds a validation or a block that the sheet holds to the index.
void indexValidation(RuleIndex& index, const std::shared_ptr<model::Validation>& rule,
                     std::size_t position);
void indexFormatBlock(RuleIndex& index, const std::shared_ptr<model::ConditionalFormat>& block);

// The blocks that contain the cell, in the sheet's order.
std::vector<model::ConditionalFormat*> blocksAt(const model::Sheet& sheet, CellRef cell);
// Cells whose format rules equal those of `first`, in row-major order of
// their areas; empty when `first` has none.
std::vector<Rect> sameFormatCells(const model::Sheet& sheet, CellRef first);
// Cells whose validation equals that of `first`; empty when it has none.
std::vector<Rect> sameValidationCells(const model::Sheet& sheet, CellRef first);

}  // namespace spreadsheet::detail
