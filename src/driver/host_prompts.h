#pragma once

namespace sys {
class Desktop;
}
namespace spreadsheet {
class Application;
}

namespace driver {

// The application's own prompts, served by the desktop the add-in uses: the
// masked password prompt, and the warning before data is lost (OK goes ahead).
// The runner and the desktop program wire them alike.
void connectHostPrompts(spreadsheet::Application& application, sys::Desktop& desktop);

}  // namespace driver
