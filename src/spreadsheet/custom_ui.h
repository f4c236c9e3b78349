#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/fwd.h"

namespace spreadsheet {

// A ribbon tab as the application builds it from an add-in's custom-UI XML.
struct RibbonButton {
    std::string id, label, imageMso, size, onAction;
};
struct RibbonGroup {
    std::string id, label;
    std::vector<RibbonButton> buttons;
};
struct RibbonTab {
    std::string id, label;
    std::vector<RibbonGroup> groups;
};

// The tabs of a custom-UI document, in document order. Throws
// excel::Error(InvalidArgument) saying what is wrong when the text is not
// well-formed XML, its root is not customUI in office::customUINamespace, or
// a tab, group or button lacks its id.
std::vector<RibbonTab> parseCustomUI(std::string_view xml);

// Runs the add-in callback that an onAction attribute names, for the pressed
// control; false when the add-in has no callback of that name.
using RibbonCallbackHost =
    std::function<bool(std::string_view callback, const office::RibbonControlPtr& control)>;

}  // namespace spreadsheet
