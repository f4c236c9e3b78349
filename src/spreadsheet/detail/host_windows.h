#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {
class Window;
class WindowSystem;
}  // namespace ui

namespace spreadsheet::detail {

class OfficeModel;
struct BarModel;
struct TaskPaneModel;

// The application's own windows: the main window "XLMAIN" with its four dock
// areas "EXCEL2" (top, bottom, left, right, in that order) that hold the
// docked command bars as "MsoCommandBar" windows titled by the bar's name,
// the frames of the custom task panes, and the desk "XLDESK" in what is
// left, with its cell editor "EXCEL=" while a cell is edited.
//
// Bars in a dock stand in rows by RowIndex, row 1 at the dock's outer edge
// for the top and left docks. In a left or right dock a bar is rotated: a
// control's Height runs across the dock and its Width along it, so a bar is
// as wide as its tallest control. Docked bars' Left and Top are in their dock's
// client coordinates.
class HostWindows {
public:
    HostWindows(ui::WindowSystem& windows, ui::Rect mainRect);

    ui::Window& main() const { return *main_; }
    // The main window's new place on the screen; the caller arranges again.
    void moveMain(ui::Rect rect);
    void setEditing(bool editing);
    // Gives a new task pane its frame and its content control's window.
    void addTaskPane(TaskPaneModel& pane);
    // Lays docks, bars, task panes and desk out from the model. Bars are
    // docked only when barsDocked (the versions without a ribbon).
    void arrange(OfficeModel& office, bool barsDocked);

private:
    ui::Window* barWindow(const std::shared_ptr<BarModel>& bar, ui::Window& dock);

    ui::WindowSystem& system_;
    ui::Window* main_;
    std::array<ui::Window*, 4> docks_;
    ui::Window* desk_;
    ui::Window* cellEditor_ = nullptr;
    std::vector<std::pair<std::weak_ptr<BarModel>, ui::Window*>> barWindows_;
};

}  // namespace spreadsheet::detail
