/*
 * Carries out range operations on a sheet's model: the used range, SpecialCells searches,
 * validation and conditional format edits, paste and clearing, with small helpers for shapes.
 * Validations and format blocks are recorded twice, in the sheet's own lists and in the index that
 * ruleIndex returns, and an edit must keep the two in step. Paste and clearAreas therefore go
 * through removeValidation and removeFormatConditions. Paste copies what it needs first, then cuts
 * the old rules out of the target, then stores and indexes the copies. Rows and columns count from
 * 1, and a Rect includes its bottom and right edges.
 */
#include "spreadsheet/detail/sheet_ops.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/excel/constants.h"
#include "platform/excel/error.h"
#include "spreadsheet/detail/range_cuts.h"
#include "spreadsheet/detail/rule_index.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/rect_set.h"
#include "spreadsheet/sheet_geometry.h"

namespace spreadsheet::detail {

using excel::Error;
using excel::ErrorCode;

namespace {

// Grows box to the smallest rectangle that holds both; an unset box simply becomes r.
void extend(std::optional<Rect>& box, const Rect& r) {
    if (!box) {
        box = r;
        return;
    }
    box->top = std::min(box->top, r.top);
    box->left = std::min(box->left, r.left);
    box->bottom = std::max(box->bottom, r.bottom);
    box->right = std::max(box->right, r.right);
}

bool inAny(const std::vector<Rect>& areas, int row, int column) {
    for (const Rect& a : areas)
        if (a.contains(row, column)) return true;
    return false;
}

// The value-type bit of a cell's value (valueType in constants.h).
int valueBit(CellStore::Kind kind) {
    switch (kind) {
        case CellStore::Kind::Text:
            return excel::valueType::textValues;
        case CellStore::Kind::Boolean:
            return excel::valueType::logical;
        case CellStore::Kind::Error:
            return excel::valueType::errors;
        case CellStore::Kind::Number:
        // A cell without a value counts as a number here. This matters for formula cells, since
        // the constants search drops Empty cells before it asks.
        case CellStore::Kind::Empty:
            break;
    }
    return excel::valueType::numbers;
}

// Sorts by row and then column, so that equal cells become neighbours and unique can drop them.
// Duplicates arise when the areas of a search overlap. The builder then receives each cell once,
// in reading order.
std::vector<Rect> sortedCells(std::vector<CellRef> cells) {
    std::sort(cells.begin(), cells.end(), [](const CellRef& a, const CellRef& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    AreaBuilder builder;
    for (const CellRef& c : cells) builder.addCell(c.row, c.column);
    return builder.finish();
}

// Shifts r and cuts it to the sheet, or returns nullopt when nothing of it is left. Rows 1 to 3
// moved by -1 become 0 to 2 and are cut to 1 to 2; moved by -3 they end at row 0, so the result is
// nullopt.
std::optional<Rect> translate(const Rect& r, int rows, int columns) {
    Rect t{r.top + rows, r.left + columns, r.bottom + rows, r.right + columns};
    if (t.bottom < 1 || t.right < 1 || t.top > maxRows || t.left > maxColumns) return std::nullopt;
    t.top = std::max(t.top, 1);
    t.left = std::max(t.left, 1);
    t.bottom = std::min(t.bottom, maxRows);
    t.right = std::min(t.right, maxColumns);
    return t;
}

// Keys sort by row and then column, so the span from the top left to the bottom right key also
// holds cells beside the rectangle: for B2:C4 it passes D2 and A3, hence the column test. f must
// not erase the entry it is given, as the loop still has to step on from it; callers collect keys
// and erase afterwards.
template <class F>
void forEachFormatIn(const model::Sheet& sheet, const Rect& rect, F&& f) {
    auto it = sheet.formats.lower_bound(CellStore::key(rect.top, rect.left));
    auto end = sheet.formats.upper_bound(CellStore::key(rect.bottom, rect.right));
    for (; it != end; ++it) {
        int column = CellStore::keyColumn(it->first);
        if (column >= rect.left && column <= rect.right) f(it->first, it->second);
    }
}

void removeComments(model::Sheet& sheet, const Rect& rect) {
    // The shapes are noted before their comments go, because the comment is the link to its shape.
    // The pointers are compared, not followed.
    std::vector<const model::Shape*> shapes;
    std::erase_if(sheet.comments, [&](const auto& c) {
        if (!rect.contains(c->cell)) return false;
        shapes.push_back(c->shape.get());
        return true;
    });
    std::erase_if(sheet.shapes, [&](const auto& s) {
        return std::find(shapes.begin(), shapes.end(), s.get()) != shapes.end();
    });
}

// The entries of a map that meet area, copied so that the map may change.
template <class T>
std::vector<std::pair<Rect, T>> meetingEntries(const RectMap<T>& map, const Rect& area) {
    std::vector<std::pair<Rect, T>> found;
    map.forEachMeeting(area, [&](const Rect& r, const T& value) { found.emplace_back(r, value); });
    return found;
}

// Takes emptied rules out of their groups of equal rules, one pass over each
// group that loses any, however many of its rules go.
template <class Rule, class Key>
void dropFromGroups(std::unordered_map<std::string, std::vector<std::shared_ptr<Rule>>>& groups,
                    const std::vector<Rule*>& emptied, Key&& keyOf) {
    // keyOf reads each rule, so the rules must still be alive, and it must give the key they were
    // filed under. Call this before the sheet's list lets go of them and before their contents
    // change.
    std::unordered_map<std::string, std::unordered_set<const Rule*>> gone;
    for (const Rule* rule : emptied) gone[keyOf(*rule)].insert(rule);
    for (const auto& entry : gone) {
        const auto& rules = entry.second;  // clang 14 cannot capture a structured binding
        std::erase_if(groups[entry.first],
                      [&](const auto& rule) { return rules.count(rule.get()) > 0; });
    }
}

// Rule cells found over the whole sheet, limited to the search's scope.
std::vector<Rect> limitTo(std::vector<Rect> found, const std::vector<Rect>& scope) {
    const Rect sheetRect{1, 1, maxRows, maxColumns};
    if (scope.size() == 1 && scope.front() == sheetRect) return found;
    std::vector<Rect> limited;
    for (const Rect& area : scope)
        for (const Rect& r : clip(found, area)) limited.push_back(r);
    // Clipping to a single area cannot make cells appear twice, but two overlapping scope areas
    // can, so that case needs the union.
    return scope.size() == 1 ? limited : disjointUnion(limited);
}

}  // namespace

// The bounding box of cells, rules, formats, merged areas and comments, so it may span cells that
// hold nothing: a value in B2 and a comment in D5 give B2:D5. An empty sheet gives A1. Any entry
// left in sheet.formats widens the box, even one on a cell with no value.
Rect usedRange(const model::Sheet& sheet) {
    std::optional<Rect> box = sheet.cells.bounds();
    for (const auto& rule : sheet.validations)
        for (const Rect& r : rule->ranges) extend(box, r);
    for (const auto& block : sheet.conditionalFormats)
        for (const Rect& r : block->ranges) extend(box, r);
    for (const auto& [key, format] : sheet.formats)
        extend(box, Rect::cell(CellStore::keyRow(key), CellStore::keyColumn(key)));
    for (const Rect& r : sheet.merged) extend(box, r);
    for (const auto& comment : sheet.comments) extend(box, Rect::cell(comment->cell));
    return box.value_or(Rect::cell(1, 1));
}

// Returns null when the cell has no validation. Validations do not overlap, so there is at most
// one match and overwriting found loses nothing.
std::shared_ptr<model::Validation> validationAt(const model::Sheet& sheet, int row, int column) {
    std::shared_ptr<model::Validation> found;
    ruleIndex(sheet).validationCells.forEachMeeting(
        Rect::cell(row, column), [&](const Rect&, const auto& rule) { found = rule; });
    return found;
}

bool hasValidation(const model::Sheet& sheet, const std::vector<Rect>& areas) {
    bool found = false;
    for (const Rect& a : areas)
        ruleIndex(sheet).validationCells.forEachMeeting(
            a, [&](const Rect&, const auto&) { found = true; });
    return found;
}

// Cuts the areas out of every validation that meets them. A rule partly covered keeps its
// remaining cells; one left with no cells is removed from the sheet and the index. Index cells
// change at once, so a later area meets the pieces that an earlier one left, while the cuts to the
// rules' own ranges are gathered and applied together after the loop.
void removeValidation(model::Sheet& sheet, const std::vector<Rect>& areas) {
    auto& index = ruleIndex(sheet);
    RangeCuts<model::Validation> cuts;
    std::vector<model::Validation*> emptied;
    for (const Rect& area : areas) {
        // Works on a copy of the entries, because the body erases from and inserts into the map
        // being searched.
        for (const auto& [rect, rule] : meetingEntries(index.validationCells, area)) {
            // Taking A4:A5 out of A1:A10, for example, leaves A1:A3 and A6:A10, which replace the
            // old entry under the same rule.
            auto pieces = subtract(rect, area);
            index.validationCells.erase(rect, rule);
            for (const Rect& piece : pieces) index.validationCells.insert(piece, rule);
            // The raw pointer stays valid because sheet.validations still owns the rule until the
            // last loop below.
            if (cuts.cut(*rule, rect, std::move(pieces))) emptied.push_back(rule.get());
        }
        index.validationCoverage.subtract(area);
    }
    cuts.apply();
    dropFromGroups(index.validationGroups, emptied, validationKey);
    // Validations never overlap, so their order means nothing and the last
    // one may take the place of one that goes.
    for (auto* rule : emptied) {
        // Position is looked up afresh for each rule, since an earlier removal may have moved it.
        // With rules A, B, C, removing A puts C at 0, records 0 for C and pops the end, leaving C,
        // B. If C is emptied too, its new position is then the right one. A rule already at the
        // end is just popped.
        std::size_t at = index.validationPositions.at(rule);
        index.validationPositions.erase(rule);
        if (at + 1 < sheet.validations.size()) {
            sheet.validations[at] = std::move(sheet.validations.back());
            index.validationPositions[sheet.validations[at].get()] = at;
        }
        sheet.validations.pop_back();
    }
}

std::shared_ptr<model::Validation> setValidation(model::Sheet& sheet,
                                                 const std::vector<Rect>& areas,
                                                 model::Validation rule) {
    // Clearing the areas first is what keeps validations from overlapping, which validationAt and
    // the swap in removeValidation rely on.
    removeValidation(sheet, areas);
    auto stored = std::make_shared<model::Validation>(std::move(rule));
    // The given areas may overlap one another; the stored ranges may not.
    stored->ranges = disjointUnion(areas);
    sheet.validations.push_back(stored);
    // The position passed must be the rule's place in sheet.validations, because removeValidation
    // uses it to find the entry.
    indexValidation(ruleIndex(sheet), stored, sheet.validations.size() - 1);
    return stored;
}

// Returns each block that touches the areas once, in the order that formatOrder gives. A block is
// found once per rectangle and area it meets; sorting by its order number brings the repeats
// together for unique. A block in formatCells without an entry in formatOrder would make at()
// throw.
std::vector<std::shared_ptr<model::ConditionalFormat>> blocksMeeting(
    const model::Sheet& sheet, const std::vector<Rect>& areas) {
    const auto& index = ruleIndex(sheet);
    std::vector<std::shared_ptr<model::ConditionalFormat>> found;
    for (const Rect& a : areas)
        index.formatCells.forEachMeeting(
            a, [&](const Rect&, const auto& block) { found.push_back(block); });
    std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        return index.formatOrder.at(a.get()) < index.formatOrder.at(b.get());
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Adds the rule to a block that has exactly these ranges, or else makes a new block at the end of
// the list. The areas must not be empty, as the first range is read without a check.
std::shared_ptr<model::FormatRule> addFormatRule(model::Sheet& sheet,
                                                 const std::vector<Rect>& areas,
                                                 model::FormatRule rule) {
    auto& index = ruleIndex(sheet);
    auto ranges = disjointUnion(areas);
    auto stored = std::make_shared<model::FormatRule>(std::move(rule));
    // A block with equal ranges must contain the first one, so looking up that rectangle finds
    // every candidate without a walk over all blocks.
    for (const auto& block : blocksMeeting(sheet, {ranges.front()})) {
        if (block->ranges == ranges) {
            // The group key is made from the block's rules, so the block has to leave its old
            // group before the new rule changes the key, and is filed again afterwards.
            std::erase(index.formatGroups[formatKey(block->rules)], block);
            block->rules.push_back(stored);
            index.formatGroups[formatKey(block->rules)].push_back(block);
            return stored;
        }
    }
    auto block = std::make_shared<model::ConditionalFormat>();
    block->ranges = std::move(ranges);
    block->rules.push_back(stored);
    sheet.conditionalFormats.push_back(block);
    indexFormatBlock(index, block);
    return stored;
}

// Cuts the areas out of the format blocks in the same way as removeValidation does for
// validations. The order of blocks does matter, so emptied ones are erased from the list without
// moving another block into their place.
void removeFormatConditions(model::Sheet& sheet, const std::vector<Rect>& areas) {
    auto& index = ruleIndex(sheet);
    RangeCuts<model::ConditionalFormat> cuts;
    std::vector<model::ConditionalFormat*> emptied;
    for (const Rect& area : areas) {
        for (const auto& [rect, block] : meetingEntries(index.formatCells, area)) {
            auto pieces = subtract(rect, area);
            index.formatCells.erase(rect, block);
            for (const Rect& piece : pieces) index.formatCells.insert(piece, block);
            if (cuts.cut(*block, rect, std::move(pieces))) {
                index.formatOrder.erase(block.get());
                emptied.push_back(block.get());
            }
        }
        index.formatCoverage.subtract(area);
    }
    cuts.apply();
    // Must come before the blocks are erased from the sheet: the key is read from block.rules
    // through raw pointers, and the sheet's list is what keeps those blocks alive.
    dropFromGroups(index.formatGroups, emptied,
                   [](const model::ConditionalFormat& block) { return formatKey(block.rules); });
    for (const auto* block : emptied) sheet.conditionalFormats.erase(block);
}

// Takes one rule out of its block, and the block out of the sheet when that was its last rule. The
// block's group key changes with its rules, so the whole index is reset instead of being patched.
// Do not keep a reference from ruleIndex across this call.
void removeFormatRule(model::Sheet& sheet, const std::shared_ptr<model::ConditionalFormat>& block,
                      const std::shared_ptr<model::FormatRule>& rule) {
    std::erase(block->rules, rule);
    if (block->rules.empty()) sheet.conditionalFormats.erase(block.get());
    resetRuleIndex(sheet);
}

// For these types the size of the result follows the size of the scope: blanks steps through every
// row it is given, down to maxRows for a whole sheet. specialCells does not narrow the scope
// itself, so a caller has to do that first.
bool searchesUsedRangeOnly(int type) {
    return type == excel::cellType::blanks || type == excel::cellType::visible;
}

// Finds the cells of the given type within scope, which must hold at least one area because the
// formula search reads its front. first matters to the two "same" searches, valueTypes to formulas
// and constants. Finding nothing gives an empty list; an unknown type throws.
std::vector<Rect> specialCells(const model::Sheet& sheet, const std::vector<Rect>& scope,
                               CellRef first, int type, std::optional<int> valueTypes) {
    namespace ct = excel::cellType;
    const int wantedTypes = valueTypes.value_or(excel::valueType::all);
    // Tests that all the known bits are set, so a mask with further bits still takes the short way
    // through the cached areas.
    const bool allTypes = (wantedTypes & excel::valueType::all) == excel::valueType::all;
    switch (type) {
        case ct::formulas: {
            // The usual search, every formula of the used range, is the cached areas.
            auto all = sheet.cells.formulaBounds();
            if (!all) return {};
            // The cached areas cover the whole sheet, so they fit only when a single area contains
            // every formula and no value type is filtered out.
            if (allTypes && scope.size() == 1 && scope.front().contains(*all))
                return sheet.cells.formulaAreas();
            AreaBuilder builder;
            const bool oneArea = scope.size() == 1;
            const Rect area = scope.front();
            for (std::uint64_t key : sheet.cells.formulaKeys()) {
                int row = CellStore::keyRow(key), column = CellStore::keyColumn(key);
                // With one area a single test does; with several, the cell must lie in at least
                // one. Walking the formula keys visits each formula once, so overlapping areas
                // cause no repeats here.
                if (oneArea ? !area.contains(row, column) : !inAny(scope, row, column)) continue;
                if (!allTypes) {
                    const auto* cell = sheet.cells.find(row, column);
                    if (!cell || !(valueBit(cell->kind) & wantedTypes)) continue;
                }
                builder.addCell(row, column);
            }
            return builder.finish();
        }
        case ct::constants: {
            std::vector<CellRef> cells;
            for (const Rect& area : scope) {
                sheet.cells.forEachIn(area, [&](int row, const CellStore::Cell& cell) {
                    if (cell.hasFormula || cell.kind == CellStore::Kind::Empty) return;
                    if (valueBit(cell.kind) & wantedTypes) cells.push_back({row, cell.column});
                });
            }
            return sortedCells(std::move(cells));
        }
        case ct::blanks: {
            std::vector<Rect> runs;
            for (const Rect& area : scope) {
                for (int row = area.top; row <= area.bottom; ++row) {
                    // next is the first column not yet accounted for. In A1:E1 with values in B1
                    // and D1, the cell at B closes the run A and moves next to C, D closes the run
                    // C, and the line after the walk adds E. This needs cells to arrive in
                    // ascending column order.
                    int next = area.left;
                    sheet.cells.forEachIn(Rect{row, area.left, row, area.right},
                                          [&](int, const CellStore::Cell& cell) {
                                              if (cell.column > next)
                                                  runs.push_back({row, next, row, cell.column - 1});
                                              next = cell.column + 1;
                                          });
                    if (next <= area.right) runs.push_back({row, next, row, area.right});
                }
            }
            // Until here each run is one row high, so an empty block ten rows deep is ten runs.
            return mergeVertically(std::move(runs));
        }
        case ct::lastCell: {
            // Takes no notice of scope. The corner itself may be empty: values in A5 and D2 give
            // D5.
            Rect used = usedRange(sheet);
            return {Rect::cell(used.bottom, used.right)};
        }
        case ct::comments: {
            std::vector<CellRef> cells;
            for (const auto& comment : sheet.comments)
                if (inAny(scope, comment->cell.row, comment->cell.column))
                    cells.push_back(comment->cell);
            return sortedCells(std::move(cells));
        }
        case ct::allValidation:
        case ct::allFormatConditions: {
            const auto& index = ruleIndex(sheet);
            const auto& coverage =
                type == ct::allValidation ? index.validationCoverage : index.formatCoverage;
            std::vector<Rect> found;
            for (const Rect& area : scope)
                for (const Rect& r : coverage.within(area)) found.push_back(r);
            // Overlapping areas would report the same covered cells twice, hence the union when
            // there are several.
            return scope.size() == 1 ? found : disjointUnion(found);
        }
        case ct::sameValidation:
            return limitTo(sameValidationCells(sheet, first), scope);
        case ct::sameFormatConditions:
            return limitTo(sameFormatCells(sheet, first), scope);
        case ct::visible:
            return scope;
        default:
            throw Error(ErrorCode::InvalidArgument,
                        "SpecialCells type " + std::to_string(type) + " is not supported");
    }
}

// Copies sourceRect so that its top left cell lands on to. Source and target may be the same sheet
// with overlapping areas, so each branch gathers its copies before it changes the target. pt::all
// runs all the branches.
void paste(const model::Sheet& source, const Rect& sourceRect, model::Sheet& target, CellRef to,
           int pasteType) {
    namespace pt = excel::pasteType;
    // Offsets from source to target: B2 pasted at D5 gives 3 rows and 2 columns.
    const int dr = to.row - sourceRect.top, dc = to.column - sourceRect.left;
    auto targetRect = translate(sourceRect, dr, dc);
    if (!targetRect) return;
    const bool all = pasteType == pt::all;

    if (all || pasteType == pt::formulas || pasteType == pt::values) {
        struct Copied {
            int row, column;
            excel::Variant value;
            std::string formula;
        };
        std::vector<Copied> copied;
        source.cells.forEachIn(sourceRect, [&](int row, const CellStore::Cell& cell) {
            // A paste of values passes an empty formula, so the target gets the formula's current
            // result as a plain value.
            copied.push_back({row + dr, cell.column + dc, source.cells.value(cell),
                              pasteType == pt::values ? std::string()
                                                      : std::string(source.cells.formula(cell))});
        });
        // The walk above yields stored cells alone, so this clear is what empties target cells
        // whose source cell is blank.
        target.cells.clear(*targetRect);
        // Character runs describe parts of the old text and must not survive on the new one.
        dropCharacterRuns(target, {*targetRect});
        for (const Copied& c : copied)
            if (c.row >= 1 && c.row <= maxRows && c.column >= 1 && c.column <= maxColumns)
                target.cells.set(c.row, c.column, c.value, c.formula);
    }
    if (all || pasteType == pt::formats) {
        std::vector<std::pair<std::uint64_t, model::CellFormat>> formats;
        forEachFormatIn(source, sourceRect, [&](std::uint64_t key, const model::CellFormat& f) {
            int row = CellStore::keyRow(key) + dr, column = CellStore::keyColumn(key) + dc;
            if (targetRect->contains(row, column))
                formats.emplace_back(CellStore::key(row, column), f);
        });
        std::vector<std::uint64_t> stale;
        forEachFormatIn(target, *targetRect,
                        [&](std::uint64_t key, const model::CellFormat&) { stale.push_back(key); });
        // Erasing first means that a target cell whose source has no format ends up without one.
        for (auto key : stale) target.formats.erase(key);
        for (auto& [key, f] : formats) target.formats[key] = f;

        std::vector<model::ConditionalFormat> blocks;
        for (const auto& block : source.conditionalFormats) {
            model::ConditionalFormat copy;
            for (const Rect& r : clip(block->ranges, sourceRect))
                if (auto t = translate(r, dr, dc)) copy.ranges.push_back(*t);
            if (copy.ranges.empty()) continue;
            for (const auto& rule : block->rules)
                copy.rules.push_back(std::make_shared<model::FormatRule>(*rule));
            blocks.push_back(std::move(copy));
        }
        // The blocks were copied above because this call may cut or remove the very blocks they
        // came from when both sheets are one.
        removeFormatConditions(target, {*targetRect});
        auto& index = ruleIndex(target);
        for (auto& block : blocks) {
            auto stored = std::make_shared<model::ConditionalFormat>(std::move(block));
            target.conditionalFormats.push_back(stored);
            indexFormatBlock(index, stored);
        }
    }
    if (all || pasteType == pt::validation) {
        std::vector<model::Validation> rules;
        for (const auto& rule : source.validations) {
            model::Validation copy = *rule;
            // The copy takes all settings of the rule but starts with no cells; it then gets just
            // the part inside the source area, shifted.
            copy.ranges.clear();
            for (const Rect& r : clip(rule->ranges, sourceRect))
                if (auto t = translate(r, dr, dc)) copy.ranges.push_back(*t);
            if (!copy.ranges.empty()) rules.push_back(std::move(copy));
        }
        // The copies are as disjoint as their originals, and the target area is now bare.
        removeValidation(target, {*targetRect});
        auto& index = ruleIndex(target);
        for (auto& rule : rules) {
            auto stored = std::make_shared<model::Validation>(std::move(rule));
            target.validations.push_back(stored);
            indexValidation(index, stored, target.validations.size() - 1);
        }
    }
    if (all || pasteType == pt::comments) {
        std::vector<model::Comment> comments;
        for (const auto& comment : source.comments) {
            if (!sourceRect.contains(comment->cell)) continue;
            model::Comment copy = *comment;
            copy.cell = {comment->cell.row + dr, comment->cell.column + dc};
            if (!targetRect->contains(copy.cell)) continue;
            // Each pasted comment gets a shape of its own, a blank one if the source had none.
            // Sharing it would let removeComments or removeShape on one comment affect the other.
            copy.shape = comment->shape ? std::make_shared<model::Shape>(*comment->shape)
                                        : std::make_shared<model::Shape>();
            comments.push_back(std::move(copy));
        }
        removeComments(target, *targetRect);
        for (auto& comment : comments) {
            auto stored = std::make_shared<model::Comment>(std::move(comment));
            target.shapes.push_back(stored->shape);
            // Inserts at the place that keeps comments sorted by row and then column; the binary
            // search needs the list to be in that order already.
            auto at = std::lower_bound(target.comments.begin(), target.comments.end(), stored,
                                       [](const auto& a, const auto& b) {
                                           return a->cell.row != b->cell.row
                                                      ? a->cell.row < b->cell.row
                                                      : a->cell.column < b->cell.column;
                                       });
            target.comments.insert(at, stored);
        }
    }
}

// Builds a name from the kind of shape and the sheet's running number, which all kinds share: with
// the counter at 4, a chart becomes "Chart 4" and the next button "Button 5". Each call uses up a
// number. formControlType is read for form controls alone, and a type not listed gives
// "Rectangle".
std::string defaultShapeName(model::Sheet& sheet, int type, int formControlType) {
    namespace st = excel::shapeType;
    namespace fc = excel::formControlType;
    std::string base = "Rectangle";
    switch (type) {
        case st::chart:
            base = "Chart";
            break;
        case st::comment:
            base = "Comment";
            break;
        case st::picture:
            base = "Picture";
            break;
        case st::textBox:
            base = "TextBox";
            break;
        case st::line:
            base = "Straight Connector";
            break;
        case st::group:
            base = "Group";
            break;
        case st::oleObject:
            base = "Object";
            break;
        case st::formControl:
            switch (formControlType) {
                case fc::button:
                    base = "Button";
                    break;
                case fc::checkBox:
                    base = "Check Box";
                    break;
                case fc::dropDown:
                    base = "Drop Down";
                    break;
                case fc::editBox:
                    base = "Edit Box";
                    break;
                case fc::groupBox:
                    base = "Group Box";
                    break;
                case fc::label:
                    base = "Label";
                    break;
                case fc::listBox:
                    base = "List Box";
                    break;
                case fc::optionButton:
                    base = "Option Button";
                    break;
                case fc::scrollBar:
                    base = "Scroll Bar";
                    break;
                case fc::spinner:
                    base = "Spinner";
                    break;
                default:
                    base = "Control";
            }
            break;
        default:
            break;
    }
    return base + " " + std::to_string(sheet.nextShapeId++);
}

// Removes the shape along with the comment, chart object and hyperlinks tied to it. Pass a pointer
// the caller holds itself, not an element of sheet.shapes, as the first erase may overwrite that
// element while shape still refers to it. A null pointer would match entries that have no shape.
void removeShape(model::Sheet& sheet, const std::shared_ptr<model::Shape>& shape) {
    std::erase(sheet.shapes, shape);
    std::erase_if(sheet.comments, [&](const auto& c) { return c->shape == shape; });
    std::erase_if(sheet.chartObjects, [&](const auto& c) { return c->shape == shape; });
    std::erase_if(sheet.hyperlinks, [&](const auto& h) { return h->shape == shape; });
}

// Selecting an object ends the cell selection, so the two do not stand side by side.
void selectObject(model::Sheet& sheet, const std::shared_ptr<model::Shape>& shape, bool chartArea) {
    sheet.selection.clear();
    sheet.selectedShape = shape;
    sheet.chartAreaSelected = chartArea;
}

CellRef cellAtPoint(const model::Sheet& sheet, double x, double y) {
    auto at = anchorAt(sheet, x, y);
    // The anchor counts from 0 and a CellRef from 1: row 0, column 2 becomes C1.
    return {at.row + 1, at.column + 1};
}

void dropCharacterRuns(model::Sheet& sheet, const std::vector<Rect>& areas) {
    for (const Rect& area : areas) {
        // Keys are gathered first, since the loop below may erase entries.
        std::vector<std::uint64_t> plain;
        forEachFormatIn(sheet, area, [&](std::uint64_t key, const model::CellFormat& f) {
            if (!f.runs.empty()) plain.push_back(key);
        });
        for (auto key : plain) {
            auto& format = sheet.formats[key];
            format.runs.clear();
            // An entry that no longer formats its cell is erased, as usedRange would otherwise go
            // on counting the cell.
            if (!format.formatsCell()) sheet.formats.erase(key);
        }
    }
}

// Clears values, formats, comments, validations and conditional formats; merged areas stay as they
// are.
void clearAreas(model::Sheet& sheet, const std::vector<Rect>& areas) {
    for (const Rect& area : areas) {
        sheet.cells.clear(area);
        std::vector<std::uint64_t> stale;
        forEachFormatIn(sheet, area,
                        [&](std::uint64_t key, const model::CellFormat&) { stale.push_back(key); });
        for (auto key : stale) sheet.formats.erase(key);
        removeComments(sheet, area);
    }
    // The rules are cut for all areas in one call, so the changes to each rule's ranges are
    // applied together and not once per area.
    removeValidation(sheet, areas);
    removeFormatConditions(sheet, areas);
}

}  // namespace spreadsheet::detail
