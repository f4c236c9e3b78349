/*
 * Forwards two kinds of Office events to the add-in, each call wrapped in atHandlerEdge; a click
 * without a control is ignored.
 */
#include "host/office_sinks.h"

#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"

namespace vellumax {

void TaskPaneEventsSink::dockPositionStateChange(office::CustomTaskPanePtr) {
    atHandlerEdge([&] { addin_.onDockPositionStateChange(); });
}

void BarClickSink::click(office::CommandBarButtonPtr control, bool&) {
    atHandlerEdge([&] {
        if (control) addin_.pane().dispatcher.onClick(control->caption());
    });
}

}  // namespace vellumax
