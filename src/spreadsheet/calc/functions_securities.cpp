// Securities: coupon dates and days, bond prices, yields and durations,
// discounted and at-maturity securities, accrued interest, odd first and last
// periods, and Treasury bills.
#include <cmath>

#include "spreadsheet/calc/day_count.h"
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// Dates are whole days; a date argument out of range is #NUM!.
bool dateArgs(Evaluator& ev, const Args& args, std::initializer_list<std::size_t> which,
              std::vector<double>& out, Scalar& error) {
    for (std::size_t i : which) {
        Scalar d = ev.number(args[i]);
        if (d.isError()) {
            error = d;
            return false;
        }
        if (d.number() < 0 || d.number() >= 2958466) {
            error = CellError::Num;
            return false;
        }
        out.push_back(std::floor(d.number()));
    }
    return true;
}

// The numbers of arguments first to first + count - 1, all given.
bool numbersAt(Evaluator& ev, const Args& args, std::size_t first, std::size_t count,
               std::vector<double>& out, Scalar& error) {
    for (std::size_t i = first; i < first + count; ++i) {
        Scalar n = ev.number(args[i]);
        if (n.isError()) {
            error = n;
            return false;
        }
        out.push_back(n.number());
    }
    return true;
}

// The basis argument at i (0 when omitted): 0 to 4, else #NUM!.
std::optional<int> basisArg(Evaluator& ev, const Args& args, std::size_t i, Scalar& error) {
    Scalar b = integerArg(ev, args, i, 0);
    if (b.isError()) {
        error = b;
        return std::nullopt;
    }
    if (b.number() < 0 || b.number() > 4) {
        error = CellError::Num;
        return std::nullopt;
    }
    return int(b.number());
}

// Coupons per year: 1, 2 or 4.
std::optional<int> frequencyArg(Evaluator& ev, const Args& args, std::size_t i, Scalar& error) {
    Scalar f = integerArg(ev, args, i);
    if (f.isError()) {
        error = f;
        return std::nullopt;
    }
    int v = int(f.number());
    if (v != 1 && v != 2 && v != 4) {
        error = CellError::Num;
        return std::nullopt;
    }
    return v;
}

// A coupon schedule: dates a whole number of periods from an anchor date,
// on the last day of their months when the anchor is a month's last day.
struct Schedule {
    double anchor;
    int months;
    bool monthEnd;
    bool is1904;
    double at(int periods) const {
        return addMonths(anchor, periods * months, monthEnd, is1904).value_or(anchor);
    }
};

Schedule scheduleFrom(double anchor, int frequency, bool is1904) {
    return {anchor, 12 / frequency, isMonthEnd(anchor, is1904), is1904};
}

// The days of the coupon period [start, end]: actual for basis 1, else the
// year's fixed days over the frequency.
double periodDays(double start, double end, int frequency, int basis) {
    if (basis == 1) return end - start;
    return yearLength(basis) / frequency;
}

// The coupon dates around settlement, counted back from maturity.
struct Coupons {
    double previous = 0, next = 0;
    int remaining = 0;  // coupons from the next one to maturity
    double days = 0;    // of the period that holds settlement
    double sinceStart = 0, untilNext = 0;
};

Coupons coupons(double settlement, double maturity, int frequency, int basis, bool is1904) {
    Schedule s = scheduleFrom(maturity, frequency, is1904);
    Coupons c;
    int k = 1;
    while (s.at(-k) > settlement) ++k;
    c.previous = s.at(-k);
    c.next = s.at(-(k - 1));
    c.remaining = k;
    c.days = periodDays(c.previous, c.next, frequency, basis);
    c.sinceStart = daysByBasis(c.previous, settlement, basis, is1904);
    c.untilNext = basis == 0 || basis == 4 ? c.days - c.sinceStart : c.next - settlement;
    return c;
}

// The arguments every coupon function starts with: settlement, maturity,
// frequency at i and basis at i + 1.
struct Bond {
    double settlement = 0, maturity = 0;
    int frequency = 1, basis = 0;
    bool is1904 = false;
    Coupons c;
};

std::optional<Bond> bondArgs(Evaluator& ev, const Args& args, std::size_t frequencyAt,
                             Scalar& error) {
    std::vector<double> d;
    if (!dateArgs(ev, args, {0, 1}, d, error)) return std::nullopt;
    auto f = frequencyArg(ev, args, frequencyAt, error);
    if (!f) return std::nullopt;
    auto b = basisArg(ev, args, frequencyAt + 1, error);
    if (!b) return std::nullopt;
    if (d[0] >= d[1]) {
        error = CellError::Num;
        return std::nullopt;
    }
    Bond bond{d[0], d[1], *f, *b, date1904(ev), {}};
    bond.c = coupons(bond.settlement, bond.maturity, bond.frequency, bond.basis, bond.is1904);
    return bond;
}

template <double (*F)(const Bond&)>
Value couponFunction(Evaluator& ev, const Args& args) {
    Scalar error;
    auto bond = bondArgs(ev, args, 2, error);
    if (!bond) return error;
    return F(*bond);
}
double coupDayBs(const Bond& b) { return b.c.sinceStart; }
double coupDays(const Bond& b) { return b.c.days; }
double coupDaysNc(const Bond& b) { return b.c.untilNext; }
double coupNcd(const Bond& b) { return b.c.next; }
double coupPcd(const Bond& b) { return b.c.previous; }
double coupNum(const Bond& b) { return b.c.remaining; }

// The price per 100 of face value at a yield: the coupons and redemption
// discounted from the next coupon date, less the accrued interest.
double bondPrice(const Bond& b, double rate, double yield, double redemption) {
    double coupon = 100 * rate / b.frequency, f = b.frequency;
    double n = b.c.remaining, dsc = b.c.untilNext / b.c.days, accrued = b.c.sinceStart / b.c.days;
    if (n == 1) return (redemption + coupon) / (1 + dsc * yield / f) - coupon * accrued;
    double total = redemption / std::pow(1 + yield / f, n - 1 + dsc);
    for (int k = 1; k <= int(n); ++k) total += coupon / std::pow(1 + yield / f, k - 1 + dsc);
    return total - coupon * accrued;
}

// The y where the falling price(y) meets target, by Newton's method from a
// guess, with bisection when a step goes astray.
std::optional<double> yieldFor(const std::function<double(double)>& price, double target,
                               double guess) {
    double y = guess;
    for (int i = 0; i < 100; ++i) {
        double p = price(y) - target, h = 1e-7;
        double slope = (price(y + h) - price(y - h)) / (2 * h);
        if (!std::isfinite(p) || slope == 0) break;
        double next = y - p / slope;
        if (std::fabs(next - y) <= 1e-15 * std::max(1.0, std::fabs(y))) return next;
        y = next;
    }
    double low = -0.999999, high = 100;
    if (!(price(low) >= target && price(high) <= target)) return std::nullopt;
    for (int i = 0; i < 200; ++i) {
        double mid = (low + high) / 2;
        (price(mid) > target ? low : high) = mid;
    }
    return (low + high) / 2;
}

Value price(Evaluator& ev, const Args& args) {
    Scalar error;
    auto bond = bondArgs(ev, args, 5, error);
    if (!bond) return error;
    std::vector<double> v;
    Scalar e;
    if (!numbersAt(ev, args, 2, 3, v, e)) return e;
    if (v[0] < 0 || v[1] < 0 || v[2] <= 0) return CellError::Num;
    return finiteNumber(bondPrice(*bond, v[0], v[1], v[2]));
}

Value yield(Evaluator& ev, const Args& args) {
    Scalar error;
    auto bond = bondArgs(ev, args, 5, error);
    if (!bond) return error;
    std::vector<double> v;
    Scalar e;
    if (!numbersAt(ev, args, 2, 3, v, e)) return e;
    double rate = v[0], pr = v[1], redemption = v[2];
    if (rate < 0 || pr <= 0 || redemption <= 0) return CellError::Num;
    const Coupons& c = bond->c;
    double f = bond->frequency;
    if (c.remaining == 1) {
        // One coupon left: simple interest, in closed form.
        double accrued = c.sinceStart / c.days * rate / f, par = pr / 100;
        return ((redemption / 100 + rate / f) - (par + accrued)) / (par + accrued) * f * c.days /
               c.untilNext;
    }
    auto y = yieldFor([&](double x) { return bondPrice(*bond, rate, x, redemption); }, pr, rate);
    if (!y) return CellError::Num;
    return *y;
}

// Macaulay duration in years, or modified duration (over 1 + y/f).
Value durationWith(Evaluator& ev, const Args& args, bool modified) {
    Scalar error;
    auto bond = bondArgs(ev, args, 4, error);
    if (!bond) return error;
    std::vector<double> v;
    Scalar e;
    if (!numbersAt(ev, args, 2, 2, v, e)) return e;
    double coupon = v[0], yld = v[1], f = bond->frequency;
    if (coupon < 0 || yld < 0) return CellError::Num;
    const Coupons& c = bond->c;
    double dsc = c.untilNext / c.days, weighted = 0, total = 0;
    for (int k = 1; k <= c.remaining; ++k) {
        double periods = k - 1 + dsc;
        double flow = 100 * coupon / f + (k == c.remaining ? 100 : 0);
        double present = flow / std::pow(1 + yld / f, periods);
        weighted += periods / f * present;
        total += present;
    }
    double duration = weighted / total;
    return finiteNumber(modified ? duration / (1 + yld / f) : duration);
}
Value duration(Evaluator& ev, const Args& args) { return durationWith(ev, args, false); }
Value mduration(Evaluator& ev, const Args& args) { return durationWith(ev, args, true); }

// The functions of a discounted or at-maturity security: settlement,
// maturity, then numbers, with the basis after them.
struct Security {
    double settlement = 0, maturity = 0;
    int basis = 0;
    bool is1904 = false;
    std::vector<double> v;
    double years() const { return yearFraction(settlement, maturity, basis, is1904).value_or(0); }
};

std::optional<Security> securityArgs(Evaluator& ev, const Args& args, std::size_t count,
                                     Scalar& error) {
    Security s;
    std::vector<double> d;
    if (!dateArgs(ev, args, {0, 1}, d, error)) return std::nullopt;
    if (!numbersAt(ev, args, 2, count, s.v, error)) return std::nullopt;
    auto b = basisArg(ev, args, 2 + count, error);
    if (!b) return std::nullopt;
    if (d[0] >= d[1]) {
        error = CellError::Num;
        return std::nullopt;
    }
    s.settlement = d[0];
    s.maturity = d[1];
    s.basis = *b;
    s.is1904 = date1904(ev);
    return s;
}

// A security function of two positive numbers and the fraction of a year
// to maturity.
template <double (*F)(double, double, double)>
Value discounted(Evaluator& ev, const Args& args) {
    Scalar error;
    auto s = securityArgs(ev, args, 2, error);
    if (!s) return error;
    if (s->v[0] <= 0 || s->v[1] <= 0) return CellError::Num;
    return finiteNumber(F(s->v[0], s->v[1], s->years()));
}
double disc(double pr, double redemption, double years) {
    return (redemption - pr) / redemption / years;
}
double priceDisc(double discount, double redemption, double years) {
    return redemption - discount * redemption * years;
}
double yieldDisc(double pr, double redemption, double years) {
    return (redemption - pr) / pr / years;
}
double intRate(double investment, double redemption, double years) {
    return (redemption - investment) / investment / years;
}
double received(double investment, double discount, double years) {
    return investment / (1 - discount * years);
}

// At maturity: interest from issue to maturity paid with the redemption.
struct Matured {
    double issueToMaturity, issueToSettlement, settlementToMaturity;
};
std::optional<Matured> maturedArgs(Evaluator& ev, const Args& args, Security& s, Scalar& error) {
    std::vector<double> issue;
    if (!dateArgs(ev, args, {2}, issue, error)) return std::nullopt;
    if (issue[0] > s.settlement) {
        error = CellError::Num;
        return std::nullopt;
    }
    auto fraction = [&](double a, double b) {
        return yearFraction(a, b, s.basis, s.is1904).value_or(0);
    };
    return Matured{fraction(issue[0], s.maturity), fraction(issue[0], s.settlement),
                   fraction(s.settlement, s.maturity)};
}

Value priceMat(Evaluator& ev, const Args& args) {
    Scalar error;
    Args rest{args[0], args[1], args[3], args[4]};
    if (args.size() > 5) rest.push_back(args[5]);
    auto s = securityArgs(ev, rest, 2, error);
    if (!s) return error;
    auto m = maturedArgs(ev, args, *s, error);
    if (!m) return error;
    double rate = s->v[0], yld = s->v[1];
    if (rate < 0 || yld < 0) return CellError::Num;
    return finiteNumber((100 + m->issueToMaturity * rate * 100) /
                            (1 + m->settlementToMaturity * yld) -
                        m->issueToSettlement * rate * 100);
}

Value yieldMat(Evaluator& ev, const Args& args) {
    Scalar error;
    Args rest{args[0], args[1], args[3], args[4]};
    if (args.size() > 5) rest.push_back(args[5]);
    auto s = securityArgs(ev, rest, 2, error);
    if (!s) return error;
    auto m = maturedArgs(ev, args, *s, error);
    if (!m) return error;
    double rate = s->v[0], pr = s->v[1];
    if (rate < 0 || pr <= 0) return CellError::Num;
    double paid = 1 + m->issueToMaturity * rate, cost = pr / 100 + m->issueToSettlement * rate;
    return finiteNumber((paid - cost) / cost / m->settlementToMaturity);
}

Value accrIntM(Evaluator& ev, const Args& args) {
    Scalar error;
    std::vector<double> d;
    if (!dateArgs(ev, args, {0, 1}, d, error)) return error;
    Scalar rate = numberArg(ev, args, 2), par = numberArg(ev, args, 3, 1000);
    if (rate.isError()) return rate;
    if (par.isError()) return par;
    auto basis = basisArg(ev, args, 4, error);
    if (!basis) return error;
    if (rate.number() <= 0 || par.number() <= 0 || d[0] >= d[1]) return CellError::Num;
    auto years = yearFraction(d[0], d[1], *basis, date1904(ev));
    if (!years) return CellError::Num;
    return par.number() * rate.number() * *years;
}

// The fractions of coupon periods that [from, to] covers, period by period
// of a schedule: Σ days within period i / days of period i.
double periodFractions(const Schedule& s, int frequency, int basis, double from, double to) {
    if (to <= from) return 0;
    int k = 0;
    while (s.at(k) > from) --k;
    while (s.at(k + 1) <= from) ++k;
    double total = 0;
    for (; s.at(k) < to; ++k) {
        double start = s.at(k), end = s.at(k + 1);
        double a = std::max(start, from), b = std::min(end, to);
        if (b > a)
            total += daysByBasis(a, b, basis, s.is1904) / periodDays(start, end, frequency, basis);
    }
    return total;
}

// ACCRINT(issue, first_interest, settlement, rate, par, frequency, [basis],
// [calc_method]): from issue, or (calc_method FALSE) from the first interest
// date when settlement is after it.
Value accrInt(Evaluator& ev, const Args& args) {
    Scalar error;
    std::vector<double> d;
    if (!dateArgs(ev, args, {0, 1, 2}, d, error)) return error;
    Scalar rate = numberArg(ev, args, 3), par = numberArg(ev, args, 4, 1000);
    if (rate.isError()) return rate;
    if (par.isError()) return par;
    auto f = frequencyArg(ev, args, 5, error);
    if (!f) return error;
    auto basis = basisArg(ev, args, 6, error);
    if (!basis) return error;
    Scalar fromIssue = booleanArg(ev, args, 7, true);
    if (fromIssue.isError()) return fromIssue;
    double issue = d[0], first = d[1], settlement = d[2];
    if (rate.number() <= 0 || par.number() <= 0 || issue >= settlement) return CellError::Num;
    double from = !fromIssue.boolean() && settlement > first ? first : issue;
    Schedule s = scheduleFrom(first, *f, date1904(ev));
    return par.number() * rate.number() / *f * periodFractions(s, *f, *basis, from, settlement);
}

// Odd first period: settlement, maturity, issue, first_coupon, rate, then
// yield or price, redemption, frequency, basis.
struct OddFirst {
    Bond bond;
    double issue, first;
};

std::optional<OddFirst> oddFirstArgs(Evaluator& ev, const Args& args, Scalar& error) {
    std::vector<double> d;
    if (!dateArgs(ev, args, {0, 1, 2, 3}, d, error)) return std::nullopt;
    auto f = frequencyArg(ev, args, 7, error);
    if (!f) return std::nullopt;
    auto b = basisArg(ev, args, 8, error);
    if (!b) return std::nullopt;
    double settlement = d[0], maturity = d[1], issue = d[2], first = d[3];
    if (!(issue < settlement && settlement < first && first < maturity)) {
        error = CellError::Num;
        return std::nullopt;
    }
    OddFirst o{{settlement, maturity, *f, *b, date1904(ev), {}}, issue, first};
    return o;
}

// The price of a bond whose first coupon period is odd (short or long): the
// first coupon pays for the quasi-coupon periods from issue, later ones in
// full; all are discounted from settlement in quasi-coupon periods.
double oddFirstPrice(const OddFirst& o, double rate, double yield, double redemption) {
    const Bond& b = o.bond;
    Schedule quasi = scheduleFrom(o.first, b.frequency, b.is1904);
    double coupon = 100 * rate / b.frequency, step = 1 + yield / b.frequency;
    double firstFraction = periodFractions(quasi, b.frequency, b.basis, o.issue, o.first);
    double accrued = periodFractions(quasi, b.frequency, b.basis, o.issue, b.settlement);
    // Periods from settlement to the first coupon: the part of the one that
    // holds settlement, then whole ones.
    double untilFirst = periodFractions(quasi, b.frequency, b.basis, b.settlement, o.first);
    Schedule later = scheduleFrom(b.maturity, b.frequency, b.is1904);
    int after = 0;
    while (later.at(-after) > o.first) ++after;
    double total = coupon * firstFraction / std::pow(step, untilFirst);
    for (int k = 1; k <= after; ++k) total += coupon / std::pow(step, untilFirst + k);
    total += redemption / std::pow(step, untilFirst + after);
    return total - coupon * accrued;
}

Value oddFPrice(Evaluator& ev, const Args& args) {
    Scalar error;
    auto o = oddFirstArgs(ev, args, error);
    if (!o) return error;
    std::vector<double> v;
    Scalar e;
    if (!numbersAt(ev, args, 4, 3, v, e)) return e;
    if (v[0] < 0 || v[1] < 0 || v[2] <= 0) return CellError::Num;
    return finiteNumber(oddFirstPrice(*o, v[0], v[1], v[2]));
}

Value oddFYield(Evaluator& ev, const Args& args) {
    Scalar error;
    auto o = oddFirstArgs(ev, args, error);
    if (!o) return error;
    std::vector<double> v;
    Scalar e;
    if (!numbersAt(ev, args, 4, 3, v, e)) return e;
    double rate = v[0], pr = v[1], redemption = v[2];
    if (rate < 0 || pr <= 0 || redemption <= 0) return CellError::Num;
    auto y = yieldFor([&](double x) { return oddFirstPrice(*o, rate, x, redemption); }, pr, rate);
    if (!y) return CellError::Num;
    return *y;
}

// Odd last period: settlement, maturity, last_interest, rate, then yield or
// price, redemption, frequency, basis. Interest over the odd period is
// simple, counted in quasi-coupon periods from the last interest date.
struct OddLast {
    double interest, accrued, remaining;  // in coupon periods
};

std::optional<OddLast> oddLastArgs(Evaluator& ev, const Args& args, int& frequency, Scalar& error) {
    std::vector<double> d;
    if (!dateArgs(ev, args, {0, 1, 2}, d, error)) return std::nullopt;
    auto f = frequencyArg(ev, args, 6, error);
    if (!f) return std::nullopt;
    auto b = basisArg(ev, args, 7, error);
    if (!b) return std::nullopt;
    double settlement = d[0], maturity = d[1], last = d[2];
    if (!(last < settlement && settlement < maturity)) {
        error = CellError::Num;
        return std::nullopt;
    }
    frequency = *f;
    Schedule quasi = scheduleFrom(last, *f, date1904(ev));
    return OddLast{periodFractions(quasi, *f, *b, last, maturity),
                   periodFractions(quasi, *f, *b, last, settlement),
                   periodFractions(quasi, *f, *b, settlement, maturity)};
}

Value oddLPrice(Evaluator& ev, const Args& args) {
    Scalar error;
    int f = 1;
    auto o = oddLastArgs(ev, args, f, error);
    if (!o) return error;
    std::vector<double> v;
    Scalar e;
    if (!numbersAt(ev, args, 3, 3, v, e)) return e;
    double rate = v[0], yld = v[1], redemption = v[2], coupon = 100 * rate / f;
    if (rate < 0 || yld < 0 || redemption <= 0) return CellError::Num;
    return finiteNumber((redemption + coupon * o->interest) / (1 + o->remaining * yld / f) -
                        coupon * o->accrued);
}

Value oddLYield(Evaluator& ev, const Args& args) {
    Scalar error;
    int f = 1;
    auto o = oddLastArgs(ev, args, f, error);
    if (!o) return error;
    std::vector<double> v;
    Scalar e;
    if (!numbersAt(ev, args, 3, 3, v, e)) return e;
    double rate = v[0], pr = v[1], redemption = v[2], coupon = 100 * rate / f;
    if (rate < 0 || pr <= 0 || redemption <= 0) return CellError::Num;
    double paid = redemption + coupon * o->interest, cost = pr + coupon * o->accrued;
    return finiteNumber((paid - cost) / cost * f / o->remaining);
}

// Treasury bills: settlement, maturity within a year, and a number.
template <double (*F)(double, double)>
Value treasuryBill(Evaluator& ev, const Args& args) {
    Scalar error;
    std::vector<double> d;
    if (!dateArgs(ev, args, {0, 1}, d, error)) return error;
    Scalar x = numberArg(ev, args, 2);
    if (x.isError()) return x;
    double days = d[1] - d[0];
    if (days <= 0 || days > 365 || x.number() <= 0) return CellError::Num;
    double result = F(days, x.number());
    if (!std::isfinite(result) || result <= 0) return CellError::Num;
    return result;
}
double tbillPrice(double days, double discount) { return 100 * (1 - discount * days / 360); }
double tbillYield(double days, double pr) { return (100 - pr) / pr * 360 / days; }
// The bond-equivalent yield: simple interest up to half a year, beyond it
// the yield of a semiannual bond at the bill's price.
double tbillEq(double days, double discount) {
    if (days <= 182) return 365 * discount / (360 - discount * days);
    double p = 1 - discount * days / 360, t = days / 365;
    return (-t + std::sqrt(t * t - (2 * t - 1) * (1 - 1 / p))) / (t - 0.5);
}

const Function functions[] = {
    {"COUPDAYBS", 3, 4, couponFunction<coupDayBs>},
    {"COUPDAYS", 3, 4, couponFunction<coupDays>},
    {"COUPDAYSNC", 3, 4, couponFunction<coupDaysNc>},
    {"COUPNCD", 3, 4, couponFunction<coupNcd>},
    {"COUPPCD", 3, 4, couponFunction<coupPcd>},
    {"COUPNUM", 3, 4, couponFunction<coupNum>},
    {"PRICE", 6, 7, price},
    {"YIELD", 6, 7, yield},
    {"DURATION", 5, 6, duration},
    {"MDURATION", 5, 6, mduration},
    {"DISC", 4, 5, discounted<disc>},
    {"PRICEDISC", 4, 5, discounted<priceDisc>},
    {"YIELDDISC", 4, 5, discounted<yieldDisc>},
    {"INTRATE", 4, 5, discounted<intRate>},
    {"RECEIVED", 4, 5, discounted<received>},
    {"PRICEMAT", 5, 6, priceMat},
    {"YIELDMAT", 5, 6, yieldMat},
    {"ACCRINT", 6, 8, accrInt},
    {"ACCRINTM", 3, 5, accrIntM},
    {"ODDFPRICE", 8, 9, oddFPrice},
    {"ODDFYIELD", 8, 9, oddFYield},
    {"ODDLPRICE", 7, 8, oddLPrice},
    {"ODDLYIELD", 7, 8, oddLYield},
    {"TBILLPRICE", 3, 3, treasuryBill<tbillPrice>},
    {"TBILLYIELD", 3, 3, treasuryBill<tbillYield>},
    {"TBILLEQ", 3, 3, treasuryBill<tbillEq>},
};

}  // namespace

std::span<const Function> securityFunctions() { return functions; }

}  // namespace spreadsheet::calc
