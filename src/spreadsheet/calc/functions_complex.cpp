// Complex-number functions on the text form "a+bi" (or "a+bj").
#include <charconv>
#include <complex>

#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

using Complex = std::complex<double>;

// The suffix travels with the value so that a result can be written with the letter its argument
// used.
struct Parsed {
    Complex z;
    char suffix = 0;  // 'i', 'j', or 0 when the text names none
};

// A signed decimal number that fills the whole text.
std::optional<double> strictNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = text.front() == '-';
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    // The sign is stripped by hand because from_chars rejects a leading "+". A second sign has to
    // be refused here, or from_chars would accept the "-3" left over from "+-3".
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters fail the match, so "3x" is not read as 3; a value out of range fails
    // too.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

// The application's complex texts: "3", "-2.5i", "i", "1E3-4j", "" (zero).
std::optional<Parsed> parseComplex(std::string_view text) {
    Parsed out;
    if (text.empty()) return out;
    char last = text.back();
    // Without a suffix the whole text must be one real number, so "3+4" is refused.
    if (last != 'i' && last != 'j') {
        auto real = strictNumber(text);
        if (!real) return std::nullopt;
        out.z = *real;
        return out;
    }
    out.suffix = last;
    text.remove_suffix(1);
    // The imaginary part starts at the last sign that is not an exponent's.
    std::size_t split = 0;
    // Runs from the back down to index 1, so text[i - 1] is always valid. In "1E3-4" the split
    // falls before "-4"; in "2E-5" the sign belongs to the exponent, split stays 0 and all of it
    // is imaginary. A sign at index 0 likewise leaves split at 0.
    for (std::size_t i = text.size(); i-- > 1;)
        if ((text[i] == '+' || text[i] == '-') && text[i - 1] != 'e' && text[i - 1] != 'E') {
            split = i;
            break;
        }
    std::string_view realText = text.substr(0, split), imagText = text.substr(split);
    double real = 0, imag = 0;
    if (!realText.empty()) {
        auto r = strictNumber(realText);
        if (!r) return std::nullopt;
        real = *r;
    }
    // A missing coefficient means one: "i" and "3+i" have the imaginary part 1, "3-i" has -1.
    if (imagText.empty() || imagText == "+") {
        imag = 1;
    } else if (imagText == "-") {
        imag = -1;
    } else {
        auto m = strictNumber(imagText);
        if (!m) return std::nullopt;
        imag = *m;
    }
    out.z = {real, imag};
    return out;
}

// An empty result is the mark for a number that is not finite; complexResult turns it into #NUM!.
std::string complexText(Complex z, char suffix) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return {};
    std::string real = toText(z.real()).text();
    // A zero imaginary part drops the suffix too, so 3+0j is written "3", and zero is "0" rather
    // than an empty text.
    if (z.imag() == 0) return real;
    // Unit coefficients are left out: 3 and -1 with the suffix j give "3-j".
    std::string imag = z.imag() == 1 ? "" : z.imag() == -1 ? "-" : toText(z.imag()).text();
    imag += suffix ? suffix : 'i';
    if (z.real() == 0) return imag;
    // A negative imaginary part brings its own sign; only a positive one needs the "+".
    return real + (z.imag() > 0 ? "+" : "") + imag;
}

Scalar complexResult(Complex z, char suffix) {
    std::string text = complexText(z, suffix);
    if (text.empty()) return CellError::Num;
    return Scalar(text);
}

// A complex argument: numbers are real, texts are parsed; booleans are
// #VALUE! and unreadable texts #NUM!.
std::optional<Parsed> complexOf(const Scalar& s, Scalar& error) {
    // Sets error exactly when it returns nullopt, so callers test the optional and then return
    // error. The kinds are ruled out one by one until only text is left for text() to read.
    if (s.isError()) {
        error = s;
        return std::nullopt;
    }
    if (s.isNumber()) return Parsed{s.number(), 0};
    if (s.isEmpty()) return Parsed{};
    if (s.isBoolean()) {
        error = CellError::Value;
        return std::nullopt;
    }
    auto parsed = parseComplex(s.text());
    if (!parsed) error = CellError::Num;
    return parsed;
}

// Indexes args without a check, so the minimum count in the function table has to cover i.
std::optional<Parsed> complexArg(Evaluator& ev, const Args& args, std::size_t i, Scalar& error) {
    return complexOf(ev.scalar(args[i]), error);
}

Value complexFunction(Evaluator& ev, const Args& args) {
    Scalar real = numberArg(ev, args, 0), imag = numberArg(ev, args, 1);
    Scalar suffix = textArg(ev, args, 2, "i");
    // All three arguments are read before this check, and the first error in argument order is
    // returned.
    for (const Scalar* s : {&real, &imag, &suffix})
        if (s->isError()) return *s;
    // An empty suffix text counts as "i"; any other text than "i" or "j", capitals included, is
    // #VALUE!.
    std::string sfx = suffix.text().empty() ? "i" : suffix.text();
    if (sfx != "i" && sfx != "j") return CellError::Value;
    return complexResult({real.number(), imag.number()}, sfx[0]);
}

// A function of one complex number giving a number.
template <double (*F)(Complex)>
Value toReal(Evaluator& ev, const Args& args) {
    Scalar error;
    auto z = complexArg(ev, args, 0, error);
    if (!z) return error;
    return finiteNumber(F(z->z));
}

double realPart(Complex z) { return z.real(); }
double imaginaryPart(Complex z) { return z.imag(); }
double magnitude(Complex z) { return std::abs(z); }

// Kept apart from toReal because zero has no angle and gives #DIV/0!; 1+i gives pi/4.
Value imArgument(Evaluator& ev, const Args& args) {
    Scalar error;
    auto z = complexArg(ev, args, 0, error);
    if (!z) return error;
    if (z->z == Complex(0, 0)) return CellError::Div0;
    return std::arg(z->z);
}

// A function of one complex number giving one; nullopt where it is undefined.
template <std::optional<Complex> (*F)(Complex)>
Value toComplex(Evaluator& ev, const Args& args) {
    Scalar error;
    auto z = complexArg(ev, args, 0, error);
    if (!z) return error;
    auto result = F(z->z);
    if (!result) return CellError::Num;
    // The result keeps the argument's letter: the conjugate of "3+4j" is "3-4j". A result that
    // overflowed becomes #NUM! here.
    return complexResult(*result, z->suffix);
}

// These wrappers return an optional only to fit the template parameter of toComplex; they never
// return nullopt themselves.
std::optional<Complex> conjugate(Complex z) { return std::conj(z); }
std::optional<Complex> cosine(Complex z) { return std::cos(z); }
std::optional<Complex> sine(Complex z) { return std::sin(z); }
std::optional<Complex> tangent(Complex z) { return std::tan(z); }
std::optional<Complex> cosineH(Complex z) { return std::cosh(z); }
std::optional<Complex> sineH(Complex z) { return std::sinh(z); }
std::optional<Complex> exponential(Complex z) { return std::exp(z); }
// The zero test here also serves the secant, cosecant and cotangent families: the cosecant of 0
// divides by sin 0 = 0 and so ends as #NUM!.
std::optional<Complex> reciprocal(Complex z) {
    if (z == Complex(0, 0)) return std::nullopt;
    return 1.0 / z;
}
std::optional<Complex> secant(Complex z) { return reciprocal(std::cos(z)); }
std::optional<Complex> cosecant(Complex z) { return reciprocal(std::sin(z)); }
std::optional<Complex> cotangent(Complex z) { return reciprocal(std::tan(z)); }
std::optional<Complex> secantH(Complex z) { return reciprocal(std::cosh(z)); }
std::optional<Complex> cosecantH(Complex z) { return reciprocal(std::sinh(z)); }
// The principal value: the logarithm of the modulus as the real part and the angle as the
// imaginary part. Zero has no logarithm.
std::optional<Complex> logarithm(Complex z) {
    if (z == Complex(0, 0)) return std::nullopt;
    return Complex(std::log(std::abs(z)), std::arg(z));
}
// Changes the base by dividing both parts by ln 10; the undefined case of zero is passed on.
std::optional<Complex> logarithm10(Complex z) {
    auto ln = logarithm(z);
    if (!ln) return ln;
    return *ln / std::log(10.0);
}
std::optional<Complex> logarithm2(Complex z) {
    auto ln = logarithm(z);
    if (!ln) return ln;
    return *ln / std::log(2.0);
}
// Roots and powers in polar form, as the application computes them.
std::optional<Complex> polarPower(Complex z, double n) {
    double r = std::abs(z);
    if (r == 0) {
        // Zero has to be handled apart from the polar formula: a positive power of it is 0, a zero
        // or negative power is undefined and becomes #NUM!.
        if (n <= 0) return std::nullopt;
        return Complex(0, 0);
    }
    // Raises the modulus to n and multiplies the angle by n: i has modulus 1 and angle pi/2, so
    // its square has angle pi, which is -1 up to rounding.
    return std::polar(std::pow(r, n), n * std::arg(z));
}
std::optional<Complex> squareRoot(Complex z) { return polarPower(z, 0.5); }

// An error in the complex argument is returned before the exponent is evaluated.
Value imPower(Evaluator& ev, const Args& args) {
    Scalar error;
    auto z = complexArg(ev, args, 0, error);
    if (!z) return error;
    Scalar n = numberArg(ev, args, 1);
    if (n.isError()) return n;
    auto result = polarPower(z->z, n.number());
    if (!result) return CellError::Num;
    return complexResult(*result, z->suffix);
}

// Two numbers written with different suffixes do not combine.
bool combineSuffix(char& into, char suffix) {
    // A real number carries no suffix and combines with either letter: "1+2i" with 3 keeps i,
    // while "1+2i" with "2j" fails. into changes only on success.
    if (!suffix) return true;
    if (into && into != suffix) return false;
    into = suffix;
    return true;
}

// Mixed suffixes give #VALUE! before a zero divisor is looked at, which gives #NUM!. For example,
// 4+2i divided by 1+i is 3-i.
Value twoComplex(Evaluator& ev, const Args& args, bool divide) {
    Scalar error;
    auto a = complexArg(ev, args, 0, error);
    if (!a) return error;
    auto b = complexArg(ev, args, 1, error);
    if (!b) return error;
    char suffix = a->suffix;
    if (!combineSuffix(suffix, b->suffix)) return CellError::Value;
    if (!divide) return complexResult(a->z - b->z, suffix);
    if (b->z == Complex(0, 0)) return CellError::Num;
    return complexResult(a->z / b->z, suffix);
}
Value imSub(Evaluator& ev, const Args& args) { return twoComplex(ev, args, false); }
Value imDiv(Evaluator& ev, const Args& args) { return twoComplex(ev, args, true); }

// IMSUM and IMPRODUCT: every value of every argument, ranges included
// (their empty cells left out).
Value fold(Evaluator& ev, const Args& args, bool product) {
    // Starts from the neutral element, so arguments that contribute nothing leave 1 for a product
    // and 0 for a sum.
    Complex total = product ? 1 : 0;
    char suffix = 0;
    Scalar error;
    for (const Node& arg : args) {
        if (arg.kind == Node::Kind::Missing) continue;
        Value v = ev.evaluate(arg);
        auto add = [&](const Scalar& s) {
            // error doubles as the stop flag: while it is empty no error has occurred. The walk
            // over a range cannot be ended early, so later elements are ignored and the first
            // error stands.
            if (!error.isEmpty()) return;
            auto z = complexOf(s, error);
            if (!z) return;
            if (!combineSuffix(suffix, z->suffix)) {
                error = CellError::Value;
                return;
            }
            total = product ? total * z->z : total + z->z;
        };
        if (v.isScalar())
            add(v.scalar);
        else
            ev.forEach(v, [&](const Scalar& s, bool) { add(s); });
        // Checked after each argument, so the arguments behind a failing one are not evaluated.
        if (!error.isEmpty()) return error;
    }
    return complexResult(total, suffix);
}
Value imSum(Evaluator& ev, const Args& args) { return fold(ev, args, false); }
Value imProduct(Evaluator& ev, const Args& args) { return fold(ev, args, true); }

// Each template instance is a separate plain function. The maximum of -1 lets IMSUM and IMPRODUCT
// take any number of arguments, which fold walks through.
const Function functions[] = {
    {"COMPLEX", 2, 3, complexFunction},
    {"IMREAL", 1, 1, toReal<realPart>},
    {"IMAGINARY", 1, 1, toReal<imaginaryPart>},
    {"IMABS", 1, 1, toReal<magnitude>},
    {"IMARGUMENT", 1, 1, imArgument},
    {"IMCONJUGATE", 1, 1, toComplex<conjugate>},
    {"IMCOS", 1, 1, toComplex<cosine>},
    {"IMSIN", 1, 1, toComplex<sine>},
    {"IMTAN", 1, 1, toComplex<tangent>},
    {"IMSEC", 1, 1, toComplex<secant>},
    {"IMCSC", 1, 1, toComplex<cosecant>},
    {"IMCOT", 1, 1, toComplex<cotangent>},
    {"IMCOSH", 1, 1, toComplex<cosineH>},
    {"IMSINH", 1, 1, toComplex<sineH>},
    {"IMSECH", 1, 1, toComplex<secantH>},
    {"IMCSCH", 1, 1, toComplex<cosecantH>},
    {"IMEXP", 1, 1, toComplex<exponential>},
    {"IMLN", 1, 1, toComplex<logarithm>},
    {"IMLOG10", 1, 1, toComplex<logarithm10>},
    {"IMLOG2", 1, 1, toComplex<logarithm2>},
    {"IMSQRT", 1, 1, toComplex<squareRoot>},
    {"IMPOWER", 2, 2, imPower},
    {"IMSUB", 2, 2, imSub},
    {"IMDIV", 2, 2, imDiv},
    {"IMSUM", 1, -1, imSum},
    {"IMPRODUCT", 1, -1, imProduct},
};

}  // namespace

std::span<const Function> complexFunctions() { return functions; }

}  // namespace spreadsheet::calc
