#pragma once

#include <string>

#include "platform/office/fwd.h"

namespace office {

// The ribbon control handed to a ribbon callback.
class RibbonControl {
public:
    virtual ~RibbonControl() = default;
    // The control's id in the ribbon XML ("HideShow").
    virtual std::string id() const = 0;
};

}  // namespace office
