// Logical and information functions.
#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

Value ifFunction(Evaluator& ev, const Args& args) {
    Value condition = ev.evaluate(args[0]);
    // The branches sit behind a lambda so that, for a single condition, only the chosen one is
    // evaluated.
    auto branch = [&](bool which) -> Value {
        std::size_t i = which ? 1 : 2;
        // A branch left out altogether gives its own truth value, so IF(A1>0) alone yields TRUE or
        // FALSE. One left empty between commas gives 0 instead.
        if (i >= args.size()) return which ? Value(true) : Value(false);
        if (args[i].kind == Node::Kind::Missing) return 0.0;
        return ev.evaluate(args[i]);
    };
    if (condition.isArray() || (ev.arrayMode() && condition.isReference())) {
        Matrix c = ev.matrixOf(condition);
        // Elements may choose differently, so both branches are evaluated here, once each, before
        // any picking.
        Matrix yes = ev.matrixOf(branch(true)), no = ev.matrixOf(branch(false));
        auto pick = [](const Matrix& m, int r, int col) -> Scalar {
            // A single row or column is repeated across the shape of the condition. Beyond that,
            // sizes must cover it: a condition of three rows with a branch of two gives #N/A in
            // the third.
            int rr = m.rows == 1 ? 0 : r, cc = m.columns == 1 ? 0 : col;
            if (rr >= m.rows || cc >= m.columns) return CellError::NA;
            return m.at(rr, cc);
        };
        Matrix out(c.rows, c.columns);
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < c.columns; ++col) {
                Scalar b = toBoolean(c.at(r, col));
                // An error in the condition stays in its own element and leaves the others alone.
                out.at(r, col) = b.isError() ? b : pick(b.boolean() ? yes : no, r, col);
            }
        }
        return Value::matrix(std::move(out));
    }
    Scalar b = toBoolean(ev.scalarOf(condition));
    if (b.isError()) return b;
    return branch(b.boolean());
}

Value ifError(Evaluator& ev, const Args& args, bool onlyNA) {
    Value v = ev.evaluate(args[0]);
    // The value is judged by one scalar, but on success the original is returned, so a reference
    // or array passes through whole. The fallback is evaluated only on failure.
    Scalar s = v.isScalar() ? v.scalar : ev.scalarOf(v);
    bool failed = s.isError() && (!onlyNA || s.error() == CellError::NA);
    if (!failed) return v;
    if (args[1].kind == Node::Kind::Missing) return 0.0;
    return ev.evaluate(args[1]);
}
Value ifErrorFunction(Evaluator& ev, const Args& args) { return ifError(ev, args, false); }
Value ifNA(Evaluator& ev, const Args& args) { return ifError(ev, args, true); }

// AND, OR and XOR: booleans and numbers count; text in references is
// skipped; no value at all is #VALUE!.
Value logical(Evaluator& ev, const Args& args, int kind) {
    int seen = 0, trues = 0;
    std::optional<CellError> error;
    for (const Node& arg : args) {
        if (arg.kind == Node::Kind::Missing) continue;
        Value v = ev.evaluate(arg);
        if (v.isScalar()) {
            Scalar b = toBoolean(v.scalar);
            // An error given directly ends the call at once, while one found in a range is held
            // until the loop is done. A later direct error therefore wins over an earlier one from
            // a range.
            if (b.isError()) return b;
            ++seen;
            trues += b.boolean();
            continue;
        }
        ev.forEach(v, [&](const Scalar& s, bool) {
            // The first error found is kept; later ones do not replace it.
            if (s.isError() && !error) error = s.error();
            if (s.isBoolean() || s.isNumber()) {
                ++seen;
                trues += s.isBoolean() ? s.boolean() : s.number() != 0;
            }
        });
    }
    if (error) return *error;
    // This comes before the tests below, since with nothing counted AND would find 0 == 0 and
    // answer TRUE.
    if (seen == 0) return CellError::Value;
    if (kind == 0) return trues == seen;
    if (kind == 1) return trues > 0;
    // XOR is true for an odd number of true values: three give TRUE, two give FALSE.
    return trues % 2 == 1;
}
Value andFunction(Evaluator& ev, const Args& args) { return logical(ev, args, 0); }
Value orFunction(Evaluator& ev, const Args& args) { return logical(ev, args, 1); }
Value xorFunction(Evaluator& ev, const Args& args) { return logical(ev, args, 2); }

Value notFunction(Evaluator& ev, const Args& args) {
    return mapScalar(ev, args[0], [](const Scalar& s) -> Scalar {
        Scalar b = toBoolean(s);
        if (b.isError()) return b;
        return !b.boolean();
    });
}

Value trueFunction(Evaluator&, const Args&) { return true; }
Value falseFunction(Evaluator&, const Args&) { return false; }
Value na(Evaluator&, const Args&) { return CellError::NA; }

template <bool (*Test)(const Scalar&)>
Value is(Evaluator& ev, const Args& args) {
    // Errors are not returned early as in notFunction, because tests such as isError and isNAError
    // must see them as ordinary input.
    return mapScalar(ev, args[0], [](const Scalar& s) -> Scalar { return Test(s); });
}
bool isNumber(const Scalar& s) { return s.isNumber(); }
bool isText(const Scalar& s) { return s.isText(); }
bool isNonText(const Scalar& s) { return !s.isText(); }
bool isLogical(const Scalar& s) { return s.isBoolean(); }
bool isError(const Scalar& s) { return s.isError(); }
bool isNAError(const Scalar& s) { return s.isError() && s.error() == CellError::NA; }
bool isErr(const Scalar& s) { return s.isError() && s.error() != CellError::NA; }
bool isBlank(const Scalar& s) { return s.isEmpty(); }

// The result is what counts, not how the argument is written, so a formula that yields a reference
// qualifies. Nothing is reduced to a scalar first, which would lose that.
Value isRef(Evaluator& ev, const Args& args) { return ev.evaluate(args[0]).isReference(); }

Value parity(Evaluator& ev, const Args& args, bool even) {
    Scalar n = ev.number(args[0]);
    if (n.isError()) return n;
    // Truncation makes 2.9 count as 2, even. For negative numbers fmod keeps the sign, so -3
    // leaves -1; comparing with 0 rather than 1 handles both signs.
    bool isEven = std::fmod(std::trunc(n.number()), 2) == 0;
    return even == isEven;
}
Value isEven(Evaluator& ev, const Args& args) { return parity(ev, args, true); }
Value isOdd(Evaluator& ev, const Args& args) { return parity(ev, args, false); }

Value n(Evaluator& ev, const Args& args) {
    Scalar s = ev.scalar(args[0]);
    if (s.isNumber() || s.isError()) return s;
    if (s.isBoolean()) return s.boolean() ? 1.0 : 0.0;
    // Text and empty cells both count as 0; text is not parsed, even when it looks like a number.
    return 0.0;
}

Value type(Evaluator& ev, const Args& args) {
    Value v = ev.evaluate(args[0]);
    // This must come before the reduction to a scalar, after which an array or a reference of
    // several areas could not be told from a single value.
    if (v.isArray() || (v.isReference() && v.areas.size() > 1)) return 64.0;
    Scalar s = ev.scalarOf(v);
    switch (s.kind()) {
        case Scalar::Kind::Text:
            return 2.0;
        case Scalar::Kind::Boolean:
            return 4.0;
        case Scalar::Kind::Error:
            return 16.0;
        // Numbers share this answer with empty cells.
        default:
            return 1.0;
    }
}

Value errorType(Evaluator& ev, const Args& args) {
    Scalar s = ev.scalar(args[0]);
    // A value that is no error has no number, and the answer is itself an error, #N/A.
    if (!s.isError()) return CellError::NA;
    switch (s.error()) {
        case CellError::Null:
            return 1.0;
        case CellError::Div0:
            return 2.0;
        case CellError::Value:
            return 3.0;
        case CellError::Ref:
            return 4.0;
        case CellError::Name:
            return 5.0;
        case CellError::Num:
            return 6.0;
        case CellError::NA:
            return 7.0;
    }
    return CellError::NA;
}

// The same layout as the other tables: name, fewest and most arguments, function. The bodies read
// args[0], and ifError also args[1], on the strength of these minimums; only ifFunction checks the
// size, for its optional branches.
const Function functions[] = {
    {"IF", 1, 3, ifFunction},
    {"IFERROR", 2, 2, ifErrorFunction},
    {"IFNA", 2, 2, ifNA},
    {"AND", 1, -1, andFunction},
    {"OR", 1, -1, orFunction},
    {"XOR", 1, -1, xorFunction},
    {"NOT", 1, 1, notFunction},
    {"TRUE", 0, 0, trueFunction},
    {"FALSE", 0, 0, falseFunction},
    {"NA", 0, 0, na},
    {"ISNUMBER", 1, 1, is<isNumber>},
    {"ISTEXT", 1, 1, is<isText>},
    {"ISNONTEXT", 1, 1, is<isNonText>},
    {"ISLOGICAL", 1, 1, is<isLogical>},
    {"ISERROR", 1, 1, is<isError>},
    {"ISNA", 1, 1, is<isNAError>},
    {"ISERR", 1, 1, is<isErr>},
    {"ISBLANK", 1, 1, is<isBlank>},
    {"ISREF", 1, 1, isRef},
    {"ISEVEN", 1, 1, isEven},
    {"ISODD", 1, 1, isOdd},
    {"N", 1, 1, n},
    {"TYPE", 1, 1, type},
    {"ERROR.TYPE", 1, 1, errorType},
};

}  // namespace

std::span<const Function> logicalFunctions() { return functions; }

}  // namespace spreadsheet::calc
