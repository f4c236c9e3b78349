/*
 * Routes the application's password and alert prompts to the desktop through two callbacks; both
 * hold the desktop by reference, so it must outlive every prompt the application raises.
 */
#include "driver/host_prompts.h"

#include "platform/sys/desktop.h"
#include "spreadsheet/application.h"

namespace driver {

void connectHostPrompts(spreadsheet::Application& application, sys::Desktop& desktop) {
    application.setPasswordPrompt(
        [&desktop](std::string_view title) { return desktop.passwordPrompt(title); });
    application.setAlertPrompt([&desktop](std::string_view text) {
        return desktop.messageBox(nullptr, text, "Spreadsheet", sys::Buttons::okCancel,
                                  sys::Icon::warning) == sys::Answer::ok;
    });
}

}  // namespace driver
