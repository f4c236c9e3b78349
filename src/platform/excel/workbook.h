#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/collection.h"
#include "platform/excel/fwd.h"

namespace excel {

// An open workbook. The same workbook always comes back as the same handle.
class Workbook {
public:
    virtual ~Workbook() = default;

    // "Budget.xlsx", or "Book1" for a workbook never saved.
    virtual std::string name() const = 0;
    // Path and name; equal to name() for a workbook never saved. Equal full
    // names mean the same workbook.
    virtual std::string fullName() const = 0;
    // The folder of fullName(); empty for a workbook never saved.
    virtual std::string path() const = 0;
    // True when nothing changed since the workbook was created, opened or saved.
    virtual bool saved() const = 0;
    virtual void setSaved(bool saved) = 0;
    // Makes the workbook active (WorkbookDeactivate for the old one, then
    // WindowActivate); does nothing when it is active already.
    virtual void activate() = 0;
    virtual SheetPtr activeSheet() = 0;
    virtual WindowPtr window() = 0;

    // Structure protection: no sheet may be added, moved, deleted, renamed,
    // hidden or shown while it is on.
    virtual bool protectStructure() const = 0;
    virtual bool protectWindows() const = 0;
    virtual void protect(std::optional<std::string> password = std::nullopt,
                         std::optional<bool> structure = std::nullopt,
                         std::optional<bool> windows = std::nullopt) = 0;
    // Throws Error(WrongPassword) when the password does not match.
    virtual void unprotect(std::optional<std::string> password = std::nullopt) = 0;

    // Every defined name, workbook-level and sheet-level.
    virtual NamesPtr names() = 0;
    // The chart sheets.
    virtual ChartsPtr charts() = 0;
    // All sheets in tab order, worksheets and chart sheets together.
    virtual SheetsPtr sheets() = 0;
    virtual WorksheetsPtr worksheets() = 0;

    // Raises WorkbookBeforeSave(saveAsUI false) and writes the file; a workbook
    // never saved goes through the Save As path instead.
    virtual void save() = 0;
    // Writes the workbook to fileName and takes that name.
    virtual void saveAs(std::string_view fileName) = 0;
    // Removes the workbook from Workbooks (WorkbookDeactivate, then
    // WindowActivate for the workbook that becomes active). Unsaved changes
    // are dropped unless saveChanges is true.
    virtual void close(std::optional<bool> saveChanges = std::nullopt) = 0;
};

// The sheets of a workbook in tab order. Items are Worksheet or Chart handles
// behind the common Sheet handle.
class Sheets : public NamedCollection<Sheet> {
public:
    // Adds count worksheets (1 when omitted) before `before`, else after
    // `after`, else before the active sheet, each in the same place, so the
    // last one added comes first; it becomes the active sheet (SheetActivate)
    // and is returned. A null handle counts as omitted. New sheets take the
    // default names Sheet<n>. Throws Error(StructureProtected) when protected,
    // Error(InvalidArgument) for a count below 1.
    virtual SheetPtr add(std::optional<SheetPtr> before = std::nullopt,
                         std::optional<SheetPtr> after = std::nullopt,
                         std::optional<int> count = std::nullopt) = 0;
};

// The worksheets of a workbook in tab order (chart sheets left out).
class Worksheets : public NamedCollection<Worksheet> {
public:
    // As Sheets::add.
    virtual WorksheetPtr add(std::optional<SheetPtr> before = std::nullopt,
                             std::optional<SheetPtr> after = std::nullopt,
                             std::optional<int> count = std::nullopt) = 0;
};

// The chart sheets of a workbook in tab order.
class Charts : public NamedCollection<Chart> {
public:
    // Adds a chart sheet, placed as Sheets::add places a worksheet.
    virtual ChartPtr add(std::optional<SheetPtr> before = std::nullopt,
                         std::optional<SheetPtr> after = std::nullopt,
                         std::optional<int> count = std::nullopt) = 0;
};

// The defined names of a workbook. item(name) takes "Total" or "Sheet1!Area".
class Names : public NamedCollection<Name> {
public:
    // Adds a workbook-level name, or a sheet-level one when `name` is
    // "Sheet!Name". refersTo is a formula text ("=Sheet1!$A$1:$B$2").
    virtual NamePtr add(std::string_view name, std::string_view refersTo) = 0;
};

class Name {
public:
    virtual ~Name() = default;
    // "Total" for a workbook-level name, "Sheet1!Area" for a sheet-level one.
    virtual std::string name() const = 0;
    virtual void setName(std::string_view name) = 0;
    // The formula text, with its "=" ("=Sheet1!$A$1:$B$2").
    virtual std::string refersTo() const = 0;
    virtual void setRefersTo(std::string_view refersTo) = 0;
    // The cells referred to; null when the name is not a plain reference.
    virtual RangePtr refersToRange() = 0;
    virtual bool visible() const = 0;
    virtual void remove() = 0;
};

}  // namespace excel
