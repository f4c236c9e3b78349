#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/excel/fwd.h"
#include "platform/office/command_bars.h"
#include "platform/office/fwd.h"

namespace ui {
class Window;
}

namespace vellumax {

// The connection to the host application and the add-in's files: state that
// lives as long as the add-in is loaded.
struct HostState {
    excel::ApplicationPtr wordAppSW;
    excel::WorkbooksPtr workbooks;
    int excelVersion = 0;
    bool userControl = false;

    std::string addinFolder;
    std::string helpFilePath;
    std::string dataFolder;  // ends with the path separator
    std::string fileOptions;
    std::string fileSessions;
    std::string fileHistory;
    std::string fileHistoryComplete;
    std::string fileInsert;
    // The whole address of the update check's version document; empty when none is set.
    std::string updateAddress;

    bool startupDone = false;
    // Read by the search thread too.
    std::atomic<bool> shutdownRequested = false;

    ui::Window* excelMainWindow = nullptr;
    // The window the pane becomes a child of and takes its size from: the
    // task pane's frame in version 12, else the dock area of the pane's bar.
    ui::Window* ctpHostWindow = nullptr;
    // Version 12: the task pane that holds the pane.
    office::CustomTaskPanePtr customTaskPane;
    // Older versions: the pane has been put into its bar's dock area.
    bool paneShownOnce = false;
    std::uint32_t excelProcessId = 0;
    // The hot keys are in force; they are to be put in force when the host comes to the foreground.
    bool hotKeysActive = false;
    bool hotKeysPending = false;

    // Built-in controls for the double-click edit actions, in lookup order.
    static constexpr std::array<int, 6> builtinControlIds{
        office::builtinControlId::defineName,
        office::builtinControlId::formatSheet,
        office::builtinControlId::conditionalFormatting,
        office::builtinControlId::validation,
        office::builtinControlId::pivotTableReport,
        office::builtinControlId::hyperlink};
    std::array<office::CommandBarControlPtr, 6> builtinEditControls;

    // Older versions: the bar the pane docks over and its one button, whose
    // Height keeps the docked pane's width and whose Width is 0 while the
    // pane is shown at full width.
    office::CommandBarPtr paneCommandBar;
    office::CommandBarButtonPtr quickToggleButton;
};

}  // namespace vellumax
