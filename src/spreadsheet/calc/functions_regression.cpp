// Least-squares fits: LINEST and TREND fit a line (or plane) y = m·x + b,
// LOGEST and GROWTH a curve y = b·m^x through the logarithms of y.
#include "spreadsheet/calc/matrix_support.h"

namespace spreadsheet::calc {

namespace {

// The observations: y and one row of x variables per point.
struct Data {
    // Flattened row by row, so y[i] and x[i] belong to the same observation; holds ln y in a
    // logarithmic fit.
    std::vector<double> y;
    NumberMatrix x;         // x[point][variable]
    bool byColumns = true;  // variables are columns (else rows) of known_x's
};

// The variables of an x matrix whose points run along y's direction.
NumberMatrix pointsOf(const NumberMatrix& m, bool byColumns) {
    if (byColumns) return m;
    // Each column of m becomes a point: 2 rows of 3 values turn into 3 points of 2 variables.
    NumberMatrix points(m.empty() ? 0 : m.front().size(), std::vector<double>(m.size()));
    for (std::size_t r = 0; r < m.size(); ++r)
        for (std::size_t c = 0; c < m[r].size(); ++c) points[c][r] = m[r][c];
    return points;
}

// known_y's and known_x's (1, 2, 3, … when omitted); y as logarithms for
// the exponential fits.
std::optional<Data> readData(Evaluator& ev, const Args& args, bool logarithmic, Scalar& error) {
    auto ys = numbersOf(ev, args[0], error);
    if (!ys) return std::nullopt;
    Data d;
    std::size_t rows = ys->size(), columns = rows ? ys->front().size() : 0;
    for (const auto& row : *ys) d.y.insert(d.y.end(), row.begin(), row.end());
    for (double& y : d.y) {
        if (!logarithmic) break;
        // ln y needs a positive y, so a single zero or negative value makes the whole call #NUM!.
        if (y <= 0) {
            error = CellError::Num;
            return std::nullopt;
        }
        y = std::log(y);
    }
    std::size_t n = d.y.size();
    if (!given(args, 1)) {
        for (std::size_t i = 0; i < n; ++i) d.x.push_back({double(i + 1)});
        return d;
    }
    auto xs = numbersOf(ev, args[1], error);
    if (!xs) return std::nullopt;
    std::size_t xRows = xs->size(), xColumns = xRows ? xs->front().size() : 0;
    // The shapes decide what x means. For a 5×1 y, a 5×1 x is one variable and a 5×2 x is two; for
    // a 1×5 y, a 2×5 x is transposed into five points of two variables. A 2×2 y accepts only a 2×2
    // x, and a mismatch is #REF!.
    if (xRows == rows && xColumns == columns) {
        // One variable in the shape of y.
        for (const auto& row : *xs)
            for (double x : row) d.x.push_back({x});
    } else if (columns == 1 && xRows == rows) {
        d.x = *xs;
    } else if (rows == 1 && xColumns == columns) {
        d.byColumns = false;
        d.x = pointsOf(*xs, false);
    } else {
        error = CellError::Ref;
        return std::nullopt;
    }
    return d;
}

// Holds the result in terms of the fitted y: after a logarithmic fit the slopes and intercept are
// ln m and ln b, and estimate and predict apply exp themselves.
struct Fit {
    std::vector<double> slopes;  // one per variable
    double intercept = 0;
    // The statistics LINEST shows with stats=TRUE.
    std::vector<double> slopeErrors;
    double interceptError = 0, r2 = 0, standardError = 0, f = 0, degrees = 0, ssRegression = 0,
           ssResidual = 0;
};

// Solves the normal equations, on data centred at the means when the fit
// has an intercept (which keeps them well conditioned).
std::optional<Fit> fit(const Data& d, bool withConstant) {
    std::size_t n = d.y.size(), k = d.x.empty() ? 0 : d.x.front().size();
    if (n == 0 || k == 0) return std::nullopt;
    // Without a constant the means stay 0, so the same sums run on the raw data and the intercept
    // comes out as 0.
    std::vector<double> meanX(k, 0);
    double meanY = 0;
    if (withConstant) {
        for (std::size_t i = 0; i < n; ++i) {
            meanY += d.y[i] / double(n);
            for (std::size_t j = 0; j < k; ++j) meanX[j] += d.x[i][j] / double(n);
        }
    }
    // For x = 1, 2, 3 and y = 3, 5, 7 the means are 2 and 5, so xtx is 2, xty is 4, the slope is 4
    // / 2 = 2 and the intercept 5 - 2·2 = 1.
    NumberMatrix xtx(k, std::vector<double>(k, 0));
    std::vector<double> xty(k, 0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t a = 0; a < k; ++a) {
            double xa = d.x[i][a] - meanX[a];
            xty[a] += xa * (d.y[i] - meanY);
            for (std::size_t b = 0; b < k; ++b) xtx[a][b] += xa * (d.x[i][b] - meanX[b]);
        }
    double determinant = 0;
    NumberMatrix inverse;
    // Without an inverse the slopes are not determined, as when a variable is constant in a fit
    // with an intercept; both callers answer #NUM!.
    if (!eliminate(xtx, determinant, &inverse)) return std::nullopt;
    Fit out;
    out.slopes.assign(k, 0);
    for (std::size_t a = 0; a < k; ++a)
        for (std::size_t b = 0; b < k; ++b) out.slopes[a] += inverse[a][b] * xty[b];
    out.intercept = meanY;
    for (std::size_t a = 0; a < k; ++a) out.intercept -= out.slopes[a] * meanX[a];

    for (std::size_t i = 0; i < n; ++i) {
        double predicted = out.intercept;
        for (std::size_t a = 0; a < k; ++a) predicted += out.slopes[a] * d.x[i][a];
        out.ssResidual += (d.y[i] - predicted) * (d.y[i] - predicted);
        out.ssRegression += (predicted - meanY) * (predicted - meanY);
    }
    // Points less fitted parameters: 5 points and one variable leave 3 with an intercept, 4
    // without.
    out.degrees = double(n) - double(k) - (withConstant ? 1 : 0);
    double total = out.ssRegression + out.ssResidual;
    // Both sums are 0 when y never varies and is met exactly, where the ratio would be 0 / 0.
    out.r2 = total == 0 ? 1 : out.ssRegression / total;
    if (out.degrees > 0) {
        double variance = out.ssResidual / out.degrees;
        out.standardError = std::sqrt(variance);
        // An exact fit has zero variance, so f is set to infinity instead of dividing by it;
        // estimate passes it through finiteNumber.
        out.f = out.ssResidual == 0 ? HUGE_VAL : out.ssRegression / double(k) / variance;
        for (std::size_t a = 0; a < k; ++a)
            out.slopeErrors.push_back(std::sqrt(variance * inverse[a][a]));
        if (withConstant) {
            // The intercept's variance: s²(1/n + x̄ᵀ (XᵀX)⁻¹ x̄).
            double quadratic = 0;
            for (std::size_t a = 0; a < k; ++a)
                for (std::size_t b = 0; b < k; ++b)
                    quadratic += meanX[a] * inverse[a][b] * meanX[b];
            out.interceptError = std::sqrt(variance * (1 / double(n) + quadratic));
        }
    }
    return out;
}

// Reads the data before the flags, so an error in the data is the one returned. For LOGEST, y = 2,
// 4, 8 at x = 1, 2, 3 fits a slope of ln 2 and an intercept of 0, shown as m = 2 and b = 1.
Value estimate(Evaluator& ev, const Args& args, bool logarithmic) {
    Scalar error;
    auto d = readData(ev, args, logarithmic, error);
    if (!d) return error;
    Scalar withConstant = booleanArg(ev, args, 2, true), stats = booleanArg(ev, args, 3, false);
    if (withConstant.isError()) return withConstant;
    if (stats.isError()) return stats;
    auto f = fit(*d, withConstant.boolean());
    if (!f) return CellError::Num;
    int k = int(f->slopes.size());
    auto shown = [&](double x) { return logarithmic ? std::exp(x) : x; };
    Matrix out(stats.boolean() ? 5 : 1, k + 1);
    // Cells that no statistic fills stay #N/A: those past the second column in the last three
    // rows, and the intercept's error when there is no constant.
    for (Scalar& s : out.cells) s = CellError::NA;
    // Coefficients run from the last variable to the first, then b.
    for (int a = 0; a < k; ++a) out.at(0, k - 1 - a) = shown(f->slopes[std::size_t(a)]);
    out.at(0, k) = shown(f->intercept);
    if (!stats.boolean()) return Value::matrix(std::move(out));
    // fit leaves slopeErrors empty in this case, so the loop below would read past its end.
    if (f->degrees <= 0) return CellError::Num;
    // Same reversed order as the coefficients, but without shown, so LOGEST gives the errors of ln
    // m and ln b.
    for (int a = 0; a < k; ++a) out.at(1, k - 1 - a) = f->slopeErrors[std::size_t(a)];
    if (withConstant.boolean()) out.at(1, k) = f->interceptError;
    out.at(2, 0) = f->r2;
    out.at(2, 1) = f->standardError;
    out.at(3, 0) = finiteNumber(f->f);
    out.at(3, 1) = f->degrees;
    out.at(4, 0) = f->ssRegression;
    out.at(4, 1) = f->ssResidual;
    return Value::matrix(std::move(out));
}
Value linest(Evaluator& ev, const Args& args) { return estimate(ev, args, false); }
Value logest(Evaluator& ev, const Args& args) { return estimate(ev, args, true); }

// The fitted values at new_x's (the known x's when omitted), in new_x's
// shape for one variable, one per point for several.
Value predict(Evaluator& ev, const Args& args, bool logarithmic) {
    Scalar error;
    auto d = readData(ev, args, logarithmic, error);
    if (!d) return error;
    Scalar withConstant = booleanArg(ev, args, 3, true);
    if (withConstant.isError()) return withConstant;
    auto f = fit(*d, withConstant.boolean());
    if (!f) return CellError::Num;
    std::size_t k = f->slopes.size();
    auto at = [&](const std::vector<double>& point) {
        double y = f->intercept;
        for (std::size_t a = 0; a < k; ++a) y += f->slopes[a] * point[a];
        return logarithmic ? std::exp(y) : y;
    };
    if (!given(args, 2)) {
        // Back in the shape of known_y's.
        Matrix shape = ev.matrix(args[0]);
        // x[i] follows known_y's row by row, so cells must be in that order for each value to land
        // in the place of its own y.
        for (std::size_t i = 0; i < d->x.size(); ++i) shape.cells[i] = at(d->x[i]);
        return Value::matrix(std::move(shape));
    }
    auto fresh = numbersOf(ev, args[2], error);
    if (!fresh) return error;
    std::size_t rows = fresh->size(), columns = rows ? fresh->front().size() : 0;
    if (k == 1) {
        Matrix out{int(rows), int(columns)};
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < columns; ++c) out.at(int(r), int(c)) = at({(*fresh)[r][c]});
        return Value::matrix(std::move(out));
    }
    NumberMatrix points = pointsOf(*fresh, d->byColumns);
    // The lambda at reads k values from each point, so points of another width must stop here.
    if (points.empty() || points.front().size() != k) return CellError::Ref;
    // One side is always 1, so the flat index i below is the point's number: a column when points
    // are rows, a row when they are columns.
    Matrix out(d->byColumns ? int(points.size()) : 1, d->byColumns ? 1 : int(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) out.cells[i] = at(points[i]);
    return Value::matrix(std::move(out));
}
Value trend(Evaluator& ev, const Args& args) { return predict(ev, args, false); }
Value growth(Evaluator& ev, const Args& args) { return predict(ev, args, true); }

const Function functions[] = {
    {"LINEST", 1, 4, linest, false, true},
    {"LOGEST", 1, 4, logest, false, true},
    {"TREND", 1, 4, trend, false, true},
    {"GROWTH", 1, 4, growth, false, true},
};

}  // namespace

std::span<const Function> regressionFunctions() { return functions; }

}  // namespace spreadsheet::calc
