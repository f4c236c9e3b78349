// Financial functions: annuities, cash flows, depreciation.
#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// The annuity equation's parts: pv * (1+r)^n + pmt * (1 + r*type) * ((1+r)^n - 1)/r + fv = 0.
double futureValue(double rate, double periods, double payment, double present, double type) {
    // A zero rate would make (growth - 1) / rate 0/0, so the payments are simply added up. The
    // sign follows the cash flow: 12 payments of -100 from nothing give 1200.
    if (rate == 0) return -(present + payment * periods);
    double growth = std::pow(1 + rate, periods);
    return -(present * growth + payment * (1 + rate * type) * (growth - 1) / rate);
}

double payment(double rate, double periods, double present, double future, double type) {
    // This is the same equation solved for the payment, again with its own form for a zero rate:
    // 1000 over 10 periods gives -100. Both forms divide by zero when periods is 0, so callers
    // must exclude that.
    if (rate == 0) return -(present + future) / periods;
    double growth = std::pow(1 + rate, periods);
    return -(rate * (present * growth + future)) / ((1 + rate * type) * (growth - 1));
}

Value fv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0}, v, e)) return e;
    // Any non-zero type counts as 1, payments at the start of the period.
    return finiteNumber(futureValue(v[0], v[1], v[2], v[3], v[4] != 0));
}

Value pv(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0}, v, e)) return e;
    double rate = v[0], n = v[1], pmt = v[2], future = v[3], type = v[4] != 0;
    if (rate == 0) return finiteNumber(-(future + pmt * n));
    double growth = std::pow(1 + rate, n);
    // The equation solved for the present value: the future amount and the payments are valued at
    // the end, then divided by growth to bring them back to the start.
    return finiteNumber(-(future + pmt * (1 + rate * type) * (growth - 1) / rate) / growth);
}

Value pmt(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0}, v, e)) return e;
    // Without periods there is nothing to spread the amount over, and payment would divide by zero
    // at any rate.
    if (v[1] == 0) return CellError::Num;
    return finiteNumber(payment(v[0], v[1], v[2], v[3], v[4] != 0));
}

Value nper(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0}, v, e)) return e;
    double rate = v[0], pmt = v[1], present = v[2], future = v[3], type = v[4] != 0;
    // At a zero rate log(1 + rate) is 0 and cannot be a divisor, so the count comes from plain
    // division.
    if (rate == 0) {
        if (pmt == 0) return CellError::Num;
        return finiteNumber(-(present + future) / pmt);
    }
    // With a as the payment term over the rate, the equation becomes growth = (a - future) / (a +
    // present), and the logarithm gives the periods. At rate 0.1, payment -1100 and present 1000,
    // a is -11000, the ratio 1.1 and the result 1.
    double a = pmt * (1 + rate * type) / rate;
    double ratio = (a - future) / (a + present);
    // A logarithm needs a positive ratio; otherwise no real number of periods settles the
    // equation.
    if (ratio <= 0) return CellError::Num;
    return finiteNumber(std::log(ratio) / std::log(1 + rate));
}

// The interest part of payment `period`: the rate on the balance before it.
double interestPart(double rate, double period, double periods, double present, double future,
                    double type) {
    double pmt = payment(rate, periods, present, future, type);
    // futureValue returns the balance with its sign turned, so the interest on a loan has the same
    // sign as its payment. For 1000 at 0.1 over 2 periods, period 1 gives -1000 * 0.1 = -100 and
    // period 2 gives -523.81 * 0.1 = -52.38.
    if (type == 0) return futureValue(rate, period - 1, pmt, present, 0) * rate;
    // Payments at the start of a period: the first one carries no interest.
    if (period == 1) return 0;
    // Running to period - 2 stops just before the previous payment falls due, so that payment is
    // taken off separately. For 1000 at 0.1 over 2 periods the payment is -523.81, and period 2
    // bears (-1000 + 523.81) * 0.1 = -47.62.
    return (futureValue(rate, period - 2, pmt, present, 1) - pmt) * rate;
}

Value ipmt(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0, 0}, v, e)) return e;
    // The period counts from 1. This check also forces the number of periods to be at least 1,
    // which payment needs.
    if (v[1] < 1 || v[1] > v[2]) return CellError::Num;
    return finiteNumber(interestPart(v[0], v[1], v[2], v[3], v[4], v[5] != 0));
}

Value ppmt(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0, 0}, v, e)) return e;
    if (v[1] < 1 || v[1] > v[2]) return CellError::Num;
    double whole = payment(v[0], v[2], v[3], v[4], v[5] != 0);
    // The principal is what the interest leaves of the payment, so IPMT and PPMT add up to PMT.
    // For 1000 at 0.1 over 2 periods, period 1 gives -576.19 + 100 = -476.19.
    return finiteNumber(whole - interestPart(v[0], v[1], v[2], v[3], v[4], v[5] != 0));
}

Value ispmt(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0}, v, e)) return e;
    if (v[2] == 0) return CellError::Div0;
    // The principal is paid off in equal steps here, not by an annuity, so the balance falls in a
    // straight line. Period 1 of 4 on 1000 at 0.1 gives -1000 * 0.1 * 0.75 = -75; period 0 bears
    // interest on the full amount.
    return finiteNumber(-v[3] * v[0] * (1 - v[1] / v[2]));
}

Value rate(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0, 0.1}, v, e)) return e;
    double n = v[0], pmt = v[1], present = v[2], future = v[3], type = v[4] != 0, r = v[5];
    // Newton's method on the annuity equation, as the application iterates.
    for (int i = 0; i < 100; ++i) {
        // futureValue already carries the minus sign of the equation, so the rate sought is where
        // it equals the given future value.
        auto f = [&](double x) { return futureValue(x, n, pmt, present, type) - future; };
        double y = f(r), h = 1e-7;
        // The slope is a forward difference over a tiny step, which avoids a separate derivative
        // and its special case at zero. A flat slope would divide by zero in the step below.
        double slope = (f(r + h) - y) / h;
        if (slope == 0) return CellError::Num;
        double next = r - y / slope;
        // A NaN never passes this comparison, so a search that leaves the valid range runs out its
        // rounds and ends in #NUM!.
        if (std::fabs(next - r) < 1e-10) return finiteNumber(next);
        r = next;
    }
    return CellError::Num;
}

// The cash flows of a range or array (numbers only).
Numbers flows(Evaluator& ev, const Node& node) { return collectNumbers(ev, Args{node}); }

double presentValue(double rate, const std::vector<double>& values) {
    // The first value is already discounted by one full period: 110 and 121 at 0.1 give 100 + 100
    // = 200. The sum in irr starts at exponent 0 instead.
    double total = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        total += values[i] / std::pow(1 + rate, double(i + 1));
    return total;
}

Value npv(Evaluator& ev, const Args& args) {
    Scalar r = numberArg(ev, args, 0);
    if (r.isError()) return r;
    auto n = collectNumbers(ev, args, false, 1);
    if (n.error) return *n.error;
    return finiteNumber(presentValue(r.number(), n.values));
}

Value irr(Evaluator& ev, const Args& args) {
    auto n = flows(ev, args[0]);
    if (n.error) return *n.error;
    Scalar guess = numberArg(ev, args, 1, 0.1);
    if (guess.isError()) return guess;
    double r = guess.number();
    // The first flow is left undiscounted. Counting from 1 would only scale the sum by 1 / (1 + x)
    // and leave its root where it is. Flows of -100 and 110 have their root at 0.1.
    auto f = [&](double x) {
        double total = 0;
        for (std::size_t i = 0; i < n.values.size(); ++i)
            total += n.values[i] / std::pow(1 + x, double(i));
        return total;
    };
    for (int i = 0; i < 100; ++i) {
        double y = f(r), h = 1e-7;
        double slope = (f(r + h) - y) / h;
        // With no flows, or just one, the sum does not depend on the rate, so the slope is 0 and
        // the search ends here.
        if (slope == 0) return CellError::Num;
        double next = r - y / slope;
        if (std::fabs(next - r) < 1e-12) return finiteNumber(next);
        r = next;
    }
    return CellError::Num;
}

Value mirr(Evaluator& ev, const Args& args) {
    auto n = flows(ev, args[0]);
    if (n.error) return *n.error;
    Scalar finance = numberArg(ev, args, 1), reinvest = numberArg(ev, args, 2);
    if (finance.isError()) return finance;
    if (reinvest.isError()) return reinvest;
    double count = double(n.values.size()), negative = 0, positive = 0;
    // Outflows are discounted to the first period at the finance rate, inflows are carried forward
    // to the last one at the reinvestment rate. That leaves one amount at each end, so no search
    // is needed.
    for (std::size_t i = 0; i < n.values.size(); ++i) {
        double x = n.values[i];
        if (x < 0)
            negative += x / std::pow(1 + finance.number(), double(i));
        else
            positive += x * std::pow(1 + reinvest.number(), count - double(i) - 1);
    }
    // Both signs must occur. This also guarantees at least two flows, so count - 1 below is not
    // zero.
    if (negative == 0 || positive == 0) return CellError::Div0;
    // Flows of -100, 0 and 121 span two periods and give 1.21^(1/2) - 1 = 0.1 at any pair of valid
    // rates.
    return finiteNumber(std::pow(-positive / negative, 1 / (count - 1)) - 1);
}

Value sln(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0}, v, e)) return e;
    if (v[2] == 0) return CellError::Div0;
    return finiteNumber((v[0] - v[1]) / v[2]);
}

Value syd(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0}, v, e)) return e;
    double life = v[2], period = v[3];
    if (life <= 0 || period <= 0 || period > life) return CellError::Num;
    // Each period weighs as much as the periods still left, over the sum of all weights. With 900
    // to write off in 3 periods the weights are 3, 2 and 1 of 6, so the amounts are 450, 300 and
    // 150.
    return finiteNumber((v[0] - v[1]) * (life - period + 1) * 2 / (life * (life + 1)));
}

Value ddb(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 2}, v, e)) return e;
    double cost = v[0], salvage = v[1], life = v[2], period = v[3], factor = v[4];
    if (life <= 0 || period <= 0 || period > life || factor <= 0) return CellError::Num;
    double value = cost, depreciation = 0;
    // Each amount depends on the book value left by those before it, so all periods are replayed
    // from the first. A fractional period is rounded up: 2.5 returns the amount of the third.
    for (int p = 1; p <= int(std::ceil(period)); ++p) {
        // The cap keeps the book value from falling below salvage, and the inner maximum gives 0
        // when it starts there. Cost 1000, salvage 100, life 5 and factor 2 give 400, 240, 144 and
        // 86.4, then only 29.6 instead of 51.84.
        depreciation = std::min(value * factor / life, std::max(0.0, value - salvage));
        value -= depreciation;
    }
    return finiteNumber(depreciation);
}

Value db(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 12}, v, e)) return e;
    double cost = v[0], salvage = v[1], life = v[2], period = v[3], month = v[4];
    if (cost < 0 || life <= 0 || period <= 0 || month < 1 || month > 12) return CellError::Num;
    // The rate is rounded to three decimals before use, and later amounts build on the rounded
    // one: cost 1000000, salvage 100000 and life 6 give 0.319.
    double rate = std::round((1 - std::pow(salvage / cost, 1 / life)) * 1000) / 1000;
    // The first year counts only its months in use, 12 unless given.
    double value = cost, depreciation = cost * rate * month / 12;
    if (period == 1) return finiteNumber(depreciation);
    value -= depreciation;
    for (int p = 2; p <= int(period); ++p) {
        // A short first year pushes the rest into year life + 1. With 7 months in the first year,
        // that last one takes the other 5; with 12 it comes to 0.
        depreciation = p == int(life) + 1 ? value * rate * (12 - month) / 12 : value * rate;
        value -= depreciation;
    }
    return finiteNumber(depreciation);
}

Value effect(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    // Compounding periods are whole, so 4.9 counts as 4, and the check below sees the truncated
    // number.
    double n = std::trunc(v[1]);
    if (v[0] <= 0 || n < 1) return CellError::Num;
    // A nominal 0.1 compounded twice a year gives 1.05^2 - 1 = 0.1025.
    return finiteNumber(std::pow(1 + v[0] / n, n) - 1);
}

Value nominal(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    double n = std::trunc(v[1]);
    if (v[0] <= 0 || n < 1) return CellError::Num;
    // The inverse of effect: 0.1025 with two periods gives back 0.1.
    return finiteNumber((std::pow(1 + v[0], 1 / n) - 1) * n);
}

Value dollarDecimal(Evaluator& ev, const Args& args, bool toDecimal) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0}, v, e)) return e;
    // Truncating first means 0.5 becomes 0 and ends in #DIV/0!, and only values of 1 or more reach
    // the logarithm.
    double fraction = std::trunc(v[1]);
    if (fraction < 0) return CellError::Num;
    if (fraction == 0) return CellError::Div0;
    // Truncation goes toward zero, so for a negative price both parts keep its sign.
    double whole = std::trunc(v[0]), part = v[0] - whole;
    // The power of ten is as wide as the numerator is written. With sixteenths it is 100, so 1.02
    // means 1 and 2/16, and 0.02 * 100 / 16 gives 1.125. With eighths it is 10, and 1.1 gives
    // 1.125 too.
    double digits = std::pow(10.0, std::ceil(std::log10(fraction)));
    return finiteNumber(toDecimal ? whole + part * digits / fraction
                                  : whole + part * fraction / digits);
}
Value dollarDe(Evaluator& ev, const Args& args) { return dollarDecimal(ev, args, true); }
Value dollarFr(Evaluator& ev, const Args& args) { return dollarDecimal(ev, args, false); }

Value fvSchedule(Evaluator& ev, const Args& args) {
    Scalar principal = numberArg(ev, args, 0);
    if (principal.isError()) return principal;
    auto rates = flows(ev, args[1]);
    if (rates.error) return *rates.error;
    double value = principal.number();
    // The rates compound in turn; an empty list leaves the principal as it is.
    for (double r : rates.values) value *= 1 + r;
    return finiteNumber(value);
}

Value cumulative(Evaluator& ev, const Args& args, bool interest) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0, 0}, v, e)) return e;
    double rate = v[0], n = v[1], present = v[2], start = v[3], end = v[4], type = v[5];
    // The rules are tighter than for IPMT and PPMT: the rate must be positive, and a type other
    // than 0 or 1 is refused rather than read as 1.
    if (rate <= 0 || n <= 0 || present <= 0 || start < 1 || end < start || end > n ||
        (type != 0 && type != 1))
        return CellError::Num;
    double pmt = payment(rate, n, present, 0, type), total = 0;
    // Both ends are included, after their fractions are dropped.
    for (int p = int(start); p <= int(end); ++p) {
        double i = interestPart(rate, p, n, present, 0, type);
        // For 1000 at 0.1 over 2 periods, the interest sums to -152.38 and the principal to -1000,
        // together two payments of -576.19.
        total += interest ? i : pmt - i;
    }
    return finiteNumber(total);
}
Value cumIpmt(Evaluator& ev, const Args& args) { return cumulative(ev, args, true); }
Value cumPrinc(Evaluator& ev, const Args& args) { return cumulative(ev, args, false); }

// Cash flows at dates: the present value at `rate` from the first date.
std::optional<double> datedPresentValue(double rate, const std::vector<double>& values,
                                        const std::vector<double>& dates) {
    // Time is counted in years of 365 days, leap years included: 110 due 365 days after the first
    // date is worth 100 at 0.1. There must be a date for each value.
    double total = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        total += values[i] / std::pow(1 + rate, (dates[i] - dates[0]) / 365);
    // A rate of -1 makes the divisor 0 for any later date, so an infinite or undefined sum is
    // reported as no value.
    if (!std::isfinite(total)) return std::nullopt;
    return total;
}

// The values and dates of XNPV and XIRR, paired; an error when they differ
// in number or a date comes before the first.
std::optional<CellError> datedFlows(Evaluator& ev, const Node& valuesNode, const Node& datesNode,
                                    std::vector<double>& values, std::vector<double>& dates) {
    auto v = flows(ev, valuesNode), d = flows(ev, datesNode);
    if (v.error) return v.error;
    if (d.error) return d.error;
    // The empty case must be refused here, because the code below and datedPresentValue read the
    // first date.
    if (v.values.size() != d.values.size() || v.values.empty()) return CellError::Num;
    values = std::move(v.values);
    dates.clear();
    // Dates lose their time of day, so the spans between them are whole days.
    for (double x : d.values) dates.push_back(std::floor(x));
    // Only the first date has to be the earliest; the others may come in any order.
    for (double x : dates)
        if (x < dates.front()) return CellError::Num;
    return std::nullopt;
}

Value xnpv(Evaluator& ev, const Args& args) {
    Scalar r = numberArg(ev, args, 0);
    if (r.isError()) return r;
    std::vector<double> values, dates;
    if (auto error = datedFlows(ev, args[1], args[2], values, dates)) return *error;
    auto total = datedPresentValue(r.number(), values, dates);
    if (!total) return CellError::Num;
    return *total;
}

Value xirr(Evaluator& ev, const Args& args) {
    std::vector<double> values, dates;
    if (auto error = datedFlows(ev, args[0], args[1], values, dates)) return *error;
    Scalar guess = numberArg(ev, args, 2, 0.1);
    if (guess.isError()) return guess;
    double r = guess.number();
    for (int i = 0; i < 100; ++i) {
        auto y = datedPresentValue(r, values, dates);
        double h = 1e-7;
        auto y2 = datedPresentValue(r + h, values, dates);
        if (!y || !y2 || *y2 == *y) return CellError::Num;
        // The same Newton step as in irr, with the slope written out as (y2 - y) / h. Equal sums
        // were turned away above, so the divisor is not 0.
        double next = r - *y * h / (*y2 - *y);
        if (std::fabs(next - r) < 1e-12) return finiteNumber(next);
        r = next;
    }
    return CellError::Num;
}

// Each entry gives the name, the least and the most arguments, and the function; -1 sets no upper
// bound. Functions such as irr and xnpv index their required arguments without a size check, so a
// minimum must not be lowered alone.
const Function functions[] = {
    {"XNPV", 3, 3, xnpv},
    {"XIRR", 2, 3, xirr},
    {"FV", 3, 5, fv},
    {"PV", 3, 5, pv},
    {"PMT", 3, 5, pmt},
    {"NPER", 3, 5, nper},
    {"IPMT", 4, 6, ipmt},
    {"PPMT", 4, 6, ppmt},
    {"ISPMT", 4, 4, ispmt},
    {"RATE", 3, 6, rate},
    {"NPV", 2, -1, npv},
    {"IRR", 1, 2, irr},
    {"MIRR", 3, 3, mirr},
    {"SLN", 3, 3, sln},
    {"SYD", 4, 4, syd},
    {"DDB", 4, 5, ddb},
    {"DB", 4, 5, db},
    {"EFFECT", 2, 2, effect},
    {"NOMINAL", 2, 2, nominal},
    {"DOLLARDE", 2, 2, dollarDe},
    {"DOLLARFR", 2, 2, dollarFr},
    {"FVSCHEDULE", 2, 2, fvSchedule},
    {"CUMIPMT", 6, 6, cumIpmt},
    {"CUMPRINC", 6, 6, cumPrinc},
};

}  // namespace

std::span<const Function> financialFunctions() { return functions; }

}  // namespace spreadsheet::calc
