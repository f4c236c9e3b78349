#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/fwd.h"

namespace excel {

// The arguments of Sheet::protect; an omitted one keeps its current setting.
struct ProtectArgs {
    std::optional<std::string> password;
    std::optional<bool> drawingObjects;
    std::optional<bool> contents;
    std::optional<bool> scenarios;
    std::optional<bool> userInterfaceOnly;
    // The eleven permissions, worksheets only.
    std::optional<bool> allowFormattingCells;
    std::optional<bool> allowFormattingColumns;
    std::optional<bool> allowFormattingRows;
    std::optional<bool> allowInsertingColumns;
    std::optional<bool> allowInsertingRows;
    std::optional<bool> allowInsertingHyperlinks;
    std::optional<bool> allowDeletingColumns;
    std::optional<bool> allowDeletingRows;
    std::optional<bool> allowSorting;
    std::optional<bool> allowFiltering;
    std::optional<bool> allowUsingPivotTables;
};

// What worksheets and chart sheets have in common. "As a worksheet, or else
// as a chart sheet" is std::dynamic_pointer_cast to Worksheet or Chart. The
// same sheet always comes back as the same handle; once it is deleted every
// call throws Error(ObjectDeleted).
class Sheet {
public:
    virtual ~Sheet() = default;

    virtual std::string name() const = 0;
    // Throws Error(InvalidSheetName) or Error(DuplicateSheetName).
    virtual void setName(std::string_view name) = 0;
    // The name the sheet had when it was created ("Sheet1"); never changes.
    virtual std::string codeName() const = 0;
    // visibility::visible (-1), hidden (0) or veryHidden (2). Hiding the last
    // visible sheet throws Error(LastVisibleSheet).
    virtual int visible() const = 0;
    virtual void setVisible(int visible) = 0;
    // sheetType::worksheet (-4167) or sheetType::chart (-4109).
    virtual int type() const = 0;
    // The 1-based position in Workbook::sheets().
    virtual int index() const = 0;
    virtual WorkbookPtr parent() = 0;

    // Makes the sheet (and its workbook) active; raises SheetActivate when it
    // was not the active sheet.
    virtual void activate() = 0;
    virtual void select() = 0;
    // Deletes the sheet (Delete). Throws Error(LastVisibleSheet) for the last
    // visible sheet and Error(StructureProtected) when the structure is.
    virtual void remove() = 0;
    // Prints with every argument omitted (the engine records it).
    virtual void printOut() = 0;
    // Moves or copies the sheet before or after another sheet, possibly of
    // another workbook; with neither, into a new workbook.
    virtual void move(std::optional<SheetPtr> before = std::nullopt,
                      std::optional<SheetPtr> after = std::nullopt) = 0;
    virtual void copy(std::optional<SheetPtr> before = std::nullopt,
                      std::optional<SheetPtr> after = std::nullopt) = 0;

    virtual bool protectContents() const = 0;
    virtual bool protectDrawingObjects() const = 0;
    virtual bool protectScenarios() const = 0;
    virtual bool protectionMode() const = 0;
    // Protects or, with contents false, unprotects. Unprotecting a sheet
    // protected with a password without giving it asks through the host's
    // password prompt (titled "Unprotect Sheet"); a wrong or refused password
    // throws Error(WrongPassword).
    virtual void protect(const ProtectArgs& args) = 0;
    virtual void unprotect(std::optional<std::string> password = std::nullopt) = 0;

    virtual PageSetupPtr pageSetup() = 0;
};

class Worksheet : public Sheet {
public:
    // Every cell of the sheet.
    virtual RangePtr cells() = 0;
    // The rectangle from the first to the last used cell; A1 when empty.
    virtual RangePtr usedRange() = 0;
    // "A1", "B2:C5", "A1:B2,D4", or a defined name. Throws
    // Error(InvalidReference) for a text that is none of these.
    virtual RangePtr range(std::string_view address) = 0;
    virtual RangePtr range(RangePtr cell1, RangePtr cell2) = 0;

    virtual CommentsPtr comments() = 0;
    virtual HyperlinksPtr hyperlinks() = 0;
    virtual ShapesPtr shapes() = 0;
    virtual ChartObjectsPtr chartObjects() = 0;
    virtual PivotTablesPtr pivotTables() = 0;
    // Null when the sheet has no auto filter.
    virtual AutoFilterPtr autoFilter() = 0;
    virtual SmartTagsPtr smartTags() = 0;
    virtual ListObjectsPtr listObjects() = 0;
    // The sheet-level names.
    virtual NamesPtr names() = 0;

    // "" when scrolling is not restricted, else an address ("$A$1:$H$20").
    virtual std::string scrollArea() const = 0;
    virtual void setScrollArea(std::string_view address) = 0;
    virtual ProtectionPtr protection() = 0;
};

// A chart: a chart sheet, or the chart of an embedded ChartObject. A chart
// sheet is a Sheet; an embedded chart's Sheet members act on the chart as a
// part of its worksheet (its name is the ChartObject's, it is always visible).
class Chart : public Sheet {
public:
    // chartType in constants.h.
    virtual int chartType() const = 0;
    virtual void setChartType(int chartType) = 0;
    virtual bool hasTitle() const = 0;
    virtual void setHasTitle(bool hasTitle) = 0;
    // Null when the chart has no title.
    virtual ChartTitlePtr chartTitle() = 0;
    virtual bool hasLegend() const = 0;
    virtual bool hasDataTable() const = 0;
    virtual bool hasPivotFields() const = 0;
    virtual ChartAreaPtr chartArea() = 0;
};

class ChartTitle {
public:
    virtual ~ChartTitle() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
};

class ChartArea {
public:
    virtual ~ChartArea() = default;
    virtual void select() = 0;
};

class PageSetup {
public:
    virtual ~PageSetup() = default;
    // "" when no print area is set, else an address ("$A$1:$D$20").
    virtual std::string printArea() const = 0;
    virtual void setPrintArea(std::string_view address) = 0;
};

// The permissions of a protected worksheet.
class Protection {
public:
    virtual ~Protection() = default;
    virtual bool allowFormattingCells() const = 0;
    virtual bool allowFormattingColumns() const = 0;
    virtual bool allowFormattingRows() const = 0;
    virtual bool allowInsertingColumns() const = 0;
    virtual bool allowInsertingRows() const = 0;
    virtual bool allowInsertingHyperlinks() const = 0;
    virtual bool allowDeletingColumns() const = 0;
    virtual bool allowDeletingRows() const = 0;
    virtual bool allowSorting() const = 0;
    virtual bool allowFiltering() const = 0;
    virtual bool allowUsingPivotTables() const = 0;
};

}  // namespace excel
