// Engineering functions: number bases and steps.
#include <cctype>

#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// Digits of a base as the application reads them: at most ten, where a
// tenth digit in the upper half of the base makes the number negative.
std::optional<long long> fromBase(const std::string& text, int base) {
    // Ten digits is also what keeps the sum small: the largest base used here, 16, reaches at most
    // 16^10 - 1, far inside a long long. Empty text passes the loop untouched and gives 0.
    if (text.size() > 10) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        // Letters count in either case, so "f" and "F" are both 15. Any other character, a minus
        // sign or a space included, becomes 99, which is above every base used here and is refused
        // below.
        int digit = std::isdigit(static_cast<unsigned char>(c))   ? c - '0'
                    : std::isalpha(static_cast<unsigned char>(c)) ? std::toupper(c) - 'A' + 10
                                                                  : 99;
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
    }
    // Ten digits with the top one set are negative.
    long long whole = 1;
    for (int i = 0; i < 10; ++i) whole *= base;
    // In base 2 the whole is 1024, so "1111111111" is 1023, at least 512, and becomes -1.
    // "111111111" has nine digits and stays 511.
    if (text.size() == 10 && value >= whole / 2) value -= whole;
    return value;
}

std::string toBase(long long value, int base, int places) {
    long long whole = 1;
    for (int i = 0; i < 10; ++i) whole *= base;
    // Adding base^10 gives the ten-digit complement: -1 in base 2 becomes 1023, written
    // "1111111111". The value must not lie below -whole / 2, which convert checks before calling.
    if (value < 0) value += whole;
    std::string out;
    // The test comes after the body so that 0 still yields one digit.
    do {
        int digit = int(value % base);
        out.insert(out.begin(), char(digit < 10 ? '0' + digit : 'A' + digit - 10));
        value /= base;
    } while (value > 0);
    if (places > int(out.size())) out.insert(0, std::size_t(places - int(out.size())), '0');
    return out;
}

// Limits of the decimal value each base takes, as the application's.
long long limit(int base) {
    // Each limit is half of base^10, for example 2^10 / 2 = 512, and so matches the point where
    // fromBase turns negative.
    switch (base) {
        case 2:
            return 512;
        case 8:
            return 536870912;
        default:
            return 549755813888;
    }
}

template <int From, int To>
Value convert(Evaluator& ev, const Args& args) {
    // Every conversion goes through this decimal value, whatever the two bases are.
    long long value = 0;
    if constexpr (From == 10) {
        Scalar n = integerArg(ev, args, 0);
        if (n.isError()) return n;
        value = (long long)n.number();
    } else {
        Scalar t = textArg(ev, args, 0);
        if (t.isError()) return t;
        auto parsed = fromBase(t.text(), From);
        if (!parsed) return CellError::Num;
        value = *parsed;
    }
    if constexpr (To == 10) {
        return double(value);
    } else {
        // The range is uneven, as in any complement form: base 2 takes -512 to 511.
        if (value < -limit(To) || value >= limit(To)) return CellError::Num;
        Scalar places = integerArg(ev, args, 1, 0);
        if (places.isError()) return places;
        // An omitted count reads as 0 and means no padding. A 0 given outright passes here, but
        // then a non-negative result is refused below, since it has at least one digit.
        if (given(args, 1) && (places.number() < 0 || places.number() > 10)) return CellError::Num;
        // Negative results already fill all ten digits, so the count is checked but has no effect
        // on them.
        std::string out = toBase(value, To, value < 0 ? 0 : int(places.number()));
        if (given(args, 1) && value >= 0 && int(out.size()) > int(places.number()))
            return CellError::Num;
        return Scalar(out);
    }
}

Value delta(Evaluator& ev, const Args& args) {
    Scalar a = numberArg(ev, args, 0), b = numberArg(ev, args, 1, 0);
    if (a.isError()) return a;
    if (b.isError()) return b;
    // The comparison is exact, without a tolerance. An omitted second argument compares with 0.
    return a.number() == b.number() ? 1.0 : 0.0;
}

Value gestep(Evaluator& ev, const Args& args) {
    Scalar a = numberArg(ev, args, 0), b = numberArg(ev, args, 1, 0);
    if (a.isError()) return a;
    if (b.isError()) return b;
    return a.number() >= b.number() ? 1.0 : 0.0;
}

const Function functions[] = {
    {"BIN2DEC", 1, 1, convert<2, 10>},
    {"BIN2HEX", 1, 2, convert<2, 16>},
    {"BIN2OCT", 1, 2, convert<2, 8>},
    {"DEC2BIN", 1, 2, convert<10, 2>},
    {"DEC2HEX", 1, 2, convert<10, 16>},
    {"DEC2OCT", 1, 2, convert<10, 8>},
    {"HEX2BIN", 1, 2, convert<16, 2>},
    {"HEX2DEC", 1, 1, convert<16, 10>},
    {"HEX2OCT", 1, 2, convert<16, 8>},
    {"OCT2BIN", 1, 2, convert<8, 2>},
    {"OCT2DEC", 1, 1, convert<8, 10>},
    {"OCT2HEX", 1, 2, convert<8, 16>},
    {"DELTA", 1, 2, delta},
    {"GESTEP", 1, 2, gestep},
};

}  // namespace

std::span<const Function> engineeringFunctions() { return functions; }

}  // namespace spreadsheet::calc
