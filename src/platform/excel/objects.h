#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/excel/collection.h"
#include "platform/excel/fwd.h"
#include "platform/excel/variant.h"

// The object collections of a worksheet. Items are 1-based in the order the
// application keeps them; an item handle stays valid until its object is
// deleted, after which its calls throw Error(ObjectDeleted).
namespace excel {

class Comments : public Collection<Comment> {};

// A cell comment (a note with an author).
class Comment {
public:
    virtual ~Comment() = default;
    virtual std::string author() const = 0;
    // All of the text (Text with every argument omitted).
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
    // The commented cell.
    virtual RangePtr parent() = 0;
    // The comment's shape (type shapeType::comment).
    virtual ShapePtr shape() = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void remove() = 0;
};

class Hyperlinks : public Collection<Hyperlink> {
public:
    // Adds a hyperlink on a range or on a shape. address is the target
    // outside the workbook (may be empty), subAddress the place inside it
    // ("'My Sheet'!A1").
    virtual HyperlinkPtr add(RangePtr anchor, std::string_view address,
                             std::optional<std::string> subAddress = std::nullopt,
                             std::optional<std::string> screenTip = std::nullopt,
                             std::optional<std::string> textToDisplay = std::nullopt) = 0;
    virtual HyperlinkPtr add(ShapePtr anchor, std::string_view address,
                             std::optional<std::string> subAddress = std::nullopt,
                             std::optional<std::string> screenTip = std::nullopt,
                             std::optional<std::string> textToDisplay = std::nullopt) = 0;
};

class Hyperlink {
public:
    virtual ~Hyperlink() = default;
    virtual std::string name() const = 0;
    virtual std::string address() const = 0;
    virtual std::string subAddress() const = 0;
    virtual std::string screenTip() const = 0;
    virtual std::string textToDisplay() const = 0;
    // hyperlinkType in constants.h.
    virtual int type() const = 0;
    // The anchor cells; null for a hyperlink on a shape.
    virtual RangePtr range() = 0;
    // The anchor shape; null for a hyperlink on cells.
    virtual ShapePtr shape() = 0;
    virtual void remove() = 0;
};

class Shapes : public NamedCollection<Shape> {
public:
    // Inserts a picture file at left/top (points); a width or height of -1
    // keeps the picture's own size.
    virtual ShapePtr addPicture(std::string_view fileName, bool linkToFile, bool saveWithDocument,
                                double left, double top, double width, double height) = 0;
};

// Any drawing object of a worksheet: auto shapes, pictures, text boxes, form
// controls, and also the shapes of comments and embedded charts.
class Shape {
public:
    virtual ~Shape() = default;
    virtual std::string name() const = 0;
    virtual void setName(std::string_view name) = 0;
    // shapeType in constants.h.
    virtual int type() const = 0;
    // formControlType in constants.h; throws Error(NotAvailable) for a shape
    // that is not a form control.
    virtual int formControlType() const = 0;
    virtual double left() const = 0;
    virtual void setLeft(double points) = 0;
    virtual double top() const = 0;
    virtual void setTop(double points) = 0;
    virtual double width() const = 0;
    virtual void setWidth(double points) = 0;
    virtual double height() const = 0;
    virtual void setHeight(double points) = 0;
    virtual double rotation() const = 0;
    // triState: -1 visible, 0 hidden.
    virtual int visible() const = 0;
    // Null when the shape has no text frame.
    virtual TextFramePtr textFrame() = 0;
    // Scale relative to the current size, or to the original size when
    // relativeToOriginalSize is true (pictures).
    virtual void scaleHeight(double factor, bool relativeToOriginalSize) = 0;
    virtual void scaleWidth(double factor, bool relativeToOriginalSize) = 0;
    // The cell under the shape's top left corner.
    virtual RangePtr topLeftCell() = 0;
    virtual void select() = 0;
    virtual void remove() = 0;
};

class TextFrame {
public:
    virtual ~TextFrame() = default;
    // The text's characters; all of them when start and length are omitted.
    virtual CharactersPtr characters(std::optional<int> start = std::nullopt,
                                     std::optional<int> length = std::nullopt) = 0;
};

class ListObjects : public NamedCollection<ListObject> {};

// A list (table) over a range of cells.
class ListObject {
public:
    virtual ~ListObject() = default;
    virtual std::string name() const = 0;
    // The whole list, header and totals rows included.
    virtual RangePtr range() = 0;
    // ListRows.Count: the data rows; ListColumns.Count: the columns.
    virtual int listRowsCount() const = 0;
    virtual int listColumnsCount() const = 0;
    // listSourceType in constants.h.
    virtual int sourceType() const = 0;
    virtual bool showAutoFilter() const = 0;
    virtual bool showTotals() const = 0;
};

class PivotTables : public NamedCollection<PivotTable> {};

class PivotTable {
public:
    virtual ~PivotTable() = default;
    virtual std::string name() const = 0;
    virtual std::string tag() const = 0;
    // The table without its page fields.
    virtual RangePtr tableRange1() = 0;
    // The table with its page fields.
    virtual RangePtr tableRange2() = 0;
    virtual PivotFormulasPtr pivotFormulas() = 0;
    virtual PivotFieldsPtr rowFields() = 0;
    virtual PivotFieldsPtr columnFields() = 0;
    virtual PivotFieldsPtr dataFields() = 0;
    virtual PivotFieldsPtr pageFields() = 0;
    virtual PivotFieldsPtr hiddenFields() = 0;
};

class PivotFields : public Collection<PivotField> {};

class PivotField {
public:
    virtual ~PivotField() = default;
    virtual std::string name() const = 0;
};

class PivotFormulas : public Collection<PivotFormula> {};

class PivotFormula {
public:
    virtual ~PivotFormula() = default;
    virtual std::string formula() const = 0;
};

class ChartObjects : public NamedCollection<ChartObject> {
public:
    // Adds an embedded chart (position and size in points).
    virtual ChartObjectPtr add(double left, double top, double width, double height) = 0;
};

// An embedded chart: its frame on the worksheet and its chart.
class ChartObject {
public:
    virtual ~ChartObject() = default;
    virtual std::string name() const = 0;
    virtual ChartPtr chart() = 0;
    virtual double left() const = 0;
    virtual double top() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    // The frame's shape (type shapeType::chart).
    virtual ShapePtr shapeRange() = 0;
    // Throws Error(SheetProtected) when the sheet protects drawing objects.
    virtual void select() = 0;
    virtual void remove() = 0;
};

class SmartTags : public Collection<SmartTag> {};

// A smart tag recognised on a cell.
class SmartTag {
public:
    virtual ~SmartTag() = default;
    // The tag's type name, e.g. "urn:schemas-example:smarttags#stockticker".
    virtual std::string name() const = 0;
    virtual std::string xml() const = 0;
    virtual RangePtr range() = 0;
    virtual SmartTagPropertiesPtr properties() = 0;
    virtual void remove() = 0;
};

class SmartTagProperties : public Collection<SmartTagProperty> {};

class SmartTagProperty {
public:
    virtual ~SmartTagProperty() = default;
    virtual std::string name() const = 0;
    virtual std::string value() const = 0;
};

// The auto filter of a worksheet: a range whose first row holds the headers,
// and one filter per column.
class AutoFilter {
public:
    virtual ~AutoFilter() = default;
    virtual RangePtr range() = 0;
    virtual FiltersPtr filters() = 0;
};

// One filter per column of the auto filter's range, in column order.
class Filters : public Collection<Filter> {};

class Filter {
public:
    virtual ~Filter() = default;
    // True when the column is filtered.
    virtual bool on() const = 0;
    // filterOperator in constants.h; 0 when there is none.
    virtual int operatorCode() const = 0;
    // The criteria as entered ("=A", ">10"); empty variants when there are none.
    virtual Variant criteria1() const = 0;
    virtual Variant criteria2() const = 0;
};

}  // namespace excel
