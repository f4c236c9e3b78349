#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// One word of a script line. A quoted word is always a literal text; an
// unquoted ">" separates the labels of a tree path.
struct Token {
    std::string text;
    bool quoted = false;
};

struct ScriptLine {
    int number = 0;  // 1-based line in the script
    std::vector<Token> tokens;
};

// A line that cannot be carried out; the runner reports it with its number.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Splits a script into command lines: blank lines and lines starting with "#"
// are skipped; words are separated by white space; "..." holds a word with
// blanks, \" and \\ inside. Throws ScriptError for an unterminated string.
std::vector<ScriptLine> readScript(std::string_view text);

// A tree path: labels from the root, each matched exactly, or "#N" for the
// N-th child (1-based).
struct PathStep {
    std::string label;
    int childNumber = 0;  // > 0 for "#N"
};

// Reads a path starting at tokens[pos]; pos ends after its last label.
std::vector<PathStep> readPath(const std::vector<Token>& tokens, std::size_t& pos);

}  // namespace driver
