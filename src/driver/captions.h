#pragma once

#include <string>
#include <string_view>

namespace driver {

// A caption as the user sees it: without its access-key marks ("&Home" shows as "Home").
std::string withoutAmpersands(std::string_view caption);

}  // namespace driver
