#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/office/command_bars.h"
#include "platform/office/task_pane.h"

namespace ui {
class Window;
}

namespace spreadsheet::detail {

struct ControlModel;

struct ControlList {
    std::vector<std::shared_ptr<ControlModel>> controls;
};

struct ControlModel : ControlList {
    int id = 1;  // the built-in Id; 1 for custom controls
    int type = office::controlType::button;
    bool builtIn = false;
    // Temporary controls are not kept in the toolbar file.
    bool temporary = false;
    std::string caption, tag;
    bool visible = true;
    bool beginGroup = false;
    int width = 23, height = 22;
    int faceId = 0;
    int style = office::buttonStyle::automatic;
    sys::PicturePtr picture, mask;
    std::weak_ptr<ControlList> parent;
    std::vector<office::ButtonClickSink*> clickSinks;
};

struct BarModel : ControlList {
    std::string name;
    bool builtIn = false;
    bool menuBar = false;
    bool temporary = false;
    int position = office::barPosition::top;
    int left = 0, top = 0, width = 200, height = 26, rowIndex = 1;
    int protection = office::barProtection::none;
    bool visible = true;
};

struct TaskPaneModel {
    std::string controlClassId, title;
    bool visible = false;
    int dockPosition = office::dockPosition::right;
    int restrict = office::dockRestrict::none;
    int width = 250;
    // Its frame, which hosts the content control's window; null until the
    // application has windows.
    ui::Window* frame = nullptr;
    ui::Window* control = nullptr;
    std::vector<office::TaskPaneEvents*> sinks;
};

// The command bars of the application: the worksheet menu bar with the
// built-in controls the add-in looks up, and the bars the add-in creates;
// and the custom task panes.
class OfficeModel {
public:
    OfficeModel();
    std::vector<std::shared_ptr<BarModel>> bars;
    std::shared_ptr<BarModel> menuBar;
    int customBars = 0;  // for the names of unnamed bars
    std::vector<std::shared_ptr<TaskPaneModel>> taskPanes;

    // Called after every change of a bar, a control or a task pane that can
    // move the application's windows.
    std::function<void()> onChange;
    void changed() const {
        if (onChange) onChange();
    }
    // The row after the last row of the docked bars on that side, for a bar
    // that is moved there or asks for the last row.
    int nextRow(int position, const BarModel* except) const;
};

}  // namespace spreadsheet::detail
