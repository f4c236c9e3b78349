#pragma once

#include "platform/office/command_bars.h"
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

// Hands a clicked command-bar button's caption to the command dispatcher.
class BarClickSink final : public office::ButtonClickSink {
public:
    explicit BarClickSink(Addin& addin) : addin_(addin) {}
    void click(office::CommandBarButtonPtr control, bool& cancelDefault) override;

private:
    Addin& addin_;
};

}  // namespace vellumax
