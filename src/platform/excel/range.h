#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/collection.h"
#include "platform/excel/constants.h"
#include "platform/excel/fwd.h"
#include "platform/excel/variant.h"

namespace excel {

// One or more rectangular areas of cells on one worksheet. Ranges are values:
// each call may return a new handle for the same cells.
class Range {
public:
    virtual ~Range() = default;

    // "$A$1:$B$2" (or "A1:B2" without the absolute marks, "R1C1:R2C2" in
    // R1C1 style); areas are joined with ",". external prefixes
    // "[Book1]Sheet1!".
    virtual std::string address(bool rowAbsolute = true, bool columnAbsolute = true,
                                int style = referenceStyle::a1, bool external = false) const = 0;
    // The number of cells, over all areas.
    virtual std::int64_t count() const = 0;
    virtual AreasPtr areas() = 0;
    // The rows and columns of the first area, as ranges (rows()->count() is
    // the number of rows).
    virtual RangePtr rows() = 0;
    virtual RangePtr columns() = 0;
    // The first cell's row and column, 1-based.
    virtual int row() const = 0;
    virtual int column() const = 0;
    // The cell at (row, column) relative to the top left of the first area,
    // 1-based; may lie outside the range. On rows() and columns(), the row or
    // column `row` of the area (column is ignored).
    virtual RangePtr item(int row, int column) = 0;
    // The index-th cell of the first area, counted along its rows; on rows()
    // and columns(), the index-th row or column.
    virtual RangePtr item(int index) = 0;
    // An address relative to the top left of the first area: range("A1") is
    // that cell.
    virtual RangePtr range(std::string_view address) = 0;
    virtual RangePtr entireRow() = 0;
    virtual RangePtr entireColumn() = 0;
    virtual WorksheetPtr worksheet() = 0;

    // Position and size in points.
    virtual double left() const = 0;
    virtual double top() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;

    // The first cell's formula text ("=A1+1"), or its value as text.
    virtual std::string formula() const = 0;
    // Typed entry into every cell: a text beginning with "=" is a formula,
    // numbers and TRUE/FALSE become values, "" clears.
    virtual void setFormula(std::string_view formula) = 0;
    virtual std::string formulaR1C1() const = 0;
    virtual void setFormulaR1C1(std::string_view formula) = 0;
    // The first cell's value (a formula cell's computed or stored result).
    virtual Variant value() const = 0;
    // The first cell's value as its number format shows it.
    virtual std::string text() const = 0;
    // The first cell's number format code ("General", "0.00%").
    virtual std::string numberFormat() const = 0;
    virtual void setNumberFormat(std::string_view code) = 0;
    virtual void setValue(const Variant& value) = 0;
    virtual Variant value2() const = 0;
    virtual bool hasFormula() const = 0;

    // The cells of a kind (cellType in constants.h) within this range, or
    // within the used range when this range is one cell. valueTypes selects
    // formula and constant cells by their value (valueType bits). Throws
    // Error(NoCellsFound) when there are none.
    virtual RangePtr specialCells(int type, std::optional<int> valueTypes = std::nullopt) = 0;
    // Cells on the same sheet whose formulas refer to these cells, and cells
    // these cells' formulas refer to. Throw Error(NoCellsFound) when none.
    virtual RangePtr directDependents() = 0;
    virtual RangePtr directPrecedents() = 0;

    // Copies to destination, or to the clipboard when it is omitted.
    virtual void copy(std::optional<RangePtr> destination = std::nullopt) = 0;
    // Pastes part of the clipboard (pasteType) with an operation.
    virtual void pasteSpecial(int paste = pasteType::all, int operation = pasteOperation::none,
                              bool skipBlanks = false, bool transpose = false) = 0;
    virtual void clear() = 0;
    virtual void select() = 0;
    virtual void activate() = 0;

    // The first cell's validation; its members throw Error(NotAvailable)
    // while the cell has none, except add().
    virtual ValidationPtr validation() = 0;
    virtual FormatConditionsPtr formatConditions() = 0;
    // The comment of the first cell; null when it has none.
    virtual CommentPtr comment() = 0;
    virtual CommentPtr addComment(std::string_view text) = 0;

    virtual void merge() = 0;
    virtual bool mergeCells() const = 0;
    virtual double rowHeight() const = 0;
    virtual void setRowHeight(double points) = 0;
    // In characters of the standard font.
    virtual double columnWidth() const = 0;
    virtual void setColumnWidth(double characters) = 0;
    // alignment in constants.h.
    virtual int horizontalAlignment() const = 0;
    virtual void setHorizontalAlignment(int alignment) = 0;
    virtual bool wrapText() const = 0;
    virtual void setWrapText(bool wrap) = 0;
    virtual FontPtr font() = 0;
    virtual InteriorPtr interior() = 0;
    // Part of the first cell's text, from the 1-based start; all of the rest
    // when length is omitted.
    virtual CharactersPtr characters(std::optional<int> start = std::nullopt,
                                     std::optional<int> length = std::nullopt) = 0;
};

// The areas of a range, each a one-area range.
class Areas : public Collection<Range> {};

class Font {
public:
    virtual ~Font() = default;
    virtual std::string name() const = 0;
    virtual void setName(std::string_view name) = 0;
    virtual double size() const = 0;
    virtual void setSize(double size) = 0;
    virtual bool bold() const = 0;
    virtual void setBold(bool bold) = 0;
    virtual bool italic() const = 0;
    virtual void setItalic(bool italic) = 0;
    // An RGB value: red + green * 256 + blue * 65536.
    virtual int color() const = 0;
    virtual void setColor(int color) = 0;
};

class Interior {
public:
    virtual ~Interior() = default;
    // An index into the workbook's palette; -4142 for none.
    virtual int colorIndex() const = 0;
    virtual void setColorIndex(int index) = 0;
};

class Characters {
public:
    virtual ~Characters() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
    virtual FontPtr font() = 0;
};

// A data validation rule of one or more cells.
class Validation {
public:
    virtual ~Validation() = default;
    // validationType in constants.h.
    virtual int type() const = 0;
    // conditionOperator in constants.h; meaningful for the number, date, time
    // and text-length types.
    virtual int operatorCode() const = 0;
    virtual int alertStyle() const = 0;
    // The formulas or values of the rule, as entered ("10", "=$A$1").
    virtual std::string formula1() const = 0;
    virtual std::string formula2() const = 0;
    virtual bool ignoreBlank() const = 0;
    virtual std::string inputTitle() const = 0;
    virtual std::string inputMessage() const = 0;
    virtual std::string errorTitle() const = 0;
    virtual std::string errorMessage() const = 0;
    // Gives the range's cells this rule, replacing what they had.
    virtual void add(int type, std::optional<int> alertStyle = std::nullopt,
                     std::optional<int> operatorCode = std::nullopt,
                     std::optional<std::string> formula1 = std::nullopt,
                     std::optional<std::string> formula2 = std::nullopt) = 0;
    // Removes the validation from the range's cells.
    virtual void remove() = 0;
};

// The format conditions that apply to a range.
class FormatConditions : public Collection<FormatCondition> {
public:
    virtual FormatConditionPtr add(int type, std::optional<int> operatorCode = std::nullopt,
                                   std::optional<std::string> formula1 = std::nullopt,
                                   std::optional<std::string> formula2 = std::nullopt) = 0;
    // Removes every format condition from the range's cells.
    virtual void remove() = 0;
};

class FormatCondition {
public:
    virtual ~FormatCondition() = default;
    // formatConditionType in constants.h.
    virtual int type() const = 0;
    // conditionOperator in constants.h; meaningful for cellValue conditions.
    virtual int operatorCode() const = 0;
    virtual std::string formula1() const = 0;
    virtual std::string formula2() const = 0;
    // The cells the condition applies to.
    virtual RangePtr appliesTo() = 0;
    virtual void remove() = 0;
};

}  // namespace excel
