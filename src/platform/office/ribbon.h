#pragma once

#include <string>
#include <string_view>

#include "platform/office/fwd.h"

namespace office {

// The namespace of the custom-UI XML from which the application builds an add-in's ribbon tabs.
inline constexpr std::string_view customUINamespace = "urn:vellumax:office:customui:2006-01";

// The ribbon control handed to a ribbon callback.
class RibbonControl {
public:
    virtual ~RibbonControl() = default;
    // The control's id in the ribbon XML ("HideShow").
    virtual std::string id() const = 0;
};

}  // namespace office
