/*
 * Finds validations and conditional format blocks by cell and by equal rules, and gathers the
 * cells that share the rules of a given cell. ruleIndex builds the index on first use and stores
 * it on the sheet, and the searches go through it. Equal rules are found by text keys that group
 * validations and blocks; where blocks overlap, matchWithin compares the rules cell region by cell
 * region instead.
 */
#include "spreadsheet/detail/rule_index.h"

#include <algorithm>

#include "spreadsheet/rect_set.h"

namespace spreadsheet::detail {

namespace {

// The separator after each field keeps "ab", "c" and "a", "bc" from giving the same key.
void appendField(std::string& key, std::string_view field) {
    key += field;
    key += '\x1f';
}

// The closing mark makes the key of a rule list the plain concatenation of its rules' keys, so
// sameFormatCells can grow a prefix one rule at a time. The fields used here must stay the same as
// those in sameRules, or the two ways of matching would disagree.
std::string ruleKey(const model::FormatRule& rule) {
    std::string key = std::to_string(rule.type) + '\x1f' + std::to_string(rule.op) + '\x1f';
    appendField(key, rule.formula1);
    appendField(key, rule.formula2);
    key += '\x1e';
    return key;
}

// One rectangle per block can hold a cell: a block's ranges are disjoint.
std::vector<model::ConditionalFormat*> orderedBlocks(
    const RuleIndex& index, std::vector<model::ConditionalFormat*> blocks) {
    // Order numbers differ between blocks, so sorting puts duplicates side by side, as unique
    // needs. The at calls throw for a block that is not in the index.
    std::sort(blocks.begin(), blocks.end(), [&](const auto* a, const auto* b) {
        return index.formatOrder.at(a) < index.formatOrder.at(b);
    });
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    return blocks;
}

bool sameRules(const std::vector<const model::FormatRule*>& a,
               const std::vector<const model::FormatRule*>& b) {
    // Length and order count too: the same rules in another order do not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto* x, const auto* y) {
        return x->type == y->type && x->op == y->op && x->formula1 == y->formula1 &&
               x->formula2 == y->formula2;
    });
}

// A block's rectangle clipped to the area being searched. The block pointer is borrowed from the
// index, which must not change meanwhile.
struct Piece {
    Rect rect;
    model::ConditionalFormat* block;
};

// The rules of a cell from the blocks whose pieces hold it, in the sheet's order.
std::vector<const model::FormatRule*> rulesAt(const RuleIndex& index,
                                              const std::vector<Piece>& pieces, int row,
                                              int column) {
    std::vector<model::ConditionalFormat*> blocks;
    for (const Piece& p : pieces)
        if (p.rect.contains(row, column)) blocks.push_back(p.block);
    std::vector<const model::FormatRule*> rules;
    for (const auto* block : orderedBlocks(index, std::move(blocks)))
        for (const auto& rule : block->rules) rules.push_back(rule.get());
    return rules;
}

// The parts of `area` whose rules are `wanted`, cutting it along the edges
// of the blocks that meet it.
void matchWithin(const RuleIndex& index, const Rect& area,
                 const std::vector<const model::FormatRule*>& wanted, std::vector<Rect>& found) {
    std::vector<Piece> pieces;
    index.formatCells.forEachMeeting(area, [&](const Rect& r, const auto& block) {
        pieces.push_back({*intersect(r, area), block.get()});
    });
    // Cuts mark where a strip starts, hence the + 1 after the last row or column. Rows 1 to 4 with
    // a piece on rows 2 to 3 give cuts 1, 2, 4, 5 and so strips 1, 2 to 3, and 4. No piece begins
    // or ends inside a strip, so its first cell speaks for all of it.
    std::vector<int> rows{area.top, area.bottom + 1}, columns{area.left, area.right + 1};
    for (const Piece& p : pieces) {
        rows.push_back(p.rect.top);
        rows.push_back(p.rect.bottom + 1);
        columns.push_back(p.rect.left);
        columns.push_back(p.rect.right + 1);
    }
    for (auto* cuts : {&rows, &columns}) {
        std::sort(cuts->begin(), cuts->end());
        cuts->erase(std::unique(cuts->begin(), cuts->end()), cuts->end());
    }
    for (std::size_t ri = 0; ri + 1 < rows.size(); ++ri) {
        int runStart = -1;
        // The pass at the last cut has no strip of its own. It counts as no match, which closes a
        // run that reaches the right edge.
        for (std::size_t ci = 0; ci < columns.size(); ++ci) {
            bool match = ci + 1 < columns.size() &&
                         sameRules(rulesAt(index, pieces, rows[ri], columns[ci]), wanted);
            if (match && runStart < 0) runStart = int(ci);
            if (!match && runStart >= 0) {
                // Neighbouring matching strips become one rectangle; the end cuts are exclusive,
                // hence the - 1.
                found.push_back(
                    {rows[ri], columns[std::size_t(runStart)], rows[ri + 1] - 1, columns[ci] - 1});
                runStart = -1;
            }
        }
    }
}

}  // namespace

// The input and error texts are part of the key, so validations that differ in a message alone
// fall into separate groups.
std::string validationKey(const model::Validation& rule) {
    std::string key = std::to_string(rule.type) + '\x1f' + std::to_string(rule.alertStyle) +
                      '\x1f' + std::to_string(rule.op) + '\x1f' + (rule.ignoreBlank ? "1" : "0") +
                      '\x1f';
    for (const std::string* field : {&rule.formula1, &rule.formula2, &rule.inputTitle,
                                     &rule.inputMessage, &rule.errorTitle, &rule.errorMessage})
        appendField(key, *field);
    return key;
}

std::string formatKey(const std::vector<std::shared_ptr<model::FormatRule>>& rules) {
    std::string key;
    for (const auto& rule : rules) key += ruleKey(*rule);
    return key;
}

void indexValidation(RuleIndex& index, const std::shared_ptr<model::Validation>& rule,
                     std::size_t position) {
    // The position is the rule's index in sheet.validations and must be kept in step when that
    // list shifts.
    index.validationPositions[rule.get()] = position;
    for (const Rect& r : rule->ranges) {
        index.validationCells.insert(r, rule);
        index.validationCoverage.add(r);
    }
    index.validationGroups[validationKey(*rule)].push_back(rule);
}

void indexFormatBlock(RuleIndex& index, const std::shared_ptr<model::ConditionalFormat>& block) {
    for (const Rect& r : block->ranges) {
        index.formatCells.insert(r, block);
        index.formatCoverage.add(r);
    }
    // Numbers grow with each call, so blocks must be indexed in the sheet's order. Gaps do no
    // harm, since the numbers are just compared.
    index.formatOrder[block.get()] = index.nextFormatOrder++;
    index.formatGroups[formatKey(block->rules)].push_back(block);
}

RuleIndex& ruleIndex(const model::Sheet& sheet) {
    if (!sheet.ruleIndex) {
        // The index is complete before the sheet gets it, so an exception on the way leaves the
        // sheet without one rather than with a partial one.
        auto index = std::make_shared<RuleIndex>();
        for (std::size_t i = 0; i < sheet.validations.size(); ++i)
            indexValidation(*index, sheet.validations[i], i);
        for (const auto& block : sheet.conditionalFormats) indexFormatBlock(*index, block);
        sheet.ruleIndex = std::move(index);
    }
    return *sheet.ruleIndex;
}

// References and block pointers taken from the old index must not be used after this.
void resetRuleIndex(const model::Sheet& sheet) { sheet.ruleIndex.reset(); }

std::vector<model::ConditionalFormat*> blocksAt(const model::Sheet& sheet, CellRef cell) {
    const auto& index = ruleIndex(sheet);
    std::vector<model::ConditionalFormat*> blocks;
    index.formatCells.forEachMeeting(
        Rect::cell(cell), [&](const Rect&, const auto& block) { blocks.push_back(block.get()); });
    return orderedBlocks(index, std::move(blocks));
}

std::vector<Rect> sameFormatCells(const model::Sheet& sheet, CellRef first) {
    const auto& index = ruleIndex(sheet);
    std::vector<const model::FormatRule*> wanted;
    for (const auto* block : blocksAt(sheet, first))
        for (const auto& rule : block->rules) wanted.push_back(rule.get());
    if (wanted.empty()) return {};
    // A matching cell's first block holds a leading part of the wanted rules,
    // so only blocks whose rules are such a part need to be looked at.
    std::vector<model::ConditionalFormat*> candidates;
    // For wanted rules R1, R2, R3 the keys tried are R1, then R1 R2, then R1 R2 R3. A cell that
    // gets R1 from one block and R2, R3 from another is reached through the first block.
    std::string prefix;
    for (const auto* rule : wanted) {
        prefix += ruleKey(*rule);
        if (auto it = index.formatGroups.find(prefix); it != index.formatGroups.end())
            for (const auto& block : it->second) candidates.push_back(block.get());
    }
    std::vector<Rect> found;
    bool overlapping = false;
    for (const auto* candidate : candidates) {
        for (const Rect& r : candidate->ranges) {
            bool alone = true;
            index.formatCells.forEachMeeting(r, [&](const Rect&, const auto& block) {
                if (block.get() == candidate) return;
                alone = false;
                if (std::find(candidates.begin(), candidates.end(), block.get()) !=
                    candidates.end())
                    overlapping = true;
            });
            if (alone) {
                // With no other block on the rectangle, its cells have just the candidate's rules.
                // Those are a leading part of the wanted ones, so equal counts mean equal rules.
                if (candidate->rules.size() == wanted.size()) found.push_back(r);
            } else {
                // Other blocks add rules to some of these cells, so even a candidate with fewer
                // rules can match in part.
                matchWithin(index, r, wanted, found);
            }
        }
    }
    // Candidates that overlap find their common cells twice.
    if (overlapping) found = disjointUnion(found);
    return mergeVertically(std::move(found));
}

std::vector<Rect> sameValidationCells(const model::Sheet& sheet, CellRef first) {
    const auto& index = ruleIndex(sheet);
    std::shared_ptr<model::Validation> wanted;
    // Validation rectangles are disjoint, so at most one rule is found.
    index.validationCells.forEachMeeting(Rect::cell(first),
                                         [&](const Rect&, const auto& rule) { wanted = rule; });
    if (!wanted) return {};
    std::vector<Rect> found;
    // The key is computed from the rule as it is now. A rule edited while indexed would no longer
    // be under its key, and at would throw, so such an edit needs the index updated or reset.
    for (const auto& rule : index.validationGroups.at(validationKey(*wanted)))
        found.insert(found.end(), rule->ranges.begin(), rule->ranges.end());
    // The ranges come validation by validation, so they are sorted by top-left cell across the
    // whole group.
    std::sort(found.begin(), found.end(), [](const Rect& a, const Rect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return found;
}

}  // namespace spreadsheet::detail
