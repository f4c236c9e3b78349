/*
 * Turns the text of a formula into a tree of Node in two passes. The Lexer cuts the text into
 * tokens and already settles much of the meaning: whether a word is a function, a cell, an area, a
 * boolean or a name, and which sheet it belongs to. The Parser then climbs through those tokens by
 * binding power and builds the tree, without looking up sheets, names or functions. Whitespace
 * survives as tokens, because a space between two references is the intersection operator. A
 * failure in either pass travels up as false or nullopt, so the caller gets a whole result or
 * none.
 */
#include "spreadsheet/calc/formula_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace spreadsheet::calc {

namespace {

// '$' and digits count as word characters so that "$A$1" is read as one word, which classify()
// then sorts out. Accepting every byte from 0x80 up keeps the multi-byte characters of UTF-8 names
// in one piece.
bool isIdentifierChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '.' || c == '\\' || c == '?' || c == '$' ||
           u >= 0x80;
}

std::string upper(std::string_view text) {
    std::string out(text);
    // Works byte by byte. The cast matters because toupper is undefined for negative values, which
    // a plain char can hold for bytes above 0x7F.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "$A$1", "b7": a cell within the sheet's limits.
std::optional<CellRef> cellPattern(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '$') ++i;
    std::size_t letters = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
    // A word with more than three letters, such as "ABCD1", cannot be a cell and is left to become
    // a name.
    if (i == letters || i - letters > 3) return std::nullopt;
    int column = columnNumber(s.substr(letters, i - letters));
    if (i < s.size() && s[i] == '$') ++i;
    std::size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    // The digits must run to the end of the word and must not start with 0, so "A1B" and "A01" are
    // not cells. Seven digits at most also means from_chars below cannot overflow an int, which is
    // why its result is not checked.
    if (i == digits || i != s.size() || s[digits] == '0' || i - digits > 7) return std::nullopt;
    int row = 0;
    std::from_chars(s.data() + digits, s.data() + i, row);
    if (column == 0 || row > maxRows) return std::nullopt;
    return CellRef{row, column};
}

// "$A", "XFD": a column.
int columnPattern(std::string_view s) {
    // Returns 0 for anything that is not a column; columns count from 1, so 0 is free to mean
    // failure.
    if (!s.empty() && s.front() == '$') s.remove_prefix(1);
    if (s.empty() || s.size() > 3) return 0;
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return 0;
    return columnNumber(s);
}

// "$3", "12": a row.
int rowPattern(std::string_view s) {
    if (!s.empty() && s.front() == '$') s.remove_prefix(1);
    // Returns 0 for anything that is not a row, including "0" itself and numbers beyond maxRows.
    // As in cellPattern, the limit of seven digits rules out overflow.
    if (s.empty() || s.size() > 7 || s.front() == '0') return 0;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    int row = 0;
    std::from_chars(s.data(), s.data() + s.size(), row);
    return row <= maxRows ? row : 0;
}

// Kept in capitals because readError() compares them with capitalised input. None is the start of
// another, so the first match is the right one whatever the order.
constexpr std::string_view errorTexts[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                           "#NAME?", "#NUM!",   "#N/A"};

// Reads the text from left to right with i_ as the one cursor. Each read function starts with i_
// on the first character of its token and, on success, leaves it just after the last. After a
// failure i_ and tokens_ are not restored, as run() gives up at once.
class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    std::optional<std::vector<Token>> run() {
        while (i_ < s_.size()) {
            if (!next()) return std::nullopt;
        }
        // Moves the tokens out, so a Lexer is good for one run.
        return std::move(tokens_);
    }

private:
    bool next() {
        char c = s_[i_];
        std::size_t begin = i_;
        // A whole run of whitespace becomes one token, which lets Parser::expression() look just
        // one token past a space to decide whether it is an intersection.
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            while (i_ < s_.size() &&
                   (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
                ++i_;
            push(Token::Kind::Space, begin);
            return true;
        }
        if (c == '"') return readString();
        if (c == '#') return readError(begin, begin, {}, false);
        if (c == '\'') return readQuotedSheet();
        if (c == '[') return readTable(begin, {});
        // Must come before the identifier test, since isIdentifierChar() also accepts digits and
        // '.'.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return readNumberOrRows();
        if (isIdentifierChar(c)) return readIdentifier();
        ++i_;
        switch (c) {
            case '(':
                push(Token::Kind::Open, begin);
                return true;
            case ')':
                push(Token::Kind::Close, begin);
                return true;
            case '{':
                push(Token::Kind::OpenBrace, begin);
                return true;
            case '}':
                push(Token::Kind::CloseBrace, begin);
                return true;
            case ',':
                push(Token::Kind::Comma, begin);
                return true;
            case ';':
                push(Token::Kind::Semicolon, begin);
                return true;
            case '+':
            case '-':
            case '*':
            case '/':
            case '^':
            case '&':
            case '%':
            case '=':
            case ':':
                push(Token::Kind::Operator, begin, std::string(1, c));
                return true;
            case '<':
                if (i_ < s_.size() && (s_[i_] == '=' || s_[i_] == '>')) {
                    ++i_;
                    push(Token::Kind::Operator, begin, s_[i_ - 1] == '=' ? "<=" : "<>");
                } else {
                    push(Token::Kind::Operator, begin, "<");
                }
                return true;
            case '>':
                if (i_ < s_.size() && s_[i_] == '=') {
                    ++i_;
                    push(Token::Kind::Operator, begin, ">=");
                } else {
                    push(Token::Kind::Operator, begin, ">");
                }
                return true;
            default:
                return false;
        }
    }

    // Call this once i_ has passed the token, because the end is taken from i_. sheetEnd starts
    // equal to begin, meaning an empty sheet part; callers that read a sheet prefix overwrite it.
    // The returned reference holds until the next push.
    Token& push(Token::Kind kind, std::size_t begin, std::string text = {}) {
        Token t;
        t.kind = kind;
        t.begin = begin;
        t.sheetEnd = begin;
        t.end = i_;
        t.text = std::move(text);
        tokens_.push_back(std::move(t));
        return tokens_.back();
    }

    // The text between quote characters from i_, a doubled quote standing for
    // one; nullopt when the quote is not closed.
    std::optional<std::string> readQuoted(char quote) {
        // Steps over the opening quote, on which i_ must stand. For "a""b" the loop copies a, sees
        // two quotes in a row and adds one, copies b, then stops at the single closing quote.
        ++i_;
        std::string text;
        for (;;) {
            if (i_ >= s_.size()) return std::nullopt;
            char c = s_[i_++];
            if (c == quote) {
                if (i_ < s_.size() && s_[i_] == quote) {
                    text += quote;
                    ++i_;
                    continue;
                }
                return text;
            }
            text += c;
        }
    }

    bool readString() {
        std::size_t begin = i_;
        auto text = readQuoted('"');
        if (!text) return false;
        push(Token::Kind::Text, begin, std::move(*text));
        return true;
    }

    bool readError(std::size_t begin, std::size_t sheetEnd, std::string sheet, bool hasSheet) {
        for (auto e : errorTexts) {
            // The comparison ignores case, but the token stores the spelling of errorTexts. Near
            // the end of the text substr gives a shorter piece, which simply fails to match.
            if (upper(s_.substr(i_, e.size())) != e) continue;
            i_ += e.size();
            auto& t = push(Token::Kind::Error, begin, std::string(e));
            t.sheetEnd = sheetEnd;
            t.sheet = std::move(sheet);
            t.hasSheet = hasSheet;
            return true;
        }
        return false;
    }

    bool readQuotedSheet() {
        std::size_t begin = i_;
        auto quoted = readQuoted('\'');
        if (!quoted) return false;
        std::string sheet = std::move(*quoted);
        // A quoted name has no meaning but as a sheet, so a missing '!' rejects the formula.
        if (i_ >= s_.size() || s_[i_] != '!') return false;
        ++i_;
        // "Sheet1:Sheet3" spans several sheets, which the engine does not compute.
        if (sheet.find(':') != std::string::npos || sheet.find('[') != std::string::npos)
            return false;
        return readAfterSheet(begin, std::move(sheet));
    }

    // The reference or name after "Sheet!".
    bool readAfterSheet(std::size_t begin, std::string sheet) {
        // Just past the '!', so [begin, sheetEnd) covers the sheet part with its quotes and '!',
        // and [sheetEnd, end) the reference itself. For "Sheet1!A1" at the start of the text these
        // are [0, 7) and [7, 9).
        std::size_t sheetEnd = i_;
        if (i_ < s_.size() && s_[i_] == '#') return readError(begin, sheetEnd, sheet, true);
        std::size_t start = i_;
        while (i_ < s_.size() && isIdentifierChar(s_[i_])) ++i_;
        if (i_ == start) return false;
        // When classify() succeeds it has pushed exactly one token, so the back of tokens_ is the
        // one to receive the sheet.
        if (!classify(begin, start, true)) return false;
        Token& t = tokens_.back();
        t.sheet = std::move(sheet);
        t.hasSheet = true;
        t.sheetEnd = sheetEnd;
        return true;
    }

    bool readIdentifier() {
        std::size_t begin = i_;
        while (i_ < s_.size() && isIdentifierChar(s_[i_])) ++i_;
        if (i_ < s_.size() && s_[i_] == '!') {
            std::string sheet(s_.substr(begin, i_ - begin));
            ++i_;
            return readAfterSheet(begin, std::move(sheet));
        }
        // A word directly before '[' is a table's name.
        if (i_ < s_.size() && s_[i_] == '[')
            return readTable(begin, std::string(s_.substr(begin, i_ - begin)));
        return classify(begin, begin, false);
    }

    // The word [start, i_) as a reference, a function, a boolean or a name.
    bool classify(std::size_t begin, std::size_t start, bool afterSheet) {
        std::string_view word = s_.substr(start, i_ - start);
        std::size_t after = i_;
        while (after < s_.size() && s_[after] == ' ') ++after;
        // Tested before the cell pattern because some function names look like cells: "LOG10(" is
        // a function, while "LOG10" alone is a cell. Spaces before the parenthesis are allowed
        // here, and Parser::call() skips the Space token they produce.
        if (!afterSheet && after < s_.size() && s_[after] == '(' &&
            word.find('$') == std::string_view::npos) {
            push(Token::Kind::Function, begin, upper(word));
            return true;
        }
        if (auto cell = cellPattern(word)) {
            Rect rect = Rect::cell(*cell);
            std::size_t save = i_;
            // A plain range becomes a single Reference token with its corners put in order, so
            // "B3:A1" gives rows 1 to 3 and columns 1 to 2.
            if (i_ < s_.size() && s_[i_] == ':') {
                std::size_t second = ++i_;
                while (i_ < s_.size() && isIdentifierChar(s_[i_])) ++i_;
                auto other = cellPattern(s_.substr(second, i_ - second));
                // A second word followed by '!' is a sheet name even if it looks like a cell, as
                // AB1 does in "A1:AB1!C2".
                if (other && (i_ >= s_.size() || s_[i_] != '!')) {
                    rect = {std::min(cell->row, other->row), std::min(cell->column, other->column),
                            std::max(cell->row, other->row), std::max(cell->column, other->column)};
                } else {
                    // Back to the ':' so that it is read as an operator, and the range is built by
                    // the parser from whatever follows, for instance a function call.
                    i_ = save;
                }
            }
            push(Token::Kind::Reference, begin).rect = rect;
            return true;
        }
        // Letters alone are a column just when a ':' and a second column follow; otherwise they go
        // on to be a name. "C:A" gives columns 1 to 3 over all rows.
        if (int column = columnPattern(word); column && i_ < s_.size() && s_[i_] == ':') {
            std::size_t save = i_;
            std::size_t second = ++i_;
            while (i_ < s_.size() && isIdentifierChar(s_[i_])) ++i_;
            if (int other = columnPattern(s_.substr(second, i_ - second))) {
                push(Token::Kind::Reference, begin).rect = {1, std::min(column, other), maxRows,
                                                            std::max(column, other)};
                return true;
            }
            i_ = save;
        }
        // Without a sheet, words starting with a digit go to readNumberOrRows(); after "Sheet1!"
        // they arrive here, so "Sheet1!3:5" has to be recognised in this place.
        if (afterSheet) {
            if (int row = rowPattern(word); row && i_ < s_.size() && s_[i_] == ':') {
                std::size_t save = i_;
                std::size_t second = ++i_;
                while (i_ < s_.size() && isIdentifierChar(s_[i_])) ++i_;
                if (int other = rowPattern(s_.substr(second, i_ - second))) {
                    push(Token::Kind::Reference, begin).rect = {std::min(row, other), 1,
                                                                std::max(row, other), maxColumns};
                    return true;
                }
                i_ = save;
            }
        }
        std::string name = upper(word);
        // After a sheet, TRUE and FALSE are taken as names. The token text is in capitals, which
        // the parser relies on when it compares with "TRUE".
        if (!afterSheet && (name == "TRUE" || name == "FALSE")) {
            push(Token::Kind::Boolean, begin, name);
            return true;
        }
        // A name may hold no '$' and may not start with a digit, so "Sheet1!3" fails here.
        if (word.find('$') != std::string_view::npos ||
            std::isdigit(static_cast<unsigned char>(word.front())))
            return false;
        push(Token::Kind::Name, begin, std::string(word));
        return true;
    }

    // A table's structured reference from the "[" at i_ to its matching "]";
    // "'" escapes the next character of a column name. "[1]Sheet1!A1", a
    // reference into another workbook, is not one.
    bool readTable(std::size_t begin, std::string table) {
        std::size_t open = i_;
        int depth = 0;
        // In "[[#This Row],[Amount]]" the depth goes 1, 2, 1, 2, 1, 0, and the loop stops after
        // the last bracket. An escaped bracket is stepped over and does not change the depth.
        for (; i_ < s_.size(); ++i_) {
            char c = s_[i_];
            if (c == '\'') {
                ++i_;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']' && --depth == 0) {
                ++i_;
                break;
            }
        }
        // Catches an unclosed bracket before i_ is used again; a trailing "'" can leave i_ one
        // past the end.
        if (depth != 0) return false;
        std::string brackets(s_.substr(open, i_ - open));
        if (i_ < s_.size() && (isIdentifierChar(s_[i_]) || s_[i_] == '!' || s_[i_] == '\''))
            return false;
        auto& t = push(Token::Kind::Table, begin, std::move(table));
        // The bracket part, outer brackets included, travels in the sheet field, and
        // Parser::prefix() copies it into the node's.
        t.sheet = std::move(brackets);
        return true;
    }

    bool readNumberOrRows() {
        std::size_t begin = i_;
        // "3:5" or "$3:$5": whole rows.
        std::size_t j = i_;
        while (j < s_.size() && std::isdigit(static_cast<unsigned char>(s_[j]))) ++j;
        // Rows are tried first, since the digits before the ':' would otherwise be taken as a
        // number. For "3:5" j stops at the colon, k after the 5, and the token covers rows 3 to 5
        // over all columns. i_ moves only when both halves are valid rows.
        if (j < s_.size() && s_[j] == ':') {
            std::size_t k = j + 1;
            if (k < s_.size() && s_[k] == '$') ++k;
            std::size_t digits = k;
            while (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) ++k;
            int first = rowPattern(s_.substr(begin, j - begin));
            int second = k > digits ? rowPattern(s_.substr(j + 1, k - j - 1)) : 0;
            if (first && second) {
                i_ = k;
                push(Token::Kind::Reference, begin).rect = {std::min(first, second), 1,
                                                            std::max(first, second), maxColumns};
                return true;
            }
        }
        while (i_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
            ++i_;
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            std::size_t e = i_ + 1;
            if (e < s_.size() && (s_[e] == '+' || s_[e] == '-')) ++e;
            // The exponent is taken only if a digit follows the letter and optional sign.
            // Otherwise i_ stays on the 'e', which starts the next token.
            if (e < s_.size() && std::isdigit(static_cast<unsigned char>(s_[e]))) {
                i_ = e;
                while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
            }
        }
        double number = 0;
        auto [end, ec] = std::from_chars(s_.data() + begin, s_.data() + i_, number);
        // The whole stretch must convert: "1.2.3" stops after "1.2" and is refused, and "1e999" is
        // refused as out of range.
        if (ec != std::errc() || end != s_.data() + i_ || !std::isfinite(number)) return false;
        push(Token::Kind::Number, begin).number = number;
        return true;
    }

    // A view of the caller's text, which has to stay alive while the Lexer runs.
    std::string_view s_;
    std::size_t i_ = 0;
    std::vector<Token> tokens_;
};

// Binding powers of the infix operators; higher binds tighter.
int infixPower(const Token& t) {
    if (t.kind != Token::Kind::Operator) return 0;
    const std::string& op = t.text;
    if (op == "=" || op == "<" || op == ">" || op == "<=" || op == ">=" || op == "<>") return 1;
    if (op == "&") return 2;
    if (op == "+" || op == "-") return 3;
    if (op == "*" || op == "/") return 4;
    if (op == "^") return 5;
    if (op == "%") return 6;
    if (op == ":") return 9;
    return 0;
}
// Above '^' and '%' but below intersection and ':'. So "-2^2" is (-2)^2, which is 4, while
// "-A1:B2" negates the whole range.
constexpr int prefixPower = 7;
constexpr int intersectionPower = 8;

// Gives the one-character codes that Node::op uses. The text must not be empty.
char opCode(const std::string& op) {
    if (op == "<=") return 'l';
    if (op == ">=") return 'g';
    if (op == "<>") return 'n';
    return op.front();
}

// A recursive descent over the tokens with pos_ as its cursor. t_ does not change after
// construction, so pointers into it stay valid through the recursive calls.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    std::optional<Node> run() {
        auto node = expression(0);
        skipSpace();
        // Leftover tokens mean the text was not one expression, as in "1 2" or "A1)".
        if (!node || pos_ != t_.size()) return std::nullopt;
        return node;
    }

private:
    const Token* peek() const { return pos_ < t_.size() ? &t_[pos_] : nullptr; }
    void skipSpace() {
        while (pos_ < t_.size() && t_[pos_].kind == Token::Kind::Space) ++pos_;
    }
    bool startsOperand(const Token& t) const {
        return t.kind == Token::Kind::Reference || t.kind == Token::Kind::Name ||
               t.kind == Token::Kind::Table || t.kind == Token::Kind::Function ||
               t.kind == Token::Kind::Open;
    }

    // Parses an operand, then takes in operators as long as they bind at least as tightly as
    // minPower. In "1+2*3" the '+' has power 3 and asks for a right side of at least 4, so the '*'
    // is taken there first.
    std::optional<Node> expression(int minPower) {
        auto left = prefix();
        if (!left) return std::nullopt;
        for (;;) {
            // A space between two references is the intersection operator.
            if (pos_ < t_.size() && t_[pos_].kind == Token::Kind::Space && pos_ + 1 < t_.size() &&
                startsOperand(t_[pos_ + 1]) && isReferenceLike(*left)) {
                // Leaves the space unread for the outer call, which makes "A1 B1 C1" group from
                // the left.
                if (intersectionPower < minPower) break;
                ++pos_;
                // The right side accepts only operators tighter than intersection, that is ':', so
                // ranges are formed before they are intersected.
                auto right = expression(intersectionPower + 1);
                if (!right) return std::nullopt;
                left = binary(' ', std::move(*left), std::move(*right));
                continue;
            }
            std::size_t save = pos_;
            skipSpace();
            const Token* t = peek();
            int power = t ? infixPower(*t) : 0;
            if (power == 0 || power < minPower) {
                // Puts back the skipped space, because to the calling expression it may still be
                // an intersection.
                pos_ = save;
                break;
            }
            ++pos_;
            // A postfix operator: it wraps what has been read so far and the loop goes on. "2^50%"
            // is 2^(50%), since '%' binds tighter than '^'.
            if (t->text == "%") {
                Node n;
                n.kind = Node::Kind::Percent;
                n.children.push_back(std::move(*left));
                left = std::move(n);
                continue;
            }
            // Asking for one more than the operator's own power makes equal operators group from
            // the left: "5-2-1" is (5-2)-1 = 2, and "2^3^2" is (2^3)^2 = 64.
            auto right = expression(power + 1);
            if (!right) return std::nullopt;
            left = binary(opCode(t->text), std::move(*left), std::move(*right));
        }
        return left;
    }

    // Judges by the form of the node alone. Functions and names count because what they yield is
    // not known while parsing.
    static bool isReferenceLike(const Node& n) {
        return n.kind == Node::Kind::Reference || n.kind == Node::Kind::Name ||
               n.kind == Node::Kind::Table || n.kind == Node::Kind::Function ||
               n.kind == Node::Kind::Union ||
               (n.kind == Node::Kind::Binary && (n.op == ':' || n.op == ' '));
    }

    static Node binary(char op, Node left, Node right) {
        Node n;
        n.kind = Node::Kind::Binary;
        n.op = op;
        n.children.push_back(std::move(left));
        n.children.push_back(std::move(right));
        return n;
    }

    std::optional<Node> prefix() {
        skipSpace();
        const Token* t = peek();
        if (!t) return std::nullopt;
        // The token is consumed before it is judged. There is no backtracking here, as nullopt
        // ends the whole parse.
        ++pos_;
        Node n;
        switch (t->kind) {
            case Token::Kind::Number:
                n.kind = Node::Kind::Number;
                n.number = t->number;
                return n;
            case Token::Kind::Text:
                n.kind = Node::Kind::Text;
                n.text = t->text;
                return n;
            case Token::Kind::Boolean:
                n.kind = Node::Kind::Boolean;
                n.boolean = t->text == "TRUE";
                return n;
            case Token::Kind::Error:
                n.kind = Node::Kind::Error;
                excel::parseCellError(t->text, n.error);
                return n;
            case Token::Kind::Reference:
                n.kind = Node::Kind::Reference;
                n.rect = t->rect;
                n.sheet = t->sheet;
                n.hasSheet = t->hasSheet;
                return n;
            case Token::Kind::Name:
                n.kind = Node::Kind::Name;
                n.text = t->text;
                n.sheet = t->sheet;
                n.hasSheet = t->hasSheet;
                return n;
            case Token::Kind::Table:
                n.kind = Node::Kind::Table;
                n.text = t->text;
                n.sheet = t->sheet;
                return n;
            case Token::Kind::Function:
                return call(t->text);
            case Token::Kind::Open:
                return group();
            case Token::Kind::OpenBrace:
                return arrayConstant();
            case Token::Kind::Operator:
                if (t->text == "-" || t->text == "+") {
                    // Since a sign is read as a prefix whatever the caller's minPower, "2^-3"
                    // works: the right side of '^' starts with the sign.
                    auto operand = expression(prefixPower);
                    if (!operand) return std::nullopt;
                    n.kind = Node::Kind::Unary;
                    n.op = t->text.front();
                    n.children.push_back(std::move(*operand));
                    return n;
                }
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }

    bool at(Token::Kind kind) {
        skipSpace();
        return pos_ < t_.size() && t_[pos_].kind == kind;
    }

    std::optional<Node> call(std::string name) {
        Node n;
        n.kind = Node::Kind::Function;
        n.text = std::move(name);
        if (!at(Token::Kind::Open)) return std::nullopt;
        ++pos_;
        // Handled apart from the loop, which would otherwise give "F()" one Missing argument
        // instead of none.
        if (at(Token::Kind::Close)) {
            ++pos_;
            return n;
        }
        for (;;) {
            // A comma or ')' where an argument should start stands for an omitted one. "IF(A1,,2)"
            // gets three children with Missing in the middle, and "F(A1,)" gets two, the last one
            // Missing.
            if (at(Token::Kind::Comma) || at(Token::Kind::Close)) {
                Node missing;
                missing.kind = Node::Kind::Missing;
                n.children.push_back(std::move(missing));
            } else {
                auto arg = expression(0);
                if (!arg) return std::nullopt;
                n.children.push_back(std::move(*arg));
            }
            if (at(Token::Kind::Comma)) {
                ++pos_;
                continue;
            }
            if (at(Token::Kind::Close)) {
                ++pos_;
                return n;
            }
            return std::nullopt;
        }
    }

    // The opening parenthesis has already been consumed by prefix(). Parentheses around a single
    // expression leave no trace in the tree; a comma inside them makes a Union, so "SUM((A1,B2))"
    // has one argument and "SUM(A1,B2)" two.
    std::optional<Node> group() {
        auto first = expression(0);
        if (!first) return std::nullopt;
        if (at(Token::Kind::Close)) {
            ++pos_;
            return first;
        }
        Node u;
        u.kind = Node::Kind::Union;
        u.children.push_back(std::move(*first));
        while (at(Token::Kind::Comma)) {
            ++pos_;
            auto next = expression(0);
            if (!next) return std::nullopt;
            u.children.push_back(std::move(*next));
        }
        if (!at(Token::Kind::Close)) return std::nullopt;
        ++pos_;
        return u;
    }

    std::optional<Node> arrayConstant() {
        Node a;
        a.kind = Node::Kind::Array;
        // columns is the width set by the first finished row, 0 until then; column counts the
        // elements of the current row.
        int columns = 0, column = 0;
        for (;;) {
            skipSpace();
            const Token* t = peek();
            if (!t) return std::nullopt;
            bool negative = false;
            // Elements are constants, not expressions, so the sign is folded into the number here.
            // It must stand directly before a number: "{-TRUE}" is refused.
            if (t->kind == Token::Kind::Operator && (t->text == "-" || t->text == "+")) {
                negative = t->text == "-";
                ++pos_;
                t = peek();
                if (!t || t->kind != Token::Kind::Number) return std::nullopt;
            }
            Node e;
            switch (t->kind) {
                case Token::Kind::Number:
                    e.kind = Node::Kind::Number;
                    e.number = negative ? -t->number : t->number;
                    break;
                case Token::Kind::Text:
                    e.kind = Node::Kind::Text;
                    e.text = t->text;
                    break;
                case Token::Kind::Boolean:
                    e.kind = Node::Kind::Boolean;
                    e.boolean = t->text == "TRUE";
                    break;
                case Token::Kind::Error:
                    e.kind = Node::Kind::Error;
                    excel::parseCellError(t->text, e.error);
                    break;
                default:
                    return std::nullopt;
            }
            ++pos_;
            a.children.push_back(std::move(e));
            ++column;
            skipSpace();
            t = peek();
            if (!t) return std::nullopt;
            ++pos_;
            if (t->kind == Token::Kind::Comma) continue;
            // Rows must be equally wide, so that children always holds full rows. "{1,2;3,4}" ends
            // with columns 2 and four children; "{1,2;3}" fails at the brace, where column is 1.
            if (columns && column != columns) return std::nullopt;
            columns = column;
            column = 0;
            if (t->kind == Token::Kind::Semicolon) continue;
            if (t->kind == Token::Kind::CloseBrace) break;
            return std::nullopt;
        }
        a.columns = columns;
        return a;
    }

    std::vector<Token> t_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<Token>> tokenize(std::string_view formula) {
    // The '=' is removed before lexing, so token offsets count from the character after it: in
    // "=A1" the reference has begin 0 and end 2. An empty formula gives an empty list, not a
    // failure.
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    return Lexer(formula).run();
}

std::optional<Node> parseFormula(std::string_view formula) {
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    auto tokens = Lexer(formula).run();
    // Unlike tokenize(), an empty formula is a failure here, as there is no node to return. Text
    // of spaces alone passes this test but fails in the parser, which finds no operand.
    if (!tokens || tokens->empty()) return std::nullopt;
    return Parser(std::move(*tokens)).run();
}

}  // namespace spreadsheet::calc
