// Arithmetic and trigonometric functions.
#include <cfloat>
#include <numeric>
#include <random>

#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// Rounds half away from zero on the decimal digits the number shows, so that
// 2.675 rounds to 2.68 as it reads, not as its binary value is.
double roundDigits(double x, double digits, int mode) {
    // Works by shifting the wanted digit to the units place, rounding there and shifting back.
    // mode 0 rounds to nearest, above 0 away from zero and below 0 toward zero. With -2 digits,
    // 1234 becomes 12.34, then 12, then 1200.
    double p = std::pow(10.0, std::trunc(digits));
    // Negative digits divide by a whole power such as 100, because 0.01 has no exact binary form.
    double scaled = digits >= 0 ? x * p : x / std::pow(10.0, -std::trunc(digits));
    // Pushes the value away from zero by a few units of its last binary place. 1.005 times 100
    // comes out just under 100.5 and would round to 100; the push takes it over the half, so the
    // result is 1.01.
    scaled += std::copysign(std::fabs(scaled) * DBL_EPSILON * 4, scaled);
    double r = mode == 0  ? std::round(scaled)
               : mode > 0 ? std::copysign(std::ceil(std::fabs(scaled)), scaled)
                          : std::trunc(scaled);
    // Undoes that push when rounding away from zero. A plain 3 has become slightly more than 3,
    // and ceil would make it 4; being within 1e-9 of the whole number below, it stays 3.
    if (mode > 0 && std::fabs(std::fabs(scaled) - std::floor(std::fabs(scaled))) < 1e-9)
        r = std::copysign(std::floor(std::fabs(scaled)), scaled);
    return digits >= 0 ? r / p : r * std::pow(10.0, -std::trunc(digits));
}

// Builds a formula function from a plain double function. F is a template parameter, so each use
// gives an ordinary function that fits the table below. The helpers mark a number outside their
// domain with NAN, which goes through finiteNumber along with results that overflow.
template <double (*F)(double)>
Value unary(Evaluator& ev, const Args& args) {
    return mapScalar(ev, args[0], [](const Scalar& s) -> Scalar {
        Scalar n = toNumber(s);
        if (n.isError()) return n;
        return finiteNumber(F(n.number()));
    });
}

// A function of two numbers; the second defaults to `fallback`.
Value binaryNumbers(Evaluator& ev, const Args& args, double fallback, Scalar (*f)(double, double)) {
    // f runs only when both numbers are free of errors. It is a plain function pointer, so the
    // lambdas passed in can't capture anything.
    Scalar a = numberArg(ev, args, 0);
    if (a.isError()) return a;
    Scalar b = numberArg(ev, args, 1, fallback);
    if (b.isError()) return b;
    return f(a.number(), b.number());
}

double sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
// Goes down, not toward zero: -2.5 gives -3.
double intPart(double x) { return std::floor(x); }
double sqrtChecked(double x) { return x < 0 ? NAN : std::sqrt(x); }
// Zero is excluded along with negative numbers, as its logarithm is minus infinity.
double lnChecked(double x) { return x <= 0 ? NAN : std::log(x); }
double log10Checked(double x) { return x <= 0 ? NAN : std::log10(x); }
double radians(double x) { return x * M_PI / 180; }
double degrees(double x) { return x * 180 / M_PI; }
double acosChecked(double x) { return std::fabs(x) > 1 ? NAN : std::acos(x); }
double asinChecked(double x) { return std::fabs(x) > 1 ? NAN : std::asin(x); }
double even(double x) {
    // Rounds the size up to an even number and then restores the sign, so the result moves away
    // from zero: 3 gives 4 and -1 gives -2.
    double r = std::ceil(std::fabs(x) / 2) * 2;
    return std::copysign(r, x);
}
double odd(double x) {
    // Adding 1 before halving leads to the next odd number: 2 gives ceil(1.5) * 2 - 1 = 3, while 3
    // stays 3. Zero gives 1.
    double r = std::ceil((std::fabs(x) + 1) / 2) * 2 - 1;
    return std::copysign(r, x);
}
double factDouble(double x) {
    // -1 is still allowed; like 0 and 1 it skips the loop and gives 1. For 7 the loop multiplies 7
    // * 5 * 3 = 105.
    if (x < -1) return NAN;
    double r = 1;
    for (int i = int(x); i > 1; i -= 2) r *= i;
    return r;
}
double sqrtPi(double x) { return x < 0 ? NAN : std::sqrt(x * M_PI); }
double acoshChecked(double x) { return x < 1 ? NAN : std::acosh(x); }
// The ends 1 and -1 are excluded as well, as the function is infinite there.
double atanhChecked(double x) { return std::fabs(x) >= 1 ? NAN : std::atanh(x); }
double fact(double x) {
    if (x < 0) return NAN;
    double r = 1;
    // A fraction is dropped, so 4.9 gives 24, and 0 gives the starting value 1. The product for
    // 171 no longer fits a double and becomes infinite, which is left for finiteNumber in unary.
    for (int i = 2; i <= int(x); ++i) r *= i;
    return r;
}

Value sum(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    // An error among the arguments replaces the whole result; the functions below that use
    // collectNumbers do the same.
    if (n.error) return *n.error;
    double total = 0;
    for (double x : n.values) total += x;
    return finiteNumber(total);
}

Value product(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    // Starting from 1 would turn arguments without any numbers into 1; the result for them is 0.
    double total = n.values.empty() ? 0 : 1;
    for (double x : n.values) total *= x;
    return finiteNumber(total);
}

Value sumsq(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    double total = 0;
    for (double x : n.values) total += x * x;
    return finiteNumber(total);
}

Value roundWith(Evaluator& ev, const Args& args, int mode) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    Scalar d = numberArg(ev, args, 1);
    if (d.isError()) return d;
    return finiteNumber(roundDigits(x.number(), d.number(), mode));
}
Value round(Evaluator& ev, const Args& args) { return roundWith(ev, args, 0); }
Value roundUp(Evaluator& ev, const Args& args) { return roundWith(ev, args, 1); }
Value roundDown(Evaluator& ev, const Args& args) { return roundWith(ev, args, -1); }

// Shares its rounding with ROUNDDOWN, toward zero: -2.7 to 0 digits gives -2, where INT gives -3.
Value trunc(Evaluator& ev, const Args& args) { return roundWith(ev, args, -1); }

Value mod(Evaluator& ev, const Args& args) {
    return binaryNumbers(ev, args, 0, [](double a, double b) -> Scalar {
        if (b == 0) return CellError::Div0;
        // Rounding the quotient down gives the result the sign of the divisor, unlike std::fmod:
        // -7 and 3 give -7 + 9 = 2, while 7 and -3 give 7 - 9 = -2.
        return finiteNumber(a - b * std::floor(a / b));
    });
}

Value quotient(Evaluator& ev, const Args& args) {
    return binaryNumbers(ev, args, 0, [](double a, double b) -> Scalar {
        if (b == 0) return CellError::Div0;
        // Cuts toward zero, so -7 and 2 give -3. MOD rounds its quotient down instead, so the two
        // don't fit together when the signs differ.
        return std::trunc(a / b);
    });
}

Value power(Evaluator& ev, const Args& args) {
    Scalar a = numberArg(ev, args, 0), b = numberArg(ev, args, 1);
    // Uses the operator's own code, so that POWER and ^ agree. Errors in a or b aren't checked
    // here but handed on to it.
    return applyOperator('^', a, b);
}

Value log(Evaluator& ev, const Args& args) {
    return binaryNumbers(ev, args, 10, [](double x, double base) -> Scalar {
        if (x <= 0 || base <= 0) return CellError::Num;
        // The logarithm of 1 is 0, so base 1 would divide by zero.
        if (base == 1) return CellError::Div0;
        return std::log(x) / std::log(base);
    });
}

Value atan2(Evaluator& ev, const Args& args) {
    return binaryNumbers(ev, args, 0, [](double x, double y) -> Scalar {
        // std::atan2 would return a value for two zeros, so the case has to be caught first.
        if (x == 0 && y == 0) return CellError::Div0;
        // The formula takes x first, while the library function takes y first.
        return std::atan2(y, x);
    });
}

Value pi(Evaluator&, const Args&) { return M_PI; }

Value multinomial(Evaluator& ev, const Args& args) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    double total = 0, logs = 0;
    for (double x : n.values) {
        if (x < 0) return CellError::Num;
        total += std::trunc(x);
        // Adds up logarithms of factorials, since the factorials themselves soon overflow. For 2,
        // 3 and 4 this stands for 9! / (2! * 3! * 4!) = 1260; the final rounding removes the small
        // error that the logarithms bring in.
        logs += std::lgamma(std::trunc(x) + 1);
    }
    return std::round(std::exp(std::lgamma(total + 1) - logs));
}

Value seriesSum(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0), n = numberArg(ev, args, 1), m = numberArg(ev, args, 2);
    for (const Scalar* s : {&x, &n, &m})
        if (s->isError()) return *s;
    // Starts at argument 3, as the first three are x, the first power and the step.
    auto coefficients = collectNumbers(ev, args, false, 3);
    if (coefficients.error) return *coefficients.error;
    // With x = 2, first power 1, step 2 and coefficients 3 and 4, the sum is 3 * 2 + 4 * 8 = 38.
    double total = 0, power = n.number();
    for (double a : coefficients.values) {
        total += a * std::pow(x.number(), power);
        power += m.number();
    }
    return finiteNumber(total);
}

// ROMAN: form 0 is the classic one; forms 1 to 4 allow ever more
// subtractive pairs, so that numbers get ever shorter.
Value roman(Evaluator& ev, const Args& args) {
    Scalar x = integerArg(ev, args, 0);
    if (x.isError()) return x;
    Scalar formArg = given(args, 1) ? ev.scalar(args[1]) : Scalar(0.0);
    // TRUE means the classic form 0 and FALSE the shortest form 4; any other value is read as a
    // number below.
    int form = formArg.isBoolean() ? (formArg.boolean() ? 0 : 4) : 0;
    if (!formArg.isBoolean()) {
        Scalar f = toNumber(formArg);
        if (f.isError()) return f;
        form = int(f.number());
    }
    int n = int(x.number());
    // Zero is allowed and gives an empty text, as no numeral fits into it.
    if (n < 0 || n > 3999 || form < 0 || form > 4) return CellError::Value;
    struct Numeral {
        int value;
        const char* text;
        int form;  // the first form that uses it
    };
    // Must stay sorted from large to small, because the loop below takes the largest numeral that
    // fits. A new pair needs its place in that order as well as its form.
    static const Numeral numerals[] = {
        {1000, "M", 0}, {999, "IM", 4}, {995, "VM", 3}, {990, "XM", 2}, {950, "LM", 1},
        {900, "CM", 0}, {500, "D", 0},  {499, "ID", 4}, {495, "VD", 3}, {490, "XD", 2},
        {450, "LD", 1}, {400, "CD", 0}, {100, "C", 0},  {99, "IC", 2},  {95, "VC", 1},
        {90, "XC", 0},  {50, "L", 0},   {49, "IL", 2},  {45, "VL", 1},  {40, "XL", 0},
        {10, "X", 0},   {9, "IX", 0},   {5, "V", 0},    {4, "IV", 0},   {1, "I", 0}};
    std::string out;
    for (const auto& numeral : numerals) {
        // Skips pairs that the chosen form doesn't allow yet. 499 gives CDXCIX in form 0, LDVLIV
        // in form 1 and ID in form 4.
        if (numeral.form > form) continue;
        while (n >= numeral.value) {
            out += numeral.text;
            n -= numeral.value;
        }
    }
    return Scalar(out);
}

Value rand(Evaluator&, const Args&) {
    // Each thread seeds its own generator on first use, so threads share no state and need no
    // lock. The result can be 0 but is meant to stay below 1.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(generator);
}

Value randBetween(Evaluator& ev, const Args& args) {
    return binaryNumbers(ev, args, 0, [](double low, double high) -> Scalar {
        // Moves both limits inward to whole numbers: 1.5 and 4.2 become 2 and 4. When no whole
        // number lies between them, as with 1.2 and 1.8, the lower limit passes the upper one and
        // the result is a Num error.
        double a = std::ceil(low), b = std::floor(high);
        if (a > b) return CellError::Num;
        thread_local std::mt19937_64 generator{std::random_device{}()};
        // Drawing up to b + 1 and rounding down gives b the same chance as the others: for 2 to 4,
        // the range from 2 to 5 splits into three equal parts.
        return std::floor(std::uniform_real_distribution<double>(a, b + 1)(generator));
    });
}

// CEILING and FLOOR: to a multiple of significance, which must share the
// number's sign.
Value multipleWith(Evaluator& ev, const Args& args, bool up) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    // The default takes the number's sign, so a number alone never fails the sign check below.
    Scalar s = numberArg(ev, args, 1, x.number() < 0 ? -1 : 1);
    if (s.isError()) return s;
    double n = x.number(), m = s.number();
    // Has to come before the division. The two functions differ here: CEILING answers 0, FLOOR a
    // division error.
    if (m == 0) return up ? Scalar(0.0) : Scalar(CellError::Div0);
    // Only a positive number with a negative significance is refused. -2.5 with 2 goes through:
    // the quotient is -1.25, so CEILING gives -2 and FLOOR gives -4.
    if (n > 0 && m < 0) return CellError::Num;
    double q = n / m;
    // A quotient that is whole but for binary error is taken as whole. 0.3 / 0.1 comes out just
    // below 3, and floor would otherwise make it 2.
    double r = std::fabs(q - std::round(q)) < 1e-12 ? std::round(q)
               : up                                 ? std::ceil(q)
                                                    : std::floor(q);
    return finiteNumber(r * m);
}
Value ceiling(Evaluator& ev, const Args& args) { return multipleWith(ev, args, true); }

// CEILING.PRECISE and FLOOR.PRECISE: toward +/- infinity whatever the signs.
Value precise(Evaluator& ev, const Args& args, bool up) {
    Scalar x = numberArg(ev, args, 0);
    if (x.isError()) return x;
    Scalar s = numberArg(ev, args, 1, 1);
    if (s.isError()) return s;
    // Without the significance's sign, ceil goes up and floor goes down for negative numbers too:
    // -4.3 with 2 gives -4 and -6.
    double m = std::fabs(s.number());
    if (m == 0) return 0.0;
    double q = x.number() / m;
    double r = std::fabs(q - std::round(q)) < 1e-12 ? std::round(q)
               : up                                 ? std::ceil(q)
                                                    : std::floor(q);
    return finiteNumber(r * m);
}
Value ceilingPrecise(Evaluator& ev, const Args& args) { return precise(ev, args, true); }
Value floorPrecise(Evaluator& ev, const Args& args) { return precise(ev, args, false); }
Value floor(Evaluator& ev, const Args& args) { return multipleWith(ev, args, false); }

Value mround(Evaluator& ev, const Args& args) {
    return binaryNumbers(ev, args, 0, [](double n, double m) -> Scalar {
        if (m == 0) return 0.0;
        // The signs must agree, though either number may be negative: -10 with -3 has the quotient
        // 3.33, which rounds to 3 and gives -9.
        if (n * m < 0) return CellError::Num;
        // Uses the same rounding as ROUND, so a half goes away from zero: 7.5 with 3 gives 2.5,
        // then 3, then 9.
        return roundDigits(n / m, 0, 0) * m;
    });
}

Value combin(Evaluator& ev, const Args& args) {
    return binaryNumbers(ev, args, 0, [](double n, double k) -> Scalar {
        n = std::trunc(n);
        k = std::trunc(k);
        if (n < 0 || k < 0 || k > n) return CellError::Num;
        double r = 1;
        // Multiplies before dividing, so that each step ends on a whole number, itself a smaller
        // binomial coefficient. For 5 and 2 the steps are 1 * 4 / 1 = 4 and 4 * 5 / 2 = 10.
        for (int i = 1; i <= int(k); ++i) r = r * (n - k + i) / i;
        return std::round(r);
    });
}

Value gcdOrLcm(Evaluator& ev, const Args& args, bool lcm) {
    auto n = collectNumbers(ev, args);
    if (n.error) return *n.error;
    // The starting value must leave the first number unchanged: gcd(0, v) and lcm(1, v) are both
    // v.
    long long acc = lcm ? 1 : 0;
    for (double x : n.values) {
        if (x < 0) return CellError::Num;
        long long v = (long long)std::trunc(x);
        if (lcm) {
            // One zero settles the least common multiple, so the numbers after it aren't looked
            // at. Fractions have been cut off by now, so 0.5 counts as zero too.
            if (v == 0) return 0.0;
            acc = std::lcm(acc, v);
        } else {
            acc = std::gcd(acc, v);
        }
    }
    return double(acc);
}
Value gcd(Evaluator& ev, const Args& args) { return gcdOrLcm(ev, args, false); }
Value lcm(Evaluator& ev, const Args& args) { return gcdOrLcm(ev, args, true); }

// SUMPRODUCT: the arrays must have the same size; non-numbers count as 0.
Value sumProduct(Evaluator& ev, const Args& args) {
    std::vector<Matrix> arrays;
    for (const Node& arg : args) arrays.push_back(ev.matrix(arg));
    for (const Matrix& m : arrays) {
        // Compares the shape and not just the number of cells, so 2 by 3 doesn't go with 3 by 2.
        if (m.rows != arrays.front().rows || m.columns != arrays.front().columns)
            return CellError::Value;
    }
    double total = 0;
    for (std::size_t i = 0; i < arrays.front().cells.size(); ++i) {
        double p = 1;
        for (const Matrix& m : arrays) {
            const Scalar& s = m.cells[i];
            if (s.isError()) return s;
            // Something other than a number makes the whole product at this position 0, and that
            // includes TRUE. The loop still goes on, so an error in a later array is found.
            p *= s.isNumber() ? s.number() : 0;
        }
        total += p;
    }
    return finiteNumber(total);
}

Value sumX(Evaluator& ev, const Args& args, double (*term)(double, double)) {
    Matrix a = ev.matrix(args[0]), b = ev.matrix(args[1]);
    // Compares only the number of cells; pairs are then formed in storage order, whatever the two
    // shapes are.
    if (a.cells.size() != b.cells.size()) return CellError::NA;
    double total = 0;
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        if (a.cells[i].isError()) return a.cells[i];
        if (b.cells[i].isError()) return b.cells[i];
        // A pair with a cell that isn't a number is left out entirely, whereas SUMPRODUCT counts
        // such a cell as 0. In SUMX2PY2 a text next to a 5 therefore adds nothing, not 25.
        if (a.cells[i].isNumber() && b.cells[i].isNumber())
            total += term(a.cells[i].number(), b.cells[i].number());
    }
    return finiteNumber(total);
}
Value sumX2mY2(Evaluator& ev, const Args& args) {
    return sumX(ev, args, [](double x, double y) { return x * x - y * y; });
}
Value sumX2pY2(Evaluator& ev, const Args& args) {
    return sumX(ev, args, [](double x, double y) { return x * x + y * y; });
}
Value sumXmY2(Evaluator& ev, const Args& args) {
    return sumX(ev, args, [](double x, double y) { return (x - y) * (x - y); });
}

// Several names may share a function, as CEILING.PRECISE and ISO.CEILING do. The last flag is set
// on the functions that read their arguments with ev.matrix, and the one before it on those whose
// result changes though their arguments don't.
const Function functions[] = {
    {"SUM", 1, -1, sum},
    {"PRODUCT", 1, -1, product},
    {"SUMSQ", 1, -1, sumsq},
    {"ROUND", 2, 2, round},
    {"ROUNDUP", 2, 2, roundUp},
    {"ROUNDDOWN", 2, 2, roundDown},
    {"TRUNC", 1, 2, trunc},
    {"INT", 1, 1, unary<intPart>},
    {"ABS", 1, 1, unary<std::fabs>},
    {"SIGN", 1, 1, unary<sign>},
    {"SQRT", 1, 1, unary<sqrtChecked>},
    {"EXP", 1, 1, unary<std::exp>},
    {"LN", 1, 1, unary<lnChecked>},
    {"LOG10", 1, 1, unary<log10Checked>},
    {"LOG", 1, 2, log},
    {"MOD", 2, 2, mod},
    {"QUOTIENT", 2, 2, quotient},
    {"POWER", 2, 2, power},
    {"PI", 0, 0, pi},
    {"SIN", 1, 1, unary<std::sin>},
    {"COS", 1, 1, unary<std::cos>},
    {"TAN", 1, 1, unary<std::tan>},
    {"ASIN", 1, 1, unary<asinChecked>},
    {"ACOSH", 1, 1, unary<acoshChecked>},
    {"ASINH", 1, 1, unary<std::asinh>},
    {"ATANH", 1, 1, unary<atanhChecked>},
    {"FACTDOUBLE", 1, 1, unary<factDouble>},
    {"SQRTPI", 1, 1, unary<sqrtPi>},
    {"MULTINOMIAL", 1, -1, multinomial},
    {"SERIESSUM", 4, 4, seriesSum},
    {"ROMAN", 1, 2, roman},
    {"CEILING.PRECISE", 1, 2, ceilingPrecise},
    {"ISO.CEILING", 1, 2, ceilingPrecise},
    {"FLOOR.PRECISE", 1, 2, floorPrecise},
    {"ACOS", 1, 1, unary<acosChecked>},
    {"ATAN", 1, 1, unary<std::atan>},
    {"ATAN2", 2, 2, atan2},
    {"SINH", 1, 1, unary<std::sinh>},
    {"COSH", 1, 1, unary<std::cosh>},
    {"TANH", 1, 1, unary<std::tanh>},
    {"RADIANS", 1, 1, unary<radians>},
    {"DEGREES", 1, 1, unary<degrees>},
    {"EVEN", 1, 1, unary<even>},
    {"ODD", 1, 1, unary<odd>},
    {"FACT", 1, 1, unary<fact>},
    {"COMBIN", 2, 2, combin},
    {"GCD", 1, -1, gcd},
    {"LCM", 1, -1, lcm},
    {"CEILING", 1, 2, ceiling},
    {"ECMA.CEILING", 2, 2, ceiling},
    {"FLOOR", 1, 2, floor},
    {"MROUND", 2, 2, mround},
    {"RAND", 0, 0, rand, true},
    {"RANDBETWEEN", 2, 2, randBetween, true},
    {"SUMPRODUCT", 1, 255, sumProduct, false, true},
    {"SUMX2MY2", 2, 2, sumX2mY2, false, true},
    {"SUMX2PY2", 2, 2, sumX2pY2, false, true},
    {"SUMXMY2", 2, 2, sumXmY2, false, true},
};

}  // namespace

// The span points into the constant table above, which lasts as long as the program, so callers
// may keep it.
std::span<const Function> mathFunctions() { return functions; }

}  // namespace spreadsheet::calc
