#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/script_reader.h"

namespace driver {

// The words of one script line after its command, read left to right.
class CommandArgs {
public:
    explicit CommandArgs(const ScriptLine& line) : tokens_(line.tokens) {}

    const std::string& command() const { return tokens_.front().text; }
    // The next word; throws ScriptError naming `what` when there is none.
    std::string word(std::string_view what);
    // Takes the next word when it is the unquoted keyword.
    bool keyword(std::string_view keyword);
    bool atEnd() const { return pos_ >= tokens_.size(); }
    int integer(std::string_view what);
    std::vector<PathStep> path() { return readPath(tokens_, pos_); }
    // Throws ScriptError when words are left over.
    void end() const;

private:
    const std::vector<Token>& tokens_;
    std::size_t pos_ = 1;
};

}  // namespace driver
