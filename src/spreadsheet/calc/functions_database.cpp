// Database functions: an aggregate of one field over the records (rows
// below the labels) that a criteria range selects.
#include <algorithm>
#include <cstring>

#include "spreadsheet/calc/criteria.h"
#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// Both sides are folded before comparing. If a label occurs twice, the leftmost column is used; -1
// means that there is none.
int columnOf(const Matrix& database, const Scalar& label) {
    std::string wanted = foldedText(label);
    for (int c = 0; c < database.columns; ++c)
        if (foldedText(database.at(0, c)) == wanted) return c;
    return -1;
}

// A criteria cell: text without an operator matches the texts that begin
// with it; otherwise as in COUNTIF.
Criterion criterionOf(const Scalar& cell) {
    // "App" becomes the pattern "App*", while ">5" and "=App" go through unchanged. The empty test
    // must stay ahead of front(), which has no meaning for an empty string.
    if (cell.isText() && !cell.text().empty() && !std::strchr("<>=", cell.text().front()))
        return Criterion(Scalar(cell.text() + "*"));
    return Criterion(cell);
}

// The rows of the database that some criteria row selects: every condition
// of that row holds (an empty cell is no condition).
std::vector<int> selectedRows(const Matrix& database, const Matrix& criteria) {
    // Criteria rows are alternatives, and the cells within a row must hold together. A row of
    // empty cells has no condition to fail, so it selects every record.
    std::vector<int> rows;
    for (int r = 1; r < database.rows; ++r) {
        bool any = false;
        // Stopping at the first criteria row that fits lists a record once even if several rows
        // would select it.
        for (int cr = 1; cr < criteria.rows && !any; ++cr) {
            bool all = true;
            for (int cc = 0; cc < criteria.columns && all; ++cc) {
                const Scalar& condition = criteria.at(cr, cc);
                if (condition.isEmpty()) continue;
                int column = columnOf(database, criteria.at(0, cc));
                // A condition under a label that the database lacks makes its criteria row fail. A
                // label may be repeated across columns to give a range, such as ">5" beside "<10".
                all = column >= 0 && criterionOf(condition).matches(database.at(r, column));
            }
            any = all;
        }
        if (any) rows.push_back(r);
    }
    return rows;
}

// The field's values in the selected records, or the error that stops them.
struct Selection {
    std::vector<Scalar> values;
    std::optional<CellError> error;
};

Selection select(Evaluator& ev, const Args& args, bool fieldOptional = false) {
    Selection out;
    Matrix database = ev.matrix(args[0]), criteria = ev.matrix(args[2]);
    // The criteria need their labels and at least one row below them. A database of labels alone
    // is accepted and selects nothing.
    if (database.rows < 1 || criteria.rows < 2) {
        out.error = CellError::Value;
        return out;
    }
    int column = -1;
    if (given(args, 1)) {
        Scalar field = ev.scalar(args[1]);
        if (field.isError()) {
            out.error = field.error();
            return out;
        }
        // A numeric field counts columns from 1, so 2 means index 1; other values are looked up as
        // labels. The test below catches both an unknown label (-1) and a number outside the
        // table.
        column = field.isNumber() ? int(field.number()) - 1 : columnOf(database, field);
        if (column < 0 || column >= database.columns) {
            out.error = CellError::Value;
            return out;
        }
    } else if (!fieldOptional) {
        out.error = CellError::Value;
        return out;
    }
    // Without a field each selected record contributes a 1, so the counting functions still see
    // one value per record.
    for (int r : selectedRows(database, criteria))
        out.values.push_back(column < 0 ? Scalar(1.0) : database.at(r, column));
    return out;
}

std::vector<double> numbersIn(const std::vector<Scalar>& values) {
    std::vector<double> out;
    for (const Scalar& s : values)
        if (s.isNumber()) out.push_back(s.number());
    return out;
}

enum class Aggregate { Average, Count, CountA, Max, Min, Product, Sum, StDev, StDevP, Var, VarP };

// The aggregate is a template argument so that each instantiation is a plain function with the
// signature the table needs.
template <Aggregate A>
Value database(Evaluator& ev, const Args& args) {
    Selection s = select(ev, args, A == Aggregate::Count || A == Aggregate::CountA);
    if (s.error) return *s.error;
    std::vector<double> v = numbersIn(s.values);
    switch (A) {
        case Aggregate::Average:
            if (v.empty()) return CellError::Div0;
            return mean(v);
        case Aggregate::Count:
            // With a field, DCOUNT counts the numbers in it; without one, it counts the selected
            // records.
            return double(given(args, 1) ? v.size() : s.values.size());
        case Aggregate::CountA:
            return double(std::count_if(s.values.begin(), s.values.end(),
                                        [](const Scalar& x) { return !x.isEmpty(); }));
        case Aggregate::Max:
            return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
        case Aggregate::Min:
            return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
        case Aggregate::Product: {
            // Starting from 0 when there are no numbers makes the empty product 0 instead of 1.
            double p = v.empty() ? 0 : 1;
            for (double x : v) p *= x;
            return p;
        }
        case Aggregate::Sum: {
            double total = 0;
            for (double x : v) total += x;
            return total;
        }
        case Aggregate::StDev:
            // The first flag separates the sample forms from the population forms, and the second
            // the standard deviation from the variance.
            return spreadOf(v, true, true);
        case Aggregate::StDevP:
            return spreadOf(v, false, true);
        case Aggregate::Var:
            return spreadOf(v, true, false);
        case Aggregate::VarP:
            return spreadOf(v, false, false);
    }
    return CellError::Value;
}

// DGET: the one selected value; #VALUE! for none, #NUM! for several.
Value dget(Evaluator& ev, const Args& args) {
    Selection s = select(ev, args);
    if (s.error) return *s.error;
    if (s.values.empty()) return CellError::Value;
    // Records are counted here, not filled cells: two selected records give #NUM! even if the
    // field is blank in one of them.
    if (s.values.size() > 1) return CellError::Num;
    return s.values.front();
}

const Function functions[] = {
    {"DAVERAGE", 3, 3, database<Aggregate::Average>},
    {"DCOUNT", 3, 3, database<Aggregate::Count>},
    {"DCOUNTA", 3, 3, database<Aggregate::CountA>},
    {"DGET", 3, 3, dget},
    {"DMAX", 3, 3, database<Aggregate::Max>},
    {"DMIN", 3, 3, database<Aggregate::Min>},
    {"DPRODUCT", 3, 3, database<Aggregate::Product>},
    {"DSUM", 3, 3, database<Aggregate::Sum>},
    {"DSTDEV", 3, 3, database<Aggregate::StDev>},
    {"DSTDEVP", 3, 3, database<Aggregate::StDevP>},
    {"DVAR", 3, 3, database<Aggregate::Var>},
    {"DVARP", 3, 3, database<Aggregate::VarP>},
};

}  // namespace

std::span<const Function> databaseFunctions() { return functions; }

}  // namespace spreadsheet::calc
