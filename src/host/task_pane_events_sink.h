#pragma once

#include "platform/office/task_pane.h"

namespace vellumax {

class Addin;

// Receives the task pane's dock changes.
class TaskPaneEventsSink final : public office::TaskPaneEvents {
public:
    explicit TaskPaneEventsSink(Addin& addin) : addin_(addin) {}
    void dockPositionStateChange(office::CustomTaskPanePtr pane) override;

private:
    Addin& addin_;
};

}  // namespace vellumax
