/*
 * Two incomplete functions, gamma and beta, carry the distributions here: chi-square goes through
 * the gamma pair, F and Student through betaRegularized. Each entry point settles the ends of the
 * range first, then picks the expansion that converges fast for its arguments, taking the
 * complement where that expansion gives the other tail. The loops stop on convergence or at an
 * iteration cap. inverseOf stands apart: it sees only the function it is given and calls it
 * repeatedly.
 */
#include "spreadsheet/calc/probability.h"

#include <cmath>
#include <limits>

namespace spreadsheet::calc {

namespace {

// Smaller than the gap between 1 and its neighbouring doubles, so the fraction loops stop early
// only once a factor rounds to exactly 1.
constexpr double epsilon = 1e-16;
// Stands in for a zero denominator in the fractions, so the next division stays finite.
constexpr double tiny = 1e-300;

// The series of P(a, x), which converges fast for x < a + 1.
double gammaSeries(double a, double x) {
    double term = 1 / a, sum = term;
    for (int n = 1; n < 10000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * epsilon) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The continued fraction of Q(a, x) (modified Lentz), for x >= a + 1.
double gammaFraction(double a, double x) {
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 10000; ++i) {
        // For a = 1 this is 0 at i = 1, h stays at 1 / x and the result is exp(-x).
        double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < epsilon) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// The continued fraction of the incomplete beta function (modified Lentz).
double betaFraction(double x, double a, double b) {
    double qab = a + b, qap = a + 1, qam = a - 1, c = 1, d = 1 - qab * x / qap;
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m < 10000; ++m) {
        int m2 = 2 * m;
        // Each m applies two coefficients of the fraction, this one and the negative one below;
        // convergence is tested after the second.
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < epsilon) break;
    }
    return h;
}

}  // namespace

double gammaLower(double a, double x) {
    if (x <= 0) return 0;
    if (x < a + 1) return gammaSeries(a, x);
    return 1 - gammaFraction(a, x);
}

double gammaUpper(double a, double x) {
    if (x <= 0) return 1;
    if (x < a + 1) return 1 - gammaSeries(a, x);
    return gammaFraction(a, x);
}

double betaRegularized(double x, double a, double b) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // Summed as logarithms because the gamma values themselves overflow for large a or b; log1p
    // keeps the digits of a small x.
    double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) +
                            b * std::log1p(-x));
    // The fraction converges fast on the side of the mean.
    if (x < (a + 1) / (a + b + 2)) return front * betaFraction(x, a, b) / a;
    return 1 - front * betaFraction(1 - x, b, a) / b;
}

double chiSquareCdf(double x, double degrees) { return gammaLower(degrees / 2, x / 2); }
double chiSquareUpper(double x, double degrees) { return gammaUpper(degrees / 2, x / 2); }

// The F tails through I_x(d1/2, d2/2) at x = d1 f / (d1 f + d2), the upper
// one by the symmetry I_x(a, b) = 1 - I_(1-x)(b, a).
double fCdf(double x, double degrees1, double degrees2) {
    if (x <= 0) return 0;
    return betaRegularized(degrees1 * x / (degrees1 * x + degrees2), degrees1 / 2, degrees2 / 2);
}
double fUpper(double x, double degrees1, double degrees2) {
    if (x <= 0) return 1;
    return betaRegularized(degrees2 / (degrees1 * x + degrees2), degrees2 / 2, degrees1 / 2);
}

double studentUpper(double t, double degrees) {
    // At t = 0 the argument is 1 and the tail 0.5. With 1 degree, t = 1 gives 0.25 and t = -1
    // gives 0.75.
    double tail = 0.5 * betaRegularized(degrees / (degrees + t * t), degrees / 2, 0.5);
    return t >= 0 ? tail : 1 - tail;
}
double studentCdf(double t, double degrees) { return studentUpper(-t, degrees); }

std::optional<double> inverseOf(const std::function<double(double)>& cdf, double p, double low,
                                double high) {
    // The old high becomes low because the cdf is known to be below p there: from [0, 1] a target
    // at 5 is reached through [1, 2], [2, 4] and [4, 8].
    for (int i = 0; i < 2000 && cdf(high) < p; ++i) {
        low = high;
        high *= 2;
        if (!std::isfinite(high)) return std::nullopt;
    }
    if (cdf(low) > p) return std::nullopt;
    // Bisection to the last bit: each step halves the bracket.
    for (int i = 0; i < 2000; ++i) {
        double mid = low + (high - low) / 2;
        // With no double left between the ends, the midpoint rounds onto one of them.
        if (mid <= low || mid >= high) break;
        // Equality moves high, so on a flat stretch at p the search closes in on its left end.
        if (cdf(mid) < p)
            low = mid;
        else
            high = mid;
    }
    return low + (high - low) / 2;
}

}  // namespace spreadsheet::calc
