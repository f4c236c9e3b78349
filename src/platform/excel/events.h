#pragma once

#include "platform/excel/fwd.h"

namespace excel {

// The application events, delivered synchronously on the thread that caused
// them, in the order the application raises them. Every member does nothing
// unless overridden.
class AppEvents {
public:
    virtual ~AppEvents() = default;
    // A workbook was opened from a file.
    virtual void workbookOpen(WorkbookPtr /*wb*/) {}
    // A new workbook was created (Workbooks::add).
    virtual void newWorkbook(WorkbookPtr /*wb*/) {}
    // A workbook window became the active window.
    virtual void windowActivate(WorkbookPtr /*wb*/, WindowPtr /*wn*/) {}
    // A workbook stopped being the active workbook (switched away or closed).
    virtual void workbookDeactivate(WorkbookPtr /*wb*/) {}
    // A workbook is about to be saved; saveAsUI is true when the Save As dialog
    // will be shown. Setting cancel stops the save.
    virtual void workbookBeforeSave(WorkbookPtr /*wb*/, bool /*saveAsUI*/, bool& /*cancel*/) {}
    // A sheet (worksheet or chart sheet) became the active sheet.
    virtual void sheetActivate(SheetPtr /*sh*/) {}
};

}  // namespace excel
