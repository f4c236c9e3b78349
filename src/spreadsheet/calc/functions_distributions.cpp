// Statistical functions over pairs of arrays, percentiles and probability
// distributions.
#include <algorithm>

#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// Evaluates probability distributions, regression and correlation over paired arrays, and
// percentiles and ranks. Most distribution functions unpack their arguments into a vector with
// numbers(), refuse values outside the domain with Num, and then use a closed form or add up
// single probabilities. The normal family rests on one distribution function, one density and one
// quantile. Two-array statistics first pair the cells, then reduce them to moments, from which
// each formula is computed. Percentile functions sort a copy of the data before ranking, and the
// table at the end maps worksheet names, old and dotted, to these functions.
constexpr double sqrt2 = 1.4142135623730951;

// Using erfc() keeps precision far into the lower tail, where 1 + erf() would cancel to 0.
double normalCdf(double z) { return 0.5 * std::erfc(-z / sqrt2); }
double normalPdf(double z) { return std::exp(-z * z / 2) / std::sqrt(2 * M_PI); }

// The standard normal quantile: a rational approximation refined by one
// Halley step, accurate to the double's precision.
double normalQuantile(double p) {
    // Numerator a and denominator b serve the middle range, c and d the two tails. They are used
    // highest power first, and the denominators' constant term 1 is written in the formulas.
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                               -2.759285104469687e+02, 1.383577518672690e+02,
                               -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                               -1.556989798598866e+02, 6.680131188771972e+01,
                               -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                               -2.400758277161838e+00, -2.549732539343734e+00,
                               4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    double x;
    // Callers must ensure 0 < p < 1, since the logarithm is infinite at either end.
    if (p < 0.02425) {
        double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p > 1 - 0.02425) {
        // The upper tail mirrors the lower: the same formula on 1 - p with the sign reversed.
        double q = std::sqrt(-2 * std::log(1 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else {
        // The middle formula is odd in q, so p = 0.5 gives exactly 0 before the refinement.
        double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    }
    // e is the error in probability, and u divides it by the density at x, which is the Newton
    // step. The denominator 1 + x * u / 2 adds the second-order correction.
    double e = normalCdf(x) - p;
    double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

// The braces hold one default per argument. NORMSDIST passes only z, so the flag defaults to 1 and
// the result is cumulative; NORM.S.DIST passes the flag itself.
Value normSDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 1}, v, e)) return e;
    return v[1] != 0 ? normalCdf(v[0]) : normalPdf(v[0]);
}

Value normDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 1, 1}, v, e)) return e;
    if (v[2] <= 0) return CellError::Num;
    double z = (v[0] - v[1]) / v[2];
    // The density is divided by the standard deviation because z is scaled by it; the cumulative
    // value needs no such factor.
    return v[3] != 0 ? normalCdf(z) : normalPdf(z) / v[2];
}

Value normSInv(Evaluator& ev, const Args& args) {
    Scalar p = numberArg(ev, args, 0);
    if (p.isError()) return p;
    if (p.number() <= 0 || p.number() >= 1) return CellError::Num;
    return normalQuantile(p.number());
}

Value normInv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 1}, v, e)) return e;
    // The probability must lie strictly between 0 and 1, as normalQuantile() requires.
    if (v[0] <= 0 || v[0] >= 1 || v[2] <= 0) return CellError::Num;
    return v[1] + v[2] * normalQuantile(v[0]);
}

// LOGNORMDIST has no fourth argument and so takes the cumulative default of 1.
Value logNormDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 1, 1}, v, e)) return e;
    // x must be positive before its logarithm is taken.
    if (v[0] <= 0 || v[2] <= 0) return CellError::Num;
    double z = (std::log(v[0]) - v[1]) / v[2];
    // The extra factor x comes from the derivative of the logarithm inside z.
    return v[3] != 0 ? normalCdf(z) : normalPdf(z) / (v[2] * v[0]);
}

Value logInv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 1}, v, e)) return e;
    if (v[0] <= 0 || v[0] >= 1 || v[2] <= 0) return CellError::Num;
    // The normal quantile on the log scale, taken back with exp().
    return std::exp(v[1] + v[2] * normalQuantile(v[0]));
}

Value exponDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 1, 1}, v, e)) return e;
    if (v[0] < 0 || v[1] <= 0) return CellError::Num;
    return v[2] != 0 ? 1 - std::exp(-v[1] * v[0]) : v[1] * std::exp(-v[1] * v[0]);
}

// k is the shape and l the scale. With k = 1 both forms reduce to the exponential distribution
// with rate 1 / l.
Value weibull(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 1, 1, 1}, v, e)) return e;
    double x = v[0], k = v[1], l = v[2];
    if (x < 0 || k <= 0 || l <= 0) return CellError::Num;
    if (v[3] != 0) return 1 - std::exp(-std::pow(x / l, k));
    return k / l * std::pow(x / l, k - 1) * std::exp(-std::pow(x / l, k));
}

// Works in logarithms because factorials overflow a double beyond 170!, while their differences
// stay small. Needs 0 <= k <= n.
double logChoose(double n, double k) {
    return std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1);
}

Value poisson(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 1}, v, e)) return e;
    double k = std::trunc(v[0]), mean = v[1];
    if (k < 0 || mean < 0) return CellError::Num;
    // The product is formed as a sum of logarithms so that no large power or factorial appears.
    // For mean 2 and k = 1 it is 2 * exp(-2), about 0.271, and the cumulative value adds the term
    // for 0, giving 0.406.
    auto term = [&](double i) { return std::exp(i * std::log(mean) - mean - std::lgamma(i + 1)); };
    if (v[2] == 0) return term(k);
    double total = 0;
    for (double i = 0; i <= k; ++i) total += term(i);
    return total;
}

Value binomDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 1}, v, e)) return e;
    double k = std::trunc(v[0]), n = std::trunc(v[1]), p = v[2];
    if (k < 0 || k > n || p < 0 || p > 1) return CellError::Num;
    auto term = [&](double i) {
        // log1p(-p) keeps the digits of a tiny p that 1 - p would lose. For n = 4, k = 1 and p =
        // 0.5 the term is 4 / 16 = 0.25.
        return std::exp(logChoose(n, i) + i * std::log(p) + (n - i) * std::log1p(-p));
    };
    if (v[3] == 0) return term(k);
    double total = 0;
    for (double i = 0; i <= k; ++i) total += term(i);
    return total;
}

// HYPGEOMDIST(k, n, K, N) and HYPGEOM.DIST(k, n, K, N, cumulative).
Value hypgeomDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0}, v, e)) return e;
    // HYPGEOMDIST admits only four arguments, so it gets false here and returns the single
    // probability.
    Scalar cumulative = booleanArg(ev, args, 4, false);
    if (cumulative.isError()) return cumulative;
    double k = std::trunc(v[0]), n = std::trunc(v[1]), s = std::trunc(v[2]),
           total = std::trunc(v[3]);
    // s is the number of successes in the population. The last test refuses a sample needing more
    // failures than the population has.
    if (k < 0 || k > n || k > s || n > total || s > total || n - k > total - s)
        return CellError::Num;
    auto term = [&](double i) {
        return std::exp(logChoose(s, i) + logChoose(total - s, n - i) - logChoose(total, n));
    };
    if (!cumulative.boolean()) return term(k);
    double sum = 0;
    // The sum starts at the fewest successes possible; smaller counts would put logChoose()
    // outside its domain. With 10 items, 7 successes and a sample of 5, only 3 can be failures, so
    // it starts at 2.
    for (double i = std::max(0.0, n - (total - s)); i <= k; ++i) sum += term(i);
    return sum;
}

// NEGBINOMDIST(f, s, p) and NEGBINOM.DIST(f, s, p, cumulative).
Value negBinomDist(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    Scalar cumulative = booleanArg(ev, args, 3, false);
    if (cumulative.isError()) return cumulative;
    double f = std::trunc(v[0]), s = std::trunc(v[1]), p = v[2];
    if (f < 0 || s < 1 || p < 0 || p > 1) return CellError::Num;
    auto term = [&](double i) {
        // The probability of i failures before success number s: the last trial is a success, so
        // only the earlier i + s - 1 are arranged. For i = 2, s = 1 and p = 0.5 it is 0.125.
        return std::exp(logChoose(i + s - 1, s - 1) + s * std::log(p) + i * std::log1p(-p));
    };
    if (!cumulative.boolean()) return term(f);
    double sum = 0;
    for (double i = 0; i <= f; ++i) sum += term(i);
    return sum;
}

// The smallest k whose cumulative binomial probability reaches alpha.
Value binomInv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    double n = std::trunc(v[0]), p = v[1], alpha = v[2];
    if (n < 0 || p < 0 || p > 1 || alpha < 0 || alpha > 1) return CellError::Num;
    double sum = 0;
    for (double k = 0; k < n; ++k) {
        sum += std::exp(logChoose(n, k) + k * std::log(p) + (n - k) * std::log1p(-p));
        // For n = 2, p = 0.5 and alpha = 0.5 the sums are 0.25 and 0.75, so the result is 1.
        if (sum >= alpha) return k;
    }
    // The full sum is 1, so n is the answer without adding its term; a sum that rounding left just
    // under alpha also ends here.
    return n;
}

Value confidence(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    if (v[0] <= 0 || v[0] >= 1 || v[1] <= 0 || v[2] < 1) return CellError::Num;
    // Half the width of the interval around the mean, with alpha split over both tails. Alpha
    // 0.05, deviation 2.5 and size 50 give 1.96 * 2.5 / 7.07, about 0.693.
    return normalQuantile(1 - v[0] / 2) * v[1] / std::sqrt(std::trunc(v[2]));
}

Value standardize(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    if (v[2] <= 0) return CellError::Num;
    return (v[0] - v[1]) / v[2];
}

Value fisher(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    // atanh() is infinite at 1 and -1 and undefined beyond.
    if (std::fabs(x.number()) >= 1) return CellError::Num;
    return std::atanh(x.number());
}

Value fisherInv(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    return std::tanh(x.number());
}

// Pairs of numbers at the same positions of two arrays of one size.
struct Pairs {
    // Parallel vectors: x[i] and y[i] come from the same position, so they must grow together.
    std::vector<double> x, y;
    std::optional<CellError> error;
};

// The y array comes first, as in the worksheet functions. When error is set, the collected numbers
// are not for use.
Pairs pairs(Evaluator& ev, const Node& ys, const Node& xs) {
    Pairs out;
    Matrix a = ev.matrix(ys), b = ev.matrix(xs);
    // Only the cell counts are compared, so a row of four pairs with a column of four.
    if (a.cells.size() != b.cells.size()) {
        out.error = CellError::NA;
        return out;
    }
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        const Scalar &u = a.cells[i], &w = b.cells[i];
        // The scan goes on after an error, so the last one found is reported, the x cell's winning
        // at equal positions.
        if (u.isError()) out.error = u.error();
        if (w.isError()) out.error = w.error();
        // A position where either cell is not a number is dropped from both sides, which keeps the
        // rest aligned.
        if (u.isNumber() && w.isNumber()) {
            out.y.push_back(u.number());
            out.x.push_back(w.number());
        }
    }
    return out;
}

struct Moments {
    // sxx, syy and sxy are plain sums of products of deviations, not divided by n; each statistic
    // applies its own divisor.
    double meanX = 0, meanY = 0, sxx = 0, syy = 0, sxy = 0, n = 0;
};

// The means must be complete before the second pass measures deviations from them. With no pairs,
// neither loop runs and all fields stay 0.
Moments moments(const Pairs& p) {
    Moments m;
    m.n = double(p.x.size());
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        m.meanX += p.x[i] / m.n;
        m.meanY += p.y[i] / m.n;
    }
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        m.sxx += (p.x[i] - m.meanX) * (p.x[i] - m.meanX);
        m.syy += (p.y[i] - m.meanY) * (p.y[i] - m.meanY);
        m.sxy += (p.x[i] - m.meanX) * (p.y[i] - m.meanY);
    }
    return m;
}

// A statistic of two arrays from their moments.
template <Scalar (*F)(const Moments&)>
Value paired(Evaluator& ev, const Args& args) {
    // Argument 0 holds the y values and argument 1 the x values, which matters for the slope, the
    // intercept and the standard error but not for the symmetric statistics.
    Pairs p = pairs(ev, args[0], args[1]);
    if (p.error) return *p.error;
    if (p.x.empty()) return CellError::Div0;
    return F(moments(p));
}

Scalar correl(const Moments& m) {
    // If one side is constant there is no spread to divide by.
    if (m.sxx == 0 || m.syy == 0) return CellError::Div0;
    return m.sxy / std::sqrt(m.sxx * m.syy);
}
Scalar rsq(const Moments& m) {
    if (m.sxx == 0 || m.syy == 0) return CellError::Div0;
    return m.sxy * m.sxy / (m.sxx * m.syy);
}
Scalar slope(const Moments& m) {
    if (m.sxx == 0) return CellError::Div0;
    return m.sxy / m.sxx;
}
Scalar intercept(const Moments& m) {
    if (m.sxx == 0) return CellError::Div0;
    // The fitted line passes through the point of the two means.
    return m.meanY - m.sxy / m.sxx * m.meanX;
}
Scalar steyx(const Moments& m) {
    // Two degrees of freedom go to the slope and intercept, so n - 2 must be at least 1.
    if (m.n < 3 || m.sxx == 0) return CellError::Div0;
    // syy less the part explained by the line is the sum of squared residuals.
    return std::sqrt((m.syy - m.sxy * m.sxy / m.sxx) / (m.n - 2));
}
// n is at least 1 here, because paired() has already refused an empty set.
Scalar covarianceP(const Moments& m) { return m.sxy / m.n; }
Scalar covarianceS(const Moments& m) {
    if (m.n < 2) return CellError::Div0;
    return m.sxy / (m.n - 1);
}

Value forecast(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    Pairs p = pairs(ev, args[1], args[2]);
    if (p.error) return *p.error;
    if (p.x.empty()) return CellError::Div0;
    Moments m = moments(p);
    if (m.sxx == 0) return CellError::Div0;
    double b = m.sxy / m.sxx;
    // Measures from the means, so no intercept is needed. For (1, 2), (2, 4), (3, 6) and x = 4 the
    // slope is 2 and the result 4 + 2 * (4 - 2) = 8.
    return m.meanY + b * (x.number() - m.meanX);
}

Value shape(Evaluator& ev, const Args& args, bool kurtosis) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    double count = double(n.values.size());
    // The divisors contain count - 3 for kurtosis and count - 2 for skewness, hence the least
    // sizes of 4 and 3.
    if (count < (kurtosis ? 4 : 3)) return CellError::Div0;
    double mean = 0;
    for (double x : n.values) mean += x / count;
    double s2 = 0;
    for (double x : n.values) s2 += (x - mean) * (x - mean);
    double sd = std::sqrt(s2 / (count - 1));
    // All values being equal would divide by 0 below.
    if (sd == 0) return CellError::Div0;
    double sum = 0;
    for (double x : n.values) sum += std::pow((x - mean) / sd, kurtosis ? 4 : 3);
    if (!kurtosis) return count / ((count - 1) * (count - 2)) * sum;
    // The subtracted term makes this the excess over a normal distribution, corrected for sample
    // size. For 1, 2, 3, 4 it is 12.3 - 13.5 = -1.2.
    return count * (count + 1) / ((count - 1) * (count - 2) * (count - 3)) * sum -
           3 * (count - 1) * (count - 1) / ((count - 2) * (count - 3));
}
Value kurt(Evaluator& ev, const Args& args) { return shape(ev, args, true); }
Value skew(Evaluator& ev, const Args& args) { return shape(ev, args, false); }

// The sorted numbers of argument 0.
std::optional<CellError> sorted(Evaluator& ev, const Args& args, std::vector<double>& out) {
    // Only the first argument is collected, since the later ones are parameters and not data. On
    // an error, out is left untouched.
    auto n = collectNumbers(ev, Args{args[0]});
    if (n.error) return n.error;
    out = std::move(n.values);
    std::sort(out.begin(), out.end());
    return std::nullopt;
}

// The value at rank h (0-based, fractional) of sorted values.
double interpolate(const std::vector<double>& v, double h) {
    // v must not be empty and h not negative. In 10, 20, 40 a rank of 1.5 gives 20 + 0.5 * 20 =
    // 30.
    auto low = std::size_t(std::floor(h));
    // Covers the last rank exactly and a list of one value, where no upper neighbour exists.
    if (low + 1 >= v.size()) return v.back();
    return v[low] + (h - double(low)) * (v[low + 1] - v[low]);
}

// scale turns the second argument into a fraction: 1 for percentiles, 4 for quartiles, where 1
// means 0.25.
Value percentileWith(Evaluator& ev, const Args& args, bool exclusive, double scale) {
    std::vector<double> v;
    if (auto error = sorted(ev, args, v)) return *error;
    Scalar k = numberArg(ev, args, 1);
    if (k.isError()) return k;
    double p = k.number() / scale;
    if (v.empty() || p < 0 || p > 1) return CellError::Num;
    double n = double(v.size());
    if (!exclusive) return interpolate(v, p * (n - 1));
    // The exclusive form places the values at 1/(n+1) to n/(n+1). For 1, 2, 3, 4 and p = 0.25, h
    // is 0.25 and the result 1.25; the inclusive rank is 0.75 and gives 1.75.
    double h = p * (n + 1) - 1;
    // Fractions outside those places have no value to interpolate: with four values p must lie
    // between 0.2 and 0.8.
    if (h < 0 || h > n - 1) return CellError::Num;
    return interpolate(v, h);
}
Value percentile(Evaluator& ev, const Args& args) { return percentileWith(ev, args, false, 1); }
Value percentileExc(Evaluator& ev, const Args& args) { return percentileWith(ev, args, true, 1); }
Value quartileWith(Evaluator& ev, const Args& args, bool exclusive) {
    Scalar q = integerArg(ev, args, 1);
    if (q.isError()) return q;
    // The exclusive form refuses 0 and 4, whose ranks would be -1 and n, outside the list.
    if (q.number() < (exclusive ? 1 : 0) || q.number() > (exclusive ? 3 : 4)) return CellError::Num;
    return percentileWith(ev, args, exclusive, 4);
}
Value quartile(Evaluator& ev, const Args& args) { return quartileWith(ev, args, false); }
Value quartileExc(Evaluator& ev, const Args& args) { return quartileWith(ev, args, true); }

Value percentRankWith(Evaluator& ev, const Args& args, bool exclusive) {
    std::vector<double> v;
    if (auto error = sorted(ev, args, v)) return *error;
    Scalar x = numberArg(ev, args, 1);
    if (x.isError()) return x;
    Scalar digits = integerArg(ev, args, 2, 3);
    if (digits.isError()) return digits;
    // The value must lie within the data; the neighbour lookup below depends on this.
    if (v.empty() || digits.number() < 1 || x.number() < v.front() || x.number() > v.back())
        return CellError::NA;
    double n = double(v.size()), rank = 0;
    auto above = std::upper_bound(v.begin(), v.end(), x.number());
    auto below = std::lower_bound(v.begin(), v.end(), x.number());
    // For repeated values this is the index of the first of them.
    double position = double(below - v.begin());
    // The bounds coincide only when x is not in the data. As it then lies strictly between the
    // smallest and largest, both neighbours exist.
    if (below == above) {
        // Between two values: interpolate.
        double lo = *(below - 1), hi = *below;
        position = position - 1 + (x.number() - lo) / (hi - lo);
    }
    // A single value ranks 1, which avoids 0 / 0. For 3 in 1, 2, 3, 4 the position is 2, so the
    // inclusive rank is 2/3 and the exclusive 3/5.
    rank = exclusive ? (position + 1) / (n + 1) : (n == 1 ? 1 : position / (n - 1));
    double p = std::pow(10.0, digits.number());
    // Cuts to the wanted digits without rounding up, so 2/3 gives 0.666. The small addition saves
    // a product that floating point left just below a whole number.
    return std::floor(rank * p + 1e-9) / p;
}
Value percentRank(Evaluator& ev, const Args& args) { return percentRankWith(ev, args, false); }
Value percentRankExc(Evaluator& ev, const Args& args) { return percentRankWith(ev, args, true); }

Value rankAvg(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    auto n = collectNumbers(ev, Args{args[1]});
    if (n.error) return *n.error;
    Scalar order = numberArg(ev, args, 2, 0);
    if (order.isError()) return order;
    double before = 0, equal = 0;
    for (double v : n.values) {
        if (v == x.number())
            ++equal;
        else if (order.number() != 0 ? v < x.number() : v > x.number())
            ++before;
    }
    if (equal == 0) return CellError::NA;
    // Ties share the mean of the ranks they fill: 5 in 5, 5, 3 fills ranks 1 and 2 and gives 1.5.
    return before + (equal + 1) / 2;
}

Value permut(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    double n = std::trunc(v[0]), k = std::trunc(v[1]);
    if (n < 0 || k < 0 || k > n) return CellError::Num;
    double r = 1;
    // Multiplies k falling factors, so 5 and 2 give 5 * 4 = 20, and k = 0 leaves 1. Large
    // arguments can overflow, which is why the result passes through finiteNumber().
    for (double i = 0; i < k; ++i) r *= n - i;
    return finiteNumber(r);
}

Value gammaLn(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    if (x.number() <= 0) return CellError::Num;
    return std::lgamma(x.number());
}

// How many values fall into each bin: up to the first bound, above it up to
// the next, …, and above the last; a column one longer than the bounds.
Value frequency(Evaluator& ev, const Args& args) {
    auto data = collectNumbers(ev, Args{args[0]});
    if (data.error) return *data.error;
    auto bounds = collectNumbers(ev, Args{args[1]});
    if (bounds.error) return *bounds.error;
    std::vector<double> sortedBounds = bounds.values;
    std::sort(sortedBounds.begin(), sortedBounds.end());
    std::vector<double> counts(sortedBounds.size() + 1, 0);
    for (double x : data.values) {
        // Finds the first bound not below x, so a value equal to a bound falls into that bound's
        // bin. Past the last bound the index is that of the extra final count.
        auto bin = std::lower_bound(sortedBounds.begin(), sortedBounds.end(), x);
        ++counts[std::size_t(bin - sortedBounds.begin())];
    }
    // Counts go back in the order the bounds were given.
    Matrix out(int(counts.size()), 1);
    for (std::size_t i = 0; i < bounds.values.size(); ++i) {
        // With bounds 10, 5 and data 3, 5, 7, 12 the sorted counts are 2, 1, 1, and the column
        // returned is 1, 2, 1.
        auto at = std::lower_bound(sortedBounds.begin(), sortedBounds.end(), bounds.values[i]);
        out.cells[i] = counts[std::size_t(at - sortedBounds.begin())];
    }
    out.cells.back() = counts.back();
    return Value::matrix(std::move(out));
}

// Old and dotted names often share a function and differ only in argument count, so the defaults
// inside decide what the shorter form returns. KURT and SKEW use -1 as the maximum because they
// collect any number of arguments. The last flag is set for FREQUENCY, FORECAST and the paired
// entries; FORECAST and the paired ones match cells by position, and FREQUENCY returns a column.
const Function functions[] = {
    {"FREQUENCY", 2, 2, frequency, false, true},
    {"NORMSDIST", 1, 1, normSDist},
    {"NORM.S.DIST", 2, 2, normSDist},
    {"NORMDIST", 4, 4, normDist},
    {"NORM.DIST", 4, 4, normDist},
    {"NORMSINV", 1, 1, normSInv},
    {"NORM.S.INV", 1, 1, normSInv},
    {"NORMINV", 3, 3, normInv},
    {"NORM.INV", 3, 3, normInv},
    {"LOGNORMDIST", 3, 3, logNormDist},
    {"LOGNORM.DIST", 4, 4, logNormDist},
    {"LOGINV", 3, 3, logInv},
    {"LOGNORM.INV", 3, 3, logInv},
    {"EXPONDIST", 3, 3, exponDist},
    {"EXPON.DIST", 3, 3, exponDist},
    {"WEIBULL", 4, 4, weibull},
    {"WEIBULL.DIST", 4, 4, weibull},
    {"POISSON", 3, 3, poisson},
    {"POISSON.DIST", 3, 3, poisson},
    {"BINOMDIST", 4, 4, binomDist},
    {"BINOM.DIST", 4, 4, binomDist},
    {"HYPGEOMDIST", 4, 4, hypgeomDist},
    {"HYPGEOM.DIST", 5, 5, hypgeomDist},
    {"NEGBINOMDIST", 3, 3, negBinomDist},
    {"NEGBINOM.DIST", 4, 4, negBinomDist},
    {"BINOM.INV", 3, 3, binomInv},
    {"CRITBINOM", 3, 3, binomInv},
    {"CONFIDENCE", 3, 3, confidence},
    {"CONFIDENCE.NORM", 3, 3, confidence},
    {"STANDARDIZE", 3, 3, standardize},
    {"FISHER", 1, 1, fisher},
    {"FISHERINV", 1, 1, fisherInv},
    {"CORREL", 2, 2, paired<correl>, false, true},
    {"PEARSON", 2, 2, paired<correl>, false, true},
    {"RSQ", 2, 2, paired<rsq>, false, true},
    {"SLOPE", 2, 2, paired<slope>, false, true},
    {"INTERCEPT", 2, 2, paired<intercept>, false, true},
    {"STEYX", 2, 2, paired<steyx>, false, true},
    {"COVAR", 2, 2, paired<covarianceP>, false, true},
    {"COVARIANCE.P", 2, 2, paired<covarianceP>, false, true},
    {"COVARIANCE.S", 2, 2, paired<covarianceS>, false, true},
    {"FORECAST", 3, 3, forecast, false, true},
    {"KURT", 1, -1, kurt},
    {"SKEW", 1, -1, skew},
    {"PERCENTILE", 2, 2, percentile},
    {"PERCENTILE.INC", 2, 2, percentile},
    {"PERCENTILE.EXC", 2, 2, percentileExc},
    {"QUARTILE", 2, 2, quartile},
    {"QUARTILE.INC", 2, 2, quartile},
    {"QUARTILE.EXC", 2, 2, quartileExc},
    {"PERCENTRANK", 2, 3, percentRank},
    {"PERCENTRANK.INC", 2, 3, percentRank},
    {"PERCENTRANK.EXC", 2, 3, percentRankExc},
    {"RANK.AVG", 2, 3, rankAvg},
    {"PERMUT", 2, 2, permut},
    {"GAMMALN", 1, 1, gammaLn},
    {"GAMMALN.PRECISE", 1, 1, gammaLn},
};

}  // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const Function> distributionFunctions() { return functions; }

}  // namespace spreadsheet::calc
