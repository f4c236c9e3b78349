// Lookup and reference functions.
#include "spreadsheet/calc/criteria.h"
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// One row or column of a reference or an array, read by position.
class Line {
public:
    // Works in one of two ways. A single-area reference with a sheet is kept as an area, and its
    // cells are read on demand in at(); anything else is turned into a matrix here, at once. index
    // counts from 0 across the lines, so byRows with index 2 on B2:D10 gives D2:D10, with a size
    // of 9.
    Line(Evaluator& ev, const Value& v, bool byRows, int index) : ev_(ev) {
        if (v.isReference() && v.areas.size() == 1 && v.areas.front().sheet) {
            area_ = v.areas.front();
            // r refers to the rectangle that the assignment below replaces. The new edges are
            // worked out from the old ones before they are stored, so from then on r is the
            // narrowed line.
            const Rect& r = area_->rect;
            if (byRows) {
                area_->rect = {r.top, r.left + index, r.bottom, r.left + index};
            } else {
                area_->rect = {r.top + index, r.left, r.top + index, r.right};
            }
            size_ = byRows ? r.rows() : r.columns();
            auto bounds = area_->sheet->cells.bounds();
            // Cuts the line off at the last row or column the sheet uses, so that a search over a
            // whole column doesn't visit its empty tail. For A5:A1000 on a sheet used down to row
            // 20 this is 20 - 5 + 1 = 16. The clamp gives 0 when the used cells end before the
            // range begins.
            used_ = bounds ? std::clamp(
                                 byRows ? bounds->bottom - r.top + 1 : bounds->right - r.left + 1,
                                 0, size_)
                           : 0;
            byRows_ = byRows;
        } else {
            matrix_ = ev.matrixOf(v);
            byRows_ = byRows;
            size_ = byRows ? matrix_.rows : matrix_.columns;
            used_ = size_;
            // Needed for a matrix only, as it still holds all its lines; an area has already been
            // narrowed to the one wanted.
            index_ = index;
        }
    }
    int size() const { return size_; }
    // The positions that can hold a value; the rest are empty.
    int used() const { return used_; }
    // i counts from 0 and isn't checked against size(), so callers must keep it in range.
    Scalar at(int i) {
        if (area_) {
            const Rect& r = area_->rect;
            return byRows_ ? ev_.source().value(*area_->sheet, r.top + i, r.left)
                           : ev_.source().value(*area_->sheet, r.top, r.left + i);
        }
        return byRows_ ? matrix_.at(i, index_) : matrix_.at(index_, i);
    }
    const std::optional<Area>& area() const { return area_; }

private:
    // Held by reference, so a Line must not outlive the evaluator it was made with.
    Evaluator& ev_;
    // Set when the line reads from a sheet; when it is empty, matrix_ and index_ are in use
    // instead.
    std::optional<Area> area_;
    Matrix matrix_;
    bool byRows_ = true;
    // used_ lies between 0 and size_. Searches stop at used_, while size_ is the full length of
    // the range.
    int size_ = 0, used_ = 0, index_ = 0;
};

bool hasWildcards(const Scalar& s) {
    // The tilde counts too, so a text with a tilde and no star or question mark also goes through
    // the pattern match.
    return s.isText() && s.text().find_first_of("*?~") != std::string::npos;
}

// The first position equal to value; -1 when none.
int exactMatch(Evaluator& ev, Line& line, const Scalar& value) {
    // Patterns are dealt with before the cache, which finds whole texts by key and can't answer a
    // pattern. Cells that aren't text are passed over, so "1*" doesn't match the number 12.
    if (hasWildcards(value)) {
        std::string pattern = detail::folded(value.text());
        for (int i = 0; i < line.used(); ++i) {
            Scalar s = line.at(i);
            if (s.isText() && wildcardMatch(detail::folded(s.text()), pattern)) return i;
        }
        return -1;
    }
    // Long lines on a sheet are indexed once, and later searches of the same line become map
    // lookups. Arrays have no place on a sheet to serve as a key, and lines of up to 16 used
    // positions are simply scanned.
    if (line.area() && line.used() > 16) {
        const Area& a = *line.area();
        auto key = std::make_tuple(a.sheet, a.rect.left, a.rect.top, a.rect.bottom);
        auto& cache = ev.source().lookupCache();
        auto found = cache.find(key);
        if (found == cache.end()) {
            LookupColumn column;
            int i = 0;
            ev.forEachCell(a, [&](int, int, const Scalar& s) {
                // Each type has its own map, so the number 1, the text "1" and TRUE never match
                // one another. emplace leaves an existing key as it is, so among duplicates the
                // first position stays, as in the scan below.
                if (s.isNumber())
                    column.numbers.emplace(s.number(), i);
                else if (s.isText())
                    column.texts.emplace(detail::folded(s.text()), i);
                else if (s.isBoolean())
                    column.booleans.emplace(s.boolean(), i);
                // Moves on for cells of any type, so that those that go into no map, such as
                // errors, still count as a position.
                ++i;
            });
            found = cache.emplace(key, std::move(column)).first;
        }
        const LookupColumn& c = found->second;
        if (value.isNumber()) {
            auto it = c.numbers.find(value.number());
            return it == c.numbers.end() ? -1 : it->second;
        }
        if (value.isText()) {
            // The key must be folded just as the texts were when the map was filled, or equal
            // texts would be missed.
            auto it = c.texts.find(detail::folded(value.text()));
            return it == c.texts.end() ? -1 : it->second;
        }
        if (value.isBoolean()) {
            auto it = c.booleans.find(value.boolean());
            return it == c.booleans.end() ? -1 : it->second;
        }
        return -1;
    }
    for (int i = 0; i < line.used(); ++i) {
        Scalar s = line.at(i);
        // The types are compared first, so compareScalars only decides between values of the same
        // type.
        if (s.kind() == value.kind() && compareScalars(s, value) == 0) return i;
    }
    return -1;
}

// The last position whose value (of the same type) is not above value, in a
// line sorted ascending; -1 when none. With descending, the last not below.
// It is a binary search, as the application's, so an unsorted line gives
// what the application gives; values of other types are stepped over.
int sortedMatch(Line& line, const Scalar& value, bool descending) {
    // Looking for 20 in 10, 20, 20, 30: position 1 fits and is noted, then position 2 fits and
    // replaces it, then position 3 is too large and the search ends with 2. Looking for 5 finds
    // nothing that fits and leaves -1.
    int found = -1, low = 0, high = line.used() - 1;
    while (low <= high) {
        int mid = low + (high - low) / 2;
        // From the middle, probe walks left to the nearest value of the right type, but no further
        // than low, as what lies before low has been dealt with.
        int probe = mid;
        Scalar s = line.at(probe);
        while (probe > low && (s.isEmpty() || s.kind() != value.kind())) s = line.at(--probe);
        // Nothing between low and mid has the right type, so only the right half can still hold an
        // answer.
        if (s.isEmpty() || s.kind() != value.kind()) {
            low = mid + 1;
            continue;
        }
        int c = compareScalars(s, value);
        if (descending ? c >= 0 : c <= 0) {
            found = probe;
            // Goes on to the right even after an equal value, which is what makes the last of
            // several duplicates win. It continues from mid, not probe, because the positions
            // between the two hold other types.
            low = mid + 1;
        } else {
            // Everything from probe to mid is either too far along or of another type, so the
            // search can resume just before probe.
            high = probe - 1;
        }
    }
    return found;
}

// Serves both directions: with vertical the keys are the first column and index picks a column;
// without it, rows and columns change places. The arguments are evaluated in order and the first
// error found is the answer.
Value lookupIn(Evaluator& ev, const Args& args, bool vertical) {
    Scalar value = ev.scalar(args[0]);
    if (value.isError()) return value;
    Value table = ev.evaluate(args[1]);
    if (table.isError()) return table;
    Scalar index = integerArg(ev, args, 2);
    if (index.isError()) return index;
    // Leaving out the fourth argument means a sorted search, so a table that isn't sorted needs
    // FALSE there.
    Scalar approximate = booleanArg(ev, args, 3, true);
    if (approximate.isError()) return approximate;
    int width = 0;
    if (table.isReference()) {
        // The table must be one rectangle; a union of several areas has no single width to check
        // the index against.
        if (table.areas.size() != 1) return CellError::Ref;
        width = vertical ? table.areas.front().rect.columns() : table.areas.front().rect.rows();
    } else {
        Matrix m = ev.matrixOf(table);
        width = vertical ? m.columns : m.rows;
        // Puts the matrix back as the table, so that both Lines below read the same values and the
        // expression isn't evaluated again. The width has to be taken before the move.
        table = Value::matrix(std::move(m));
    }
    int column = int(index.number());
    // The two ways to be out of range give different errors: below 1 is a Value error, beyond the
    // table's width a Ref error.
    if (column < 1) return CellError::Value;
    if (column > width) return CellError::Ref;
    Line keys(ev, table, vertical, 0);
    int found =
        approximate.boolean() ? sortedMatch(keys, value, false) : exactMatch(ev, keys, value);
    if (found < 0) return CellError::NA;
    // The keys and the results are lines of the same table, so they have the same length and a
    // position found in one is valid in the other.
    Line result(ev, table, vertical, column - 1);
    Scalar s = result.at(found);
    // An empty cell is answered as 0, not as an empty value.
    return s.isEmpty() ? Scalar(0.0) : s;
}
Value vlookup(Evaluator& ev, const Args& args) { return lookupIn(ev, args, true); }
Value hlookup(Evaluator& ev, const Args& args) { return lookupIn(ev, args, false); }

// The line of a one-row or one-column range or array.
bool isVertical(const Value& v, Evaluator& ev) {
    // A square range counts as vertical: 3 by 3 is read down, while 2 rows by 5 columns is read
    // across.
    if (v.isReference() && v.areas.size() == 1)
        return v.areas.front().rect.columns() == 1 ||
               v.areas.front().rect.rows() >= v.areas.front().rect.columns();
    if (v.isArray()) return v.array->columns == 1 || v.array->rows >= v.array->columns;
    (void)ev;
    // Single values and references with several areas end up here and count as vertical.
    return true;
}

Value match(Evaluator& ev, const Args& args) {
    Scalar value = ev.scalar(args[0]);
    if (value.isError()) return value;
    Value where = ev.evaluate(args[1]);
    if (where.isError()) return where;
    // Without a third argument the search is the ascending one, not the exact one.
    Scalar type = numberArg(ev, args, 2, 1);
    if (type.isError()) return type;
    if (where.isReference()) {
        if (where.areas.size() != 1) return CellError::NA;
        const Rect& r = where.areas.front().rect;
        // A reference must be one cell wide or one cell high, as a position in a block would be
        // ambiguous.
        if (r.rows() > 1 && r.columns() > 1) return CellError::NA;
    }
    Line line(ev, where, isVertical(where, ev), 0);
    // Only the sign of the type matters: 0 is exact, above 0 expects ascending order and below 0
    // descending order.
    int found = type.number() == 0  ? exactMatch(ev, line, value)
                : type.number() > 0 ? sortedMatch(line, value, false)
                                    : sortedMatch(line, value, true);
    if (found < 0) return CellError::NA;
    // Positions count from 0 inside this code but from 1 in a formula.
    return double(found + 1);
}

Value lookup(Evaluator& ev, const Args& args) {
    Scalar value = ev.scalar(args[0]);
    if (value.isError()) return value;
    Value where = ev.evaluate(args[1]);
    if (where.isError()) return where;
    // With a third argument, keys and results are two separate lines joined only by position. Each
    // gets its own direction, so keys in a column can be answered from a row.
    if (args.size() > 2) {
        Value results = ev.evaluate(args[2]);
        Line keys(ev, where, isVertical(where, ev), 0);
        int found = sortedMatch(keys, value, false);
        if (found < 0) return CellError::NA;
        Line out(ev, results, isVertical(results, ev), 0);
        // The result line may be shorter than the keys, and at() doesn't check its position.
        if (found >= out.size()) return CellError::NA;
        Scalar s = out.at(found);
        return s.isEmpty() ? Scalar(0.0) : s;
    }
    // The array form: search the first row or column, answer from the last.
    int rows = 0, columns = 0;
    if (where.isReference()) {
        rows = where.areas.front().rect.rows();
        columns = where.areas.front().rect.columns();
    } else {
        Matrix m = ev.matrixOf(where);
        rows = m.rows;
        columns = m.columns;
        where = Value::matrix(std::move(m));
    }
    // The longer side is the one searched, and a square is searched down its first column. A range
    // of 2 rows by 5 columns is searched along its first row and answered from its second.
    bool vertical = rows >= columns;
    Line keys(ev, where, vertical, 0);
    int found = sortedMatch(keys, value, false);
    if (found < 0) return CellError::NA;
    Line out(ev, where, vertical, (vertical ? columns : rows) - 1);
    Scalar s = out.at(found);
    return s.isEmpty() ? Scalar(0.0) : s;
}

// Given a reference, the result is again a reference and not the cells' values, so it can go to
// functions that insist on one, such as ROW or OFFSET. Given an array, it is a value or a smaller
// array.
Value index(Evaluator& ev, const Args& args) {
    Value source = ev.evaluate(args[0]);
    if (source.isError()) return source;
    // A row or column of 0, also the default, stands for all of them.
    Scalar rowArg = integerArg(ev, args, 1, 0);
    if (rowArg.isError()) return rowArg;
    Scalar columnArg = integerArg(ev, args, 2, 0);
    if (columnArg.isError()) return columnArg;
    Scalar areaArg = integerArg(ev, args, 3, 1);
    if (areaArg.isError()) return areaArg;
    int row = int(rowArg.number()), column = int(columnArg.number());
    if (row < 0 || column < 0) return CellError::Value;
    if (source.isReference()) {
        int which = int(areaArg.number());
        // Areas are numbered from 1, and the check has to come before the number is used as a
        // subscript.
        if (which < 1 || which > int(source.areas.size())) return CellError::Ref;
        Area a = source.areas[std::size_t(which - 1)];
        Rect r = a.rect;
        // A single row or column takes its one index as the position along it.
        if (!given(args, 2) && r.rows() == 1 && r.columns() > 1) std::swap(row, column);
        if (row > r.rows() || column > r.columns()) return CellError::Ref;
        // Starts as the whole area, and each index above 0 narrows one direction. In B2:D5, row 2
        // with column 0 sets top and bottom to 3 and leaves B to D, giving B3:D3.
        Rect out = r;
        if (row > 0) out.top = out.bottom = r.top + row - 1;
        if (column > 0) out.left = out.right = r.left + column - 1;
        return Value::reference({Area{a.sheet, out}});
    }
    Matrix m = ev.matrixOf(source);
    // The same rule for arrays: with 10, 20, 30 in one row and a single index of 2, the 2 becomes
    // the column and the row becomes 0, so the column branch below picks 20.
    if (!given(args, 2) && m.rows == 1) std::swap(row, column);
    if (row > m.rows || column > m.columns) return CellError::Ref;
    if (row > 0 && column > 0) return m.at(row - 1, column - 1);
    if (row > 0) {
        Matrix out(1, m.columns);
        for (int c = 0; c < m.columns; ++c) out.at(0, c) = m.at(row - 1, c);
        return Value::matrix(std::move(out));
    }
    if (column > 0) {
        Matrix out(m.rows, 1);
        for (int r = 0; r < m.rows; ++r) out.at(r, 0) = m.at(r, column - 1);
        return Value::matrix(std::move(out));
    }
    return Value::matrix(std::move(m));
}

Value rowOrColumn(Evaluator& ev, const Args& args, bool rows) {
    // Without an argument the answer is the position of the cell being evaluated.
    if (!given(args, 0)) return double(rows ? ev.cell().row : ev.cell().column);
    Value v = ev.evaluate(args[0]);
    if (v.isError()) return v;
    if (!v.isReference()) return CellError::Value;
    const Rect& r = v.areas.front().rect;
    int first = rows ? r.top : r.left;
    int count = rows ? r.rows() : r.columns();
    // Only array mode gives the full list: ROW(A3:A5) is then 3, 4, 5 in a column, and COLUMN
    // gives its numbers in a row. Otherwise the first number, 3, stands for the range.
    if (ev.arrayMode() && count > 1) {
        Matrix m(rows ? count : 1, rows ? 1 : count);
        // One side of the matrix is 1, so the flat position i is also the position along the other
        // side.
        for (int i = 0; i < count; ++i) m.cells[std::size_t(i)] = double(first + i);
        return Value::matrix(std::move(m));
    }
    return double(first);
}
Value row(Evaluator& ev, const Args& args) { return rowOrColumn(ev, args, true); }
Value column(Evaluator& ev, const Args& args) { return rowOrColumn(ev, args, false); }

Value size(Evaluator& ev, const Args& args, bool rows) {
    Value v = ev.evaluate(args[0]);
    if (v.isError()) return v;
    if (v.isReference()) {
        if (v.areas.size() != 1) return CellError::Ref;
        return double(rows ? v.areas.front().rect.rows() : v.areas.front().rect.columns());
    }
    if (v.isArray()) return double(rows ? v.array->rows : v.array->columns);
    // A single value counts as one row and one column.
    return 1.0;
}
Value rowsFunction(Evaluator& ev, const Args& args) { return size(ev, args, true); }
Value columnsFunction(Evaluator& ev, const Args& args) { return size(ev, args, false); }

Value areas(Evaluator& ev, const Args& args) {
    Value v = ev.evaluate(args[0]);
    if (v.isError()) return v;
    if (!v.isReference()) return CellError::Value;
    return double(v.areas.size());
}

// Only the base's position and size are used, not what its cells hold. The top left corner is
// moved first and the size is then measured from there: B2:C3 moved by 1 row and 2 columns starts
// at D3 and, keeping its size of 2 by 2, ends at E4.
Value offset(Evaluator& ev, const Args& args) {
    Value base = ev.evaluate(args[0]);
    if (base.isError()) return base;
    if (!base.isReference() || base.areas.size() != 1) return CellError::Value;
    Scalar rows = integerArg(ev, args, 1), columns = integerArg(ev, args, 2);
    if (rows.isError()) return rows;
    if (columns.isError()) return columns;
    const Area& a = base.areas.front();
    // A height or width that is left out keeps that of the base.
    Scalar height = integerArg(ev, args, 3, a.rect.rows());
    Scalar width = integerArg(ev, args, 4, a.rect.columns());
    if (height.isError()) return height;
    if (width.isError()) return width;
    if (height.number() < 1 || width.number() < 1) return CellError::Ref;
    Rect r;
    r.top = a.rect.top + int(rows.number());
    r.left = a.rect.left + int(columns.number());
    r.bottom = r.top + int(height.number()) - 1;
    r.right = r.left + int(width.number()) - 1;
    // Rows and columns count from 1, and a rectangle that sticks out on any side is refused as a
    // whole, not trimmed.
    if (r.top < 1 || r.left < 1 || r.bottom > maxRows || r.right > maxColumns)
        return CellError::Ref;
    return Value::reference({Area{a.sheet, r}});
}

Value indirect(Evaluator& ev, const Args& args) {
    Scalar text = ev.text(args[0]);
    if (text.isError()) return text;
    Scalar a1 = booleanArg(ev, args, 1, true);
    if (a1.isError()) return a1;
    if (!a1.boolean()) return CellError::Ref;
    auto parsed = parseReference(text.text());
    if (!parsed || parsed->areas.size() != 1) return CellError::Ref;
    // A reference without a sheet name means the sheet of the current evaluation.
    const model::Sheet* sheet = &ev.sheet();
    if (!parsed->sheet.empty()) {
        auto found = detail::findSheet(ev.source().workbook(), parsed->sheet);
        // Other kinds of sheet are refused here, as the result must point at a worksheet.
        if (!found || found->kind != model::SheetKind::Worksheet) return CellError::Ref;
        sheet = found.get();
    }
    return Value::reference({Area{sheet, parsed->areas.front()}});
}

Value choose(Evaluator& ev, const Args& args) {
    Scalar index = integerArg(ev, args, 0);
    if (index.isError()) return index;
    int i = int(index.number());
    // args[0] is the index itself, so choice i sits at args[i] and the highest valid index is one
    // less than the number of arguments.
    if (i < 1 || i >= int(args.size())) return CellError::Value;
    // A choice left blank between commas, as in CHOOSE(1,,7), gives 0.
    if (args[std::size_t(i)].kind == Node::Kind::Missing) return 0.0;
    // Only the chosen argument is evaluated, so an error in one of the others doesn't show.
    return ev.evaluate(args[std::size_t(i)]);
}

Value transpose(Evaluator& ev, const Args& args) {
    Matrix m = ev.matrix(args[0]);
    // The sizes are swapped as well as the subscripts, so 2 rows by 3 columns become 3 rows by 2
    // columns.
    Matrix out(m.columns, m.rows);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c) out.at(c, r) = m.at(r, c);
    return Value::matrix(std::move(out));
}

Value address(Evaluator& ev, const Args& args) {
    Scalar row = integerArg(ev, args, 0), column = integerArg(ev, args, 1);
    Scalar kind = integerArg(ev, args, 2, 1);
    Scalar a1 = booleanArg(ev, args, 3, true);
    Scalar sheet = textArg(ev, args, 4);
    // All arguments are read first and then checked in their order, so the leftmost error is
    // reported.
    for (const Scalar* s : {&row, &column, &kind, &a1, &sheet})
        if (s->isError()) return *s;
    int r = int(row.number()), c = int(column.number()), k = int(kind.number());
    if (r < 1 || r > maxRows || c < 1 || c > maxColumns || k < 1 || k > 4) return CellError::Value;
    // Kind 1 fixes both parts, 2 only the row, 3 only the column and 4 neither. ADDRESS(3,2,2)
    // thus gives B$3, and in the other notation R3C[2].
    bool rowAbsolute = k == 1 || k == 2, columnAbsolute = k == 1 || k == 3;
    std::string text;
    if (a1.boolean()) {
        text = (columnAbsolute ? "$" : "") + columnLetters(c) + (rowAbsolute ? "$" : "") +
               std::to_string(r);
    } else {
        text = "R" + (rowAbsolute ? std::to_string(r) : "[" + std::to_string(r) + "]") + "C" +
               (columnAbsolute ? std::to_string(c) : "[" + std::to_string(c) + "]");
    }
    if (given(args, 4)) text = sheetPrefix(sheet.text()) + text;
    return Scalar(text);
}

// HYPERLINK shows its name, or the address when it has none.
Value hyperlink(Evaluator& ev, const Args& args) {
    // Just one of the two is evaluated, so an error in the address doesn't appear when a name is
    // given.
    return given(args, 1) ? ev.evaluate(args[1]) : ev.evaluate(args[0]);
}

// Each entry holds the formula name, the fewest and the most arguments, and the function to call;
// -1 stands for no upper limit. The minimum must fit the code, as the functions read their
// required arguments without checking the count.
const Function functions[] = {
    {"HYPERLINK", 1, 2, hyperlink},
    {"ADDRESS", 2, 5, address},
    {"VLOOKUP", 3, 4, vlookup},
    {"HLOOKUP", 3, 4, hlookup},
    {"LOOKUP", 2, 3, lookup},
    {"MATCH", 2, 3, match},
    {"INDEX", 2, 4, index},
    {"ROW", 0, 1, row},
    {"COLUMN", 0, 1, column},
    {"ROWS", 1, 1, rowsFunction},
    {"COLUMNS", 1, 1, columnsFunction},
    {"AREAS", 1, 1, areas},
    {"OFFSET", 3, 5, offset, true},
    {"INDIRECT", 1, 2, indirect, true},
    {"CHOOSE", 2, -1, choose},
    {"TRANSPOSE", 1, 1, transpose, false, true},
};

}  // namespace

std::span<const Function> lookupFunctions() { return functions; }

}  // namespace spreadsheet::calc
