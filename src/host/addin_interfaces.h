#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "host/host_state.h"
#include "host/registration.h"
#include "pane/pane_state.h"
#include "platform/com/server.h"
#include "platform/office/fwd.h"

namespace ui {
class Window;
class Edit;
}  // namespace ui

// The add-in object's own interfaces. They are pure, so a host uses them without linking the
// add-in.
namespace vellumax {

// The dual interface of the type library: the callback of every ribbon button.
class IApplication {
public:
    static constexpr std::string_view iid = registration::applicationInterfaceId;

    virtual com::HResult btnClick(const office::RibbonControlPtr& control) = 0;

protected:
    ~IApplication() = default;
};

// What the scenario runner and the desktop program reach in the add-in beyond what the
// application calls: the pane's windows and the host state for their input and dumps, the
// options map, the command dispatcher and the update check's address.
class IPaneInspection {
public:
    static constexpr std::string_view iid = "VellumaxPaneInspection";

    virtual const HostState& hostState() = 0;
    virtual const PaneWindows& paneWindows() = 0;
    virtual const PaneItems& paneItems() = 0;
    virtual const TooltipWindows& tooltipWindows() = 0;
    virtual const std::map<std::int32_t, std::int32_t>& optionEntries() = 0;
    // Hands a caption to the command dispatcher, as the ribbon and the menus do.
    virtual void onClick(std::string_view caption) = 0;
    virtual void setUpdateAddress(const std::string& address) = 0;
    // The search dialog and its edit (null before start-up), and the search text as the search
    // thread published it.
    virtual ui::Window* searchDialog() = 0;
    virtual ui::Edit* searchDialogEdit() = 0;
    virtual std::string searchText() = 0;
    // Keys typed into the search dialog's edit, or its emptying, as the search thread gets them;
    // then waiting until it has handled them.
    virtual void typeSearchText(std::string_view text) = 0;
    virtual void typeSearchBackspace() = 0;
    virtual void clearSearch() = 0;
    virtual void waitUntilSearchIdle() = 0;
    // Lays the pane out again after its host window changed size.
    virtual void paneLayout() = 0;

protected:
    ~IPaneInspection() = default;
};

}  // namespace vellumax
