#pragma once

#include <functional>
#include <string>

namespace spreadsheet {
class Application;
}
namespace vellumax {
class Addin;
}

namespace driver {

// What the host application does with the add-in's office objects; the
// runner and the desktop program do it alike.

// Once the add-in is connected, version 12 asks it for its ribbon XML and
// builds the tab from it; the buttons' callbacks run the add-in's. Throws
// excel::Error when the XML is not valid.
void loadAddinRibbon(spreadsheet::Application& application, vellumax::Addin& addin);

// The application's toolbar file in the user's data home, read as it
// starts and written as it closes.
void readHostToolbars(spreadsheet::Application& application, const std::string& dataHome);
void writeHostToolbars(const spreadsheet::Application& application, const std::string& dataHome);

// Runs a step of starting or closing; an excel::Error it throws is printed
// to standard error as a warning, and the host goes on without the step.
void warnOnFailure(const std::function<void()>& step);

}  // namespace driver
