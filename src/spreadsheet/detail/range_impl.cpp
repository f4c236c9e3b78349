/*
 * Implements a range of cells and the objects reached from it: fonts, fills, characters,
 * validations, format conditions and areas. They hold a SheetContext and rectangles rather than
 * cell data, and lock the context when called, so they show the sheet as it is then. Property
 * reads look at the top left cell of the first area, while writes cover all areas. Writes of cell
 * contents follow one order: check protection, set the cells, drop character runs, mark the book
 * unsaved, tell the engine. New ranges are made through makeRange, apart from rows, columns and
 * rule snapshots.
 */
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/excel/error.h"
#include "platform/excel/range.h"
#include "spreadsheet/calc/calculation.h"
#include "spreadsheet/calc/displayed_text.h"
#include "spreadsheet/column_width.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/entry.h"
#include "spreadsheet/detail/formula_refs.h"
#include "spreadsheet/detail/row_fit.h"
#include "spreadsheet/detail/rule_index.h"
#include "spreadsheet/detail/sheet_ops.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/rect_set.h"
#include "spreadsheet/sheet_geometry.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet::detail {

using excel::Error;
using excel::ErrorCode;

namespace {

constexpr double defaultRowHeight = 15;  // points
// More cells than this in one formatting call are limited to the used range.
constexpr std::int64_t formattingLimit = 1 << 20;

// Call this before the first write, so that a refused call leaves the sheet unchanged.
void checkContents(const model::Sheet& sheet) {
    if (sheet.protection.contents)
        throw Error(ErrorCode::SheetProtected, "the cells are on a protected sheet");
}

// Gives the text of the stored value, neither the formula nor the text formatted for display. A
// cell that does not exist counts as empty text.
std::string cellText(const model::Sheet& sheet, int row, int column) {
    const auto* cell = sheet.cells.find(row, column);
    return cell ? sheet.cells.value(*cell).toText() : std::string();
}

// Calls f(format), or f(cell, format), for every cell of the areas, creating
// formats as needed.
template <class F>
void formatCells(model::Sheet& sheet, const std::vector<Rect>& areas, F&& f) {
    // Copies the rectangle because clipping replaces it, and the caller's areas must stay as they
    // are.
    for (Rect area : areas) {
        // The test is made for each area on its own, not for their sum. An area of exactly
        // 1,048,576 cells is still formatted in full; a larger one gets formats only where it
        // meets the used range, and none if it lies outside.
        if (area.cellCount() > formattingLimit) {
            auto clipped = intersect(area, usedRange(sheet));
            if (!clipped) continue;
            area = *clipped;
        }
        // The signature of f decides at compile time whether it also receives the cell. FontImpl
        // needs the cell to look up its style; setters of a plain property do not.
        for (int row = area.top; row <= area.bottom; ++row)
            for (int column = area.left; column <= area.right; ++column)
                if constexpr (std::is_invocable_v<F, CellRef, model::CellFormat&>)
                    f(CellRef{row, column}, sheet.formats[CellStore::key(row, column)]);
                else
                    f(sheet.formats[CellStore::key(row, column)]);
    }
}

// The cells a paste of source with its top left at `to` covers.
Rect pastedArea(const Rect& source, CellRef to) {
    // Cuts the area off at the sheet's edges. Three rows pasted at row maxRows - 1 would end at
    // maxRows + 1, so the result ends at maxRows and covers two rows.
    return {to.row, to.column, std::min(maxRows, to.row + source.rows() - 1),
            std::min(maxColumns, to.column + source.columns() - 1)};
}

// Looks a format up without creating one, as a read must not add entries. Null means the cell has
// no explicit formatting. The pointer leads into the sheet's own map, so use it before the formats
// change.
const model::CellFormat* formatAt(const model::Sheet& sheet, int row, int column) {
    auto it = sheet.formats.find(CellStore::key(row, column));
    return it == sheet.formats.end() ? nullptr : &it->second;
}

// The font a cell's style gives it, in the object model's terms (colours as
// 0xBBGGRR): what a cell without explicit font formatting shows.
model::Font styleFont(const model::Workbook& book, const model::Sheet& sheet, CellRef cell) {
    // Stands in when the sheet refers to a style index that the book's table does not have.
    static const model::CellStyle standard;
    const std::uint32_t index = sheet.styles.at(cell.row, cell.column);
    const model::CellStyle& style =
        index < book.cellStyles.size() ? book.cellStyles[index] : standard;
    const model::Rgb rgb = style.fontColor;
    // Swaps the red and blue bytes and leaves green in place: 0x112233 becomes 0x332211.
    const int color = int(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    return {style.fontName, style.fontSize, style.bold, style.italic, color};
}

// The font of a whole cell: its explicit font, else its style's.
model::Font cellFont(const SheetRef& ref, const model::CellFormat& format, CellRef cell) {
    // An explicit font replaces the style's font as a whole, not attribute by attribute. This is
    // why FontImpl::change fills in the style's font before it changes one attribute.
    return format.font ? *format.font : styleFont(*ref.book, *ref.sheet, cell);
}

// Getters go through current() and setters through change(), so the choice between whole cells and
// a run of characters is made in those two places.
class FontImpl final : public excel::Font {
public:
    // A font of whole cells, or of characters [start, start + length) of the
    // first cell when start is given.
    FontImpl(SheetContext context, std::vector<Rect> areas, std::optional<int> start = {},
             std::optional<int> length = {})
        : context_(std::move(context)), areas_(std::move(areas)), start_(start), length_(length) {}

    std::string name() const override { return current().name; }
    void setName(std::string_view name) override {
        // Each setter passes change() an edit of a single field, which leaves the other attributes
        // of every font it touches as they were.
        change([&](model::Font& f) { f.name = std::string(name); });
    }
    double size() const override { return current().size; }
    void setSize(double size) override {
        // The bounds are inclusive: 1 and 409 are accepted.
        if (size < 1 || size > 409) throw Error(ErrorCode::InvalidArgument, "font size");
        change([&](model::Font& f) { f.size = size; });
    }
    bool bold() const override { return current().bold; }
    void setBold(bool bold) override {
        change([&](model::Font& f) { f.bold = bold; });
    }
    bool italic() const override { return current().italic; }
    void setItalic(bool italic) override {
        change([&](model::Font& f) { f.italic = italic; });
    }
    int color() const override { return current().color; }
    void setColor(int color) override {
        change([&](model::Font& f) { f.color = color; });
    }

private:
    model::Font current() const {
        auto ref = context_.lock();
        // Relies on at least one area. RangeImpl refuses to be built from an empty list, and
        // CharactersImpl passes exactly one cell.
        CellRef first = areas_.front().topLeft();
        const auto* format = formatAt(*ref.sheet, first.row, first.column);
        // Character runs are stored in the cell's format, so without a format there are none to
        // look at either.
        if (!format) return styleFont(*ref.book, *ref.sheet, first);
        // The characters take the font of the last run that covers their first one.
        if (start_) {
            // Runs are searched from the back because change() appends new ones, so a later run
            // lies over an earlier one. With a run at 1 of length 5 and a later one at 3 of length
            // 2, character 3 takes the later run and character 5 the earlier. The test for an
            // equal start also finds a run of length 0.
            for (auto run = format->runs.rbegin(); run != format->runs.rend(); ++run)
                if (run->start == *start_ ||
                    (run->start < *start_ && *start_ < run->start + run->length))
                    return run->font;
        }
        return cellFont(ref, *format, first);
    }

    // Applies an edit to the run that starts at start_, or to the fonts of all cells when there is
    // no start, and then marks the book unsaved.
    template <class F>
    void change(F&& apply) {
        auto ref = context_.lock();
        if (start_) {
            CellRef first = areas_.front().topLeft();
            auto& format = ref.sheet->formats[CellStore::key(first.row, first.column)];
            int textLength = int(characterCount(cellText(*ref.sheet, first.row, first.column)));
            // Without a length the run goes to the end of the text. Positions count from 1, so in
            // "Hello" a start of 3 gives 5 - 3 + 1 = 3 characters. A start beyond the text gives 0
            // rather than a negative length.
            int length = length_.value_or(std::max(0, textLength - *start_ + 1));
            // A run with the same start is used again, so setting bold and then the size through
            // one font object edits one run instead of stacking two.
            auto it = std::find_if(format.runs.begin(), format.runs.end(),
                                   [&](const auto& r) { return r.start == *start_; });
            if (it == format.runs.end()) {
                model::CharacterRun run;
                run.start = *start_;
                run.length = length;
                // The run begins with the cell's font, so attributes that were not set look like
                // the rest of the cell.
                run.font = cellFont(ref, format, first);
                format.runs.push_back(run);
                // push_back may move the runs in memory, so the iterator has to be taken again.
                it = format.runs.end() - 1;
            }
            // A run found by its start also takes on the length asked for now, which may differ
            // from the one it was made with.
            it->length = length;
            apply(it->font);
        } else {
            formatCells(*ref.sheet, areas_, [&](CellRef cell, model::CellFormat& format) {
                // Without this copy the cell would get an explicit font with default values, and
                // changing only bold would lose the style's name, size and colour.
                if (!format.font) format.font = styleFont(*ref.book, *ref.sheet, cell);
                apply(*format.font);
                // Runs take precedence over the cell's font, so an edit of the whole cell has to
                // reach them too. They keep their other attributes.
                for (auto& run : format.runs) apply(run.font);
            });
        }
        ref.book->saved = false;
    }

    SheetContext context_;
    std::vector<Rect> areas_;
    // No start means whole cells. The length matters only together with a start.
    std::optional<int> start_, length_;
};

class InteriorImpl final : public excel::Interior {
public:
    InteriorImpl(SheetContext context, std::vector<Rect> areas)
        : context_(std::move(context)), areas_(std::move(areas)) {}
    int colorIndex() const override {
        auto ref = context_.lock();
        CellRef first = areas_.front().topLeft();
        const auto* format = formatAt(*ref.sheet, first.row, first.column);
        // A cell without a format entry reports -4142, which setColorIndex also accepts.
        return format ? format->colorIndex : -4142;
    }
    void setColorIndex(int index) override {
        // The negative values are exceptions to the range of 1 to 56; 0 and 57 are refused.
        if (index != -4142 && index != -4105 && (index < 1 || index > 56))
            throw Error(ErrorCode::InvalidArgument, "ColorIndex must be 1 to 56 or -4142");
        auto ref = context_.lock();
        formatCells(*ref.sheet, areas_, [&](model::CellFormat& f) { f.colorIndex = index; });
        ref.book->saved = false;
    }

private:
    SheetContext context_;
    std::vector<Rect> areas_;
};

// A stretch of one cell's text, given as a start and a length in characters. The text is read from
// the sheet on every call, so the stretch applies to whatever the cell holds then.
class CharactersImpl final : public excel::Characters {
public:
    CharactersImpl(SheetContext context, CellRef cell, std::optional<int> start,
                   std::optional<int> length)
        : context_(std::move(context)), cell_(cell), start_(start.value_or(1)), length_(length) {}

    std::string text() const override {
        auto ref = context_.lock();
        std::string all = cellText(*ref.sheet, cell_.row, cell_.column);
        std::string_view rest = all;
        // The size of the prefix in bytes is where to cut, so a character of several bytes is not
        // split. For "Hello" with start 2 and length 3, "H" is dropped and "ell" remains.
        rest.remove_prefix(firstCharacters(all, std::size_t(std::max(start_ - 1, 0))).size());
        if (length_) rest = firstCharacters(rest, std::size_t(std::max(*length_, 0)));
        return std::string(rest);
    }
    void setText(std::string_view text) override {
        auto ref = context_.lock();
        checkContents(*ref.sheet);
        std::string all = cellText(*ref.sheet, cell_.row, cell_.column);
        // From here on the positions are byte offsets into the text, found by measuring prefixes
        // of whole characters.
        std::size_t begin = firstCharacters(all, std::size_t(std::max(start_ - 1, 0))).size();
        std::string_view rest = std::string_view(all).substr(begin);
        std::size_t span =
            length_ ? firstCharacters(rest, std::size_t(*length_)).size() : rest.size();
        // Only the stretch is replaced: "Hello" with start 2, length 3 and the new text "a"
        // becomes "Hao".
        std::string replaced = all.substr(0, begin) + std::string(text) + all.substr(begin + span);
        // The result is stored as a text value and does not go through parseEntry as it would in
        // RangeImpl::setFormula.
        ref.sheet->cells.set(cell_.row, cell_.column, excel::Variant(replaced));
        // Runs are given by positions in the old text, which mean nothing in the new one.
        dropCharacterRuns(*ref.sheet, {Rect::cell(cell_)});
        ref.book->saved = false;
        // Comes last so that the engine sees the new text with the old runs already gone.
        context_.engine->cellsChanged(*ref.book, *ref.sheet, {Rect::cell(cell_)});
    }
    excel::FontPtr font() override {
        // A start is always passed on, even when the caller gave none, so the result is the font
        // of characters from 1 on and not the font of the whole cell.
        return std::make_shared<FontImpl>(context_, std::vector<Rect>{Rect::cell(cell_)}, start_,
                                          length_);
    }

private:
    SheetContext context_;
    CellRef cell_;
    int start_;
    std::optional<int> length_;
};

// The getters read the rule of the first cell anew each time and throw when it has none, rather
// than returning default values. Other cells of the range may have other rules.
class ValidationImpl final : public excel::Validation {
public:
    ValidationImpl(SheetContext context, std::vector<Rect> areas)
        : context_(std::move(context)), areas_(std::move(areas)) {}

    int type() const override { return rule()->type; }
    int operatorCode() const override { return rule()->op; }
    int alertStyle() const override { return rule()->alertStyle; }
    std::string formula1() const override { return rule()->formula1; }
    std::string formula2() const override { return rule()->formula2; }
    bool ignoreBlank() const override { return rule()->ignoreBlank; }
    std::string inputTitle() const override { return rule()->inputTitle; }
    std::string inputMessage() const override { return rule()->inputMessage; }
    std::string errorTitle() const override { return rule()->errorTitle; }
    std::string errorMessage() const override { return rule()->errorMessage; }
    void add(int type, std::optional<int> alertStyle, std::optional<int> operatorCode,
             std::optional<std::string> formula1, std::optional<std::string> formula2) override {
        auto ref = context_.lock();
        if (type < excel::validationType::inputOnly || type > excel::validationType::custom)
            throw Error(ErrorCode::InvalidArgument, "validation type must be 0 to 7");
        // Tested for all areas before anything is stored. An existing validation is not replaced
        // silently; the caller has to remove it first.
        if (hasValidation(*ref.sheet, areas_))
            throw Error(ErrorCode::NotAvailable,
                        "the cells already have a validation; delete it first");
        model::Validation rule;
        rule.type = type;
        // Left out arguments become a stop alert and the between operator, and missing formulas
        // become empty text. The titles and messages keep the model's defaults.
        rule.alertStyle = alertStyle.value_or(excel::alertStyle::stop);
        rule.op = operatorCode.value_or(excel::conditionOperator::between);
        rule.formula1 = formula1.value_or("");
        rule.formula2 = formula2.value_or("");
        setValidation(*ref.sheet, areas_, std::move(rule));
        ref.book->saved = false;
    }
    void remove() override {
        auto ref = context_.lock();
        removeValidation(*ref.sheet, areas_);
        ref.book->saved = false;
    }

private:
    std::shared_ptr<model::Validation> rule() const {
        auto ref = context_.lock();
        CellRef first = areas_.front().topLeft();
        auto rule = validationAt(*ref.sheet, first.row, first.column);
        if (!rule) throw Error(ErrorCode::NotAvailable, "the cells have no validation");
        return rule;
    }

    SheetContext context_;
    std::vector<Rect> areas_;
};

// Handle to one rule in a block of rules that share ranges. Both are held weakly, so the handle
// does not keep a deleted rule alive.
class FormatConditionImpl final : public excel::FormatCondition {
public:
    FormatConditionImpl(SheetContext context, std::weak_ptr<model::ConditionalFormat> block,
                        std::weak_ptr<model::FormatRule> rule)
        : context_(std::move(context)), block_(std::move(block)), rule_(std::move(rule)) {}

    int type() const override { return lock().second->type; }
    int operatorCode() const override { return lock().second->op; }
    std::string formula1() const override { return lock().second->formula1; }
    std::string formula2() const override { return lock().second->formula2; }
    // Gives the ranges of the whole block, which may reach beyond the range the condition was
    // found through.
    excel::RangePtr appliesTo() override { return makeRange(context_, lock().first->ranges); }
    void remove() override {
        // The pair holds both objects by shared pointer, so they stay alive while the rule is
        // taken out of the sheet.
        auto [block, rule] = lock();
        auto ref = context_.lock();
        removeFormatRule(*ref.sheet, block, rule);
        ref.book->saved = false;
    }

private:
    std::pair<std::shared_ptr<model::ConditionalFormat>, std::shared_ptr<model::FormatRule>> lock()
        const {
        auto ref = context_.lock();
        auto block = block_.lock();
        auto rule = rule_.lock();
        // Locking alone does not prove that the rule is still in use: it may have left its block
        // while something else holds it. So the block must also still list it.
        if (!block || !rule ||
            std::find(block->rules.begin(), block->rules.end(), rule) == block->rules.end())
            throw Error(ErrorCode::ObjectDeleted, "the format condition has been deleted");
        return {block, rule};
    }

    SheetContext context_;
    std::weak_ptr<model::ConditionalFormat> block_;
    std::weak_ptr<model::FormatRule> rule_;
};

// The list of rules is built anew for every call, so an index is valid only until a rule is added
// or removed.
class FormatConditionsImpl final : public excel::FormatConditions {
public:
    FormatConditionsImpl(SheetContext context, std::vector<Rect> areas)
        : context_(std::move(context)), areas_(std::move(areas)) {}

    int count() const override { return int(rules().size()); }
    excel::FormatConditionPtr item(int index) const override {
        auto all = rules();
        if (index < 1 || index > int(all.size()))
            throw Error(ErrorCode::IndexOutOfRange,
                        "FormatConditions(" + std::to_string(index) + ")");
        auto& [block, rule] = all[std::size_t(index - 1)];
        // Outlives the local list, because the handle takes its own weak pointers to the block and
        // the rule.
        return std::make_shared<FormatConditionImpl>(context_, block, rule);
    }
    excel::FormatConditionPtr add(int type, std::optional<int> operatorCode,
                                  std::optional<std::string> formula1,
                                  std::optional<std::string> formula2) override {
        auto ref = context_.lock();
        model::FormatRule rule;
        rule.type = type;
        rule.op = operatorCode.value_or(excel::conditionOperator::between);
        rule.formula1 = formula1.value_or("");
        rule.formula2 = formula2.value_or("");
        auto stored = addFormatRule(*ref.sheet, areas_, std::move(rule));
        ref.book->saved = false;
        // addFormatRule returns the stored rule but not its block, which the handle also needs.
        // The block is found by looking for the same rule object, not for an equal one.
        for (const auto& block : blocksMeeting(*ref.sheet, areas_))
            if (std::find(block->rules.begin(), block->rules.end(), stored) != block->rules.end())
                return std::make_shared<FormatConditionImpl>(context_, block, stored);
        return nullptr;
    }
    void remove() override {
        auto ref = context_.lock();
        removeFormatConditions(*ref.sheet, areas_);
        ref.book->saved = false;
    }

private:
    using Entry =
        std::pair<std::shared_ptr<model::ConditionalFormat>, std::shared_ptr<model::FormatRule>>;
    // Flattens the blocks into one list, in the order of blocksMeeting and then of the rules in
    // each block. If the first block has two rules and the second has one, index 3 is the second
    // block's rule.
    std::vector<Entry> rules() const {
        auto ref = context_.lock();
        std::vector<Entry> entries;
        for (const auto& block : blocksMeeting(*ref.sheet, areas_))
            for (const auto& rule : block->rules) entries.emplace_back(block, rule);
        return entries;
    }

    SheetContext context_;
    std::vector<Rect> areas_;
};

// Keeps its own copy of the rectangles and returns each one, counted from 1, as a range with a
// single area.
class AreasImpl final : public excel::Areas {
public:
    AreasImpl(SheetContext context, std::vector<Rect> areas)
        : context_(std::move(context)), areas_(std::move(areas)) {}
    int count() const override { return int(areas_.size()); }
    excel::RangePtr item(int index) const override {
        if (index < 1 || index > count())
            throw Error(ErrorCode::IndexOutOfRange, "Areas(" + std::to_string(index) + ")");
        return makeRange(context_, {areas_[std::size_t(index - 1)]});
    }

private:
    SheetContext context_;
    std::vector<Rect> areas_;
};

// Holds its cells either as a list of rectangles or as a pending snapshot that is turned into a
// list on demand. Members that need just the first area use firstArea(), which leaves the snapshot
// unlisted; the others call allAreas().
class RangeImpl final : public excel::Range {
public:
    // Rows and columns are ranges counted and indexed by row or by column.
    enum class Mode { Cells, Rows, Columns };

    RangeImpl(SheetContext context, std::vector<Rect> areas, Mode mode = Mode::Cells)
        : context_(std::move(context)), areas_(std::move(areas)), mode_(mode) {
        // firstArea() depends on this check, since it takes the front of the list. It tests the
        // member because the parameter has already been moved from.
        if (areas_.empty()) throw Error(ErrorCode::InvalidReference, "an empty range");
    }
    // The cells of a snapshot, listed only when more than the first area is needed.
    RangeImpl(SheetContext context, std::shared_ptr<const CoverageSnapshot> snapshot)
        : context_(std::move(context)), pending_(std::move(snapshot)), mode_(Mode::Cells) {}

    std::string address(bool rowAbsolute, bool columnAbsolute, int style,
                        bool external) const override {
        auto ref = context_.lock();
        // Any style other than R1C1 is written as A1.
        bool r1c1 = style == excel::referenceStyle::r1c1;
        if (!external) return formatAreas(allAreas(), rowAbsolute, columnAbsolute, r1c1);
        std::string inner = "[" + ref.book->name + "]" + ref.sheet->name;
        // Book and sheet share one pair of quotes, so either name can make them necessary.
        // sheetPrefix tells whether the sheet's name needs them. The book "My Book.xlsx" with the
        // sheet "Data" gives '[My Book.xlsx]Data'! because of the space.
        bool quote = sheetPrefix(ref.sheet->name).front() == '\'' ||
                     ref.book->name.find_first_of(" -+()'") != std::string::npos;
        std::string prefix = quote ? "'" + inner + "'!" : inner + "!";
        std::string text;
        for (const Rect& area : allAreas()) {
            if (!text.empty()) text += ",";
            // The prefix is repeated for every area, as each reference in the list has to stand on
            // its own.
            text += prefix + formatRect(area, rowAbsolute, columnAbsolute, r1c1);
        }
        return text;
    }
    // For A1:C4 this is 12 for cells, 4 for rows and 3 for columns. The cell count adds up all
    // areas; the other two need only the first, because rows() and columns() create ranges with
    // one area.
    std::int64_t count() const override {
        switch (mode_) {
            case Mode::Rows:
                return firstArea().rows();
            case Mode::Columns:
                return firstArea().columns();
            case Mode::Cells:
                break;
        }
        return cellCount(allAreas());
    }
    excel::AreasPtr areas() override { return std::make_shared<AreasImpl>(context_, allAreas()); }
    excel::RangePtr rows() override {
        return std::make_shared<RangeImpl>(context_, std::vector<Rect>{firstArea()}, Mode::Rows);
    }
    excel::RangePtr columns() override {
        return std::make_shared<RangeImpl>(context_, std::vector<Rect>{firstArea()}, Mode::Columns);
    }
    int row() const override { return firstArea().top; }
    int column() const override { return firstArea().left; }
    // Counts from the top left of the first area and may leave it: in B2:C3, item(3, 1) is B4 and
    // item(0, 1) is B1. Only leaving the sheet is an error.
    excel::RangePtr item(int row, int column) override {
        const Rect& a = firstArea();
        Rect target;
        switch (mode_) {
            case Mode::Rows:
                // A whole row of the area; the column argument has no effect in this mode.
                target = {a.top + row - 1, a.left, a.top + row - 1, a.right};
                break;
            case Mode::Columns:
                // The first argument numbers the columns here: item 2 of the columns of B2:D5 is
                // C2:C5.
                target = {a.top, a.left + row - 1, a.bottom, a.left + row - 1};
                break;
            case Mode::Cells:
                target = Rect::cell(a.top + row - 1, a.left + column - 1);
                break;
        }
        if (target.top < 1 || target.left < 1 || target.bottom > maxRows ||
            target.right > maxColumns)
            throw Error(ErrorCode::InvalidReference,
                        "Item(" + std::to_string(row) + ", " + std::to_string(column) + ")");
        return makeRange(context_, {target});
    }
    // Runs along each row and then down. In A1:C4, index 5 has offset 4, so row 4 / 3 + 1 = 2 and
    // column 4 % 3 + 1 = 2, which is B2. Index 13 continues below the area at A5.
    excel::RangePtr item(int index) override {
        if (mode_ != Mode::Cells) return item(index, 1);
        const Rect& a = firstArea();
        // Has to be refused before the division: index 0 would give offset -1, for which the
        // division yields row 1 and the remainder column 0.
        if (index < 1)
            throw Error(ErrorCode::InvalidReference, "Item(" + std::to_string(index) + ")");
        int offset = index - 1;
        return item(offset / a.columns() + 1, offset % a.columns() + 1);
    }
    excel::RangePtr range(std::string_view address) override {
        auto parsed = parseReference(address);
        // The address is relative to this range, so a sheet name in it is not accepted.
        if (!parsed || !parsed->sheet.empty())
            throw Error(ErrorCode::InvalidReference, std::string(address));
        const Rect& a = firstArea();
        std::vector<Rect> shifted;
        for (const Rect& r : parsed->areas) {
            // A1 stands for the top left cell of this range: on B2, the address A1:B2 becomes
            // B2:C3. The shift goes only down and to the right, so only the bottom and right edges
            // need checking.
            Rect s{r.top + a.top - 1, r.left + a.left - 1, r.bottom + a.top - 1,
                   r.right + a.left - 1};
            if (s.bottom > maxRows || s.right > maxColumns)
                throw Error(ErrorCode::InvalidReference, std::string(address));
            shifted.push_back(s);
        }
        return makeRange(context_, shifted);
    }
    excel::RangePtr entireRow() override {
        std::vector<Rect> rows;
        // One rectangle for each area, in their order; areas that share a row are not joined.
        for (const Rect& a : allAreas()) rows.push_back({a.top, 1, a.bottom, maxColumns});
        return makeRange(context_, rows);
    }
    excel::RangePtr entireColumn() override {
        std::vector<Rect> columns;
        for (const Rect& a : allAreas()) columns.push_back({1, a.left, maxRows, a.right});
        return makeRange(context_, columns);
    }
    excel::WorksheetPtr worksheet() override {
        auto ref = context_.lock();
        return context_.engine->worksheetHandle(ref.book, ref.sheet);
    }

    double left() const override { return columnLeft(*context_.lock().sheet, firstArea().left); }
    double top() const override { return rowTop(*context_.lock().sheet, firstArea().top); }
    double width() const override {
        auto ref = context_.lock();
        const Rect& a = firstArea();
        // The width is the distance between the left edge of the first column and that of the
        // column after the last. It covers the first area only.
        return columnLeft(*ref.sheet, a.right + 1) - columnLeft(*ref.sheet, a.left);
    }
    double height() const override {
        auto ref = context_.lock();
        const Rect& a = firstArea();
        return rowTop(*ref.sheet, a.bottom + 1) - rowTop(*ref.sheet, a.top);
    }

    // A cell without a formula gives its value as text, and a missing cell gives empty text, so
    // this can be called on any cell.
    std::string formula() const override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        const auto* cell = ref.sheet->cells.find(first.row, first.column);
        if (!cell) return {};
        if (cell->hasFormula) return std::string(ref.sheet->cells.formula(*cell));
        return ref.sheet->cells.value(*cell).toText();
    }
    void setFormula(std::string_view formula) override {
        auto ref = context_.lock();
        checkContents(*ref.sheet);
        Entry entry = parseEntry(formula);
        forEachCell([&](int row, int column) {
            ref.sheet->cells.set(row, column, entry.value, entry.formula);
        });
        dropCharacterRuns(*ref.sheet, allAreas());
        ref.book->saved = false;
        // The engine is told once with all areas after the loop, not for each cell, so it does not
        // see a range that is half written.
        context_.engine->cellsChanged(*ref.book, *ref.sheet, allAreas());
    }
    std::string formulaR1C1() const override {
        CellRef first = firstArea().topLeft();
        return toR1C1(formula(), first);
    }
    void setFormulaR1C1(std::string_view formula) override {
        auto ref = context_.lock();
        checkContents(*ref.sheet);
        forEachCell([&](int row, int column) {
            // Converted inside the loop because a relative reference means something different in
            // each cell: "=RC[-1]" is =A1 in B1 and =A2 in B2.
            Entry entry = parseEntry(fromR1C1(formula, CellRef{row, column}));
            ref.sheet->cells.set(row, column, entry.value, entry.formula);
        });
        dropCharacterRuns(*ref.sheet, allAreas());
        ref.book->saved = false;
        context_.engine->cellsChanged(*ref.book, *ref.sheet, allAreas());
    }
    excel::Variant value() const override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        const auto* cell = ref.sheet->cells.find(first.row, first.column);
        return cell ? ref.sheet->cells.value(*cell) : excel::Variant{};
    }
    void setValue(const excel::Variant& value) override {
        // Text is handled like an entry typed into the cell, so "=A1+1" becomes a formula.
        // setFormula also does the marking and notifying, hence the early return. Other values are
        // stored as they are.
        if (value.isText()) {
            setFormula(value.text());
            return;
        }
        auto ref = context_.lock();
        checkContents(*ref.sheet);
        forEachCell([&](int row, int column) { ref.sheet->cells.set(row, column, value); });
        dropCharacterRuns(*ref.sheet, allAreas());
        ref.book->saved = false;
        context_.engine->cellsChanged(*ref.book, *ref.sheet, allAreas());
    }
    excel::Variant value2() const override { return value(); }
    std::string text() const override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        return calc::displayedText(*ref.book, *ref.sheet, first.row, first.column).text;
    }
    std::string numberFormat() const override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        auto code = calc::numberFormatOf(*ref.book, *ref.sheet, first.row, first.column);
        // An empty code stands for General, matching what setNumberFormat stores.
        return code.empty() ? "General" : std::string(code);
    }
    void setNumberFormat(std::string_view code) override {
        auto ref = context_.lock();
        // General is stored as an empty code, so it cannot be told apart from a cell that never
        // had a number format.
        std::string stored = detail::equalsFolded(code, "General") ? "" : std::string(code);
        formatCells(*ref.sheet, allAreas(), [&](model::CellFormat& f) { f.numberFormat = stored; });
        ref.book->saved = false;
    }
    bool hasFormula() const override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        const auto* cell = ref.sheet->cells.find(first.row, first.column);
        return cell && cell->hasFormula;
    }

    excel::RangePtr specialCells(int type, std::optional<int> valueTypes) override {
        auto ref = context_.lock();
        // Reads areas_ directly, which is empty while a snapshot is pending, so the snapshot has
        // to be ruled out first.
        const bool oneCell = !pending_ && cellCount(areas_) == 1;
        std::vector<Rect> scope = allAreas();
        // A single cell means a search of the sheet, or of its used range for some types; a larger
        // range is searched only within itself.
        if (oneCell) {
            namespace ct = excel::cellType;
            if (type == ct::allValidation || type == ct::allFormatConditions) {
                // The index already knows which cells have rules, so the result can share its
                // snapshot without listing the rectangles.
                auto& index = ruleIndex(*ref.sheet);
                auto snapshot = type == ct::allValidation ? index.validationCoverage.snapshot()
                                                          : index.formatCoverage.snapshot();
                // A missing snapshot means that there are no such cells. Throwing here also
                // ensures that a range is not built on a null snapshot.
                if (!snapshot) throw Error(ErrorCode::NoCellsFound);
                return std::make_shared<RangeImpl>(context_, std::move(snapshot));
            }
            scope = {searchesUsedRangeOnly(type) ? usedRange(*ref.sheet)
                                                 : Rect{1, 1, maxRows, maxColumns}};
        }
        auto found =
            detail::specialCells(*ref.sheet, scope, firstArea().topLeft(), type, valueTypes);
        // Checked before makeRange, which would report an empty list as an invalid reference
        // instead of as no cells found.
        if (found.empty()) throw Error(ErrorCode::NoCellsFound);
        return makeRange(context_, std::move(found));
    }
    excel::RangePtr directDependents() override {
        auto ref = context_.lock();
        // Asks the calculation of this book for the cells that refer to the range. As in
        // specialCells, an empty answer has to be caught before makeRange.
        auto found = context_.engine->calculation(*ref.book).dependents(*ref.sheet, allAreas());
        if (found.empty()) throw Error(ErrorCode::NoCellsFound);
        return makeRange(context_, std::move(found));
    }
    excel::RangePtr directPrecedents() override {
        auto ref = context_.lock();
        auto found = context_.engine->calculation(*ref.book).precedents(*ref.sheet, allAreas());
        if (found.empty()) throw Error(ErrorCode::NoCellsFound);
        return makeRange(context_, std::move(found));
    }

    void copy(std::optional<excel::RangePtr> destination) override {
        auto ref = context_.lock();
        if (allAreas().size() != 1)
            throw Error(ErrorCode::NotAvailable, "a multi-area range cannot be copied");
        // The optional may also hold a null pointer; both cases mean a copy to the clipboard.
        if (destination && *destination) {
            // Another implementation of the interface has no context or areas to read here, so it
            // is refused.
            auto* target = dynamic_cast<RangeImpl*>(destination->get());
            if (!target) throw Error(ErrorCode::InvalidArgument, "not a range of this application");
            // The target has its own context and may be on another sheet or in another book. So
            // protection is checked there, and it is that book which becomes unsaved.
            auto targetRef = target->context_.lock();
            checkContents(*targetRef.sheet);
            // Only the top left cell of the destination counts; the pasted block has the size of
            // the source.
            paste(*ref.sheet, firstArea(), *targetRef.sheet, target->firstArea().topLeft(),
                  excel::pasteType::all);
            targetRef.book->saved = false;
            context_.engine->cellsChanged(*targetRef.book, *targetRef.sheet,
                                          {pastedArea(firstArea(), target->firstArea().topLeft())});
            return;
        }
        // The clipboard notes where the source is, not what it holds, so a later paste takes the
        // cells as they are by then.
        context_.engine->clipboard = Clipboard{true, ref.book, ref.sheet, allAreas()};
    }
    void pasteSpecial(int pasteType, int operation, bool, bool transpose) override {
        auto ref = context_.lock();
        const Clipboard& clip = context_.engine->clipboard;
        // The clipboard does not keep the sheet alive. If the source is gone, there is nothing to
        // paste, even though the clipboard is still marked active.
        auto sourceSheet = clip.sheet.lock();
        if (!clip.active || !sourceSheet)
            throw Error(ErrorCode::NotAvailable, "there is nothing to paste");
        if (operation != excel::pasteOperation::none || transpose)
            throw Error(ErrorCode::NotAvailable, "paste operations are not supported");
        namespace pt = excel::pasteType;
        if (pasteType != pt::all && pasteType != pt::formulas && pasteType != pt::values &&
            pasteType != pt::formats && pasteType != pt::comments && pasteType != pt::validation)
            throw Error(ErrorCode::InvalidArgument,
                        "paste type " + std::to_string(pasteType) + " is not supported");
        // Formats and validations leave the cell contents alone, so these two paste types are
        // allowed on a sheet with protected contents.
        if (pasteType != pt::formats && pasteType != pt::validation) checkContents(*ref.sheet);
        // copy() refuses ranges of several areas, so the first area is the whole source.
        paste(*sourceSheet, clip.areas.front(), *ref.sheet, firstArea().topLeft(), pasteType);
        ref.book->saved = false;
        context_.engine->cellsChanged(*ref.book, *ref.sheet,
                                      {pastedArea(clip.areas.front(), firstArea().topLeft())});
    }
    void clear() override {
        auto ref = context_.lock();
        checkContents(*ref.sheet);
        clearAreas(*ref.sheet, allAreas());
        ref.book->saved = false;
        context_.engine->cellsChanged(*ref.book, *ref.sheet, allAreas());
    }
    void select() override {
        auto ref = context_.lock();
        // Both the book and the sheet have to be active; this does not activate them.
        if (context_.engine->activeBook() != ref.book || ref.book->activeSheet != ref.sheet)
            throw Error(ErrorCode::NotAvailable, "a range is selected only on the active sheet");
        ref.sheet->selection = allAreas();
        ref.sheet->activeCell = firstArea().topLeft();
        // Cells, a shape and the chart area are not selected together, so the other two selections
        // are dropped.
        ref.sheet->selectedShape.reset();
        ref.sheet->chartAreaSelected = false;
    }
    void activate() override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        // A single cell inside the current selection becomes the active cell without changing the
        // selection. With A1:C3 selected, activating B2 keeps A1:C3, while activating D5 selects
        // only D5.
        if (cellCount(allAreas()) == 1 &&
            containsCell(ref.sheet->selection, first.row, first.column) &&
            context_.engine->activeBook() == ref.book && ref.book->activeSheet == ref.sheet) {
            ref.sheet->activeCell = first;
            return;
        }
        select();
    }

    excel::ValidationPtr validation() override {
        return std::make_shared<ValidationImpl>(context_, allAreas());
    }
    excel::FormatConditionsPtr formatConditions() override {
        return std::make_shared<FormatConditionsImpl>(context_, allAreas());
    }
    // Returns null when the first cell has no comment, instead of throwing.
    excel::CommentPtr comment() override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        for (const auto& c : ref.sheet->comments)
            if (c->cell == first) return makeComment(context_, c);
        return nullptr;
    }
    excel::CommentPtr addComment(std::string_view text) override {
        auto ref = context_.lock();
        auto ws = context_.engine->worksheetHandle(ref.book, ref.sheet);
        // Goes through the worksheet's own method with the first cell's address, so comments added
        // either way are subject to the same rules. The engine's user name becomes the author.
        return ws->addComment(formatRect(Rect::cell(firstArea().topLeft())),
                              context_.engine->userName, text);
    }

    void merge() override {
        auto ref = context_.lock();
        for (const Rect& a : allAreas()) {
            // Merged areas must not overlap, so those that touch the new one are removed first.
            // With A1:B2 merged, merging B2:C3 leaves only B2:C3. For a single cell only this
            // removal takes place, as one cell needs no merging.
            std::erase_if(ref.sheet->merged, [&](const Rect& m) { return m.intersects(a); });
            if (!a.isSingleCell()) ref.sheet->merged.push_back(a);
        }
        ref.book->saved = false;
    }
    bool mergeCells() const override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        return containsCell(ref.sheet->merged, first.row, first.column);
    }
    double rowHeight() const override {
        auto ref = context_.lock();
        auto it = ref.sheet->rowHeights.find(firstArea().top);
        // Only rows whose height was set have an entry; the others report the default.
        return it == ref.sheet->rowHeights.end() ? defaultRowHeight : it->second;
    }
    void setRowHeight(double points) override {
        if (points < 0 || points > 409) throw Error(ErrorCode::InvalidArgument, "RowHeight");
        auto ref = context_.lock();
        for (const Rect& a : allAreas())
            for (int row = a.top; row <= a.bottom; ++row) ref.sheet->rowHeights[row] = points;
        // Called once after the loop, when all heights are in place.
        sizesChanged(*ref.sheet);
        ref.book->saved = false;
    }
    double columnWidth() const override {
        auto ref = context_.lock();
        auto it = ref.sheet->columnWidths.find(firstArea().left);
        // The sheet stores widths in its own unit, not in characters, so both getter and setter
        // convert. A column without an entry takes the sheet's default width.
        return columnWidthCharacters(
            it == ref.sheet->columnWidths.end() ? ref.sheet->defaultColumnWidth : it->second);
    }
    void setColumnWidth(double characters) override {
        // Written as a negated range so that NaN is refused too: every comparison with NaN is
        // false, and a test for < 0 or > 255 would let it through.
        if (!(characters >= 0 && characters <= 255))
            throw Error(ErrorCode::InvalidArgument, "ColumnWidth");
        auto ref = context_.lock();
        const double width = columnWidthOfCharacters(characters);
        for (const Rect& a : allAreas())
            for (int column = a.left; column <= a.right; ++column)
                ref.sheet->columnWidths[column] = width;
        sizesChanged(*ref.sheet);
        ref.book->saved = false;
    }
    int horizontalAlignment() const override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        const auto* f = formatAt(*ref.sheet, first.row, first.column);
        return f ? f->horizontalAlignment : excel::alignment::general;
    }
    void setHorizontalAlignment(int alignment) override {
        auto ref = context_.lock();
        formatCells(*ref.sheet, allAreas(),
                    [&](model::CellFormat& f) { f.horizontalAlignment = alignment; });
        ref.book->saved = false;
    }
    bool wrapText() const override {
        auto ref = context_.lock();
        CellRef first = firstArea().topLeft();
        const auto* f = formatAt(*ref.sheet, first.row, first.column);
        return f && f->wrapText;
    }
    void setWrapText(bool wrap) override {
        auto ref = context_.lock();
        formatCells(*ref.sheet, allAreas(), [&](model::CellFormat& f) { f.wrapText = wrap; });
        // Turning wrapping on may need taller rows. Turning it off does not change the heights
        // here.
        if (wrap) fitRowsToWrappedText(*ref.sheet, allAreas());
        ref.book->saved = false;
    }
    excel::FontPtr font() override { return std::make_shared<FontImpl>(context_, allAreas()); }
    excel::InteriorPtr interior() override {
        return std::make_shared<InteriorImpl>(context_, allAreas());
    }
    excel::CharactersPtr characters(std::optional<int> start, std::optional<int> length) override {
        // Start counts from 1, and a length of 0 is allowed. Missing arguments pass;
        // CharactersImpl then begins at 1 and runs to the end of the text.
        if ((start && *start < 1) || (length && *length < 0))
            throw Error(ErrorCode::InvalidArgument, "Characters");
        return std::make_shared<CharactersImpl>(context_, firstArea().topLeft(), start, length);
    }

private:
    // Turns a pending snapshot into the list on first use and lets go of it, which is why both
    // members are mutable. Afterwards the list does not change, so the returned reference stays
    // valid as long as the range does.
    const std::vector<Rect>& allAreas() const {
        if (pending_) {
            areas_ = pending_->list();
            pending_.reset();
        }
        return areas_;
    }
    // Before the snapshot is listed, the reference points into it. Do not keep it across a call of
    // allAreas(), which may release the snapshot.
    const Rect& firstArea() const { return pending_ ? pending_->first() : areas_.front(); }

    // Visits areas in order and each one row by row. Unlike formatCells it does not limit large
    // areas to the used range, so writing to a whole column touches every row, and a cell in two
    // areas is visited twice.
    template <class F>
    void forEachCell(F&& f) {
        for (const Rect& a : allAreas())
            for (int row = a.top; row <= a.bottom; ++row)
                for (int column = a.left; column <= a.right; ++column) f(row, column);
    }

    SheetContext context_;
    mutable std::vector<Rect> areas_;
    mutable std::shared_ptr<const CoverageSnapshot> pending_;
    // Decides what count() and item() work in: cells, rows or columns.
    Mode mode_;
};

}  // namespace

// Throws InvalidReference for an empty list, so callers whose search may find nothing have to test
// for that first.
excel::RangePtr makeRange(const SheetContext& context, std::vector<Rect> areas) {
    return std::make_shared<RangeImpl>(context, std::move(areas));
}

}  // namespace spreadsheet::detail
