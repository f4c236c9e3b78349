// Bessel functions of integer order. I and J recur downward from a high
// order (Miller's method), K from polynomial approximations of K0 and K1 and
// Y from the C library; the application's values agree with these methods.
#include <math.h>

#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// Horner's scheme, with the coefficients listed from the constant term up and read from the back:
// {1, 2, 3} at t = 2 runs 3, 8, 17.
double polynomial(double t, std::initializer_list<double> coefficients) {
    double result = 0;
    for (auto it = std::rbegin(coefficients); it != std::rend(coefficients); ++it)
        result = result * t + *it;
    return result;
}

// Polynomial approximations of I0, I1, K0 and K1 (|error| below 2e-7).
double besselI0(double x) {
    // I0 is an even function, so the sign of x does not matter. For very large arguments exp
    // overflows to infinity, which bessel reports as #NUM!.
    double ax = std::fabs(x);
    if (ax < 3.75) {
        double t = (x / 3.75) * (x / 3.75);
        return polynomial(t, {1, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813});
    }
    double t = 3.75 / ax;
    return std::exp(ax) / std::sqrt(ax) *
           polynomial(t, {0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281, -0.02057706,
                          0.02635537, -0.01647633, 0.00392377});
}

double besselI1(double x) {
    double ax = std::fabs(x), result;
    if (ax < 3.75) {
        double t = (x / 3.75) * (x / 3.75);
        result = ax * polynomial(t, {0.5, 0.87890594, 0.51498869, 0.15084934, 0.02658733,
                                     0.00301532, 0.00032411});
    } else {
        double t = 3.75 / ax;
        result = std::exp(ax) / std::sqrt(ax) *
                 polynomial(t, {0.39894228, -0.03988024, -0.00362018, 0.00163801, -0.01031555,
                                0.02282967, -0.02895312, 0.01787654, -0.00420059});
    }
    // I1 is an odd function: both branches work on |x| and the sign is put back here.
    return x < 0 ? -result : result;
}

// Needs x > 0 because of the logarithm and the division; bessel ensures it through PositiveOnly.
// The small range builds on besselI0, the large one on a decaying exponential.
double besselK0(double x) {
    if (x <= 2) {
        double y = x * x / 4;
        return -std::log(x / 2) * besselI0(x) +
               polynomial(y, {-0.57721566, 0.42278420, 0.23069756, 0.03488590, 0.00262698,
                              0.00010750, 0.00000740});
    }
    double y = 2 / x;
    return std::exp(-x) / std::sqrt(x) *
           polynomial(y, {1.25331414, -0.07832358, 0.02189568, -0.01062446, 0.00587872, -0.00251540,
                          0.00053208});
}

// Same ranges and precondition as besselK0. In the small range only the polynomial is divided by
// x, not the logarithmic term.
double besselK1(double x) {
    if (x <= 2) {
        double y = x * x / 4;
        return std::log(x / 2) * besselI1(x) +
               polynomial(y, {1, 0.15443144, -0.67278579, -0.18156897, -0.01919402, -0.00110404,
                              -0.00004686}) /
                   x;
    }
    double y = 2 / x;
    return std::exp(-x) / std::sqrt(x) *
           polynomial(y, {1.25331414, 0.23498619, -0.03655620, 0.01504268, -0.00780353, 0.00325614,
                          -0.00068245});
}

// The order to start the downward recurrence from: high enough above both
// the order and the argument for the ratios to have settled.
int startingOrder(int n, double x) {
    // Order 2 at x = 1 gives max(20, 32) = 32; order 100 at x = 1 gives 2 * (100 + 63) = 326.
    int fromOrder = 2 * (n + int(std::sqrt(40.0 * n)));
    return std::max(fromOrder, 2 * int(std::fabs(x)) + 30) / 2 * 2;
}

double besselI(int n, double x) {
    if (n == 0) return besselI0(x);
    if (n == 1) return besselI1(x);
    // Every order above 0 vanishes at 0, and the recurrence below would divide by zero.
    if (x == 0) return 0;
    // The recurrence I(j-1) = I(j+1) + (2j/x) I(j) starts from the arbitrary pair 0 and 1, so it
    // yields the orders only up to a common factor.
    double twoOverX = 2 / std::fabs(x), next = 0, current = 1, result = 0;
    for (int j = startingOrder(n, x); j > 0; --j) {
        double previous = next + j * twoOverX * current;
        next = current;
        current = previous;
        // All three values shrink by the same factor, which leaves their ratios, the only thing
        // used at the end, unchanged.
        if (std::fabs(current) > 1e10) {  // rescale to stay in range
            current *= 1e-10;
            next *= 1e-10;
            result *= 1e-10;
        }
        // After the shift above, next holds order j and current order j - 1.
        if (j == n) result = next;
    }
    // current now stands for order 0, so result / current is the ratio of In to I0, and the known
    // I0 supplies the scale.
    result *= besselI0(x) / current;
    return x < 0 && n % 2 ? -result : result;
}

double besselJ(int n, double x) {
    double ax = std::fabs(x);
    if (n == 0) return ::j0(x);
    if (n == 1) return ::j1(x);
    if (x == 0) return 0;
    double result = 0;
    if (ax > n) {
        // Upward recurrence is stable above the order.
        double previous = ::j0(ax), current = ::j1(ax);
        // Each pass goes from orders j - 1 and j to j + 1; for n = 3 the two passes give J2 and
        // J3.
        for (int j = 1; j < n; ++j) {
            double following = j * 2 / ax * current - previous;
            previous = current;
            current = following;
        }
        result = current;
    } else {
        // Downward from a high order, normalized by J0 + 2 (J2 + J4 + ...) = 1.
        double twoOverX = 2 / ax, next = 0, current = 1, evenSum = 0;
        bool even = false;
        // The start must be even: the first pass then produces an odd order, which matches even
        // being false. Order 2 starts from 2 * ((2 + 8) / 2) = 10.
        int start = 2 * ((n + int(std::sqrt(40.0 * n))) / 2);
        for (int j = start; j > 0; --j) {
            double previous = j * twoOverX * current - next;
            next = current;
            current = previous;
            if (std::fabs(current) > 1e10) {
                current *= 1e-10;
                next *= 1e-10;
                result *= 1e-10;
                evenSum *= 1e-10;
            }
            if (even) evenSum += current;
            even = !even;
            if (j == n) result = next;
        }
        // evenSum contains order 0 as well, but the normalizing sum counts it only once, so
        // doubling needs one current taken off again.
        result /= 2 * evenSum - current;
    }
    // The work above used |x|; odd orders change sign with x.
    return x < 0 && n % 2 ? -result : result;
}

// K grows with the order, so the upward recurrence K(j+1) = K(j-1) + (2j/x) K(j) is stable. It may
// overflow to infinity at high orders, which bessel turns into #NUM!.
double besselK(int n, double x) {
    double previous = besselK0(x);
    if (n == 0) return previous;
    double current = besselK1(x);
    for (int j = 1; j < n; ++j) {
        double following = previous + j * 2 / x * current;
        previous = current;
        current = following;
    }
    return current;
}

// The formula and its domain are template arguments, so each instance is a plain function that
// fits the call pointer of a table entry.
template <double (*F)(int, double), bool PositiveOnly>
Value bessel(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0), n = integerArg(ev, args, 1);
    if (x.isError()) return x;
    if (n.isError()) return n;
    // Checked before the cast to int, and it bounds the length of the recurrences. The order is
    // already truncated: 2.9 counts as 2 and -0.5 passes as 0.
    if (n.number() < 0 || n.number() > 10000) return CellError::Num;
    if (PositiveOnly && x.number() <= 0) return CellError::Num;
    return finiteNumber(F(int(n.number()), x.number()));
}

// Gives the C library's yn the (int, double) form that bessel takes. Y has no finite value at 0,
// hence PositiveOnly in the table.
double besselY(int n, double x) { return ::yn(n, x); }

// Lookups keep pointers to these entries, so the array needs static lifetime.
const Function functions[] = {
    {"BESSELI", 2, 2, bessel<besselI, false>},
    {"BESSELJ", 2, 2, bessel<besselJ, false>},
    {"BESSELK", 2, 2, bessel<besselK, true>},
    {"BESSELY", 2, 2, bessel<besselY, true>},
};

}  // namespace

std::span<const Function> besselFunctions() { return functions; }

}  // namespace spreadsheet::calc
