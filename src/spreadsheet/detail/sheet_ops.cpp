#include "spreadsheet/detail/sheet_ops.h"

#include <algorithm>
#include <set>

#include "platform/excel/constants.h"
#include "platform/excel/error.h"
#include "spreadsheet/detail/formula_refs.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/rect_set.h"

namespace spreadsheet::detail {

using excel::Error;
using excel::ErrorCode;

namespace {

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

// Rectangles ordered by top row, then left column, with vertical neighbours
// of equal column span merged.
std::vector<Rect> mergeVertically(std::vector<Rect> rects) {
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        if (a.left != b.left) return a.left < b.left;
        if (a.right != b.right) return a.right < b.right;
        return a.top < b.top;
    });
    std::vector<Rect> merged;
    for (const Rect& r : rects) {
        if (!merged.empty() && merged.back().left == r.left && merged.back().right == r.right &&
            merged.back().bottom + 1 == r.top)
            merged.back().bottom = r.bottom;
        else
            merged.push_back(r);
    }
    std::sort(merged.begin(), merged.end(), [](const Rect& a, const Rect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return merged;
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
        case CellStore::Kind::Empty:
            break;
    }
    return excel::valueType::numbers;
}

bool sameRule(const model::FormatRule& a, const model::FormatRule& b) {
    return a.type == b.type && a.op == b.op && a.formula1 == b.formula1 && a.formula2 == b.formula2;
}

// Cells with the same format rules as `first`: the rectangles of every block
// are cut along one another's edges, and each piece whose rules equal those
// of `first` is taken.
std::vector<Rect> sameFormatCells(const model::Sheet& sheet, const std::vector<Rect>& scope,
                                  CellRef first) {
    const auto& blocks = sheet.conditionalFormats;
    auto rulesAt = [&](int row, int column) {
        std::vector<const model::FormatRule*> rules;
        for (const auto& block : blocks)
            if (containsCell(block->ranges, row, column))
                for (const auto& rule : block->rules) rules.push_back(rule.get());
        return rules;
    };
    auto wanted = rulesAt(first.row, first.column);
    if (wanted.empty()) return {};
    auto matches = [&](const std::vector<const model::FormatRule*>& rules) {
        if (rules.size() != wanted.size()) return false;
        for (std::size_t i = 0; i < rules.size(); ++i)
            if (!sameRule(*rules[i], *wanted[i])) return false;
        return true;
    };
    std::vector<Rect> pieces;
    for (const Rect& area : scope) {
        std::set<int> rowCuts, columnCuts;
        std::vector<Rect> rects;
        for (const auto& block : blocks)
            for (const Rect& r : block->ranges)
                if (auto c = intersect(r, area)) rects.push_back(*c);
        if (rects.empty()) continue;
        for (const Rect& r : rects) {
            rowCuts.insert(r.top);
            rowCuts.insert(r.bottom + 1);
            columnCuts.insert(r.left);
            columnCuts.insert(r.right + 1);
        }
        std::vector<int> rows(rowCuts.begin(), rowCuts.end());
        std::vector<int> columns(columnCuts.begin(), columnCuts.end());
        for (std::size_t ri = 0; ri + 1 < rows.size(); ++ri) {
            int runStart = -1;
            for (std::size_t ci = 0; ci + 1 <= columns.size(); ++ci) {
                bool match = ci + 1 < columns.size() && matches(rulesAt(rows[ri], columns[ci]));
                if (match && runStart < 0) runStart = int(ci);
                if (!match && runStart >= 0) {
                    pieces.push_back({rows[ri], columns[std::size_t(runStart)], rows[ri + 1] - 1,
                                      columns[ci] - 1});
                    runStart = -1;
                }
            }
        }
    }
    return mergeVertically(pieces);
}

std::vector<Rect> sortedCells(std::vector<CellRef> cells) {
    std::sort(cells.begin(), cells.end(), [](const CellRef& a, const CellRef& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    AreaBuilder builder;
    for (const CellRef& c : cells) builder.addCell(c.row, c.column);
    return builder.finish();
}

std::optional<Rect> translate(const Rect& r, int rows, int columns) {
    Rect t{r.top + rows, r.left + columns, r.bottom + rows, r.right + columns};
    if (t.bottom < 1 || t.right < 1 || t.top > maxRows || t.left > maxColumns) return std::nullopt;
    t.top = std::max(t.top, 1);
    t.left = std::max(t.left, 1);
    t.bottom = std::min(t.bottom, maxRows);
    t.right = std::min(t.right, maxColumns);
    return t;
}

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

}  // namespace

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

std::shared_ptr<model::Validation> validationAt(const model::Sheet& sheet, int row, int column) {
    for (const auto& rule : sheet.validations)
        if (containsCell(rule->ranges, row, column)) return rule;
    return nullptr;
}

bool sameValidation(const model::Validation& a, const model::Validation& b) {
    return a.type == b.type && a.alertStyle == b.alertStyle && a.op == b.op &&
           a.formula1 == b.formula1 && a.formula2 == b.formula2 && a.ignoreBlank == b.ignoreBlank &&
           a.inputTitle == b.inputTitle && a.inputMessage == b.inputMessage &&
           a.errorTitle == b.errorTitle && a.errorMessage == b.errorMessage;
}

void removeValidation(model::Sheet& sheet, const std::vector<Rect>& areas) {
    for (const auto& rule : sheet.validations)
        for (const Rect& a : areas) subtractFrom(rule->ranges, a);
    std::erase_if(sheet.validations, [](const auto& rule) { return rule->ranges.empty(); });
}

std::shared_ptr<model::Validation> setValidation(model::Sheet& sheet,
                                                 const std::vector<Rect>& areas,
                                                 model::Validation rule) {
    removeValidation(sheet, areas);
    auto stored = std::make_shared<model::Validation>(std::move(rule));
    stored->ranges = disjointUnion(areas);
    sheet.validations.push_back(stored);
    return stored;
}

std::vector<std::shared_ptr<model::ConditionalFormat>> blocksMeeting(
    const model::Sheet& sheet, const std::vector<Rect>& areas) {
    std::vector<std::shared_ptr<model::ConditionalFormat>> found;
    for (const auto& block : sheet.conditionalFormats) {
        bool meets = false;
        for (const Rect& r : block->ranges)
            for (const Rect& a : areas) meets = meets || r.intersects(a);
        if (meets) found.push_back(block);
    }
    return found;
}

std::shared_ptr<model::FormatRule> addFormatRule(model::Sheet& sheet,
                                                 const std::vector<Rect>& areas,
                                                 model::FormatRule rule) {
    auto ranges = disjointUnion(areas);
    auto stored = std::make_shared<model::FormatRule>(std::move(rule));
    for (const auto& block : sheet.conditionalFormats) {
        if (block->ranges == ranges) {
            block->rules.push_back(stored);
            return stored;
        }
    }
    auto block = std::make_shared<model::ConditionalFormat>();
    block->ranges = std::move(ranges);
    block->rules.push_back(stored);
    sheet.conditionalFormats.push_back(block);
    return stored;
}

void removeFormatConditions(model::Sheet& sheet, const std::vector<Rect>& areas) {
    for (const auto& block : sheet.conditionalFormats)
        for (const Rect& a : areas) subtractFrom(block->ranges, a);
    std::erase_if(sheet.conditionalFormats, [](const auto& b) { return b->ranges.empty(); });
}

std::vector<Rect> specialCells(const model::Sheet& sheet, const std::vector<Rect>& scope,
                               CellRef first, int type, std::optional<int> valueTypes) {
    namespace ct = excel::cellType;
    const int wantedTypes = valueTypes.value_or(excel::valueType::all);
    const bool allTypes = (wantedTypes & excel::valueType::all) == excel::valueType::all;
    switch (type) {
        case ct::formulas: {
            // The usual search, every formula of the used range, is the cached areas.
            auto all = sheet.cells.formulaBounds();
            if (!all) return {};
            if (allTypes && scope.size() == 1 && scope.front().contains(*all))
                return sheet.cells.formulaAreas();
            AreaBuilder builder;
            const bool oneArea = scope.size() == 1;
            const Rect area = scope.front();
            for (std::uint64_t key : sheet.cells.formulaKeys()) {
                int row = CellStore::keyRow(key), column = CellStore::keyColumn(key);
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
            return mergeVertically(std::move(runs));
        }
        case ct::lastCell: {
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
        case ct::allValidation: {
            std::vector<Rect> rects;
            for (const auto& rule : sheet.validations)
                for (const Rect& area : scope)
                    for (const Rect& r : clip(rule->ranges, area)) rects.push_back(r);
            return disjointUnion(rects);
        }
        case ct::sameValidation: {
            auto wanted = validationAt(sheet, first.row, first.column);
            if (!wanted) return {};
            std::vector<Rect> rects;
            for (const auto& rule : sheet.validations) {
                if (!sameValidation(*rule, *wanted)) continue;
                for (const Rect& area : scope)
                    for (const Rect& r : clip(rule->ranges, area)) rects.push_back(r);
            }
            return disjointUnion(rects);
        }
        case ct::allFormatConditions: {
            std::vector<Rect> rects;
            for (const auto& block : sheet.conditionalFormats)
                for (const Rect& area : scope)
                    for (const Rect& r : clip(block->ranges, area)) rects.push_back(r);
            return disjointUnion(rects);
        }
        case ct::sameFormatConditions:
            return sameFormatCells(sheet, scope, first);
        case ct::visible:
            return scope;
        default:
            throw Error(ErrorCode::InvalidArgument,
                        "SpecialCells type " + std::to_string(type) + " is not supported");
    }
}

std::vector<Rect> precedents(const model::Sheet& sheet, const std::vector<Rect>& areas) {
    std::vector<Rect> rects;
    for (std::uint64_t key : sheet.cells.formulaKeys()) {
        int row = CellStore::keyRow(key), column = CellStore::keyColumn(key);
        if (!inAny(areas, row, column)) continue;
        const auto* cell = sheet.cells.find(row, column);
        for (const FormulaRef& ref : scanReferences(sheet.cells.formula(*cell)))
            if (ref.sheet.empty() || equalsFolded(ref.sheet, sheet.name)) rects.push_back(ref.rect);
    }
    return disjointUnion(rects);
}

std::vector<Rect> dependents(const model::Sheet& sheet, const std::vector<Rect>& areas) {
    AreaBuilder builder;
    for (std::uint64_t key : sheet.cells.formulaKeys()) {
        int row = CellStore::keyRow(key), column = CellStore::keyColumn(key);
        const auto* cell = sheet.cells.find(row, column);
        bool refers = false;
        for (const FormulaRef& ref : scanReferences(sheet.cells.formula(*cell))) {
            if (!ref.sheet.empty() && !equalsFolded(ref.sheet, sheet.name)) continue;
            for (const Rect& a : areas) refers = refers || ref.rect.intersects(a);
        }
        if (refers) builder.addCell(row, column);
    }
    return builder.finish();
}

void paste(const model::Sheet& source, const Rect& sourceRect, model::Sheet& target, CellRef to,
           int pasteType) {
    namespace pt = excel::pasteType;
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
            copied.push_back({row + dr, cell.column + dc, source.cells.value(cell),
                              pasteType == pt::values ? std::string()
                                                      : std::string(source.cells.formula(cell))});
        });
        target.cells.clear(*targetRect);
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
        removeFormatConditions(target, {*targetRect});
        for (auto& block : blocks)
            target.conditionalFormats.push_back(
                std::make_shared<model::ConditionalFormat>(std::move(block)));
    }
    if (all || pasteType == pt::validation) {
        std::vector<model::Validation> rules;
        for (const auto& rule : source.validations) {
            model::Validation copy = *rule;
            copy.ranges.clear();
            for (const Rect& r : clip(rule->ranges, sourceRect))
                if (auto t = translate(r, dr, dc)) copy.ranges.push_back(*t);
            if (!copy.ranges.empty()) rules.push_back(std::move(copy));
        }
        removeValidation(target, {*targetRect});
        for (auto& rule : rules) {
            auto ranges = rule.ranges;
            setValidation(target, ranges, std::move(rule));
        }
    }
    if (all || pasteType == pt::comments) {
        std::vector<model::Comment> comments;
        for (const auto& comment : source.comments) {
            if (!sourceRect.contains(comment->cell)) continue;
            model::Comment copy = *comment;
            copy.cell = {comment->cell.row + dr, comment->cell.column + dc};
            if (!targetRect->contains(copy.cell)) continue;
            copy.shape = comment->shape ? std::make_shared<model::Shape>(*comment->shape)
                                        : std::make_shared<model::Shape>();
            comments.push_back(std::move(copy));
        }
        removeComments(target, *targetRect);
        for (auto& comment : comments) {
            auto stored = std::make_shared<model::Comment>(std::move(comment));
            target.shapes.push_back(stored->shape);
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

void removeShape(model::Sheet& sheet, const std::shared_ptr<model::Shape>& shape) {
    std::erase(sheet.shapes, shape);
    std::erase_if(sheet.comments, [&](const auto& c) { return c->shape == shape; });
    std::erase_if(sheet.chartObjects, [&](const auto& c) { return c->shape == shape; });
    std::erase_if(sheet.hyperlinks, [&](const auto& h) { return h->shape == shape; });
}

void clearAreas(model::Sheet& sheet, const std::vector<Rect>& areas) {
    for (const Rect& area : areas) {
        sheet.cells.clear(area);
        std::vector<std::uint64_t> stale;
        forEachFormatIn(sheet, area,
                        [&](std::uint64_t key, const model::CellFormat&) { stale.push_back(key); });
        for (auto key : stale) sheet.formats.erase(key);
        removeComments(sheet, area);
    }
    removeValidation(sheet, areas);
    removeFormatConditions(sheet, areas);
}

}  // namespace spreadsheet::detail
