#pragma once

#include <string>
#include <string_view>

namespace vellumax {

// A Sheets tree item's text is the sheet name, ":" and three status digits;
// sheet names cannot hold ":", so the plain name is the text up to it.
inline std::string plainSheetName(std::string_view label) {
    return std::string(label.substr(0, label.find(':')));
}

}  // namespace vellumax
