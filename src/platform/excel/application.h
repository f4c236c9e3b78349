#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/collection.h"
#include "platform/excel/events.h"
#include "platform/excel/fwd.h"

namespace excel {

// The spreadsheet application: the root of the object model.
class Application {
public:
    virtual ~Application() = default;

    // "12.0", "11.0", ...: the leading number is the major version.
    virtual std::string version() const = 0;
    virtual WorkbooksPtr workbooks() = 0;
    // Null when no workbook is open.
    virtual WorkbookPtr activeWorkbook() = 0;
    // The active sheet of the active workbook; null when none is open.
    virtual SheetPtr activeSheet() = 0;
    // The window of the active workbook; null when none is open.
    virtual WindowPtr activeWindow() = 0;
    // False when the application was started by automation, not by a user.
    virtual bool userControl() const = 0;
    // The Office command bars; may be null.
    virtual office::CommandBarsPtr commandBars() = 0;
    // The built-in dialogs; may be null.
    virtual DialogsPtr dialogs() = 0;

    virtual bool screenUpdating() const = 0;
    virtual void setScreenUpdating(bool on) = 0;
    virtual bool displayAlerts() const = 0;
    virtual void setDisplayAlerts(bool on) = 0;
    // False cancels a pending copy (the marquee); true is not meaningful.
    virtual void setCutCopyMode(bool mode) = 0;
    // calculation in constants.h: automatic recalculates what depends on a
    // change at once; manual waits for calculate().
    virtual int calculation() const = 0;
    virtual void setCalculation(int mode) = 0;
    // Recalculates what waits for calculation (and the volatile formulas) in
    // every open workbook; calculateFull() recalculates every formula.
    virtual void calculate() = 0;
    virtual void calculateFull() = 0;
    virtual bool showWindowsInTaskbar() const = 0;
    virtual void setShowWindowsInTaskbar(bool on) = 0;

    // Connects a sink to the six application events. A sink is connected once;
    // connecting it again does nothing. The caller keeps the sink alive until
    // it is disconnected.
    virtual void connectEvents(AppEvents* sink) = 0;
    virtual void disconnectEvents(AppEvents* sink) = 0;
};

// The open workbooks, in the order they were opened or created.
class Workbooks : public NamedCollection<Workbook> {
public:
    // A new workbook Book1, Book2, ... with three worksheets; it becomes active
    // and raises NewWorkbook, then WindowActivate.
    virtual WorkbookPtr add() = 0;
    // Opens a workbook file; it becomes active and raises WorkbookOpen, then
    // WindowActivate. Opening a file that is already open activates it.
    // Throws Error(CannotOpen) when the file cannot be read.
    virtual WorkbookPtr open(std::string_view fileName) = 0;
};

// A workbook's window (its active sheet, selection and scroll position).
class Window {
public:
    virtual ~Window() = default;
    // The workbook's name, as on the window's title.
    virtual std::string caption() const = 0;
    virtual WorkbookPtr workbook() = 0;
    virtual SheetPtr activeSheet() = 0;
    // The selected cells of the active worksheet; null when the selection is
    // not a range (a shape or chart is selected) or a chart sheet is active.
    virtual RangePtr selection() = 0;
    // The active cell; null on a chart sheet.
    virtual RangePtr activeCell() = 0;
    // Scrolls so that the rectangle (in points) is visible.
    virtual void scrollIntoView(int left, int top, int width, int height,
                                std::optional<bool> start = std::nullopt) = 0;
    // The row and column at the top left of the visible area, 1-based.
    virtual int scrollRow() const = 0;
    virtual void setScrollRow(int row) = 0;
    virtual int scrollColumn() const = 0;
    virtual void setScrollColumn(int column) = 0;
    virtual void activate() = 0;
};

// The built-in dialogs, by their numbers (dialogId in constants.h).
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Throws Error(IndexOutOfRange) for a number the application does not know.
    virtual DialogPtr item(int id) = 0;
};

class Dialog {
public:
    virtual ~Dialog() = default;
    // Shows the dialog modally (all arguments omitted); true when the user
    // confirmed it.
    virtual bool show() = 0;
};

}  // namespace excel
