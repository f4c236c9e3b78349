#pragma once

#include <string>
#include <string_view>

#include "platform/office/fwd.h"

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

// The events of a custom task pane.
class TaskPaneEvents {
public:
    virtual ~TaskPaneEvents() = default;
    virtual void dockPositionStateChange(CustomTaskPanePtr pane) = 0;
};

// A pane the application docks beside its workbook windows. The window that
// hosts the content control is added with the window layer.
class CustomTaskPane {
public:
    virtual ~CustomTaskPane() = default;
    virtual std::string title() const = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual int dockPosition() const = 0;
    virtual void setDockPosition(int position) = 0;
    virtual int dockPositionRestrict() const = 0;
    virtual void setDockPositionRestrict(int restrict) = 0;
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
