/*
 * Builds a caption's plain text by copying each character other than '&'.
 */
#include "driver/captions.h"

namespace driver {

std::string withoutAmpersands(std::string_view caption) {
    std::string text;
    for (char c : caption)
        if (c != '&') text += c;
    return text;
}

}  // namespace driver
