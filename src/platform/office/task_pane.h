#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/office/fwd.h"

namespace ui {
class Window;
}

namespace office {

// Values of CustomTaskPane::dockPosition().
namespace dockPosition {
inline constexpr int left = 0;
inline constexpr int top = 1;
inline constexpr int right = 2;
inline constexpr int bottom = 3;
inline constexpr int floating = 4;
}  // namespace dockPosition

// Values of CustomTaskPane::dockPositionRestrict().
namespace dockRestrict {
inline constexpr int none = 0;
inline constexpr int noChange = 1;
inline constexpr int noHorizontal = 2;
inline constexpr int noVertical = 3;
}  // namespace dockRestrict

// The dispatch id of the standard window-handle property of a control.
inline constexpr int dispatchIdWindowHandle = -515;
// The locale of dispatch calls that take the system's default.
inline constexpr int localeSystemDefault = 2048;

// The control a task pane shows, reached through its dispatch interface.
class ContentControl {
public:
    virtual ~ContentControl() = default;
    // A property get by dispatch id (no arguments) of a window-valued property;
    // nullopt when the call fails.
    virtual std::optional<ui::Window*> getWindowProperty(int dispatchId, int locale) = 0;
};

// The events of a custom task pane.
class TaskPaneEvents {
public:
    virtual ~TaskPaneEvents() = default;
    virtual void dockPositionStateChange(CustomTaskPanePtr pane) = 0;
};

// A pane the application docks at an edge of its main window, showing a
// content control in a window of its own.
class CustomTaskPane {
public:
    virtual ~CustomTaskPane() = default;
    virtual std::string title() const = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual int dockPosition() const = 0;
    // Fails for a position the dock restriction forbids.
    virtual void setDockPosition(int position) = 0;
    virtual int dockPositionRestrict() const = 0;
    virtual void setDockPositionRestrict(int restrict) = 0;
    virtual int width() const = 0;
    virtual void setWidth(int width) = 0;
    // Null when the control could not be created.
    virtual ContentControlPtr contentControl() = 0;
    virtual void connectEvents(TaskPaneEvents* sink) = 0;
    virtual void disconnectEvents(TaskPaneEvents* sink) = 0;
};

// Offered to the add-in; creates its task panes.
class CTPFactory {
public:
    virtual ~CTPFactory() = default;
    // Null when the pane cannot be created.
    virtual CustomTaskPanePtr createCTP(std::string_view controlClassId,
                                        std::string_view title) = 0;
};

}  // namespace office
