// Hypothesis tests (chi-squared, F, t, z) and PROB.
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/calc/probability.h"

namespace spreadsheet::calc {

namespace {

// The numbers of an array argument (text, booleans and empty cells left out).
std::optional<std::vector<double>> sample(Evaluator& ev, const Node& node, Scalar& error) {
    // Wraps the one node in an argument list so that collectNumbers can read it. On failure the
    // error goes to `error` and the result is empty; on success `error` is left alone, so callers
    // must look at the result first. An array without numbers is no failure here: it gives an
    // empty vector.
    auto n = collectNumbers(ev, Args{node});
    if (n.error) {
        error = *n.error;
        return std::nullopt;
    }
    return n.values;
}

// CHISQ.TEST(actual, expected): the upper tail of the statistic, with
// (rows-1)(columns-1) degrees of freedom, or n-1 for a single row or column.
Value chiSquareTest(Evaluator& ev, const Args& args) {
    Matrix actual = ev.matrix(args[0]), expected = ev.matrix(args[1]);
    // Cells are paired by their flat index below, so both shapes must agree, not just the cell
    // counts.
    if (actual.rows != expected.rows || actual.columns != expected.columns) return CellError::NA;
    double statistic = 0;
    int counted = 0;
    for (std::size_t i = 0; i < actual.cells.size(); ++i) {
        const Scalar &a = actual.cells[i], &e = expected.cells[i];
        if (a.isError()) return a;
        if (e.isError()) return e;
        // A pair with a non-number on either side adds nothing to the statistic or to `counted`.
        if (!a.isNumber() || !e.isNumber()) continue;
        if (e.number() == 0) return CellError::Div0;
        statistic += (a.number() - e.number()) * (a.number() - e.number()) / e.number();
        ++counted;
    }
    // A 3 by 4 table has 2 * 3 = 6 degrees, while a single column with 5 numeric pairs has 4.
    // `counted` matters only in the single row or column case.
    double degrees = actual.rows > 1 && actual.columns > 1
                         ? double(actual.rows - 1) * (actual.columns - 1)
                         : double(counted - 1);
    // A lone pair leaves 0 degrees of freedom, for which there is no distribution to read.
    if (degrees < 1) return CellError::NA;
    return chiSquareUpper(statistic, degrees);
}

// F.TEST: the two-tailed probability that the variances do not differ.
Value fTest(Evaluator& ev, const Args& args) {
    Scalar error;
    auto a = sample(ev, args[0], error);
    if (!a) return error;
    auto b = sample(ev, args[1], error);
    if (!b) return error;
    Scalar va = spreadOf(*a, true, false), vb = spreadOf(*b, true, false);
    // The flags ask spreadOf for the sample variance without the square root. A zero on either
    // side is refused because the ratio would be 0 or a division by zero.
    if (va.isError() || vb.isError() || va.number() == 0 || vb.number() == 0)
        return CellError::Div0;
    double f = va.number() / vb.number(), d1 = double(a->size() - 1), d2 = double(b->size() - 1);
    // Doubling the smaller tail makes the order of the arrays irrelevant, as swapping them turns f
    // into 1/f and exchanges the tails. Tails of 0.8 and 0.2 give 0.4.
    return 2 * std::min(fCdf(f, d1, d2), fUpper(f, d1, d2));
}

// T.TEST(array1, array2, tails, type): type 1 pairs the arrays, 2 assumes
// equal variances, 3 unequal ones (Welch's degrees of freedom).
Value tTest(Evaluator& ev, const Args& args) {
    Scalar tailsArg = integerArg(ev, args, 2), typeArg = integerArg(ev, args, 3);
    if (tailsArg.isError()) return tailsArg;
    if (typeArg.isError()) return typeArg;
    int tails = int(tailsArg.number()), type = int(typeArg.number());
    if ((tails != 1 && tails != 2) || type < 1 || type > 3) return CellError::Num;
    double t = 0, degrees = 0;
    if (type == 1) {
        Matrix a = ev.matrix(args[0]), b = ev.matrix(args[1]);
        // Only the cell counts are compared, so a row of three can be paired with a column of
        // three.
        if (a.cells.size() != b.cells.size()) return CellError::NA;
        std::vector<double> differences;
        for (std::size_t i = 0; i < a.cells.size(); ++i) {
            if (a.cells[i].isError()) return a.cells[i];
            if (b.cells[i].isError()) return b.cells[i];
            // Both cells must be numbers for the pair to count. Reading the arrays through
            // sample() instead would drop cells from each side separately and shift the pairs.
            if (a.cells[i].isNumber() && b.cells[i].isNumber())
                differences.push_back(a.cells[i].number() - b.cells[i].number());
        }
        Scalar v = spreadOf(differences, true, false);
        // Differences that are all equal have no variance, and t would divide by zero.
        if (v.isError() || v.number() == 0) return CellError::Div0;
        double n = double(differences.size());
        // Differences 1, 2 and 3 have mean 2 and variance 1, so t = 2 / sqrt(1/3), about 3.46,
        // with 2 degrees of freedom.
        t = mean(differences) / std::sqrt(v.number() / n);
        degrees = n - 1;
    } else {
        Scalar error;
        auto a = sample(ev, args[0], error);
        if (!a) return error;
        auto b = sample(ev, args[1], error);
        if (!b) return error;
        Scalar va = spreadOf(*a, true, false), vb = spreadOf(*b, true, false);
        if (va.isError()) return va;
        if (vb.isError()) return vb;
        double na = double(a->size()), nb = double(b->size());
        double difference = mean(*a) - mean(*b);
        if (type == 2) {
            degrees = na + nb - 2;
            // Each variance is weighted by its own degrees of freedom. Sizes 3 and 5 with
            // variances 4 and 7 give (2 * 4 + 4 * 7) / 6 = 6.
            double pooled = ((na - 1) * va.number() + (nb - 1) * vb.number()) / degrees;
            double scale = std::sqrt(pooled * (1 / na + 1 / nb));
            if (scale == 0) return CellError::Div0;
            t = difference / scale;
        } else {
            double sa = va.number() / na, sb = vb.number() / nb;
            if (sa + sb == 0) return CellError::Div0;
            t = difference / std::sqrt(sa + sb);
            // The result is usually a fraction and is not rounded. With sa = sb = 1 and five
            // values on each side it is 4 / (1/4 + 1/4) = 8, the same as type 2 would use.
            degrees = (sa + sb) * (sa + sb) / (sa * sa / (na - 1) + sb * sb / (nb - 1));
        }
    }
    // Taking the absolute value makes the order of the arrays irrelevant; `tails`, already limited
    // to 1 or 2, doubles the tail for a two-sided test.
    return tails * studentUpper(std::fabs(t), degrees);
}

// Z.TEST(array, x, [sigma]): the upper tail of the sample mean's z score;
// sigma defaults to the sample's standard deviation.
Value zTest(Evaluator& ev, const Args& args) {
    Scalar error;
    auto a = sample(ev, args[0], error);
    if (!a) return error;
    Scalar x = numberArg(ev, args, 1);
    if (x.isError()) return x;
    if (a->empty()) return CellError::NA;
    // Both flags are set to get the sample standard deviation, where the tests above ask for the
    // variance.
    Scalar sigma = given(args, 2) ? ev.number(args[2]) : spreadOf(*a, true, true);
    if (sigma.isError()) return sigma;
    if (sigma.number() <= 0) return sigma.number() == 0 ? CellError::Div0 : CellError::Num;
    double z = (mean(*a) - x.number()) / (sigma.number() / std::sqrt(double(a->size())));
    // 0.5 * erfc(-z / sqrt(2)) is the normal distribution's lower tail, so one minus it is the
    // upper one. A mean equal to x gives z = 0 and a result of 0.5.
    return 1 - 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// PROB(values, probabilities, lower, [upper]): the total probability of the
// values within [lower, upper] (equal to lower when upper is omitted).
Value prob(Evaluator& ev, const Args& args) {
    Matrix values = ev.matrix(args[0]), probabilities = ev.matrix(args[1]);
    if (values.cells.size() != probabilities.cells.size()) return CellError::NA;
    Scalar lower = numberArg(ev, args, 2);
    if (lower.isError()) return lower;
    Scalar upper = given(args, 3) ? ev.number(args[3]) : lower;
    if (upper.isError()) return upper;
    double total = 0, within = 0;
    for (std::size_t i = 0; i < values.cells.size(); ++i) {
        const Scalar &x = values.cells[i], &p = probabilities.cells[i];
        if (x.isError()) return x;
        if (p.isError()) return p;
        // A position without a numeric probability is ignored. One with a probability but a
        // non-numeric value still counts towards `total`, though never towards `within`.
        if (!p.isNumber()) continue;
        if (p.number() < 0 || p.number() > 1) return CellError::Num;
        total += p.number();
        if (x.isNumber() && x.number() >= lower.number() && x.number() <= upper.number())
            within += p.number();
    }
    // The tolerance absorbs rounding in sums of decimal fractions. Values 1, 2, 3 with
    // probabilities 0.2, 0.5, 0.3 pass, and bounds 2 to 3 give 0.8. With no probabilities the
    // total is 0, which ends here too.
    if (std::fabs(total - 1) > 1e-9) return CellError::Num;
    return within;
}

// Old and new names share one implementation. The two numbers are the least and greatest argument
// counts; the functions index their required arguments without checking, so the minimum must cover
// them.
const Function functions[] = {
    {"CHISQ.TEST", 2, 2, chiSquareTest, false, true},
    {"CHITEST", 2, 2, chiSquareTest, false, true},
    {"F.TEST", 2, 2, fTest, false, true},
    {"FTEST", 2, 2, fTest, false, true},
    {"T.TEST", 4, 4, tTest, false, true},
    {"TTEST", 4, 4, tTest, false, true},
    {"Z.TEST", 2, 3, zTest, false, true},
    {"ZTEST", 2, 3, zTest, false, true},
    {"PROB", 3, 4, prob, false, true},
};

}  // namespace

std::span<const Function> statisticalTestFunctions() { return functions; }

}  // namespace spreadsheet::calc
