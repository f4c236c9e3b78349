#pragma once

#include <functional>
#include <memory>
#include <string>

namespace spreadsheet {
class Application;
class Addins;
}  // namespace spreadsheet
namespace vellumax {
class IPaneInspection;
}
namespace com {
class Unknown;
}
namespace sys {
class Desktop;
}
namespace ui {
class WindowSystem;
}

namespace driver {

// What the host application does with the add-in's office objects; the
// runner and the desktop program do it alike.

// Makes an add-in object in process, for a host that links the add-in.
using CreateAddin = std::function<std::shared_ptr<com::Unknown>(ui::WindowSystem&, sys::Desktop&)>;

// The application starts its add-ins with the process's windows and desktop: the one
// createAddin makes, or else those registered to load at start-up. Version 12 then asks each
// for its ribbon and offers it the task panes. What kept an add-in from loading, or that none
// loaded, goes to standard error. The pane of the first add-in that has one, or null.
std::shared_ptr<vellumax::IPaneInspection> startAddins(
    spreadsheet::Addins& addins, const std::shared_ptr<spreadsheet::Application>& application,
    ui::WindowSystem& windows, sys::Desktop& desktop, const CreateAddin& createAddin);

// The application's toolbar file in the user's data home, read as it
// starts and written as it closes.
void readHostToolbars(spreadsheet::Application& application, const std::string& dataHome);
void writeHostToolbars(const spreadsheet::Application& application, const std::string& dataHome);

// Runs a step of starting or closing; an excel::Error it throws is printed
// to standard error as a warning, and the host goes on without the step.
void warnOnFailure(const std::function<void()>& step);

}  // namespace driver
