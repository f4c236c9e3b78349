#pragma once

namespace ui {
class WindowSystem;
}

namespace sys {

class Desktop;

// The window system and the desktop services of this process, which every library loaded into
// it reaches, as it would reach the operating system's. The host sets them before it loads its
// add-ins.
struct ProcessServices {
    ui::WindowSystem* windows = nullptr;
    Desktop* desktop = nullptr;
};

void setProcessServices(ProcessServices services);
ProcessServices processServices();

}  // namespace sys
