/*
 * Decides whether a value meets a condition such as ">=10" or "a*c". The constructor does the
 * parsing once, splitting off the operator and settling the operand's type, so that matches only
 * has to compare and can be called for many values. Text operands are folded when stored and text
 * values when tested, as wildcardMatch requires.
 */
#include "spreadsheet/calc/criteria.h"

#include "spreadsheet/calc/coercion.h"
#include "spreadsheet/detail/text.h"

namespace spreadsheet::calc {

// Matches greedily and goes back only to the latest *, which takes one more character after each
// mismatch. With "abcb" and "a*b", the * first takes nothing, then "b", then "bc", and the last b
// matches.
bool wildcardMatch(std::string_view text, std::string_view pattern) {
    std::size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        // A ~ at the very end of the pattern has nothing to escape and is compared as itself.
        if (p < pattern.size() && pattern[p] == '~' && p + 1 < pattern.size()) {
            if (pattern[p + 1] == text[t]) {
                p += 2;
                ++t;
                continue;
            }
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
            continue;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
            continue;
        }
        if (starP == std::string_view::npos) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The text is used up, so only trailing stars may be left: "ab" matches "ab*" but not "ab?".
    return p == pattern.size();
}

Criterion::Criterion(const Scalar& criterion) {
    // A blank criterion means the number 0, not blank cells.
    if (!criterion.isText()) {
        operand_ = criterion.isEmpty() ? Scalar(0.0) : criterion;
        return;
    }
    std::string_view text = criterion.text();
    struct Prefix {
        std::string_view text;
        Op op;
    };
    // The two-character operators must come first, or ">=10" would be read as > followed by "=10",
    // which numberFromText refuses.
    for (auto [prefix, op] :
         {Prefix{">=", Op::GreaterEqual}, Prefix{"<=", Op::LessEqual}, Prefix{"<>", Op::NotEqual},
          Prefix{">", Op::Greater}, Prefix{"<", Op::Less}, Prefix{"=", Op::Equal}}) {
        if (text.substr(0, prefix.size()) == prefix) {
            op_ = op;
            text.remove_prefix(prefix.size());
            break;
        }
    }
    // An operator alone asks about blankness: "=" accepts blanks and "<>" everything else.
    if (text.empty()) {
        operand_ = Scalar();
        return;
    }
    if (auto number = numberFromText(text)) {
        operand_ = *number;
    } else if (detail::equalsFolded(text, "TRUE") || detail::equalsFolded(text, "FALSE")) {
        operand_ = detail::equalsFolded(text, "TRUE");
    } else if (excel::CellError e; excel::parseCellError(text, e)) {
        operand_ = e;
    } else {
        operand_ = detail::folded(text);
        // A ~ counts as well, because only wildcardMatch removes the escape: "a~*" must match
        // "a*". With the ordering operators these characters are plain text.
        wildcards_ = (op_ == Op::Equal || op_ == Op::NotEqual) &&
                     text.find_first_of("*?~") != std::string_view::npos;
    }
}

bool Criterion::matches(const Scalar& value) const {
    bool blank = value.isEmpty() || (value.isText() && value.text().empty());
    if (operand_.isEmpty()) return op_ == Op::Equal ? blank : !blank;
    bool sameType = value.kind() == operand_.kind();
    bool equal = false;
    int order = 0;
    // Under an ordering operator the text "1" falls through and fails on its type.
    if (operand_.isNumber() && value.isText()) {
        // "=1" also counts the text "1".
        auto number = numberFromText(value.text());
        if (number && (op_ == Op::Equal || op_ == Op::NotEqual)) {
            equal = *number == operand_.number();
            return op_ == Op::Equal ? equal : !equal;
        }
    }
    if (sameType) {
        if (operand_.isText()) {
            std::string f = detail::folded(value.text());
            if (wildcards_) {
                equal = wildcardMatch(f, operand_.text());
            } else {
                order = f.compare(operand_.text());
                equal = order == 0;
            }
        } else {
            order = compareScalars(value, operand_);
            equal = order == 0;
        }
    }
    switch (op_) {
        case Op::Equal:
            return sameType && equal;
        // A value of another type satisfies <>, so "<>5" accepts TRUE and a blank, while the
        // ordering operators below reject both.
        case Op::NotEqual:
            return !(sameType && equal);
        case Op::Less:
            return sameType && order < 0;
        case Op::LessEqual:
            return sameType && order <= 0;
        case Op::Greater:
            return sameType && order > 0;
        case Op::GreaterEqual:
            return sameType && order >= 0;
    }
    return false;
}

}  // namespace spreadsheet::calc
