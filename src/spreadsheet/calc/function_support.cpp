/*
 * Turns the unevaluated argument nodes of a worksheet function into numbers, texts, booleans or
 * arrays, and computes basic statistics on the numbers. Errors travel as values, not exceptions,
 * so a caller tests for an error before reading a result. The readers of single arguments look for
 * an omitted argument first and evaluate only one that is given.
 */
#include "spreadsheet/calc/function_support.h"

#include "spreadsheet/detail/text.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

// Stops at the first argument that yields an error; the values gathered before it stay in the
// result, so callers check error first.
Numbers collectNumbers(Evaluator& ev, const Args& args, bool allValues, std::size_t first) {
    Numbers out;
    for (std::size_t i = first; i < args.size() && !out.error; ++i) {
        // An omitted argument adds nothing, not even a 0 that would shift an average.
        if (args[i].kind == Node::Kind::Missing) continue;
        Value v = ev.evaluate(args[i]);
        if (v.isScalar()) {
            Scalar n = toNumber(v.scalar);
            if (n.isError())
                out.error = n.error();
            else
                out.values.push_back(n.number());
            continue;
        }
        ev.forEach(v, [&](const Scalar& s, bool) {
            // The callback cannot end the walk, so after an error it ignores the remaining
            // elements and the first error is kept.
            if (out.error) return;
            switch (s.kind()) {
                case Scalar::Kind::Number:
                    out.values.push_back(s.number());
                    break;
                case Scalar::Kind::Error:
                    out.error = s.error();
                    break;
                case Scalar::Kind::Boolean:
                    if (allValues) out.values.push_back(s.boolean() ? 1 : 0);
                    break;
                case Scalar::Kind::Text:
                    if (allValues) out.values.push_back(0);
                    break;
                case Scalar::Kind::Empty:
                    break;
            }
        });
    }
    return out;
}

// An empty vector divides 0 by 0 and gives NaN, so callers check the size first.
double mean(const std::vector<double>& v) {
    double total = 0;
    for (double x : v) total += x;
    return total / double(v.size());
}

// The sum of squared deviations from the mean.
double deviations(const std::vector<double>& v) {
    double m = mean(v), total = 0;
    for (double x : v) total += (x - m) * (x - m);
    return total;
}

// A sample divides by n - 1 and so needs two values. For 2, 4, 6 the squared deviations add up to
// 8: the sample variance is 4 and its root 2, the population variance 8/3.
Scalar spreadOf(const std::vector<double>& v, bool sample, bool root) {
    if (v.size() < (sample ? 2u : 1u)) return CellError::Div0;
    double variance = deviations(v) / double(sample ? v.size() - 1 : v.size());
    return root ? std::sqrt(variance) : variance;
}

std::string foldedText(const Scalar& value) {
    Scalar text = toText(value);
    return text.isText() ? detail::folded(text.text()) : std::string();
}

bool date1904(Evaluator& ev) { return ev.source().workbook().date1904; }

Scalar numberArg(Evaluator& ev, const Args& args, std::size_t i, double fallback) {
    if (!given(args, i)) return fallback;
    return ev.number(args[i]);
}

// The position of each fallback is also the argument index, so the length of the list sets how
// many arguments are read. Values are appended to out, which keeps those read before a failure.
bool numbers(Evaluator& ev, const Args& args, std::initializer_list<double> fallbacks,
             std::vector<double>& out, Scalar& error) {
    std::size_t i = 0;
    for (double fallback : fallbacks) {
        Scalar n = numberArg(ev, args, i++, fallback);
        if (n.isError()) {
            error = n;
            return false;
        }
        out.push_back(n.number());
    }
    return true;
}

// Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. The result is still a double, so callers
// check its range before casting to int.
Scalar integerArg(Evaluator& ev, const Args& args, std::size_t i, double fallback) {
    Scalar n = numberArg(ev, args, i, fallback);
    if (n.isError()) return n;
    return std::trunc(n.number());
}

Scalar textArg(Evaluator& ev, const Args& args, std::size_t i, std::string fallback) {
    if (!given(args, i)) return Scalar(std::move(fallback));
    return ev.text(args[i]);
}

Scalar booleanArg(Evaluator& ev, const Args& args, std::size_t i, bool fallback) {
    if (!given(args, i)) return fallback;
    return ev.boolean(args[i]);
}

Value mapScalar(Evaluator& ev, const Node& arg, const std::function<Scalar(const Scalar&)>& f) {
    Value v = ev.evaluate(arg);
    // Outside array mode a reference falls through to scalarOf and yields one value. Error
    // elements also reach f, which has to handle them.
    if (v.isArray() || (ev.arrayMode() && v.isReference())) {
        Matrix m = ev.matrixOf(v);
        for (Scalar& s : m.cells) s = f(s);
        return Value::matrix(std::move(m));
    }
    return f(ev.scalarOf(v));
}

}  // namespace spreadsheet::calc
