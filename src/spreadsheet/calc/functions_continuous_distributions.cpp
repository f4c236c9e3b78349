// The beta, gamma, chi-squared, F and t distributions and their inverses,
// under their current names and the older ones.
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/calc/probability.h"

namespace spreadsheet::calc {

namespace {

// An inverse on (0, upper-bound): p must lie in (0, 1), or [0, 1) where
// `zeroAllowed`.
Scalar inverse(const std::function<double(double)>& cdf, double p, bool zeroAllowed = false) {
    // The test for p = 0 depends on the caller: where `zeroAllowed` it passes here and gets 0, the
    // lower end of the support, on the next line. p = 1 is refused because these distributions
    // reach it just in the limit, at infinity.
    if (p < 0 || p >= 1 || (p == 0 && !zeroAllowed)) return CellError::Num;
    if (p == 0) return 0.0;
    auto x = inverseOf(cdf, p, 0, 1);
    if (!x) return CellError::Num;
    return *x;
}
// The inverse of an upper tail, which falls as x grows.
Scalar inverseUpper(const std::function<double(double)>& upper, double p) {
    // The mirror image of the range in inverse(): an upper tail is 1 at x = 0 and falls towards 0
    // at infinity, so p = 1 has the answer 0 and p = 0 has none.
    if (p <= 0 || p > 1) return CellError::Num;
    if (p == 1) return 0.0;
    // Negating both the function and the target turns a falling curve into a rising one with the
    // same solution. For p = 0.05 it looks for the x where -upper(x) = -0.05.
    auto x = inverseOf([&](double v) { return -upper(v); }, -p, 0, 1);
    if (!x) return CellError::Num;
    return *x;
}

// BETA.DIST(x, alpha, beta, cumulative, [A], [B]) and BETADIST(x, alpha,
// beta, [A], [B]), always cumulative.
Value betaWith(Evaluator& ev, const Args& args, bool legacy) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    Scalar cumulative = legacy ? Scalar(true) : booleanArg(ev, args, 3);
    if (cumulative.isError()) return cumulative;
    // BETADIST has no `cumulative` argument, so its optional bounds sit one place earlier, at
    // index 3 and 4 instead of 4 and 5.
    std::size_t bounds = legacy ? 3 : 4;
    Scalar low = numberArg(ev, args, bounds, 0), high = numberArg(ev, args, bounds + 1, 1);
    if (low.isError()) return low;
    if (high.isError()) return high;
    double x = v[0], a = v[1], b = v[2], lo = low.number(), hi = high.number();
    // Bounds given the wrong way round need no test of their own, since no x is both at least lo
    // and at most hi. Equal bounds do, because x = lo = hi would pass and then divide by zero
    // below.
    if (a <= 0 || b <= 0 || x < lo || x > hi || lo == hi) return CellError::Num;
    double t = (x - lo) / (hi - lo);
    if (cumulative.boolean()) return betaRegularized(t, a, b);
    // The density grows without limit at an end whose shape parameter is below 1, so there is no
    // value to return there. The cumulative form has already returned and accepts both ends.
    if ((t == 0 && a < 1) || (t == 1 && b < 1)) return CellError::Num;
    // Summing logarithms keeps the gamma terms in range where the gamma values themselves would
    // overflow. log1p(-t) keeps the digits of 1 - t when t is tiny.
    double logDensity = (a - 1) * std::log(t) + (b - 1) * std::log1p(-t) + std::lgamma(a + b) -
                        std::lgamma(a) - std::lgamma(b);
    // Stretching the unit interval to [lo, hi] thins the density by the width. With a = b = 1 on
    // [0, 2] the exponential is 1 and the result is 0.5.
    return finiteNumber(std::exp(logDensity) / (hi - lo));
}
Value betaDist(Evaluator& ev, const Args& args) { return betaWith(ev, args, false); }
Value betaDistLegacy(Evaluator& ev, const Args& args) { return betaWith(ev, args, true); }

Value betaInv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    // The trailing 0 and 1 stand in for omitted bounds, so v[3] and v[4] can be read even with
    // three arguments.
    if (!numbers(ev, args, {0, 0, 0, 0, 1}, v, e)) return e;
    double p = v[0], a = v[1], b = v[2], lo = v[3], hi = v[4];
    // Zero is refused but one is accepted, and the next line answers it with the upper bound
    // without a search.
    if (a <= 0 || b <= 0 || lo >= hi || p <= 0 || p > 1) return CellError::Num;
    if (p == 1) return hi;
    auto t = inverseOf([&](double x) { return betaRegularized(x, a, b); }, p, 0, 1);
    if (!t) return CellError::Num;
    // The search runs on the unit interval, and this maps its result back: t = 0.25 on [1, 3]
    // gives 1.5.
    return lo + *t * (hi - lo);
}

// Degrees of freedom, truncated: at least `minimum`, at most 1E10.
std::optional<double> degrees(double d, double minimum = 1) {
    // Truncation comes before the range test, so 1.9 counts as 1 while 0.9 becomes 0 and is
    // refused. Callers turn the empty result into #NUM!.
    d = std::trunc(d);
    if (d < minimum || d > 1e10) return std::nullopt;
    return d;
}

Value chiSquareDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    Scalar cumulative = booleanArg(ev, args, 2);
    if (cumulative.isError()) return cumulative;
    auto k = degrees(v[1]);
    double x = v[0];
    if (!k || x < 0) return CellError::Num;
    if (cumulative.boolean()) return chiSquareCdf(x, *k);
    // The formula below takes log(x), so x = 0 is settled by its limit: infinite for one degree of
    // freedom, 0.5 for two and 0 for more.
    if (x == 0) return *k == 2 ? 0.5 : *k < 2 ? Scalar(CellError::Num) : Scalar(0.0);
    // Working in logarithms matters for large k: with k = 400, half is 200 and the gamma function
    // of 200 is beyond the range of a double, while its logarithm is modest.
    double half = *k / 2;
    return finiteNumber(
        std::exp((half - 1) * std::log(x) - x / 2 - half * std::log(2.0) - std::lgamma(half)));
}

Value chiSquareRight(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    auto k = degrees(v[1]);
    if (!k || v[0] < 0) return CellError::Num;
    // The tail is asked for directly, not as 1 - cdf, which would round to 0 once the cdf rounds
    // to 1.
    return chiSquareUpper(v[0], *k);
}

Value chiSquareInv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    auto k = degrees(v[1]);
    if (!k) return CellError::Num;
    // Inverts the left tail. The lambda borrows k by reference, which is sound because the search
    // finishes before this function returns.
    return inverse([&](double x) { return chiSquareCdf(x, *k); }, v[0], true);
}

Value chiSquareInvRight(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    auto k = degrees(v[1]);
    if (!k) return CellError::Num;
    return inverseUpper([&](double x) { return chiSquareUpper(x, *k); }, v[0]);
}

Value fDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    Scalar cumulative = booleanArg(ev, args, 3);
    if (cumulative.isError()) return cumulative;
    auto d1 = degrees(v[1]), d2 = degrees(v[2]);
    double x = v[0];
    if (!d1 || !d2 || x < 0) return CellError::Num;
    if (cumulative.boolean()) return fCdf(x, *d1, *d2);
    // As in chiSquareDist, the limit at zero replaces the logarithm. It turns on the numerator
    // degrees alone: infinite for 1, exactly 1 for 2, and 0 above that.
    if (x == 0) return *d1 == 2 ? 1.0 : *d1 < 2 ? Scalar(CellError::Num) : Scalar(0.0);
    double a = *d1 / 2, b = *d2 / 2;
    double logDensity = a * std::log(*d1 / *d2) + (a - 1) * std::log(x) -
                        (a + b) * std::log1p(*d1 * x / *d2) + std::lgamma(a + b) - std::lgamma(a) -
                        std::lgamma(b);
    return finiteNumber(std::exp(logDensity));
}

Value fDistRight(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    auto d1 = degrees(v[1]), d2 = degrees(v[2]);
    if (!d1 || !d2 || v[0] < 0) return CellError::Num;
    return fUpper(v[0], *d1, *d2);
}

Value fInv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    auto d1 = degrees(v[1]), d2 = degrees(v[2]);
    if (!d1 || !d2) return CellError::Num;
    return inverse([&](double x) { return fCdf(x, *d1, *d2); }, v[0], true);
}

Value fInvRight(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    auto d1 = degrees(v[1]), d2 = degrees(v[2]);
    if (!d1 || !d2) return CellError::Num;
    return inverseUpper([&](double x) { return fUpper(x, *d1, *d2); }, v[0]);
}

Value tDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    Scalar cumulative = booleanArg(ev, args, 2);
    if (cumulative.isError()) return cumulative;
    auto n = degrees(v[1]);
    if (!n) return CellError::Num;
    double t = v[0];
    if (cumulative.boolean()) return studentCdf(t, *n);
    // Negative t needs no special case, as t enters squared. The density stays below 0.4 for every
    // number of degrees, so the result is not passed through finiteNumber as the other densities
    // are.
    double logDensity = std::lgamma((*n + 1) / 2) - std::lgamma(*n / 2) -
                        0.5 * std::log(*n * M_PI) - (*n + 1) / 2 * std::log1p(t * t / *n);
    return std::exp(logDensity);
}

Value tDistTails(Evaluator& ev, const Args& args, int tails) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    auto n = degrees(v[1]);
    // Two tails need t >= 0: doubling the upper tail of a negative t, which is above one half,
    // would give a probability over 1. One tail takes either sign.
    if (!n || (tails == 2 && v[0] < 0)) return CellError::Num;
    return tails * studentUpper(v[0], *n);
}
Value tDistRight(Evaluator& ev, const Args& args) { return tDistTails(ev, args, 1); }
Value tDistTwo(Evaluator& ev, const Args& args) { return tDistTails(ev, args, 2); }

// TDIST(x, degrees, tails): x must not be negative.
Value tDistLegacy(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    auto n = degrees(v[1]);
    double tails = std::trunc(v[2]);
    // Stricter than T.DIST.RT, since a negative x is refused for one tail as well. `tails` was
    // truncated first, so 1.9 counts as 1.
    if (!n || v[0] < 0 || (tails != 1 && tails != 2)) return CellError::Num;
    return tails * studentUpper(v[0], *n);
}

// The t with upper tail q, negative for q above one half.
Scalar studentQuantileUpper(double q, double n) {
    if (q <= 0 || q >= 1) return CellError::Num;
    if (q == 0.5) return 0.0;
    // The curve is symmetric about 0, so the search is made in the smaller tail, where t is
    // positive, and the sign is put back at the end. For q = 0.975 it solves for a tail of 0.025
    // and returns the negative of that t.
    double tail = q < 0.5 ? q : 1 - q;
    auto t = inverseOf([&](double x) { return -studentUpper(x, n); }, -tail, 0, 1);
    if (!t) return CellError::Num;
    return q < 0.5 ? *t : -*t;
}

Value tInv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    auto n = degrees(v[1]);
    if (!n) return CellError::Num;
    // A left probability p is an upper tail of 1 - p: 0.975 becomes 0.025 and gives a positive t.
    // p = 0 and p = 1 become 1 and 0, which studentQuantileUpper refuses.
    return studentQuantileUpper(1 - v[0], *n);
}

Value tInvTwo(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    auto n = degrees(v[1]);
    if (!n || v[0] <= 0 || v[0] > 1) return CellError::Num;
    if (v[0] == 1) return 0.0;
    // The probability is shared between both tails, so 0.05 asks for the t with 0.025 above it.
    return studentQuantileUpper(v[0] / 2, *n);
}

Value confidenceT(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    double alpha = v[0], sd = v[1], n = std::trunc(v[2]);
    if (alpha <= 0 || alpha >= 1 || sd <= 0 || n < 1) return CellError::Num;
    // A single observation leaves zero degrees of freedom. It is reported as a division by zero,
    // apart from the #NUM! for a size below 1.
    if (n == 1) return CellError::Div0;
    Scalar t = studentQuantileUpper(alpha / 2, n - 1);
    if (t.isError()) return t;
    // The half-width of the interval. With alpha = 0.05, sd = 5 and n = 25, t for 24 degrees is
    // about 2.064, and 2.064 * 5 / 5 gives 2.064.
    return t.number() * sd / std::sqrt(n);
}

Value gammaDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    Scalar cumulative = booleanArg(ev, args, 3);
    if (cumulative.isError()) return cumulative;
    double x = v[0], a = v[1], b = v[2];
    if (x < 0 || a <= 0 || b <= 0) return CellError::Num;
    if (cumulative.boolean()) return gammaLower(a, x / b);
    // The limit at zero again: 1 / b for shape 1, infinite below it and 0 above it.
    if (x == 0) return a == 1 ? 1 / b : a < 1 ? Scalar(CellError::Num) : Scalar(0.0);
    return finiteNumber(std::exp((a - 1) * std::log(x) - x / b - std::lgamma(a) - a * std::log(b)));
}

Value gammaInv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    double p = v[0], a = v[1], b = v[2];
    if (a <= 0 || b <= 0) return CellError::Num;
    return inverse([&](double x) { return gammaLower(a, x / b); }, p, true);
}

Value gammaFunction(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    double v = x.number();
    // Zero and the negative integers are poles of the gamma function. Other negative numbers, such
    // as -0.5, have a value and go on.
    if (v == 0 || (v < 0 && v == std::floor(v))) return CellError::Num;
    return finiteNumber(std::tgamma(v));
}

// Each row holds a name, the least and greatest number of arguments, and the handler. Older names
// share a handler where the meaning agrees, so CHIINV and FINV go to the right-tail inverses and
// TINV to the two-tailed one. BETADIST and TDIST take different arguments and have their own.
const Function functions[] = {
    {"BETA.DIST", 4, 6, betaDist},
    {"BETADIST", 3, 5, betaDistLegacy},
    {"BETA.INV", 3, 5, betaInv},
    {"BETAINV", 3, 5, betaInv},
    {"CHISQ.DIST", 3, 3, chiSquareDist},
    {"CHISQ.DIST.RT", 2, 2, chiSquareRight},
    {"CHIDIST", 2, 2, chiSquareRight},
    {"CHISQ.INV", 2, 2, chiSquareInv},
    {"CHISQ.INV.RT", 2, 2, chiSquareInvRight},
    {"CHIINV", 2, 2, chiSquareInvRight},
    {"F.DIST", 4, 4, fDist},
    {"F.DIST.RT", 3, 3, fDistRight},
    {"FDIST", 3, 3, fDistRight},
    {"F.INV", 3, 3, fInv},
    {"F.INV.RT", 3, 3, fInvRight},
    {"FINV", 3, 3, fInvRight},
    {"T.DIST", 3, 3, tDist},
    {"T.DIST.RT", 2, 2, tDistRight},
    {"T.DIST.2T", 2, 2, tDistTwo},
    {"TDIST", 3, 3, tDistLegacy},
    {"T.INV", 2, 2, tInv},
    {"T.INV.2T", 2, 2, tInvTwo},
    {"TINV", 2, 2, tInvTwo},
    {"CONFIDENCE.T", 3, 3, confidenceT},
    {"GAMMA.DIST", 4, 4, gammaDist},
    {"GAMMADIST", 4, 4, gammaDist},
    {"GAMMA.INV", 3, 3, gammaInv},
    {"GAMMAINV", 3, 3, gammaInv},
    {"GAMMA", 1, 1, gammaFunction},
};

}  // namespace

std::span<const Function> continuousDistributionFunctions() { return functions; }

}  // namespace spreadsheet::calc
