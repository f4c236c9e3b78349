#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/excel/constants.h"
#include "platform/excel/variant.h"
#include "spreadsheet/address.h"
#include "spreadsheet/cell_store.h"
#include "spreadsheet/cell_style.h"
#include "spreadsheet/column_width.h"
#include "spreadsheet/detail/ordered_list.h"
#include "spreadsheet/string_pool.h"

namespace spreadsheet::xlsx {
struct SourcePackage;
}
namespace spreadsheet::detail {
struct RuleIndex;
}
namespace spreadsheet::calc {
class Calculation;
}
namespace spreadsheet {
struct SheetEdges;
}

// The engine's data: plain structures that the object-model adapters read and
// change, and that a file reader fills. Objects of a sheet are held by shared
// pointers so that object-model handles (weak pointers) notice deletion.
namespace spreadsheet::model {

// A protection password as files keep it, never the password itself: the
// legacy 16-bit hash, or a digest (algorithmName "SHA-512") over a salt and the
// password, spun spinCount times, in base64. Empty when there is no password.
struct PasswordHash {
    std::uint16_t legacy = 0;
    std::string algorithmName, hashValue, saltValue;
    std::uint32_t spinCount = 0;

    bool empty() const { return legacy == 0 && hashValue.empty(); }
    bool operator==(const PasswordHash&) const = default;
};

struct SheetProtection {
    bool contents = false;
    bool drawingObjects = false;
    bool scenarios = false;
    bool userInterfaceOnly = false;
    PasswordHash password;
    // The permissions, in the order of excel::ProtectArgs.
    bool allowFormattingCells = false;
    bool allowFormattingColumns = false;
    bool allowFormattingRows = false;
    bool allowInsertingColumns = false;
    bool allowInsertingRows = false;
    bool allowInsertingHyperlinks = false;
    bool allowDeletingColumns = false;
    bool allowDeletingRows = false;
    bool allowSorting = false;
    bool allowFiltering = false;
    bool allowUsingPivotTables = false;
};

// A corner of a drawing anchored to a cell: the 0-based column and row and
// the offset into that cell, in points.
struct CellAnchor {
    int column = 0, row = 0;
    double columnOffset = 0, rowOffset = 0;
    bool operator==(const CellAnchor&) const = default;
};

// A drawing's rectangle in points from the sheet's top left corner.
struct Box {
    double left = 0, top = 0, width = 72, height = 72;
};

// How a drawing follows the cells under it when their rows and columns
// change size: with both corners, with its top left corner only (keeping its
// size), or not at all.
enum class Placement { moveAndSize, move, freeFloating };

// A drawing object of a worksheet, in z-order. Comments and embedded charts
// have one too (types comment and chart).
struct Shape {
    std::string name;
    int type = excel::shapeType::autoShape;
    int formControlType = -1;  // for type formControl
    double rotation = 0;
    // Where it is, as its placement says: from holds the top left corner for
    // moveAndSize and move, to the bottom right corner for moveAndSize; box
    // holds the size for move and freeFloating and the position for
    // freeFloating. shapeBox() reads the rectangle from the cells as they are.
    Placement placement = Placement::freeFloating;
    CellAnchor from, to;
    Box box;
    // The anchor's place among the anchors of the drawing part it was read
    // from; -1 for a shape the engine added or read from elsewhere.
    int drawingAnchor = -1;
    bool visible = true;
    bool hasTextFrame = false;
    std::string text;
    std::string pictureFile;  // for pictures
    double originalWidth = 0, originalHeight = 0;
    // How it looks: the preset geometry ("rect", "ellipse", "rightArrow"),
    // its fill, outline and text colours (absent: none) and outline width.
    std::string geometry = "rect";
    std::optional<Rgb> fillColor, lineColor;
    Rgb textColor = 0;
    double lineWidth = 0.75;                         // points
    std::shared_ptr<const std::string> pictureData;  // the picture's bytes, for pictures
};

struct Comment {
    CellRef cell;
    std::string author;
    std::string text;
    bool visible = false;
    std::shared_ptr<Shape> shape;
};

struct Hyperlink {
    Rect range;                    // the anchor cells, for type range
    std::shared_ptr<Shape> shape;  // the anchor shape, for type shape
    std::string address, subAddress, screenTip, textToDisplay;
};

struct ListObject {
    std::string name;
    Rect range;
    bool hasHeaders = true;
    bool showTotals = false;
    bool showAutoFilter = true;
    bool filtered = false;  // a filter of its auto filter hides rows
    int sourceType = excel::listSourceType::range;
};

struct PivotTable {
    // The values pseudo-field's name where a file gives none.
    static constexpr const char* valuesFieldName = "Values";

    std::string name;
    std::string tag;
    Rect tableRange1;
    std::optional<Rect> tableRange2;  // with the page fields; tableRange1 when absent
    // The row and column fields hold the values pseudo-field, by its name,
    // where the table shows it (only with two or more data fields).
    std::vector<std::string> rowFields, columnFields, dataFields, pageFields, hiddenFields;
    std::vector<std::string> formulas;
};

// A series of a chart with the values its file cached, as the chart shows them.
struct ChartSeries {
    std::string name;
    std::vector<std::string> categories;
    std::vector<double> values;   // NaN where the cache has no point
    std::vector<double> xValues;  // for scatter charts
    std::optional<Rgb> color;
};

struct Chart {
    int chartType = excel::chartType::columnClustered;
    std::vector<ChartSeries> series;
    bool hasTitle = false;
    std::string title;
    // The title has no text of its own: it shows the only series' name.
    bool titleIsAutomatic = false;
    bool hasLegend = true;
    bool hasDataTable = false;
    bool hasPivotFields = false;
};

struct ChartObject {
    std::shared_ptr<Shape> shape;  // name, position and size
    Chart chart;
};

struct SmartTag {
    std::string name;  // the type URI
    CellRef cell;
    std::vector<std::pair<std::string, std::string>> properties;
};

struct Filter {
    bool on = false;
    int op = excel::filterOperator::none;
    excel::Variant criteria1, criteria2;
};

struct AutoFilter {
    Rect range;
    // One per column of range, in order; missing ones are off.
    std::vector<Filter> filters;
};

struct Validation {
    std::vector<Rect> ranges;  // disjoint from the ranges of every other validation
    int type = excel::validationType::inputOnly;
    int alertStyle = excel::alertStyle::stop;
    int op = excel::conditionOperator::between;
    std::string formula1, formula2;
    bool ignoreBlank = true;
    std::string inputTitle, inputMessage, errorTitle, errorMessage;
};

struct FormatRule {
    int type = excel::formatConditionType::cellValue;
    int op = excel::conditionOperator::between;
    std::string formula1, formula2;
};

// Format rules that apply to a set of ranges (ranges of different blocks may
// overlap).
struct ConditionalFormat {
    std::vector<Rect> ranges;
    std::vector<std::shared_ptr<FormatRule>> rules;
};

struct Font {
    std::string name = "Calibri";
    double size = 11;
    bool bold = false;
    bool italic = false;
    int color = 0;

    bool operator==(const Font&) const = default;
};

// A font on part of a cell's text (Characters(start, length).Font).
struct CharacterRun {
    int start = 1;  // 1-based, in characters
    int length = 0;
    Font font;
    // A run read from a file: its properties (an rPr element) as read, and
    // the font read from them. They are written again as they were while
    // `font` is unchanged, so that what the model does not hold (the theme
    // colour, the font family) comes back; empty for runs the engine made.
    std::string properties{};
    Font fontAsRead{};
    // The file's underline and strike-through, which the object model does
    // not change.
    bool underline = false;
    bool strikeout = false;
};

// Explicit formatting of one cell.
struct CellFormat {
    std::optional<Font> font;
    std::vector<CharacterRun> runs;
    int colorIndex = -4142;
    int horizontalAlignment = excel::alignment::general;
    bool wrapText = false;
    std::string numberFormat;  // the code; empty for General

    // Whether it formats the whole cell rather than only parts of its text.
    bool formatsCell() const {
        return font || colorIndex != -4142 || horizontalAlignment != excel::alignment::general ||
               wrapText || !numberFormat.empty();
    }
};

// An array formula or a what-if data table: every cell of the range shows
// the formula; a file stores it once, on the range's first cell.
struct FormulaRange {
    Rect range;
    bool dataTable = false;  // the formula is "=TABLE(row input,column input)"
};

enum class SheetKind { Worksheet, Chart };

// The loaded package a sheet's part is in, and the sheet's id there. A copy
// (also one moved to another workbook) keeps its original's, so that saving
// it carries over from that part what the engine does not model.
struct SheetOrigin {
    std::shared_ptr<const xlsx::SourcePackage> package;
    std::uint32_t id = 0;
};

struct Sheet {
    explicit Sheet(std::shared_ptr<StringPool> pool) : cells(std::move(pool)) {}

    std::uint32_t id = 0;  // unique within the workbook; sheet-level names refer to it
    SheetKind kind = SheetKind::Worksheet;
    std::string name;
    std::string codeName;
    int visible = excel::visibility::visible;
    SheetProtection protection;
    std::string printArea;
    std::string scrollArea;

    // Worksheets.
    CellStore cells;
    std::map<std::uint64_t, CellFormat> formats;  // by CellStore::key
    std::map<int, double> rowHeights;             // points
    std::map<int, double> columnWidths;           // as files store them (column_width.h)
    std::vector<Rect> merged;
    // The look from the file; the explicit formats above come on top of it.
    StyleMap styles;
    std::set<int> hiddenRows;                         // hidden columns have width 0
    double defaultColumnWidth = standardColumnWidth;  // as files store it
    double defaultRowHeight = 15;                     // points
    // The engine's index of row and column edges over the sizes above, built
    // on demand; code that changes a size directly on an indexed sheet resets it.
    mutable std::shared_ptr<const SheetEdges> edges;
    // Rows and columns frozen at the top and left of the window.
    int frozenRows = 0, frozenColumns = 0;
    std::vector<FormulaRange> formulaRanges;  // row-major by first cell
    std::vector<std::shared_ptr<Shape>> shapes;
    std::vector<std::shared_ptr<Comment>> comments;  // by cell, row-major
    std::vector<std::shared_ptr<Hyperlink>> hyperlinks;
    std::vector<std::shared_ptr<ListObject>> listObjects;
    std::vector<std::shared_ptr<PivotTable>> pivotTables;
    std::vector<std::shared_ptr<ChartObject>> chartObjects;
    std::vector<std::shared_ptr<SmartTag>> smartTags;
    std::shared_ptr<AutoFilter> autoFilter;
    std::vector<std::shared_ptr<Validation>> validations;
    // In priority order: an earlier block's rules come first on the cells they share.
    detail::OrderedList<ConditionalFormat> conditionalFormats;
    // The engine's lookup structure over the two lists above, built on
    // demand; code that changes them directly on an indexed sheet resets it.
    mutable std::shared_ptr<detail::RuleIndex> ruleIndex;

    // Chart sheets.
    Chart chart;

    // Set on copies only; a loaded sheet is found in its workbook's source by id.
    SheetOrigin origin;

    int nextShapeId = 1;  // numbers the default names of shapes ("Rectangle 3")

    // The window's view of this sheet; selection is empty while a shape or
    // chart is selected.
    std::vector<Rect> selection{Rect::cell(1, 1)};
    // The shape (or embedded chart's frame) selected instead of cells, and
    // whether it is that chart's chart area.
    std::weak_ptr<Shape> selectedShape;
    bool chartAreaSelected = false;
    CellRef activeCell{1, 1};
    int scrollRow = 1, scrollColumn = 1;
};

struct Name {
    std::string name;              // without the sheet part
    std::uint32_t localSheet = 0;  // Sheet::id for a sheet-level name; 0 for the workbook
    std::string refersTo;          // formula text with its "="
    bool visible = true;
};

struct Workbook {
    std::string name;      // "Book1", "Budget.xlsx"
    std::string fullName;  // path and name; equal to name until saved
    bool saved = true;
    bool protectStructure = false;
    bool protectWindows = false;
    // The worksheets' row count: versions before 12 make workbooks of 65,536 rows.
    int rowCount = maxRows;
    PasswordHash password;  // of the structure protection
    bool date1904 = false;  // serial dates count from 1904-01-01
    std::shared_ptr<StringPool> strings = std::make_shared<StringPool>();
    std::vector<std::shared_ptr<Sheet>> sheets;  // tab order
    std::vector<std::shared_ptr<Name>> names;
    // The file's cell formats, which StyleMap indexes; empty for a new workbook.
    std::vector<CellStyle> cellStyles;
    std::shared_ptr<Sheet> activeSheet;
    std::uint32_t nextSheetId = 1;
    int nextSheetNumber = 1;  // for default names Sheet<n>
    int nextChartNumber = 1;  // for default names Chart<n>
    // The package a loaded workbook came from, so that saving carries over
    // what the engine does not model; null for a new workbook.
    std::shared_ptr<const xlsx::SourcePackage> source;
    // The formulas' dependency graph and calculation state, made on the
    // first change (the engine's).
    std::shared_ptr<calc::Calculation> calculation;
};

}  // namespace spreadsheet::model
