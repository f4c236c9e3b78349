#pragma once

#include <string_view>

// The class names of the application's own windows, as the add-in looks for them.
namespace excel::windowClass {

// The main window.
inline constexpr std::string_view mainWindow = "XLMAIN";
// The workbook area inside the main window.
inline constexpr std::string_view desk = "XLDESK";
// The cell editor, a child of the desk while a cell is edited.
inline constexpr std::string_view cellEditor = "EXCEL=";
// A dock area at one edge of the main window; four of them, holding the docked command bars.
inline constexpr std::string_view dock = "EXCEL2";
// A docked command bar, titled by the bar's name.
inline constexpr std::string_view commandBar = "MsoCommandBar";

}  // namespace excel::windowClass
