#pragma once

#include <string>
#include <string_view>

#include "platform/com/server.h"
#include "platform/excel/fwd.h"
#include "platform/office/fwd.h"

// The interfaces through which the application drives an add-in object, and where it finds the
// add-ins to load.
namespace office {

// The application's list of add-ins: one subkey per add-in, named by its program id, with the
// values below.
inline constexpr std::string_view addinsKey = "machine\\Software\\Spreadsheet\\Addins";
inline constexpr std::string_view loadBehaviorValue = "LoadBehavior";
// Load at start-up, currently loaded.
inline constexpr int loadAtStartup = 3;

// How the application loads an add-in.
enum class ConnectMode : int { afterStartup = 0, startup = 1, external = 2, commandLine = 3 };

// The add-in connection the application calls as it starts, runs and ends.
class IDTExtensibility2 {
public:
    static constexpr std::string_view iid = "_IDTExtensibility2";

    virtual com::HResult onConnection(excel::ApplicationPtr application, ConnectMode mode) = 0;
    virtual com::HResult onDisconnection() = 0;
    virtual com::HResult onAddInsUpdate() = 0;
    virtual com::HResult onStartupComplete() = 0;
    virtual com::HResult onBeginShutdown() = 0;

protected:
    ~IDTExtensibility2() = default;
};

// The ribbon's source: the XML of the add-in's ribbon.
class IRibbonExtensibility {
public:
    static constexpr std::string_view iid = "IRibbonExtensibility";

    virtual com::HResult getCustomUI(std::string_view ribbonId, std::string* xml) = 0;

protected:
    ~IRibbonExtensibility() = default;
};

// An add-in that puts its panes into the application's custom task panes.
class ICustomTaskPaneConsumer {
public:
    static constexpr std::string_view iid = "ICustomTaskPaneConsumer";

    virtual com::HResult ctpFactoryAvailable(CTPFactoryPtr factory) = 0;

protected:
    ~ICustomTaskPaneConsumer() = default;
};

}  // namespace office
