/*
 * Formats a result code as eight hexadecimal digits for error messages.
 */
#include "platform/com/server.h"

#include <cstdio>

namespace com {

std::string resultText(HResult result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

}  // namespace com
