// The ribbon tab of version 12: its XML, compiled in from resources/ribbon,
// and the one callback that all of its buttons name.
#include "platform/office/ribbon.h"

#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"

namespace vellumax {
namespace {

constexpr std::string_view kRibbonXml =
#include "ribbon_xml.inc"
    ;

}  // namespace

HResult Addin::getCustomUI(std::string_view, std::string* xml) {
    // Under automation nobody sees a ribbon, so there is none.
    if (!host_.userControl || !xml) return HResult::pointer;
    *xml = kRibbonXml;
    return HResult::ok;
}

HResult Addin::btnClick(const office::RibbonControlPtr& control) {
    if (control) atHandlerEdge([&] { pane_->dispatcher.onClick(control->id()); });
    return HResult::ok;
}

}  // namespace vellumax
