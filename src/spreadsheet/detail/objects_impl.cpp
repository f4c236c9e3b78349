/*
 * Implements the objects that hang on a worksheet, such as shapes, comments, hyperlinks, tables,
 * pivot tables, charts, smart tags and filters, as thin handles over the model. A handle keeps a
 * sheet context and a weak pointer, and looks its data up again on each access, so handles to the
 * same object see each other's changes and fail once it is deleted. Collections read the live list
 * of the sheet and create a new handle per item. Writes go straight to the model and then mark the
 * change. The classes are private here; the factories at the end are how other code gets them.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>

#include "platform/excel/error.h"
#include "platform/excel/objects.h"
#include "platform/excel/sheet.h"
#include "spreadsheet/calc/displayed_text.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/sheet_ops.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/shape_anchor.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet::detail {

using excel::Error;
using excel::ErrorCode;

namespace {

// An object of a worksheet: the sheet's context and a weak pointer to the
// object's data, which expires when the object is deleted.
template <class Model>
class ObjectHandle {
public:
    // Creating a handle checks nothing. An object that is already gone is noticed at the first
    // access.
    ObjectHandle(SheetContext context, std::weak_ptr<Model> object)
        : context_(std::move(context)), object_(std::move(object)) {}

protected:
    // The context is locked before the object, so trouble with the sheet is met before the missing
    // object is reported. The returned pointer keeps the data alive while the caller works, even
    // if it removes the object from its list.
    std::shared_ptr<Model> object() const {
        context_.lock();
        auto o = object_.lock();
        if (!o) throw Error(ErrorCode::ObjectDeleted, "the object has been deleted");
        return o;
    }
    SheetRef sheet() const { return context_.lock(); }
    // To be called after a write to the model; a setter that leaves it out changes data without
    // reporting it.
    void changed() const { context_.changed(); }

    SheetContext context_;
    std::weak_ptr<Model> object_;
};

// A collection over one of the object lists of a sheet.
template <class Interface, class Model>
class SheetList : public Interface {
public:
    using List = std::vector<std::shared_ptr<Model>> model::Sheet::*;
    using Make = std::shared_ptr<typename Interface::ItemType> (*)(const SheetContext&,
                                                                   std::weak_ptr<Model>);

    // The list is given as a pointer to a member of the sheet, not as a reference to a vector, so
    // it is resolved on the currently locked sheet at each call. The label is used only in error
    // texts.
    SheetList(SheetContext context, List list, Make make, const char* label)
        : context_(std::move(context)), list_(list), make_(make), label_(label) {}

    int count() const override { return int((context_.lock().sheet.get()->*list_).size()); }
    // Indexes start at 1. On a sheet with two shapes, index 3 throws with the text "Shapes(3)".
    // The handle returned is new each time, so two calls for the same index give different handles
    // to one object.
    std::shared_ptr<typename Interface::ItemType> item(int index) const override {
        auto ref = context_.lock();
        const auto& items = ref.sheet.get()->*list_;
        if (index < 1 || index > int(items.size()))
            throw Error(ErrorCode::IndexOutOfRange,
                        std::string(label_) + "(" + std::to_string(index) + ")");
        return make_(context_, items[std::size_t(index - 1)]);
    }

protected:
    // The first item whose name (by nameOf) matches case-insensitively.
    template <class NameOf>
    std::shared_ptr<typename Interface::ItemType> byName(std::string_view name,
                                                         NameOf nameOf) const {
        // Names need not be unique in the model; the earliest item in list order wins.
        auto ref = context_.lock();
        for (const auto& item : ref.sheet.get()->*list_)
            if (equalsFolded(nameOf(*item), name)) return make_(context_, item);
        throw Error(ErrorCode::ItemNotFound,
                    std::string(label_) + "(\"" + std::string(name) + "\")");
    }

    SheetContext context_;
    List list_;
    Make make_;
    const char* label_;
};

// Lets SheetList name the item type of each collection interface.
template <class Base, class Item>
struct WithItem : Base {
    using ItemType = Item;
};

// A font that lives only as long as its handle (text frames).
class LooseFont final : public excel::Font {
public:
    std::string name() const override { return font_.name; }
    void setName(std::string_view name) override { font_.name = std::string(name); }
    double size() const override { return font_.size; }
    void setSize(double size) override { font_.size = size; }
    bool bold() const override { return font_.bold; }
    void setBold(bool bold) override { font_.bold = bold; }
    bool italic() const override { return font_.italic; }
    void setItalic(bool italic) override { font_.italic = italic; }
    int color() const override { return font_.color; }
    void setColor(int color) override { font_.color = color; }

private:
    model::Font font_;
};

// A stretch of a shape's text, given by a start that counts from 1 and an optional length; without
// a length it runs to the end. Only the two numbers are stored, so the stretch is taken from the
// text as it is at the time of each call.
class TextFrameCharacters final : public excel::Characters, ObjectHandle<model::Shape> {
public:
    TextFrameCharacters(SheetContext context, std::weak_ptr<model::Shape> shape,
                        std::optional<int> start, std::optional<int> length)
        : ObjectHandle(std::move(context), std::move(shape)),
          start_(start.value_or(1)),
          length_(length) {}
    std::string text() const override {
        std::string_view all = object()->text;
        // firstCharacters gives the leading part of a text for a number of characters, and its
        // size serves as the byte offset. With start 3 and length 2 on "Hello", "He" is skipped
        // and "ll" returned.
        std::string_view rest =
            all.substr(firstCharacters(all, std::size_t(std::max(start_ - 1, 0))).size());
        if (length_) rest = firstCharacters(rest, std::size_t(std::max(*length_, 0)));
        return std::string(rest);
    }
    // Only the stretch is replaced and the text around it stays. Setting "y" on start 3, length 2
    // of "Hello" gives "Heyo". The stored length is not adapted to the new text, so reading back
    // may give a different stretch than the one written.
    void setText(std::string_view text) override {
        auto shape = object();
        std::string& all = shape->text;
        std::size_t begin = firstCharacters(all, std::size_t(std::max(start_ - 1, 0))).size();
        std::string_view rest = std::string_view(all).substr(begin);
        std::size_t span =
            length_ ? firstCharacters(rest, std::size_t(*length_)).size() : rest.size();
        all = all.substr(0, begin) + std::string(text) + all.substr(begin + span);
        changed();
    }
    // The font is not tied to the shape. A second call returns a fresh one without the settings
    // made on the first.
    excel::FontPtr font() override { return std::make_shared<LooseFont>(); }

private:
    int start_;
    std::optional<int> length_;
};

class TextFrameImpl final : public excel::TextFrame, ObjectHandle<model::Shape> {
public:
    using ObjectHandle::ObjectHandle;
    excel::CharactersPtr characters(std::optional<int> start, std::optional<int> length) override {
        return std::make_shared<TextFrameCharacters>(context_, object_, start, length);
    }
};

// A drawing object on a sheet. Its position and size are worked out from its anchors on every
// read, and the four setters and two scale methods all go through move, which anchors the shape
// anew.
class ShapeImpl final : public excel::Shape, ObjectHandle<model::Shape> {
public:
    using ObjectHandle::ObjectHandle;

    std::string name() const override { return object()->name; }
    // The name is taken as given, with no check for another shape that has it; a lookup by name
    // then returns the first of them.
    void setName(std::string_view name) override {
        object()->name = std::string(name);
        changed();
    }
    int type() const override { return object()->type; }
    int formControlType() const override {
        // The kind of control has a meaning only for form controls, so callers must check type
        // first or expect the error.
        auto shape = object();
        if (shape->type != excel::shapeType::formControl)
            throw Error(ErrorCode::NotAvailable, "the shape is not a form control");
        return shape->formControlType;
    }
    double left() const override { return box().left; }
    void setLeft(double points) override {
        move([&](model::Box& box) { box.left = points; });
    }
    double top() const override { return box().top; }
    void setTop(double points) override {
        move([&](model::Box& box) { box.top = points; });
    }
    double width() const override { return box().width; }
    void setWidth(double points) override {
        move([&](model::Box& box) { box.width = points; });
    }
    double height() const override { return box().height; }
    void setHeight(double points) override {
        move([&](model::Box& box) { box.height = points; });
    }
    double rotation() const override { return object()->rotation; }
    int visible() const override {
        return object()->visible ? excel::triState::isTrue : excel::triState::isFalse;
    }
    excel::TextFramePtr textFrame() override {
        auto shape = object();
        // Shapes without a text frame give a null pointer, which callers have to test for.
        if (!shape->hasTextFrame) return nullptr;
        return std::make_shared<TextFrameImpl>(context_, shape);
    }
    // Scales from the original height if that is asked for and known, otherwise from the present
    // one. With an original height of 75 and a present one of 60, factor 2 gives 150 or 120. The
    // width is not touched.
    void scaleHeight(double factor, bool relativeToOriginalSize) override {
        auto shape = object();
        move([&](model::Box& box) {
            box.height =
                (relativeToOriginalSize && shape->originalHeight > 0 ? shape->originalHeight
                                                                     : box.height) *
                factor;
        });
    }
    // Works as scaleHeight does, on the width alone; keeping the proportions takes a call to both.
    void scaleWidth(double factor, bool relativeToOriginalSize) override {
        auto shape = object();
        move([&](model::Box& box) {
            box.width = (relativeToOriginalSize && shape->originalWidth > 0 ? shape->originalWidth
                                                                            : box.width) *
                        factor;
        });
    }
    excel::RangePtr topLeftCell() override {
        auto shape = object();
        auto from = shapeCorners(*sheet().sheet, *shape).from;
        // The corner counts rows and columns from 0 and cells count from 1, hence the + 1.
        return makeRange(context_, {Rect::cell(from.row + 1, from.column + 1)});
    }
    void select() override {
        auto ref = sheet();
        // Called only for its check, so a deleted shape is reported as such and not as a matter of
        // the active sheet.
        object();
        // Both must hold: the book is the engine's active one and the sheet is the active one
        // within that book.
        if (context_.engine->activeBook() != ref.book || ref.book->activeSheet != ref.sheet)
            throw Error(ErrorCode::NotAvailable, "a shape is selected only on the active sheet");
        selectObject(*ref.sheet, object(), false);
    }
    void remove() override {
        // The local pointer keeps the shape alive while it is being taken out of the sheet.
        auto shape = object();
        auto ref = sheet();
        removeShape(*ref.sheet, shape);
        changed();
    }

private:
    model::Box box() const { return shapeBox(*sheet().sheet, *object()); }
    // Changes the rectangle and anchors the shape to the cells under it.
    template <class Change>
    void move(Change change) {
        // Reads the present rectangle, lets the change edit it and places the shape by the result.
        // A setter that alters one side thus keeps the other three values.
        auto shape = object();
        auto ref = sheet();
        model::Box box = shapeBox(*ref.sheet, *shape);
        change(box);
        // A shape that is moved or resized takes this placement whatever it had before.
        shape->placement = model::Placement::moveAndSize;
        placeShape(*ref.sheet, *shape, box);
        changed();
    }
};

class ShapesImpl final : public SheetList<WithItem<excel::Shapes, excel::Shape>, model::Shape> {
public:
    // The member pointer selects the list, and makeShape wraps the items found in it.
    ShapesImpl(SheetContext context)
        : SheetList(std::move(context), &model::Sheet::shapes, &makeShape, "Shapes") {}
    excel::ShapePtr item(std::string_view name) const override {
        return byName(name, [](const model::Shape& s) { return s.name; });
    }
    using SheetList::item;
    // Adds a picture from a file and returns its shape. The file is read in full even for a linked
    // picture, because its size is needed; nothing is added to the sheet if reading it is refused.
    // The unnamed flag has no effect. A negative width or height asks for the picture's own size.
    excel::ShapePtr addPicture(std::string_view fileName, bool linkToFile, bool, double left,
                               double top, double width, double height) override {
        auto ref = context_.lock();
        std::ifstream file{std::string(fileName), std::ios::binary};
        if (!file) throw Error(ErrorCode::CannotOpen, std::string(fileName));
        // The picture is kept with the workbook, so a file larger than any picture is refused.
        constexpr std::streamsize largestPicture = 16 << 20;
        // The length is found by seeking to the end, and the position is set back before reading.
        // A failed tellg gives -1, which the check below refuses.
        file.seekg(0, std::ios::end);
        const std::streamsize size = file.tellg();
        // Tested before the buffer is allocated; the limit of 16 << 20 is 16777216 bytes.
        if (size < 0 || size > largestPicture)
            throw Error(ErrorCode::CannotOpen, std::string(fileName) + " is too large a picture");
        file.seekg(0);
        std::string bytes(std::size_t(size), '\0');
        file.read(bytes.data(), size);
        // Fewer bytes may arrive than were measured; the buffer is cut to what was really read.
        bytes.resize(std::size_t(file.gcount()));
        // A PNG file gives its own size; other pictures count as 100 x 100 pixels.
        double pixelsWide = 100, pixelsHigh = 100;
        // Without the cast, bytes from 0x80 up could turn negative and spoil the shifts in be32.
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
        // The height occupies bytes 20 to 23, so at least 24 bytes must be present before it is
        // read.
        if (bytes.size() >= 24 && bytes.compare(0, 4, "\x89PNG") == 0) {
            auto be32 = [&](std::size_t at) {
                return (std::uint32_t(byte(at)) << 24) | (std::uint32_t(byte(at + 1)) << 16) |
                       (std::uint32_t(byte(at + 2)) << 8) | std::uint32_t(byte(at + 3));
            };
            // A PNG file starts with its header chunk, which holds width and height as big-endian
            // 32-bit numbers at these offsets.
            pixelsWide = be32(16);
            pixelsHigh = be32(20);
        }
        auto shape = std::make_shared<model::Shape>();
        shape->type = linkToFile ? excel::shapeType::linkedPicture : excel::shapeType::picture;
        // Linked pictures are named like embedded ones, since the plain picture type is passed for
        // both.
        shape->name = defaultShapeName(*ref.sheet, excel::shapeType::picture);
        shape->pictureFile = std::string(fileName);
        // Only an embedded picture keeps its bytes; a linked one has just the file name set above.
        if (!linkToFile) shape->pictureData = std::make_shared<const std::string>(std::move(bytes));
        // Pixels become points at 96 pixels to 72 points: 100 pixels give 75 points. scaleHeight
        // and scaleWidth use these values later.
        shape->originalWidth = pixelsWide * 0.75;
        shape->originalHeight = pixelsHigh * 0.75;
        shape->placement = model::Placement::moveAndSize;
        // The shape is anchored before it joins the list, so the sheet does not hold a shape
        // without a place.
        placeShape(*ref.sheet, *shape,
                   {left, top, width < 0 ? shape->originalWidth : width,
                    height < 0 ? shape->originalHeight : height});
        ref.sheet->shapes.push_back(shape);
        ref.book->saved = false;
        return makeShape(context_, shape);
    }
};

// A cell comment, which has both an entry in the sheet's comments and a shape that displays it.
class CommentImpl final : public excel::Comment, ObjectHandle<model::Comment> {
public:
    using ObjectHandle::ObjectHandle;
    std::string author() const override { return object()->author; }
    std::string text() const override { return object()->text; }
    void setText(std::string_view text) override {
        object()->text = std::string(text);
        changed();
    }
    excel::RangePtr parent() override { return makeRange(context_, {Rect::cell(object()->cell)}); }
    // If the comment has no shape, this still returns a handle, and that handle throws on its
    // first use.
    excel::ShapePtr shape() override { return makeShape(context_, object()->shape); }
    bool visible() const override { return object()->visible; }
    void setVisible(bool visible) override {
        object()->visible = visible;
        changed();
    }
    void remove() override {
        // Holding the comment here is necessary: the first erase may drop the list's last
        // reference, and the shape is still read from it afterwards.
        auto comment = object();
        auto ref = sheet();
        std::erase(ref.sheet->comments, comment);
        // The shape goes with its comment; left behind, it would remain among the sheet's shapes
        // with nothing to show.
        if (comment->shape) std::erase(ref.sheet->shapes, comment->shape);
        changed();
    }
};

class HyperlinkImpl final : public excel::Hyperlink, ObjectHandle<model::Hyperlink> {
public:
    using ObjectHandle::ObjectHandle;
    // Uses the stored text, unlike textToDisplay, which looks at the cell first. A link without a
    // stored text is named by its address.
    std::string name() const override {
        auto link = object();
        return link->textToDisplay.empty() ? link->address : link->textToDisplay;
    }
    std::string address() const override { return object()->address; }
    std::string subAddress() const override { return object()->subAddress; }
    std::string screenTip() const override { return object()->screenTip; }
    // A link on cells shows what its first cell shows, which the user may have
    // edited since the link was made; the stored text stands in while that
    // cell shows nothing, and for a link on a shape.
    std::string textToDisplay() const override {
        auto link = object();
        // Only the top left cell of the range is asked, also when the link covers several cells.
        if (!link->shape) {
            auto ref = sheet();
            std::string shown =
                calc::displayedText(*ref.book, *ref.sheet, link->range.top, link->range.left).text;
            if (!shown.empty()) return shown;
        }
        return link->textToDisplay;
    }
    // A link belongs either to a shape or to a range; whether its shape is set decides which, here
    // and in range and shape.
    int type() const override {
        return object()->shape ? excel::hyperlinkType::shape : excel::hyperlinkType::range;
    }
    excel::RangePtr range() override {
        auto link = object();
        // A link on a shape has no cells, so callers get a null pointer and should check type or
        // test the result.
        if (link->shape) return nullptr;
        return makeRange(context_, {link->range});
    }
    excel::ShapePtr shape() override {
        auto link = object();
        return link->shape ? makeShape(context_, link->shape) : nullptr;
    }
    // Only the link goes; the text of its cells, or its shape, is left as it is.
    void remove() override {
        auto link = object();
        std::erase(sheet().sheet->hyperlinks, link);
        changed();
    }
};

// The hyperlinks of a sheet. Links on cells are handed to the worksheet, while links on shapes are
// entered into the model right here.
class HyperlinksImpl final
    : public SheetList<WithItem<excel::Hyperlinks, excel::Hyperlink>, model::Hyperlink> {
public:
    HyperlinksImpl(SheetContext context)
        : SheetList(std::move(context), &model::Sheet::hyperlinks, &makeHyperlink, "Hyperlinks") {}

    excel::HyperlinkPtr add(excel::RangePtr anchor, std::string_view address,
                            std::optional<std::string> subAddress,
                            std::optional<std::string> screenTip,
                            std::optional<std::string> textToDisplay) override {
        if (!anchor) throw Error(ErrorCode::InvalidArgument, "no anchor");
        auto ref = context_.lock();
        auto ws = context_.engine->worksheetHandle(ref.book, ref.sheet);
        // The handles are compared by pointer, which relies on the engine returning the same
        // handle for the same sheet.
        if (anchor->worksheet() != ws)
            throw Error(ErrorCode::InvalidArgument, "the anchor is on another sheet");
        // Options that were left out are passed on as empty texts.
        return ws->addHyperlink(anchor->address(false, false), address, subAddress.value_or(""),
                                textToDisplay.value_or(""), screenTip.value_or(""));
    }
    excel::HyperlinkPtr add(excel::ShapePtr anchor, std::string_view address,
                            std::optional<std::string> subAddress,
                            std::optional<std::string> screenTip,
                            std::optional<std::string> textToDisplay) override {
        if (!anchor) throw Error(ErrorCode::InvalidArgument, "no anchor");
        auto ref = context_.lock();
        // The anchor is an interface handle, so the model's shape is looked up by name among the
        // shapes of this sheet.
        std::shared_ptr<model::Shape> shape;
        for (const auto& s : ref.sheet->shapes)
            if (s->name == anchor->name()) shape = s;
        if (!shape) throw Error(ErrorCode::InvalidArgument, "the anchor is on another sheet");
        // A shape carries one link at most; an earlier one is replaced, and handles to it then
        // report a deleted object.
        std::erase_if(ref.sheet->hyperlinks, [&](const auto& h) { return h->shape == shape; });
        auto link = std::make_shared<model::Hyperlink>();
        link->shape = shape;
        link->address = std::string(address);
        link->subAddress = subAddress.value_or("");
        link->screenTip = screenTip.value_or("");
        link->textToDisplay = textToDisplay.value_or("");
        ref.sheet->hyperlinks.push_back(link);
        // This path does not pass through the worksheet's method, so the book is marked as changed
        // here.
        ref.book->saved = false;
        return makeHyperlink(context_, link);
    }
};

// A table on a sheet, offered for reading only: no method here changes the model.
class ListObjectImpl final : public excel::ListObject, ObjectHandle<model::ListObject> {
public:
    using ObjectHandle::ObjectHandle;
    std::string name() const override { return object()->name; }
    excel::RangePtr range() override { return makeRange(context_, {object()->range}); }
    int listRowsCount() const override {
        auto list = object();
        // Header and totals rows are not data rows: a range of 10 rows with both has 8. The lower
        // bound keeps a range with nothing but such rows from giving a negative count.
        return std::max(
            0, list->range.rows() - (list->hasHeaders ? 1 : 0) - (list->showTotals ? 1 : 0));
    }
    int listColumnsCount() const override { return object()->range.columns(); }
    int sourceType() const override { return object()->sourceType; }
    bool showAutoFilter() const override { return object()->showAutoFilter; }
    bool showTotals() const override { return object()->showTotals; }
};

class ListObjectsImpl final
    : public SheetList<WithItem<excel::ListObjects, excel::ListObject>, model::ListObject> {
public:
    ListObjectsImpl(SheetContext context)
        : SheetList(std::move(context), &model::Sheet::listObjects, &makeListObject,
                    "ListObjects") {}
    using SheetList::item;
    excel::ListObjectPtr item(std::string_view name) const override {
        return byName(name, [](const model::ListObject& l) { return l.name; });
    }
};

// A pivot field is no more than its name and has no link back to the table.
class PivotField final : public excel::PivotField {
public:
    explicit PivotField(std::string name) : name_(std::move(name)) {}
    std::string name() const override { return name_; }

private:
    std::string name_;
};

class PivotFieldsImpl final : public excel::PivotFields {
public:
    // Holds its own copy of the names, taken when the collection is requested. It stays usable
    // after the table is deleted, but does not show later changes; ask the table again for those.
    explicit PivotFieldsImpl(std::vector<std::string> names) : names_(std::move(names)) {}
    int count() const override { return int(names_.size()); }
    excel::PivotFieldPtr item(int index) const override {
        if (index < 1 || index > count())
            throw Error(ErrorCode::IndexOutOfRange, "PivotFields(" + std::to_string(index) + ")");
        return std::make_shared<PivotField>(names_[std::size_t(index - 1)]);
    }

private:
    std::vector<std::string> names_;
};

class PivotFormula final : public excel::PivotFormula {
public:
    explicit PivotFormula(std::string formula) : formula_(std::move(formula)) {}
    std::string formula() const override { return formula_; }

private:
    std::string formula_;
};

// A copy of the formula texts, made in the same way as the field names in PivotFieldsImpl.
class PivotFormulasImpl final : public excel::PivotFormulas {
public:
    explicit PivotFormulasImpl(std::vector<std::string> formulas)
        : formulas_(std::move(formulas)) {}
    int count() const override { return int(formulas_.size()); }
    excel::PivotFormulaPtr item(int index) const override {
        if (index < 1 || index > count())
            throw Error(ErrorCode::IndexOutOfRange, "PivotFormulas(" + std::to_string(index) + ")");
        return std::make_shared<PivotFormula>(formulas_[std::size_t(index - 1)]);
    }

private:
    std::vector<std::string> formulas_;
};

class PivotTableImpl final : public excel::PivotTable, ObjectHandle<model::PivotTable> {
public:
    using ObjectHandle::ObjectHandle;
    std::string name() const override { return object()->name; }
    std::string tag() const override { return object()->tag; }
    excel::RangePtr tableRange1() override { return makeRange(context_, {object()->tableRange1}); }
    excel::RangePtr tableRange2() override {
        auto table = object();
        // A table without a second range of its own reports the first one for both.
        return makeRange(context_, {table->tableRange2.value_or(table->tableRange1)});
    }
    excel::PivotFormulasPtr pivotFormulas() override {
        return std::make_shared<PivotFormulasImpl>(object()->formulas);
    }
    excel::PivotFieldsPtr rowFields() override { return fields(&model::PivotTable::rowFields); }
    excel::PivotFieldsPtr columnFields() override {
        return fields(&model::PivotTable::columnFields);
    }
    excel::PivotFieldsPtr dataFields() override { return fields(&model::PivotTable::dataFields); }
    excel::PivotFieldsPtr pageFields() override { return fields(&model::PivotTable::pageFields); }
    excel::PivotFieldsPtr hiddenFields() override {
        return fields(&model::PivotTable::hiddenFields);
    }

private:
    // The five field collections differ only in the list they copy, which the member pointer
    // selects.
    excel::PivotFieldsPtr fields(std::vector<std::string> model::PivotTable::*list) {
        return std::make_shared<PivotFieldsImpl>(object().get()->*list);
    }
};

class PivotTablesImpl final
    : public SheetList<WithItem<excel::PivotTables, excel::PivotTable>, model::PivotTable> {
public:
    PivotTablesImpl(SheetContext context)
        : SheetList(std::move(context), &model::Sheet::pivotTables, &makePivotTable,
                    "PivotTables") {}
    using SheetList::item;
    excel::PivotTablePtr item(std::string_view name) const override {
        return byName(name, [](const model::PivotTable& p) { return p.name; });
    }
};

class ChartTitleImpl final : public excel::ChartTitle {
public:
    // The chart is held by a strong pointer, so unlike the other handles a title stays readable
    // after its chart is removed. The book is held weakly and so is not kept open by a title.
    ChartTitleImpl(std::weak_ptr<model::Workbook> book, std::shared_ptr<model::Chart> chart)
        : book_(std::move(book)), chart_(std::move(chart)) {}
    std::string text() const override { return chart_->title; }
    void setText(std::string_view text) override {
        chart_->title = std::string(text);
        // A text set by hand ends the automatic title, which also holds when the new text equals
        // the old one.
        chart_->titleIsAutomatic = false;
        // If the book is gone, the text is still stored and there is nothing left to mark.
        if (auto b = book_.lock()) b->saved = false;
    }

private:
    std::weak_ptr<model::Workbook> book_;
    std::shared_ptr<model::Chart> chart_;
};

class ChartAreaImpl final : public excel::ChartArea {
public:
    // The way to select is passed in as a function, so this class needs no knowledge of where the
    // chart lives.
    explicit ChartAreaImpl(std::function<void()> select) : select_(std::move(select)) {}
    void select() override { select_(); }

private:
    std::function<void()> select_;
};

// The chart of an embedded chart object. As a Sheet it stands for the chart
// within its worksheet.
class EmbeddedChart final : public excel::Chart, ObjectHandle<model::ChartObject> {
public:
    using ObjectHandle::ObjectHandle;

    // The name joins sheet and shape: "Sheet1" and "Chart 1" give "Sheet1 Chart 1".
    std::string name() const override { return sheet().sheet->name + " " + object()->shape->name; }
    // Sets only the shape's part of the name. Reading the name back therefore gives the new text
    // with the sheet name in front.
    void setName(std::string_view name) override {
        object()->shape->name = std::string(name);
        changed();
    }
    std::string codeName() const override { return {}; }
    int visible() const override { return excel::visibility::visible; }
    void setVisible(int) override {
        throw Error(ErrorCode::NotAvailable, "an embedded chart has no visibility of its own");
    }
    int type() const override { return excel::sheetType::chart; }
    int index() const override {
        throw Error(ErrorCode::NotAvailable, "an embedded chart is not a sheet");
    }
    excel::WorkbookPtr parent() override { return context_.engine->workbookHandle(sheet().book); }
    // Activating an embedded chart selects its chart area.
    void activate() override {
        auto ref = sheet();
        // The sheet is made active first, because the selection that follows is set on that sheet.
        context_.engine->activateSheet(ref.book, ref.sheet);
        selectObject(*ref.sheet, object()->shape, true);
    }
    // Selecting also brings the sheet to the front, where the select of the chart object or the
    // chart area throws if the sheet is not active.
    void select() override { activate(); }
    // The chart has no entry of its own to delete; it goes by way of its shape, as it does in
    // ChartObjectImpl.
    void remove() override {
        auto chart = object();
        removeShape(*sheet().sheet, chart->shape);
        changed();
    }
    void printOut() override {
        auto ref = sheet();
        // The engine receives the book and the joined name, not the chart's data.
        context_.engine->printSheet(*ref.book, name());
    }
    void move(std::optional<excel::SheetPtr>, std::optional<excel::SheetPtr>) override {
        throw Error(ErrorCode::NotAvailable, "an embedded chart cannot be moved as a sheet");
    }
    void copy(std::optional<excel::SheetPtr>, std::optional<excel::SheetPtr>) override {
        throw Error(ErrorCode::NotAvailable, "an embedded chart cannot be copied as a sheet");
    }
    // Protection is read from the worksheet that holds the chart; protect and unprotect refuse, as
    // it must be changed there.
    bool protectContents() const override { return sheet().sheet->protection.contents; }
    bool protectDrawingObjects() const override { return sheet().sheet->protection.drawingObjects; }
    bool protectScenarios() const override { return false; }
    bool protectionMode() const override { return sheet().sheet->protection.userInterfaceOnly; }
    void protect(const excel::ProtectArgs&) override {
        throw Error(ErrorCode::NotAvailable, "protect the worksheet of an embedded chart");
    }
    void unprotect(std::optional<std::string>) override {
        throw Error(ErrorCode::NotAvailable, "unprotect the worksheet of an embedded chart");
    }
    // The page setup belongs to the worksheet too, so changes to it affect the sheet and not just
    // the chart.
    excel::PageSetupPtr pageSetup() override { return makePageSetup(context_); }

    int chartType() const override { return object()->chart.chartType; }
    void setChartType(int chartType) override {
        object()->chart.chartType = chartType;
        changed();
    }
    bool hasTitle() const override { return object()->chart.hasTitle; }
    void setHasTitle(bool hasTitle) override {
        object()->chart.hasTitle = hasTitle;
        changed();
    }
    excel::ChartTitlePtr chartTitle() override {
        auto chart = object();
        // No title object exists while the title is switched off. Callers set hasTitle first and
        // then ask for the title.
        if (!chart->chart.hasTitle) return nullptr;
        // The chart is a member of the chart object, so its address is paired with the pointer to
        // the whole object for the title to hold.
        return makeChartTitle(context_.engine, context_.book, alias(chart, &chart->chart));
    }
    bool hasLegend() const override { return object()->chart.hasLegend; }
    bool hasDataTable() const override { return object()->chart.hasDataTable; }
    bool hasPivotFields() const override { return object()->chart.hasPivotFields; }
    excel::ChartAreaPtr chartArea() override {
        // The function below gets copies of the context and the weak pointer, not this, because a
        // chart area may outlive the handle it came from.
        auto context = context_;
        auto chart = object_;
        return makeChartArea([context, chart] {
            // Everything is checked when the area is selected and not when it is created, as the
            // chart may be deleted or another sheet activated in between.
            auto ref = context.lock();
            auto object = chart.lock();
            if (!object) throw Error(ErrorCode::ObjectDeleted, "the chart has been deleted");
            if (context.engine->activeBook() != ref.book || ref.book->activeSheet != ref.sheet)
                throw Error(ErrorCode::NotAvailable,
                            "a chart area is selected only on the active sheet");
            selectObject(*ref.sheet, object->shape, true);
        });
    }
};

// The frame of a chart on the sheet. Name, position and size are those of its shape, while the
// chart itself is reached through an EmbeddedChart that shares the same weak pointer.
class ChartObjectImpl final : public excel::ChartObject, ObjectHandle<model::ChartObject> {
public:
    using ObjectHandle::ObjectHandle;
    std::string name() const override { return object()->shape->name; }
    excel::ChartPtr chart() override { return std::make_shared<EmbeddedChart>(context_, object_); }
    double left() const override { return box().left; }
    double top() const override { return box().top; }
    double width() const override { return box().width; }
    double height() const override { return box().height; }
    excel::ShapePtr shapeRange() override { return makeShape(context_, object()->shape); }
    void select() override {
        auto ref = sheet();
        object();
        // Protection is tested before the active sheet, so on a protected sheet that is not active
        // the protection error is the one reported.
        if (ref.sheet->protection.drawingObjects)
            throw Error(ErrorCode::SheetProtected, "the sheet protects its drawing objects");
        if (context_.engine->activeBook() != ref.book || ref.book->activeSheet != ref.sheet)
            throw Error(ErrorCode::NotAvailable, "a chart is selected only on the active sheet");
        selectObject(*ref.sheet, object()->shape, false);
    }
    void remove() override {
        auto chart = object();
        removeShape(*sheet().sheet, chart->shape);
        changed();
    }

private:
    model::Box box() const { return shapeBox(*sheet().sheet, *object()->shape); }
};

class ChartObjectsImpl final
    : public SheetList<WithItem<excel::ChartObjects, excel::ChartObject>, model::ChartObject> {
public:
    ChartObjectsImpl(SheetContext context)
        : SheetList(std::move(context), &model::Sheet::chartObjects, &makeChartObject,
                    "ChartObjects") {}
    using SheetList::item;
    excel::ChartObjectPtr item(std::string_view name) const override {
        // Chart objects have no name field of their own; the lookup compares the names of their
        // shapes.
        return byName(name, [](const model::ChartObject& c) { return c.shape->name; });
    }
    excel::ChartObjectPtr add(double left, double top, double width, double height) override {
        auto ref = context_.lock();
        auto ws = context_.engine->worksheetHandle(ref.book, ref.sheet);
        // The worksheet does the work. The new chart starts as clustered columns, with the two
        // empty arguments left to the worksheet's method.
        return ws->addChartObject({}, excel::chartType::columnClustered, {}, left, top, width,
                                  height);
    }
};

class SmartTagProperty final : public excel::SmartTagProperty {
public:
    SmartTagProperty(std::string name, std::string value)
        : name_(std::move(name)), value_(std::move(value)) {}
    std::string name() const override { return name_; }
    std::string value() const override { return value_; }

private:
    std::string name_, value_;
};

class SmartTagPropertiesImpl final : public excel::SmartTagProperties {
public:
    // The name and value pairs are copied, so the collection does not follow later changes of the
    // tag.
    explicit SmartTagPropertiesImpl(std::vector<std::pair<std::string, std::string>> properties)
        : properties_(std::move(properties)) {}
    int count() const override { return int(properties_.size()); }
    excel::SmartTagPropertyPtr item(int index) const override {
        if (index < 1 || index > count())
            throw Error(ErrorCode::IndexOutOfRange, "Properties(" + std::to_string(index) + ")");
        const auto& [name, value] = properties_[std::size_t(index - 1)];
        return std::make_shared<SmartTagProperty>(name, value);
    }

private:
    std::vector<std::pair<std::string, std::string>> properties_;
};

class SmartTagImpl final : public excel::SmartTag, ObjectHandle<model::SmartTag> {
public:
    using ObjectHandle::ObjectHandle;
    std::string name() const override { return object()->name; }
    // Describes the tag by its name alone; the properties are available only through properties.
    std::string xml() const override { return "<smartTag type=\"" + object()->name + "\"/>"; }
    excel::RangePtr range() override { return makeRange(context_, {Rect::cell(object()->cell)}); }
    excel::SmartTagPropertiesPtr properties() override {
        return std::make_shared<SmartTagPropertiesImpl>(object()->properties);
    }
    void remove() override {
        auto tag = object();
        std::erase(sheet().sheet->smartTags, tag);
        changed();
    }
};

class SmartTagsImpl final
    : public SheetList<WithItem<excel::SmartTags, excel::SmartTag>, model::SmartTag> {
public:
    // Smart tags are found by index only; no lookup by name is offered, and the same holds for
    // CommentsImpl.
    SmartTagsImpl(SheetContext context)
        : SheetList(std::move(context), &model::Sheet::smartTags, &makeSmartTag, "SmartTags") {}
};

class CommentsImpl final
    : public SheetList<WithItem<excel::Comments, excel::Comment>, model::Comment> {
public:
    CommentsImpl(SheetContext context)
        : SheetList(std::move(context), &model::Sheet::comments, &makeComment, "Comments") {}
};

// The filter of one column of an auto filter. It keeps the column's position and not the filter,
// so it shows the criteria in force at each call.
class FilterImpl final : public excel::Filter, ObjectHandle<model::AutoFilter> {
public:
    FilterImpl(SheetContext context, std::weak_ptr<model::AutoFilter> filter, int column)
        : ObjectHandle(std::move(context), std::move(filter)), column_(column) {}
    bool on() const override { return filter().on; }
    int operatorCode() const override { return filter().op; }
    excel::Variant criteria1() const override { return filter().criteria1; }
    excel::Variant criteria2() const override { return filter().criteria2; }

private:
    model::Filter filter() const {
        auto f = object();
        // The stored list may be shorter than the range is wide; a column beyond it gets a default
        // filter and not an error.
        if (column_ < int(f->filters.size())) return f->filters[std::size_t(column_)];
        return {};
    }
    // Counts from 0 within the filtered range, not from column A of the sheet.
    int column_;
};

class FiltersImpl final : public excel::Filters, ObjectHandle<model::AutoFilter> {
public:
    using ObjectHandle::ObjectHandle;
    // Counts the columns of the range, not the stored filters, so columns without criteria have an
    // item too.
    int count() const override { return object()->range.columns(); }
    excel::FilterPtr item(int index) const override {
        if (index < 1 || index > count())
            throw Error(ErrorCode::IndexOutOfRange, "Filters(" + std::to_string(index) + ")");
        // Callers count from 1, FilterImpl from 0.
        return std::make_shared<FilterImpl>(context_, object_, index - 1);
    }
};

class AutoFilterImpl final : public excel::AutoFilter, ObjectHandle<model::AutoFilter> {
public:
    using ObjectHandle::ObjectHandle;
    excel::RangePtr range() override { return makeRange(context_, {object()->range}); }
    excel::FiltersPtr filters() override {
        // Called only to throw at once if the auto filter has been removed, and not later from the
        // collection.
        object();
        return std::make_shared<FiltersImpl>(context_, object_);
    }
};

}  // namespace

excel::CommentsPtr makeComments(const SheetContext& context) {
    return std::make_shared<CommentsImpl>(context);
}
// Passed to SheetList as a function pointer, like the other factories for single items. Their
// parameters must therefore keep matching the Make type.
excel::CommentPtr makeComment(const SheetContext& context, std::weak_ptr<model::Comment> comment) {
    return std::make_shared<CommentImpl>(context, std::move(comment));
}
excel::HyperlinksPtr makeHyperlinks(const SheetContext& context) {
    return std::make_shared<HyperlinksImpl>(context);
}
excel::HyperlinkPtr makeHyperlink(const SheetContext& context,
                                  std::weak_ptr<model::Hyperlink> hyperlink) {
    return std::make_shared<HyperlinkImpl>(context, std::move(hyperlink));
}
excel::ShapesPtr makeShapes(const SheetContext& context) {
    return std::make_shared<ShapesImpl>(context);
}
// The pointer is not tested. An empty or expired one gives a handle that throws ObjectDeleted when
// it is used.
excel::ShapePtr makeShape(const SheetContext& context, std::weak_ptr<model::Shape> shape) {
    return std::make_shared<ShapeImpl>(context, std::move(shape));
}
excel::ListObjectsPtr makeListObjects(const SheetContext& context) {
    return std::make_shared<ListObjectsImpl>(context);
}
excel::ListObjectPtr makeListObject(const SheetContext& context,
                                    std::weak_ptr<model::ListObject> list) {
    return std::make_shared<ListObjectImpl>(context, std::move(list));
}
excel::PivotTablesPtr makePivotTables(const SheetContext& context) {
    return std::make_shared<PivotTablesImpl>(context);
}
excel::PivotTablePtr makePivotTable(const SheetContext& context,
                                    std::weak_ptr<model::PivotTable> table) {
    return std::make_shared<PivotTableImpl>(context, std::move(table));
}
excel::ChartObjectsPtr makeChartObjects(const SheetContext& context) {
    return std::make_shared<ChartObjectsImpl>(context);
}
excel::ChartObjectPtr makeChartObject(const SheetContext& context,
                                      std::weak_ptr<model::ChartObject> chart) {
    return std::make_shared<ChartObjectImpl>(context, std::move(chart));
}
excel::SmartTagsPtr makeSmartTags(const SheetContext& context) {
    return std::make_shared<SmartTagsImpl>(context);
}
excel::SmartTagPtr makeSmartTag(const SheetContext& context, std::weak_ptr<model::SmartTag> tag) {
    return std::make_shared<SmartTagImpl>(context, std::move(tag));
}
excel::AutoFilterPtr makeAutoFilter(const SheetContext& context,
                                    std::weak_ptr<model::AutoFilter> filter) {
    return std::make_shared<AutoFilterImpl>(context, std::move(filter));
}
// The engine argument is not used; the title needs only the book and the chart.
excel::ChartTitlePtr makeChartTitle(std::shared_ptr<Engine>, std::weak_ptr<model::Workbook> book,
                                    std::shared_ptr<model::Chart> chart) {
    return std::make_shared<ChartTitleImpl>(std::move(book), std::move(chart));
}
// The function must bring along all it needs and check it at the time of the call, as the one in
// EmbeddedChart does.
excel::ChartAreaPtr makeChartArea(std::function<void()> select) {
    return std::make_shared<ChartAreaImpl>(std::move(select));
}

}  // namespace spreadsheet::detail
