// Counting, averages, order statistics and the conditional aggregates.
#include <algorithm>

#include "spreadsheet/calc/criteria.h"
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// An error among the arguments takes precedence over the #DIV/0! for having no numbers, and the
// empty check keeps mean() from being asked about nothing.
Value average(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    if (n.values.empty()) return CellError::Div0;
    return mean(n.values);
}

// Differs from average only in the third argument of collectNumbers, the switch that extreme and
// spread pass on as `allValues`.
Value averageA(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args, true);
    if (n.error) return *n.error;
    if (n.values.empty()) return CellError::Div0;
    return mean(n.values);
}

// Walks the arguments itself instead of using collectNumbers, so an error is merely not counted
// and doesn't become the result. A scalar argument counts if it is a number, a boolean or text
// that reads as a number; inside ranges and arrays only true numbers count. With 1, "7" and TRUE
// in a range, COUNT(TRUE, "7", range) is 1 + 1 + 1 = 3.
Value count(Evaluator& ev, const Args& args) {
    double total = 0;
    for (const Node& arg : args) {
        if (arg.kind == Node::Kind::Missing) continue;
        Value v = ev.evaluate(arg);
        if (v.isScalar()) {
            if (v.scalar.isNumber() || v.scalar.isBoolean() ||
                (v.scalar.isText() && numberFromText(v.scalar.text())))
                ++total;
            continue;
        }
        ev.forEach(v, [&](const Scalar& s, bool) {
            if (s.isNumber()) ++total;
        });
    }
    return total;
}

Value countA(Evaluator& ev, const Args& args) {
    double total = 0;
    for (const Node& arg : args) {
        if (arg.kind == Node::Kind::Missing) continue;
        Value v = ev.evaluate(arg);
        ev.forEach(v, [&](const Scalar& s, bool fromReference) {
            // An empty cell reached through a reference is left out, but an empty value from
            // anywhere else counts. Errors and empty texts count as well.
            if (!s.isEmpty() || !fromReference) ++total;
        });
    }
    return total;
}

// Blanks are found by subtraction: the size of each area less its filled cells. An area of 10
// cells with 6 filled adds 4. Cells holding an empty text are not filled, so they count as blank.
// Areas are handled one by one, and a cell in two of them counts twice.
Value countBlank(Evaluator& ev, const Args& args) {
    Value v = ev.evaluate(args[0]);
    if (!v.isReference()) return CellError::Value;
    double total = 0;
    for (const Area& a : v.areas) {
        double filled = 0;
        ev.forEach(Value::reference({a}), [&](const Scalar& s, bool) {
            if (!(s.isText() && s.text().empty())) ++filled;
        });
        total += double(a.rect.cellCount()) - filled;
    }
    return total;
}

// Without numbers the result is 0 and not an error, unlike the averages. That return must stay
// ahead of the search, because max_element and min_element would return the end iterator, which
// can't be dereferenced.
Value extreme(Evaluator& ev, const Args& args, bool max, bool allValues) {
    auto n = collectNumbers(ev, args, allValues);
    if (n.error) return *n.error;
    if (n.values.empty()) return 0.0;
    return max ? *std::max_element(n.values.begin(), n.values.end())
               : *std::min_element(n.values.begin(), n.values.end());
}
Value max(Evaluator& ev, const Args& args) { return extreme(ev, args, true, false); }
Value min(Evaluator& ev, const Args& args) { return extreme(ev, args, false, false); }
Value maxA(Evaluator& ev, const Args& args) { return extreme(ev, args, true, true); }
Value minA(Evaluator& ev, const Args& args) { return extreme(ev, args, false, true); }

// Sorts the collected numbers in place and takes the middle one, or the mean of the middle two: 1,
// 3, 5, 9 gives (3 + 5) / 2 = 4. The empty check protects v[m - 1].
Value median(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    if (n.values.empty()) return CellError::Num;
    auto& v = n.values;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Shared by the eight deviation and variance functions, which differ only in their flags: `sample`
// for the sample or population form, `root` for the standard deviation or the variance. There is
// no check for too few numbers here; whatever spreadOf returns for them is the result.
Value spread(Evaluator& ev, const Args& args, bool sample, bool root, bool allValues = false) {
    auto n = collectNumbers(ev, args, allValues);
    if (n.error) return *n.error;
    return spreadOf(n.values, sample, root);
}
Value stdev(Evaluator& ev, const Args& args) { return spread(ev, args, true, true); }
Value stdevP(Evaluator& ev, const Args& args) { return spread(ev, args, false, true); }
Value var(Evaluator& ev, const Args& args) { return spread(ev, args, true, false); }
Value varP(Evaluator& ev, const Args& args) { return spread(ev, args, false, false); }
Value stdevA(Evaluator& ev, const Args& args) { return spread(ev, args, true, true, true); }
Value stdevPA(Evaluator& ev, const Args& args) { return spread(ev, args, false, true, true); }
Value varA(Evaluator& ev, const Args& args) { return spread(ev, args, true, false, true); }
Value varPA(Evaluator& ev, const Args& args) { return spread(ev, args, false, false, true); }

Value devsq(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    if (n.values.empty()) return CellError::Num;
    return deviations(n.values);
}

// Needs the mean before it can sum the distances from it. For 2, 4 and 9 the mean is 5, the
// distances are 3, 1 and 4, and the result is 8 / 3.
Value avedev(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    if (n.values.empty()) return CellError::Num;
    double m = mean(n.values), total = 0;
    for (double x : n.values) total += std::fabs(x - m);
    return total / double(n.values.size());
}

// Averages logarithms instead of multiplying, since the product of many numbers could overflow. 2
// and 8 give exp((ln 2 + ln 8) / 2) = 4. Zero and negative numbers have no usable logarithm and
// end the loop with #NUM!.
Value geomean(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    if (n.values.empty()) return CellError::Num;
    double logs = 0;
    for (double x : n.values) {
        if (x <= 0) return CellError::Num;
        logs += std::log(x);
    }
    return std::exp(logs / double(n.values.size()));
}

// The count divided by the sum of reciprocals: 2 and 6 give 2 / (1/2 + 1/6) = 3. Rejecting x <= 0
// keeps both divisions away from zero.
Value harmean(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    if (n.values.empty()) return CellError::Num;
    double total = 0;
    for (double x : n.values) {
        if (x <= 0) return CellError::Num;
        total += 1 / x;
    }
    return double(n.values.size()) / total;
}

Value kth(Evaluator& ev, const Args& args, bool largest) {
    // Only the first argument supplies numbers; passing all of `args` would mix k into the list.
    Args first{args[0]};
    auto n = collectNumbers(ev, first);
    if (n.error) return *n.error;
    Scalar k = numberArg(ev, args, 1);
    if (k.isError()) return k;
    // A fractional k is rounded up, so 1.2 asks for the second value. The range check also covers
    // an empty list, where no rank of 1 or more can fit.
    double rank = std::ceil(k.number());
    if (rank < 1 || rank > double(n.values.size())) return CellError::Num;
    auto& v = n.values;
    std::sort(v.begin(), v.end());
    // With 3, 5, 8, 9 sorted and rank 2, the largest form reads v[4 - 2] = 8 and the smallest form
    // v[1] = 5.
    return largest ? v[v.size() - std::size_t(rank)] : v[std::size_t(rank) - 1];
}
Value large(Evaluator& ev, const Args& args) { return kth(ev, args, true); }
Value small(Evaluator& ev, const Args& args) { return kth(ev, args, false); }

// The rank is one plus the number of values that come strictly before x, so equal values share a
// rank and the next one is skipped. In 9, 7, 7, 5 the descending rank of 7 is 2 and that of 5 is
// 4. An omitted order means descending.
Value rank(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    Args list{args[1]};
    auto n = collectNumbers(ev, list);
    if (n.error) return *n.error;
    Scalar order = numberArg(ev, args, 2, 0);
    if (order.isError()) return order;
    bool ascending = order.number() != 0;
    double position = 1;
    bool found = false;
    for (double v : n.values) {
        // x must occur in the list by exact comparison; otherwise the position is dropped and the
        // result is #N/A.
        if (v == x.number()) found = true;
        if (ascending ? v < x.number() : v > x.number()) ++position;
    }
    if (!found) return CellError::NA;
    return position;
}

// The most frequent values in the order they first occur; #N/A when no
// value repeats.
std::optional<std::vector<double>> modes(Evaluator& ev, const Args& args, Scalar& error) {
    auto n = collectNumbers(ev, args);
    if (n.error) {
        error = *n.error;
        return std::nullopt;
    }
    std::vector<double> best;
    // Starting at 2 keeps values that occur once from ever qualifying, so `best` stays empty when
    // nothing repeats.
    int bestCount = 2;
    for (std::size_t i = 0; i < n.values.size(); ++i) {
        double x = n.values[i];
        int c = int(std::count(n.values.begin(), n.values.end(), x));
        // A higher count makes the earlier candidates obsolete, so they go before x is added. In
        // 2, 2, 3, 3, 3 the list holds 2 until 3 arrives with a count of 3. The search through
        // `best` stops later occurrences of the same value from being added again. Each value is
        // counted over the whole list, so time grows with the square of its length.
        if (c > bestCount) best.clear();
        if (c >= bestCount && std::find(best.begin(), best.end(), x) == best.end()) {
            bestCount = c;
            best.push_back(x);
        }
    }
    if (best.empty()) {
        error = CellError::NA;
        return std::nullopt;
    }
    return best;
}

Value mode(Evaluator& ev, const Args& args) {
    Scalar error;
    auto m = modes(ev, args, error);
    if (!m) return error;
    // On a tie the value that occurs first wins. modes() never succeeds with an empty list, so
    // front() is valid.
    return m->front();
}

Value modeMult(Evaluator& ev, const Args& args) {
    Scalar error;
    auto m = modes(ev, args, error);
    if (!m) return error;
    // The result is a matrix with one column and a row for each mode.
    Matrix out(int(m->size()), 1);
    for (std::size_t i = 0; i < m->size(); ++i) out.cells[i] = (*m)[i];
    return Value::matrix(std::move(out));
}

// Kept apart from subtotal so that its many returns all pass through the one place that resets the
// hidden-row mode.
Value subtotalOf(Evaluator& ev, int f, const Args& rest);

// SUBTOTAL's functions 1-11 and 101-111 over the visible rows.
Value subtotal(Evaluator& ev, const Args& args) {
    Scalar code = integerArg(ev, args, 0);
    if (code.isError()) return code;
    int f = int(code.number());
    // 1-11 leave out the rows a filter hid, 101-111 every hidden row.
    ev.setHiddenRows(f > 100 ? Evaluator::HiddenRows::allSkipped
                             : Evaluator::HiddenRows::filteredSkipped);
    // This must follow the choice of mode, which still needs the original code. 109 becomes 9, the
    // sum; a code such as 50 is left as it is and ends in the default case.
    if (f > 100) f -= 100;
    Args rest(args.begin() + 1, args.end());
    Value result = subtotalOf(ev, f, rest);
    // The mode is state held by the evaluator, not by this call, so it is set back before anything
    // else is evaluated. Errors come back as ordinary values and pass through here too.
    ev.setHiddenRows(Evaluator::HiddenRows::counted);
    return result;
}

// Hands most codes to the functions above, so SUBTOTAL(1, ...) treats its arguments as AVERAGE
// does, and only the evaluator's row mode differs. Product and sum are worked out here from
// collectNumbers.
Value subtotalOf(Evaluator& ev, int f, const Args& rest) {
    switch (f) {
        case 1:
            return average(ev, rest);
        case 2:
            return count(ev, rest);
        case 3:
            return countA(ev, rest);
        case 4:
            return max(ev, rest);
        case 5:
            return min(ev, rest);
        case 6: {
            auto n = collectNumbers(ev, rest);
            if (n.error) return *n.error;
            double p = 1;
            for (double x : n.values) p *= x;
            return p;
        }
        case 7:
            return stdev(ev, rest);
        case 8:
            return stdevP(ev, rest);
        case 9: {
            auto n = collectNumbers(ev, rest);
            if (n.error) return *n.error;
            double total = 0;
            for (double x : n.values) total += x;
            return total;
        }
        case 10:
            return var(ev, rest);
        case 11:
            return varP(ev, rest);
        default:
            return CellError::Value;
    }
}

// The cells of the conditional aggregates: the shape of the first range,
// limited to the rows and columns the sheets use.
struct ConditionShape {
    // The whole size serves to compare ranges and to count blanks. The used size, never larger,
    // sets how many cells are read and how the mask is indexed.
    int rows = 0, columns = 0;          // of the whole range
    int usedRows = 0, usedColumns = 0;  // read
};

// Accepts only a reference to a single area with a sheet. Computed arrays and references to
// several areas give no result, which the callers turn into #VALUE!.
std::optional<Area> areaOf(Evaluator& ev, const Node& node) {
    Value v = ev.evaluate(node);
    if (!v.isReference() || v.areas.size() != 1 || !v.areas.front().sheet) return std::nullopt;
    return v.areas.front();
}

// Calls f(index) for each cell position (row-major within the used part)
// where every range meets its criterion; returns the number of positions
// beyond the used part that would match, for counting blanks.
struct Conditional {
    // One entry for each used position, 1 where the conditions hold. They are plain numbers so
    // that countIfs can add them up. When `error` is set the mask is not filled in.
    std::vector<char> mask;
    ConditionShape shape;
    double unreadMatches = 0;
    std::optional<CellError> error;
};

// Indexes are relative to the area's own top left, so the same index means the same position in
// every range, wherever the ranges lie. With two used columns, the cell one row down and one
// column right of the corner has index 1 * 2 + 1 = 3.
void readArea(Evaluator& ev, const Area& area, const ConditionShape& shape,
              const std::function<void(std::size_t, const Scalar&)>& f) {
    Area used{area.sheet,
              {area.rect.top, area.rect.left, area.rect.top + shape.usedRows - 1,
               area.rect.left + shape.usedColumns - 1}};
    // With nothing used, the rectangle above would end before it starts, so it must not be read.
    if (shape.usedRows == 0 || shape.usedColumns == 0) return;
    if (used.rect.bottom > maxRows || used.rect.right > maxColumns) return;
    ev.forEachCell(used, [&](int row, int column, const Scalar& s) {
        f(std::size_t(row - used.rect.top) * std::size_t(shape.usedColumns) +
              std::size_t(column - used.rect.left),
          s);
    });
}

// Measures from the area's first row or column to the last one the sheet uses, within the area's
// own size. An area from row 3 to row 100 on a sheet used down to row 10 gives 10 - 3 + 1 = 8. An
// area that starts beyond the used part would give a negative number, clamped to 0.
int usedExtent(const Area& a, bool rows, int whole) {
    auto bounds = a.sheet->cells.bounds();
    if (!bounds) return 0;
    int extent = rows ? bounds->bottom - a.rect.top + 1 : bounds->right - a.rect.left + 1;
    return std::clamp(extent, 0, whole);
}

// args: pairs of (range, criterion) from `first`, step 2.
Conditional conditions(Evaluator& ev, const Args& args, std::size_t first,
                       std::optional<Area> extra = std::nullopt) {
    Conditional out;
    std::vector<std::pair<Area, Criterion>> pairs;
    // The condition i + 1 < args.size() ignores a last argument without a partner. SUMIF and
    // AVERAGEIF depend on this: they pass all three arguments, and the third is the values range,
    // not a criteria range.
    for (std::size_t i = first; i + 1 < args.size(); i += 2) {
        auto area = areaOf(ev, args[i]);
        if (!area) {
            out.error = CellError::Value;
            return out;
        }
        Scalar c = ev.scalar(args[i + 1]);
        pairs.emplace_back(*area, Criterion(c));
    }
    if (pairs.empty()) {
        out.error = CellError::Value;
        return out;
    }
    auto& shape = out.shape;
    // The first range sets the shape; any other range that differs in rows or columns gives
    // #VALUE!.
    shape.rows = pairs.front().first.rect.rows();
    shape.columns = pairs.front().first.rect.columns();
    for (auto& [area, criterion] : pairs) {
        if (area.rect.rows() != shape.rows || area.rect.columns() != shape.columns) {
            out.error = CellError::Value;
            return out;
        }
        // Takes the greatest extent of all ranges, since they may lie on different sheets or start
        // at different rows. One common size is needed for the shared mask.
        shape.usedRows = std::max(shape.usedRows, usedExtent(area, true, shape.rows));
        shape.usedColumns = std::max(shape.usedColumns, usedExtent(area, false, shape.columns));
    }
    // The values range can hold data further down than the criteria ranges. Without this, values
    // next to blank criteria cells that match would be left out.
    if (extra) {
        shape.usedRows = std::max(shape.usedRows, usedExtent(*extra, true, shape.rows));
        shape.usedColumns = std::max(shape.usedColumns, usedExtent(*extra, false, shape.columns));
    }
    // Every position starts as a match and a criterion can only clear it, so the conditions
    // combine as a logical "and". The mask must be sized after all the extents are known.
    out.mask.assign(std::size_t(shape.usedRows) * std::size_t(shape.usedColumns), 1);
    bool blanksBeyond = true;
    for (auto& pair : pairs) {
        auto& criterion = pair.second;  // clang 14 cannot capture a structured binding
        readArea(ev, pair.first, shape, [&](std::size_t i, const Scalar& s) {
            if (!criterion.matches(s)) out.mask[i] = 0;
        });
        // Beyond the used part the cells of every range are empty, so one test of each criterion
        // against an empty value settles all those positions together.
        blanksBeyond = blanksBeyond && criterion.matches(Scalar());
    }
    // A range of 1000 rows and one column with 10 rows used leaves 990 unread matches. The
    // products are taken in 64 bits because rows times columns of a large range may not fit an
    // int.
    if (blanksBeyond)
        out.unreadMatches = double(std::int64_t(shape.rows) * shape.columns) -
                            double(std::int64_t(shape.usedRows) * shape.usedColumns);
    return out;
}

// The range whose values are summed or averaged: `node`, resized to the
// criteria range's shape from its top left.
std::optional<Area> valuesArea(Evaluator& ev, const Node& node, const Args& args,
                               std::size_t criteriaRange) {
    auto values = areaOf(ev, node);
    auto criteria = areaOf(ev, args[criteriaRange]);
    if (!values || !criteria) return std::nullopt;
    // Only the top left of the given range matters: with criteria in A1:A10 and B1 as the values
    // range, B1:B10 is read. The result stops at the edge of the sheet.
    values->rect.bottom = std::min(maxRows, values->rect.top + criteria->rect.rows() - 1);
    values->rect.right = std::min(maxColumns, values->rect.left + criteria->rect.columns() - 1);
    return values;
}

// Sum and count of the numbers where the conditions hold.
Value conditionalAggregate(Evaluator& ev, const Args& args, std::size_t first,
                           std::optional<Area> values, bool averageOf) {
    // `values` is passed on so that the used size covers it as well. Callers have already checked
    // that it holds an area, which readArea below relies on.
    Conditional c = conditions(ev, args, first, values);
    if (c.error) return *c.error;
    double total = 0, counted = 0;
    std::optional<CellError> error;
    readArea(ev, *values, c.shape, [&](std::size_t i, const Scalar& s) {
        if (!c.mask[i]) return;
        // Errors matter only where the conditions hold, and the first one met becomes the result.
        // The callback can't return it directly, so it is kept until the reading is done.
        if (s.isError() && !error) error = s.error();
        if (s.isNumber()) {
            total += s.number();
            ++counted;
        }
    });
    if (error) return *error;
    if (!averageOf) return total;
    // Without matching numbers an average has nothing to divide by, while the sum above is simply
    // 0. Unread positions are empty and could add to neither, so unreadMatches isn't used here.
    if (counted == 0) return CellError::Div0;
    return total / counted;
}

Value sumIf(Evaluator& ev, const Args& args) {
    // When the third argument is left out, the criteria range itself is summed.
    auto values = given(args, 2) ? valuesArea(ev, args[2], args, 0) : areaOf(ev, args[0]);
    if (!values) return CellError::Value;
    return conditionalAggregate(ev, args, 0, values, false);
}

Value averageIf(Evaluator& ev, const Args& args) {
    auto values = given(args, 2) ? valuesArea(ev, args[2], args, 0) : areaOf(ev, args[0]);
    if (!values) return CellError::Value;
    return conditionalAggregate(ev, args, 0, values, true);
}

Value sumIfs(Evaluator& ev, const Args& args) {
    // One values range followed by pairs makes an odd number of arguments. The pairs therefore
    // start at index 1, where SUMIF has them at 0.
    if (args.size() % 2 == 0) return CellError::Value;
    auto values = areaOf(ev, args[0]);
    if (!values) return CellError::Value;
    return conditionalAggregate(ev, args, 1, values, false);
}

Value averageIfs(Evaluator& ev, const Args& args) {
    if (args.size() % 2 == 0) return CellError::Value;
    auto values = areaOf(ev, args[0]);
    if (!values) return CellError::Value;
    return conditionalAggregate(ev, args, 1, values, true);
}

// Also serves COUNTIF, which is the case of one pair. The count is made of the matches in the mask
// and the blank cells beyond it: if blanks meet the criterion, 100 rows with 10 used and 3 matches
// among those give 90 + 3 = 93.
Value countIfs(Evaluator& ev, const Args& args) {
    if (args.size() % 2 != 0) return CellError::Value;
    Conditional c = conditions(ev, args, 0);
    if (c.error) return *c.error;
    double total = c.unreadMatches;
    for (char m : c.mask) total += m;
    return total;
}

// Here -1 as the greatest argument count stands for no limit. Entries leave out the trailing
// flags, which then take their default values.
const Function functions[] = {
    {"AVERAGE", 1, -1, average},
    {"AVERAGEA", 1, -1, averageA},
    {"COUNT", 1, -1, count},
    {"COUNTA", 1, -1, countA},
    {"COUNTBLANK", 1, 1, countBlank},
    {"MAX", 1, -1, max},
    {"MIN", 1, -1, min},
    {"MAXA", 1, -1, maxA},
    {"MINA", 1, -1, minA},
    {"MEDIAN", 1, -1, median},
    {"STDEV", 1, -1, stdev},
    {"STDEV.S", 1, -1, stdev},
    {"STDEVP", 1, -1, stdevP},
    {"STDEV.P", 1, -1, stdevP},
    {"STDEVA", 1, -1, stdevA},
    {"STDEVPA", 1, -1, stdevPA},
    {"VAR", 1, -1, var},
    {"VAR.S", 1, -1, var},
    {"VARP", 1, -1, varP},
    {"VAR.P", 1, -1, varP},
    {"VARA", 1, -1, varA},
    {"VARPA", 1, -1, varPA},
    {"DEVSQ", 1, -1, devsq},
    {"AVEDEV", 1, -1, avedev},
    {"GEOMEAN", 1, -1, geomean},
    {"HARMEAN", 1, -1, harmean},
    {"LARGE", 2, 2, large},
    {"SMALL", 2, 2, small},
    {"RANK", 2, 3, rank},
    {"RANK.EQ", 2, 3, rank},
    {"MODE", 1, -1, mode},
    {"MODE.SNGL", 1, -1, mode},
    {"MODE.MULT", 1, -1, modeMult},
    {"SUBTOTAL", 2, -1, subtotal},
    {"SUMIF", 2, 3, sumIf},
    {"SUMIFS", 3, -1, sumIfs},
    {"COUNTIF", 2, 2, countIfs},
    {"COUNTIFS", 2, -1, countIfs},
    {"AVERAGEIF", 2, 3, averageIf},
    {"AVERAGEIFS", 3, -1, averageIfs},
};

}  // namespace

// The table is a constant at namespace scope, so the span stays valid for the whole run of the
// program.
std::span<const Function> statisticalFunctions() { return functions; }

}  // namespace spreadsheet::calc
