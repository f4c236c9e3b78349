// Depreciation over variable periods (VDB) and the French accounting
// depreciation (AMORLINC, AMORDEGRC).
#include "spreadsheet/calc/day_count.h"
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// VDB(cost, salvage, life, start, end, [factor], [no_switch]): declining
// balance by `factor`, switching to straight line over the remaining life
// once that is larger (unless no_switch); fractional periods take their
// share of the period's depreciation.
Value vdb(Evaluator& ev, const Args& args) {
    std::vector<double> v;
    Scalar e;
    if (!numbers(ev, args, {0, 0, 0, 0, 0, 2}, v, e)) return e;
    Scalar noSwitch = booleanArg(ev, args, 6, false);
    if (noSwitch.isError()) return noSwitch;
    double cost = v[0], salvage = v[1], life = v[2], start = v[3], end = v[4], factor = v[5];
    if (cost < 0 || salvage < 0 || life <= 0 || start < 0 || end < start || end > life ||
        factor <= 0)
        return CellError::Num;
    double value = cost, total = 0, straight = 0;
    bool switched = false;
    for (int period = 0; period < int(std::ceil(end)); ++period) {
        double declining = std::min(value * factor / life, std::max(0.0, value - salvage));
        if (!switched && !noSwitch.boolean()) {
            double remaining = std::max(0.0, value - salvage) / (life - period);
            if (remaining > declining) {
                switched = true;
                straight = remaining;
            }
        }
        double amount = switched ? straight : declining;
        // The share of this period within [start, end].
        double share = std::min(end, period + 1.0) - std::max(start, double(period));
        if (share > 0) total += amount * share;
        value -= amount;
    }
    return total;
}

// The arguments of both: cost, purchased, first period's end, salvage,
// period, rate, basis; and the first period's share of a year.
struct Asset {
    double cost, salvage, period, rate, firstYears;
};

std::optional<Asset> assetArgs(Evaluator& ev, const Args& args, Scalar& error) {
    std::vector<double> v;
    if (!numbers(ev, args, {0, 0, 0, 0, 0, 0, 0}, v, error)) return std::nullopt;
    double basis = std::trunc(v[6]);
    if (v[0] < 0 || v[3] < 0 || v[3] > v[0] || v[4] < 0 || v[5] <= 0 || v[1] > v[2] || basis < 0 ||
        basis > 4 || basis == 2) {
        error = CellError::Num;
        return std::nullopt;
    }
    auto years = yearFraction(v[1], v[2], int(basis), date1904(ev));
    if (!years) {
        error = CellError::Num;
        return std::nullopt;
    }
    return Asset{v[0], v[3], std::trunc(v[4]), v[5], *years};
}

// Straight line at `rate`, the first period prorated, the last what is left.
Value amorLinc(Evaluator& ev, const Args& args) {
    Scalar error;
    auto a = assetArgs(ev, args, error);
    if (!a) return error;
    double full = a->cost * a->rate, first = a->firstYears * full;
    double depreciable = a->cost - a->salvage;
    if (a->period == 0) return std::min(first, depreciable);
    double fullPeriods = std::floor((depreciable - first) / full);
    if (a->period <= fullPeriods) return full;
    if (a->period == fullPeriods + 1)
        return std::max(0.0, depreciable - first - full * fullPeriods);
    return 0.0;
}

// Declining balance at the rate times a coefficient of the asset's life
// (1.5 up to 4 years, 2 up to 6, 2.5 beyond), each period's amount rounded;
// the period in which the remaining value would fall below the salvage takes
// half of the book value, and later periods nothing.
Value amorDegrc(Evaluator& ev, const Args& args) {
    Scalar error;
    auto a = assetArgs(ev, args, error);
    if (!a) return error;
    double life = 1 / a->rate;
    if (life < 3 || (life > 4 && life < 5)) return CellError::Num;
    double coefficient = life <= 4 ? 1.5 : life <= 6 ? 2 : 2.5;
    double rate = a->rate * coefficient, value = a->cost;
    double amount = std::round(a->firstYears * rate * value);
    value -= amount;
    double rest = value - a->salvage;
    for (int n = 1; n <= int(a->period); ++n) {
        amount = std::round(rate * value);
        rest -= amount;
        if (rest < 0) return n == int(a->period) ? std::round(value * 0.5) : 0.0;
        value -= amount;
    }
    return amount;
}

const Function functions[] = {
    {"VDB", 5, 7, vdb},
    {"AMORLINC", 6, 7, amorLinc},
    {"AMORDEGRC", 6, 7, amorDegrc},
};

}  // namespace

std::span<const Function> depreciationFunctions() { return functions; }

}  // namespace spreadsheet::calc
