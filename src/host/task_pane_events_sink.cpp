/*
 * Passes dock changes of the task pane on to the add-in through atHandlerEdge.
 */
#include "host/task_pane_events_sink.h"

#include "host/addin.h"
#include "host/handler_edge.h"

namespace vellumax {

void TaskPaneEventsSink::dockPositionStateChange(office::CustomTaskPanePtr) {
    atHandlerEdge([&] { addin_.onDockPositionStateChange(); });
}

}  // namespace vellumax
