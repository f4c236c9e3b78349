#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "pane/pane_state.h"

namespace ui {
class Window;
}

namespace vellumax {

// What the scenario runner and the desktop program reach in the add-in object beyond what the
// application calls: the pane's windows for their input and dumps, the options map, the command
// dispatcher and the update check's address. Pure interface: a host uses it without linking the
// add-in.
class IPaneInspection {
public:
    static constexpr std::string_view iid = "VellumaxPaneInspection";

    virtual const PaneWindows& paneWindows() = 0;
    virtual const TooltipWindows& tooltipWindows() = 0;
    virtual const std::map<std::int32_t, std::int32_t>& optionEntries() = 0;
    // Hands a caption to the command dispatcher, as the ribbon and the menus do.
    virtual void onClick(std::string_view caption) = 0;
    virtual void setUpdateAddress(const std::string& address) = 0;
    // The host gives the pane its window; see Addin::attachToHostWindow.
    virtual void attachToHostWindow(ui::Window* hostWindow) = 0;
    // Lays the pane out again after its host window changed size.
    virtual void paneLayout() = 0;

protected:
    ~IPaneInspection() = default;
};

}  // namespace vellumax
