/*
 * Turns script text into numbered lines of tokens, and tokens into tree paths. readScript() cuts
 * the text at line feeds, drops blank and comment lines and lets tokenize() split the rest. Each
 * token remembers whether it was quoted, and readPath() relies on that to tell a separator or
 * child number from a label with the same text.
 */
#include "driver/script_reader.h"

#include <cctype>
#include <charconv>

namespace driver {
namespace {

// A carriage return counts as blank, so scripts with CR LF line ends read like the others.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// For example, expand "A B">C gives four tokens: expand, A B (quoted), > and C. The separator
// needs no blanks around it.
std::vector<Token> tokenize(std::string_view line, int number) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    c = line[i++];
                token.text += c;
            }
            if (!closed)
                throw ScriptError("line " + std::to_string(number) + ": unterminated string");
        } else if (line[i] == '>') {
            token.text = ">";
            ++i;
        } else {
            while (i < line.size() && !isBlank(line[i]) && line[i] != '>' && line[i] != '"')
                token.text += line[i++];
        }
        // An empty pair of quotes also gets here and gives an empty quoted token, not nothing.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace

std::vector<ScriptLine> readScript(std::string_view text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t start = 0;
    // With <= a text that ends in a line feed yields one more, empty line, which is skipped below.
    // After the last line start is size + 1, which ends the loop.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        ++number;
        std::size_t first = 0;
        while (first < line.size() && isBlank(line[first])) ++first;
        // "#" starts a comment only as the first character after blanks; later in a line it
        // belongs to a word such as "#2".
        if (first < line.size() && line[first] != '#') {
            auto tokens = tokenize(line, number);
            if (!tokens.empty()) lines.push_back({number, std::move(tokens)});
        }
        start = end + 1;
    }
    return lines;
}

std::vector<PathStep> readPath(const std::vector<Token>& tokens, std::size_t& pos) {
    std::vector<PathStep> steps;
    while (pos < tokens.size()) {
        const Token& token = tokens[pos];
        if (!token.quoted && token.text == ">")
            throw ScriptError("a path label is missing before \">\"");
        PathStep step;
        int n = 0;
        // A lone "#" and a quoted "#2" are ordinary labels.
        if (!token.quoted && token.text.size() > 1 && token.text[0] == '#') {
            auto [end, ec] =
                std::from_chars(token.text.data() + 1, token.text.data() + token.text.size(), n);
            // Refuses "#0", "#2x", where digits are followed by other text, and numbers too large
            // for an int.
            if (ec != std::errc() || end != token.text.data() + token.text.size() || n < 1)
                throw ScriptError("bad child number \"" + token.text + "\"");
            step.childNumber = n;
        } else {
            step.label = token.text;
        }
        steps.push_back(std::move(step));
        ++pos;
        // The path goes on only after a separator: for A > B C the steps are A and B, and pos is
        // left at C for the caller.
        if (pos < tokens.size() && !tokens[pos].quoted && tokens[pos].text == ">") {
            ++pos;
            if (pos == tokens.size()) throw ScriptError("a path ends with \">\"");
        } else {
            break;
        }
    }
    if (steps.empty()) throw ScriptError("a tree path is missing");
    return steps;
}

}  // namespace driver
