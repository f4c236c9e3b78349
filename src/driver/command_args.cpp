/*
 * Walks a script line's tokens through one shared position: word() takes a token or throws at the
 * end, keyword() moves on only when it matches, and integer() parses what word() took.
 */
#include "driver/command_args.h"

#include <charconv>

namespace driver {

std::string CommandArgs::word(std::string_view what) {
    if (atEnd()) throw ScriptError(command() + ": " + std::string(what) + " is missing");
    return tokens_[pos_++].text;
}

bool CommandArgs::keyword(std::string_view keyword) {
    // A quoted word never matches, so a script can pass text that equals a keyword.
    if (atEnd() || tokens_[pos_].quoted || tokens_[pos_].text != keyword) return false;
    ++pos_;
    return true;
}

int CommandArgs::integer(std::string_view what) {
    std::string text = word(what);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so the end check refuses "12x";
    // overflow sets ec.
    if (ec != std::errc() || end != text.data() + text.size())
        throw ScriptError(command() + ": " + std::string(what) + " \"" + text +
                          "\" is not a number");
    return value;
}

void CommandArgs::end() const {
    if (!atEnd()) throw ScriptError(command() + ": unexpected \"" + tokens_[pos_].text + "\"");
}

}  // namespace driver
