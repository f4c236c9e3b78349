// Text functions. Positions and lengths count characters, not bytes.
#include "spreadsheet/calc/criteria.h"
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/calc/number_format.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

using detail::characterCount;
using detail::firstCharacters;

// The characters [start, start + count) of text.
std::string_view characters(std::string_view text, std::size_t start, std::size_t count) {
    // Skips the bytes of the first `start` characters, then takes up to `count` more. The result
    // is a view into `text`, so callers copy it into a string before returning it.
    std::string_view rest = text.substr(firstCharacters(text, start).size());
    return firstCharacters(rest, count);
}

// The byte offset of the character at index.
std::size_t byteOffset(std::string_view text, std::size_t index) {
    // In "éa" the character at index 1 starts at byte 2, since é takes two bytes in UTF-8. The
    // prefix is never longer than the text, so the offset is valid for substr.
    return firstCharacters(text, index).size();
}

// Shared by the functions that turn one text into one result. Each scalar is converted to text
// first, and a failed conversion is returned without calling `f`. Only the first argument goes
// through mapScalar; callers read and check the others beforehand, once for all values.
template <class F>
Value withText(Evaluator& ev, const Args& args, F&& f) {
    return mapScalar(ev, args[0], [&](const Scalar& s) -> Scalar {
        Scalar t = toText(s);
        if (t.isError()) return t;
        return f(t.text());
    });
}

Value side(Evaluator& ev, const Args& args, bool left) {
    Scalar count = numberArg(ev, args, 1, 1);
    if (count.isError()) return count;
    // Must be checked before the conversion below, as a negative number has no defined conversion
    // to an unsigned type. A fraction is dropped, so 2.9 takes two characters.
    if (count.number() < 0) return CellError::Value;
    auto n = std::size_t(count.number());
    return withText(ev, args, [&](const std::string& t) -> Scalar {
        std::size_t length = characterCount(t);
        if (left) return std::string(firstCharacters(t, n));
        // RIGHT starts at length - n: the last 2 of 5 characters start at index 3. The comparison
        // comes first because the unsigned subtraction would wrap around when n exceeds the
        // length.
        return std::string(characters(t, n >= length ? 0 : length - n, n));
    });
}
Value left(Evaluator& ev, const Args& args) { return side(ev, args, true); }
Value right(Evaluator& ev, const Args& args) { return side(ev, args, false); }

Value mid(Evaluator& ev, const Args& args) {
    Scalar start = numberArg(ev, args, 1), count = numberArg(ev, args, 2);
    if (start.isError()) return start;
    if (count.isError()) return count;
    // Positions start at 1, and the limit keeps start - 1 from going below zero. Position 3 with a
    // count of 2 takes "cd" from "abcdef".
    if (start.number() < 1 || count.number() < 0) return CellError::Value;
    return withText(ev, args, [&](const std::string& t) -> Scalar {
        return std::string(
            characters(t, std::size_t(start.number()) - 1, std::size_t(count.number())));
    });
}

Value len(Evaluator& ev, const Args& args) {
    return withText(ev, args,
                    [](const std::string& t) -> Scalar { return double(characterCount(t)); });
}

Value find(Evaluator& ev, const Args& args, bool folded) {
    Scalar what = textArg(ev, args, 0), within = textArg(ev, args, 1);
    if (what.isError()) return what;
    if (within.isError()) return within;
    Scalar start = numberArg(ev, args, 2, 1);
    if (start.isError()) return start;
    std::string haystack = within.text(), needle = what.text();
    // Folding both sides alike is what makes SEARCH ignore case; FIND compares the texts as they
    // are.
    if (folded) {
        haystack = detail::folded(haystack);
        needle = detail::folded(needle);
    }
    std::size_t length = characterCount(haystack);
    // An empty needle may also start one past the end, so finding "" in "abc" from position 4
    // gives 4. Any other needle must start on an existing character.
    if (start.number() < 1 || start.number() > double(length) + (needle.empty() ? 1 : 0))
        return CellError::Value;
    std::size_t from = byteOffset(haystack, std::size_t(start.number()) - 1);
    // Wildcards work only in SEARCH. The match has to cover the whole text it is given, so
    // prefixes of every length are tried at each starting character: "b?d" in "abcd" succeeds at
    // the second character with the prefix "bcd", giving 2. The cost grows quickly with long
    // texts.
    if (folded && needle.find_first_of("*?~") != std::string::npos) {
        for (std::size_t i = std::size_t(start.number()) - 1; i < length; ++i) {
            std::string_view rest = std::string_view(haystack).substr(byteOffset(haystack, i));
            for (std::size_t n = 0; n <= characterCount(rest); ++n)
                if (wildcardMatch(firstCharacters(rest, n), needle)) return double(i + 1);
        }
        return CellError::Value;
    }
    auto found = haystack.find(needle, from);
    if (found == std::string::npos) return CellError::Value;
    // The search works on bytes, so the offset is turned back into a count of characters. In "éa"
    // the letter a is found at byte 2, with one character before it, which gives position 2.
    return double(characterCount(std::string_view(haystack).substr(0, found)) + 1);
}
Value findFunction(Evaluator& ev, const Args& args) { return find(ev, args, false); }
Value search(Evaluator& ev, const Args& args) { return find(ev, args, true); }

std::string upperText(std::string_view t) {
    std::string out(t);
    // The cast is needed because toupper is undefined for negative values, which bytes of 0x80 and
    // above can be as plain char.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

Value upper(Evaluator& ev, const Args& args) {
    return withText(ev, args, [](const std::string& t) -> Scalar { return upperText(t); });
}
Value lower(Evaluator& ev, const Args& args) {
    return withText(ev, args, [](const std::string& t) -> Scalar { return detail::folded(t); });
}
Value proper(Evaluator& ev, const Args& args) {
    return withText(ev, args, [](const std::string& t) -> Scalar {
        std::string out(t);
        bool start = true;
        for (char& c : out) {
            auto u = static_cast<unsigned char>(c);
            if (std::isalpha(u)) {
                c = char(start ? std::toupper(u) : std::tolower(u));
                start = false;
            } else {
                // ASCII characters that aren't letters start a new word, so "o'neil 2nd" becomes
                // "O'Neil 2Nd". Bytes of 0x80 and above belong to multi-byte characters and don't,
                // which keeps the letter after an accented one in lower case.
                start = u < 0x80;
            }
        }
        return out;
    });
}

Value trim(Evaluator& ev, const Args& args) {
    return withText(ev, args, [](const std::string& t) -> Scalar {
        std::string out;
        for (char c : t) {
            // Drops spaces at the start and after another space, so a run shrinks to one: "  a  b
            // " ends up as "a b" once the last space is removed below. Tabs and other white space
            // are kept.
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    });
}

Value clean(Evaluator& ev, const Args& args) {
    return withText(ev, args, [](const std::string& t) -> Scalar {
        std::string out;
        for (char c : t)
            if (static_cast<unsigned char>(c) >= 32) out += c;
        return out;
    });
}

Value substitute(Evaluator& ev, const Args& args) {
    Scalar text = textArg(ev, args, 0), from = textArg(ev, args, 1), to = textArg(ev, args, 2);
    for (const Scalar* s : {&text, &from, &to})
        if (s->isError()) return *s;
    Scalar which = numberArg(ev, args, 3, 0);
    if (which.isError()) return which;
    // The default of 0 only marks an omitted occurrence; when one is given it must be at least 1.
    if (given(args, 3) && which.number() < 1) return CellError::Value;
    const std::string& t = text.text();
    const std::string& f = from.text();
    // An empty search text would be found at the same position forever, so the loop below would
    // not end.
    if (f.empty()) return text;
    std::string out;
    std::size_t pos = 0;
    int occurrence = 0;
    // Copies the text between matches and either the new or the old text for each match. Replacing
    // the second "-" in "a-b-c" by "+" gives "a-b+c". The search goes on after the match in the
    // original text, so replacements are never searched again and matches don't overlap.
    for (;;) {
        auto found = t.find(f, pos);
        if (found == std::string::npos) break;
        ++occurrence;
        out += t.substr(pos, found - pos);
        if (!given(args, 3) || occurrence == int(which.number()))
            out += to.text();
        else
            out += f;
        pos = found + f.size();
    }
    out += t.substr(pos);
    return Scalar(out);
}

Value replace(Evaluator& ev, const Args& args) {
    Scalar text = textArg(ev, args, 0), start = numberArg(ev, args, 1),
           count = numberArg(ev, args, 2), with = textArg(ev, args, 3);
    for (const Scalar* s : {&text, &start, &count, &with})
        if (s->isError()) return *s;
    if (start.number() < 1 || count.number() < 0) return CellError::Value;
    const std::string& t = text.text();
    std::size_t begin = byteOffset(t, std::size_t(start.number()) - 1);
    // The count is measured in characters from `begin`, then turned into bytes. Start 3 and count
    // 2 in "abcdef" give bytes 2 to 4, so replacing them with "X" gives "abXef". A count of 0
    // inserts without removing anything.
    std::size_t end =
        begin +
        firstCharacters(std::string_view(t).substr(begin), std::size_t(count.number())).size();
    return Scalar(t.substr(0, begin) + with.text() + t.substr(end));
}

Value rept(Evaluator& ev, const Args& args) {
    Scalar text = textArg(ev, args, 0), times = numberArg(ev, args, 1);
    if (text.isError()) return text;
    if (times.isError()) return times;
    if (times.number() < 0 || text.text().size() * std::size_t(times.number()) > 32767)
        return CellError::Value;
    std::string out;
    // The fraction of the count is dropped, so 2.9 repeats the text twice and 0.5 gives an empty
    // text.
    for (int i = 0; i < int(times.number()); ++i) out += text.text();
    return Scalar(out);
}

// Arguments are joined in order, and the first error ends the work before later ones are
// converted.
Value concatenate(Evaluator& ev, const Args& args) {
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        Scalar t = textArg(ev, args, i);
        if (t.isError()) return t;
        out += t.text();
    }
    return Scalar(out);
}

Value text(Evaluator& ev, const Args& args) {
    Scalar value = ev.scalar(args[0]);
    if (value.isError()) return value;
    Scalar format = textArg(ev, args, 1);
    if (format.isError()) return format;
    // A text that reads as a number is formatted as that number.
    if (value.isText())
        if (auto n = numberFromText(value.text())) value = *n;
    // An empty cell is formatted as the number 0. The format text itself is read before this, so
    // its error comes first.
    if (value.isEmpty()) value = 0.0;
    // The workbook's date setting is passed along because it decides which day a serial number
    // means. FIXED and DOLLAR pass false, as their formats have no date parts.
    return Scalar(formatValue(value, format.text(), ev.source().workbook().date1904).text);
}

// Numbers and errors pass through and an empty cell is 0. Booleans fall through to #VALUE!, as
// does text that doesn't read as a number.
Value value(Evaluator& ev, const Args& args) {
    Scalar s = ev.scalar(args[0]);
    if (s.isError() || s.isNumber()) return s;
    if (s.isEmpty()) return 0.0;
    if (s.isText())
        if (auto n = numberFromText(s.text())) return *n;
    return CellError::Value;
}

Value charFunction(Evaluator& ev, const Args& args) {
    Scalar n = integerArg(ev, args, 0);
    if (n.isError()) return n;
    int code = int(n.number());
    if (code < 1 || code > 255) return CellError::Value;
    // Codes above 127 are those of the Windows Latin-1 page, as UTF-8.
    if (code < 128) return Scalar(std::string(1, char(code)));
    std::string out;
    // Splits the code into the two bytes of its UTF-8 form, the upper bits in the first and the
    // lower six in the second. 233 becomes 0xC3 and 0xA9.
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
    return Scalar(out);
}

Value code(Evaluator& ev, const Args& args) {
    Scalar t = textArg(ev, args, 0);
    if (t.isError()) return t;
    if (t.text().empty()) return CellError::Value;
    auto c = static_cast<unsigned char>(t.text()[0]);
    if (c < 0x80) return double(c);
    // Joins the two bytes again, the reverse of charFunction: 0xC3 and 0xA9 give 3 * 64 + 41 =
    // 233. The size check keeps a cut-off character from being read past its end.
    if ((c & 0xE0) == 0xC0 && t.text().size() > 1)
        return double(((c & 0x1F) << 6) | (static_cast<unsigned char>(t.text()[1]) & 0x3F));
    return 63.0;  // "?" for characters beyond the code page
}

Value exact(Evaluator& ev, const Args& args) {
    Scalar a = textArg(ev, args, 0), b = textArg(ev, args, 1);
    if (a.isError()) return a;
    if (b.isError()) return b;
    // Compares the bytes, so case matters, unlike in SEARCH.
    return a.text() == b.text();
}

// Errors and texts come back unchanged; anything else, booleans included, becomes an empty text.
Value t(Evaluator& ev, const Args& args) {
    Scalar s = ev.scalar(args[0]);
    if (s.isError() || s.isText()) return s;
    return Scalar(std::string());
}

Value fixedFunction(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0), decimals = integerArg(ev, args, 1, 2);
    Scalar noCommas = booleanArg(ev, args, 2, false);
    for (const Scalar* s : {&x, &decimals, &noCommas})
        if (s->isError()) return *s;
    int d = std::clamp(int(decimals.number()), 0, 127);
    // Builds a number format for formatValue to apply: three decimals with commas give
    // "#,##0.000". With no decimals the point is left out too.
    std::string code = noCommas.boolean() ? "0" : "#,##0";
    if (d > 0) code += "." + std::string(std::size_t(d), '0');
    return Scalar(formatValue(x, code, false).text);
}

Value dollar(Evaluator& ev, const Args& args) {
    Scalar x = numberArg(ev, args, 0), decimals = integerArg(ev, args, 1, 2);
    if (x.isError()) return x;
    if (decimals.isError()) return decimals;
    int d = std::clamp(int(decimals.number()), 0, 127);
    std::string digits = "#,##0" + (d > 0 ? "." + std::string(std::size_t(d), '0') : "");
    // The part after the semicolon is the format for negative numbers, which puts them in
    // parentheses in place of a minus sign: -1234.5 becomes ($1,234.50).
    return Scalar(formatValue(x, "$" + digits + ";($" + digits + ")", false).text);
}

// The byte-counting forms (LENB, MIDB, …) count as their plain forms do in
// a language of single-byte characters.
// ASC: full-width (double-byte) Latin letters, digits, signs and the
// ideographic space become their half-width forms; half-width katakana have
// no full-width counterpart here and stay as they are.
Value asc(Evaluator& ev, const Args& args) {
    Scalar t = textArg(ev, args, 0);
    if (t.isError()) return t;
    const std::string& in = t.text();
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
        // A first byte of the form 0xE0 to 0xEF begins a three-byte character. The length check
        // comes first so that a cut-off one at the end is copied and not read past.
        if (i + 2 < in.size() && (b(i) & 0xF0) == 0xE0) {
            unsigned code = (b(i) & 0x0Fu) << 12 | (b(i + 1) & 0x3Fu) << 6 | (b(i + 2) & 0x3Fu);
            if (code >= 0xFF01 && code <= 0xFF5E) {
                // The full-width forms lie at a fixed distance from ASCII. The bytes EF BC A1
                // decode to 0xFF21, and less 0xFEE0 that is 0x41, the letter A. Adding 2 to `i`,
                // with the loop's own step, passes over all three bytes.
                out += char(code - 0xFEE0);
                i += 2;
                continue;
            }
            if (code == 0x3000) {
                out += ' ';
                i += 2;
                continue;
            }
        }
        // Other characters are copied byte by byte. Their later bytes can't be taken for a first
        // byte, since those start with the bits 10.
        out += in[i];
    }
    return Scalar(out);
}

// The functions read their required arguments by index without checking the count, so each minimum
// here must cover them. Optional ones go through given() or a default value.
const Function functions[] = {
    {"LEFT", 1, 2, left},
    {"RIGHT", 1, 2, right},
    {"MID", 3, 3, mid},
    {"LEN", 1, 1, len},
    {"ASC", 1, 1, asc},
    {"FIND", 2, 3, findFunction},
    {"FINDB", 2, 3, findFunction},
    {"SEARCHB", 2, 3, search},
    {"LEFTB", 1, 2, left},
    {"RIGHTB", 1, 2, right},
    {"MIDB", 3, 3, mid},
    {"LENB", 1, 1, len},
    {"REPLACEB", 4, 4, replace},
    {"SEARCH", 2, 3, search},
    {"UPPER", 1, 1, upper},
    {"LOWER", 1, 1, lower},
    {"PROPER", 1, 1, proper},
    {"TRIM", 1, 1, trim},
    {"CLEAN", 1, 1, clean},
    {"SUBSTITUTE", 3, 4, substitute},
    {"REPLACE", 4, 4, replace},
    {"REPT", 2, 2, rept},
    {"CONCATENATE", 1, -1, concatenate},
    {"TEXT", 2, 2, text},
    {"VALUE", 1, 1, value},
    {"CHAR", 1, 1, charFunction},
    {"CODE", 1, 1, code},
    {"EXACT", 2, 2, exact},
    {"T", 1, 1, t},
    {"FIXED", 1, 3, fixedFunction},
    {"DOLLAR", 1, 2, dollar},
};

}  // namespace

std::span<const Function> textFunctions() { return functions; }

}  // namespace spreadsheet::calc
