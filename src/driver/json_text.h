#pragma once

#include "platform/sys/json_string.h"

namespace driver {

using sys::jsonString;

}  // namespace driver
