// AGGREGATE: one of nineteen aggregates, leaving out hidden rows or error
// values as its options ask.
#include <array>

#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// The functions by number; 14 to 19 take k after one array.
constexpr std::array<std::string_view, 19> aggregates = {
    "AVERAGE",        "COUNT",        "COUNTA",         "MAX",         "MIN",
    "PRODUCT",        "STDEV.S",      "STDEV.P",        "SUM",         "VAR.S",
    "VAR.P",          "MEDIAN",       "MODE.SNGL",      "LARGE",       "SMALL",
    "PERCENTILE.INC", "QUARTILE.INC", "PERCENTILE.EXC", "QUARTILE.EXC"};

Node constant(const Scalar& s) {
    Node n;
    switch (s.kind()) {
        case Scalar::Kind::Number:
            n.kind = Node::Kind::Number;
            n.number = s.number();
            break;
        case Scalar::Kind::Text:
            n.kind = Node::Kind::Text;
            n.text = s.text();
            break;
        case Scalar::Kind::Boolean:
            n.kind = Node::Kind::Boolean;
            n.boolean = s.boolean();
            break;
        case Scalar::Kind::Error:
            n.kind = Node::Kind::Error;
            n.error = s.error();
            break;
        case Scalar::Kind::Empty:  // references skip their empty cells
            break;
    }
    return n;
}

// Options: 1, 3, 5 and 7 leave out hidden rows; 2, 3, 6 and 7 error values.
// (0 to 3 would also leave out nested SUBTOTAL and AGGREGATE results, which
// the engine does not tell apart from other values: they count.)
Value aggregate(Evaluator& ev, const Args& args) {
    Scalar code = integerArg(ev, args, 0), options = integerArg(ev, args, 1, 0);
    if (code.isError()) return code;
    if (options.isError()) return options;
    int f = int(code.number()), o = int(options.number());
    if (f < 1 || f > 19 || o < 0 || o > 7) return CellError::Value;
    bool withK = f >= 14;
    if (withK && !given(args, 3)) return CellError::Value;
    bool skipHidden = o % 2 == 1, skipErrors = o == 2 || o == 3 || o == 6 || o == 7;
    // The values gathered into one array constant for the aggregate.
    Node values;
    values.kind = Node::Kind::Array;
    ev.setHiddenRows(skipHidden ? Evaluator::HiddenRows::allSkipped
                                : Evaluator::HiddenRows::counted);
    std::size_t last = withK ? 3 : args.size();
    for (std::size_t i = 2; i < last; ++i) {
        if (!given(args, i)) continue;
        Value v = ev.evaluate(args[i]);
        auto add = [&](const Scalar& s) {
            if (!(skipErrors && s.isError())) values.children.push_back(constant(s));
        };
        if (v.isScalar())
            add(v.scalar);
        else
            ev.forEach(v, [&](const Scalar& s, bool) { add(s); });
    }
    ev.setHiddenRows(Evaluator::HiddenRows::counted);
    if (values.children.empty()) {
        // Nothing to aggregate: an empty text, which the aggregates pass over.
        if (f == 3) return 0.0;
        values.children.push_back(constant(Scalar("")));
    }
    values.columns = int(values.children.size());
    Args call{values};
    if (withK) call.push_back(args[3]);
    return findFunction(aggregates[std::size_t(f - 1)])->call(ev, call);
}

const Function functions[] = {
    {"AGGREGATE", 3, -1, aggregate},
};

}  // namespace

std::span<const Function> aggregateFunctions() { return functions; }

}  // namespace spreadsheet::calc
