#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "explorer/scratch_sheet.h"
#include "platform/excel/fwd.h"

namespace vellumax {

class Addin;

// One object of a category as the Home tree lists it.
struct ListedObject {
    std::string label;
    std::int32_t value;
};

// One enumeration of a category's objects: what it reads and what it found.
struct Listing {
    Addin& addin;
    excel::WorkbookPtr wb;
    excel::WorksheetsPtr worksheets;
    int sheetCount = 0;
    std::vector<ListedObject> objects;
    // The running number; it also counts objects that could not be read.
    int number = 0;

    // Adds an object labelled with the next running number, ". " and text.
    void add(const std::string& text, std::int32_t value);
    // Adds an object whose label carries its own number; the running number still advances.
    void addNumbered(std::string label, std::int32_t value);
};

// The category's objects of the workbook, in listing order. A failure in the
// middle ends the enumeration with what was found so far. Screen updating is
// off meanwhile, and the workbook keeps its Saved flag.
Listing enumerateCategory(Addin& addin, const excel::WorkbookPtr& wb, int code);

// Whether a category is listed and counted in this version of the application.
bool categoryAvailable(int code, int excelVersion);
// Shapes that stand for other categories (charts, comments) and drop-down
// form controls are not listed or counted as shapes.
bool isListedShape(excel::Shape& shape);

// Turns screen updating off, and back on however the work in between ends.
class ScreenUpdatingOff {
public:
    explicit ScreenUpdatingOff(excel::Application& app);
    ~ScreenUpdatingOff();
    ScreenUpdatingOff(const ScreenUpdatingOff&) = delete;
    ScreenUpdatingOff& operator=(const ScreenUpdatingOff&) = delete;

private:
    excel::Application& app_;
};

// Puts back the Saved flag the workbook had, however the work in between ends.
class KeepSavedFlag {
public:
    explicit KeepSavedFlag(excel::Workbook& wb);
    ~KeepSavedFlag();
    KeepSavedFlag(const KeepSavedFlag&) = delete;
    KeepSavedFlag& operator=(const KeepSavedFlag&) = delete;

private:
    excel::Workbook& wb_;
    bool wasSaved_;
};

// Lists validation or conditional-format groups by pasting each worksheet's
// rules onto a scratch worksheet and consuming them group by group.
void listByScratchSheet(Listing& listing, ScratchKind kind);

}  // namespace vellumax
