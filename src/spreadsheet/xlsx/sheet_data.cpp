/*
 * Turns a worksheet's row elements into stored cells, styles, heights and formulas while the XML
 * is still arriving. feed() buffers the pieces and hands each complete row to readRow(), which
 * passes its c elements to readCell(); that one combines cellValue() and cellFormula() and interns
 * the results. Numbers missing from the XML follow from the last row and column seen, so elements
 * have to be read in their order. Array and data-table formulas wait in ranges_ until finish(),
 * which has to follow the last feed(). Limits are charged to the context's budgets before runs,
 * formulas or ranges are stored.
 */
#include "spreadsheet/xlsx/sheet_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/formula_shift.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/rich_text.h"
#include "spreadsheet/xlsx/shared_strings.h"
#include "spreadsheet/xlsx/xml_fragment.h"

namespace spreadsheet::xlsx {

namespace {

// The formula is kept as written for `cell`; followers shift it by their distance from there.
struct SharedMaster {
    CellRef cell;
    std::string formula;  // without "="
};

struct RangeFormula {
    Rect range;
    std::string formula;  // with "="
};

}  // namespace

class SheetDataReader {
public:
    SheetDataReader(ReadContext& ctx, std::string_view part, model::Sheet& sheet)
        : ctx_(ctx), part_(part), sheet_(sheet) {}

    // Drops what was read before appending, so the buffer holds little more than one unfinished
    // row and the new piece. With 100 bytes buffered and 80 of them read, 20 stay and offset_
    // grows by 80.
    void feed(std::string_view piece) {
        buffer_.erase(0, pos_);
        offset_ += pos_;
        pos_ = 0;
        buffer_.append(piece);
        while (pos_ < buffer_.size()) {
            std::size_t end = fragment_.read(
                buffer_, pos_, [&](const char* problem, std::size_t at) { failXml(problem, at); });
            // pos_ still points at the start of the unfinished fragment, so it is read again from
            // there once more content has come.
            if (end == XmlFragment::incomplete) break;
            if (auto row = fragment_.root(); row && row.localName() == "row") readRow(row);
            pos_ = end;
        }
    }

    void finish() {
        // What is left can only be text between the rows.
        if (buffer_.find('<', pos_) != std::string::npos)
            failXml("Unexpected end of data", buffer_.size());
        // Done last because a range can reach into rows below its first cell, whose values must be
        // there to be kept.
        for (const auto& range : ranges_) applyRangeFormula(range);
    }

private:
    [[noreturn]] void fail(const std::string& problem) { failRead(ctx_.file(), part_, problem); }

    [[noreturn]] void failXml(const char* problem, std::size_t at) {
        if (problem == XmlFragment::doctypeProblem)
            fail("the XML has a document type declaration, which is not allowed");
        // `at` counts from the start of the buffer; adding offset_ makes the reported place
        // independent of how the content was cut.
        fail(std::string("the XML is malformed (") + problem + " at offset " +
             std::to_string(offset_ + at) + " of the cells)");
    }

    void readRow(const XmlNode& row) {
        // A row without a number comes right below the previous row element, even if that one was
        // empty. After the last possible row this gives maxRows + 1, which the check below
        // refuses.
        int number = lastRow_ + 1;
        bool hasNumber = false;
        std::string_view r = row.attribute("r", &hasNumber);
        if (hasNumber) number = parseInt(r, "row number");
        if (number < 1 || number > maxRows)
            fail("row " + std::to_string(number) + " is beyond the last row");
        lastRow_ = number;
        // A height without customHeight is an automatic one and is not taken into the model.
        if (attrBool(row, "customHeight", false)) {
            bool hasHeight = false;
            std::string_view ht = row.attribute("ht", &hasHeight);
            if (hasHeight) sheet_.rowHeights[number] = parseNumber(ht, [] { return "row height"; });
        }
        if (attrBool(row, "hidden", false)) sheet_.hiddenRows.insert(number);
        if (attrBool(row, "customFormat", false)) {
            bool hasStyle = false;
            std::string_view s = row.attribute("s", &hasStyle);
            if (hasStyle) sheet_.styles.setRow(number, styleIndex(s));
        }
        lastColumn_ = 0;
        rowCells_.clear();
        // Cells in column order below every row so far go in as one row;
        // others take the way of a cell set one at a time.
        bool appending = number > lastStoredRow_;
        bool stored = false;
        for (XmlNode c = row.firstChild(); c; c = c.nextSibling()) {
            if (!c.isElement() || c.localName() != "c") continue;
            CellStore::Cell cell{};
            int column = readCell(number, c, cell);
            if (!column) continue;
            // A repeated or lower column ends the appending. For the columns A, C, B, the cells A
            // and C are put one by one first, then B and whatever follows it, so a later duplicate
            // is put after the earlier cell.
            if (appending && (rowCells_.empty() || rowCells_.back().column < column)) {
                rowCells_.push_back(cell);
                continue;
            }
            if (appending) {
                for (const auto& earlier : rowCells_) sheet_.cells.put(number, earlier);
                rowCells_.clear();
                appending = false;
            }
            sheet_.cells.put(number, cell);
            stored = true;
        }
        if (!rowCells_.empty()) {
            sheet_.cells.appendRow(number, rowCells_);
            stored = true;
        }
        // The maximum, because a row that came out of order may lie above rows already stored.
        if (stored) lastStoredRow_ = std::max(lastStoredRow_, number);
    }

    // The fallback is for a missing attribute; a present one with an unknown value is false.
    static bool attrBool(const XmlNode& node, std::string_view name, bool fallback) {
        bool found = false;
        std::string_view v = node.attribute(name, &found);
        if (!found) return fallback;
        return v == "1" || v == "true" || v == "on" || v == "t";
    }

    // An index into the cell formats; a damaged one is the default format.
    static std::uint32_t styleIndex(std::string_view text) {
        return std::uint32_t(std::max(0, integer(text)));
    }

    static std::string cellName(const CellRef& ref) {
        return columnLetters(ref.column) + std::to_string(ref.row);
    }

    // Reads a cell into `cell`; returns its column, or 0 when it holds nothing.
    int readCell(int row, const XmlNode& c, CellStore::Cell& cell) {
        CellRef ref{row, lastColumn_ + 1};
        bool hasRef = false;
        std::string_view r = c.attribute("r", &hasRef);
        if (hasRef) {
            const char* problem = "";
            auto parsed = parseCellRef(r, &problem);
            if (!parsed) fail("cell reference " + std::string(r) + " " + problem);
            ref = *parsed;
        } else if (ref.column > maxColumns) {
            fail("a cell of row " + std::to_string(row) + " is beyond the last column");
        }
        lastColumn_ = ref.column;
        bool hasStyle = false;
        std::string_view style = c.attribute("s", &hasStyle);
        // Set before the value is looked at, so a blank cell that has just a style keeps it
        // although nothing is stored for it.
        if (hasStyle) sheet_.styles.setCell(ref.row, ref.column, styleIndex(style));

        CellValue value = cellValue(ref, c);
        // formula_ is reused from cell to cell, and cellFormula() leaves it as it is when an f
        // element has no text, so an old formula would leak into this cell without the clearing.
        formula_.clear();
        if (auto f = c.child("f")) cellFormula(ref, f);
        if (value.kind == CellStore::Kind::Empty && formula_.empty()) return 0;
        // Formula first, then the value's text, as CellStore::set interns them.
        auto& pool = sheet_.cells.pool();
        cell.column = std::uint16_t(ref.column);
        cell.kind = value.kind;
        cell.hasFormula = formula_.empty() ? 0 : 1;
        cell.formula = formula_.empty() ? 0 : pool.intern(formula_);
        switch (value.kind) {
            case CellStore::Kind::Empty:
            // A formula cell without a cached value comes here too and stores the default number 0
            // under the kind Empty.
            case CellStore::Kind::Number:
                cell.number = value.number;
                break;
            case CellStore::Kind::Text:
                cell.text = value.shared >= 0 ? sharedStringId(std::size_t(value.shared))
                                              : pool.intern(value.text);
                // Character runs belong to constant texts; a formula's text result gets none.
                if (value.runs && formula_.empty()) addRuns(ref, *value.runs);
                break;
            case CellStore::Kind::Boolean:
                cell.boolean = value.boolean;
                break;
            case CellStore::Kind::Error:
                cell.error = std::int32_t(value.error);
                break;
        }
        return ref.column;
    }

    // A cell's value as read; its text still a view or a shared-string index.
    struct CellValue {
        CellStore::Kind kind = CellStore::Kind::Empty;
        double number = 0;
        bool boolean = false;
        excel::CellError error{};
        // May view cellText_, which the next inline or decoded text overwrites, so it has to be
        // interned before another cell is read.
        std::string_view text;
        // Negative for a text that is not shared, as 0 is a real index.
        std::int64_t shared = -1;
        // Borrowed from the shared-string table or from inlineRuns_, and null for a plain text.
        const std::vector<model::CharacterRun>* runs = nullptr;  // of a rich text
    };

    CellValue cellValue(const CellRef& ref, const XmlNode& c) {
        CellValue value;
        std::string_view type = c.attribute("t");
        if (type == "inlineStr") {
            if (auto is = c.child("is")) {
                auto rich = readRichText(is, ctx_);
                cellText_ = std::move(rich.text);
                inlineRuns_ = std::move(rich.runs);
                value.kind = CellStore::Kind::Text;
                value.text = cellText_;
                if (!inlineRuns_.empty()) value.runs = &inlineRuns_;
            }
            return value;
        }
        auto v = c.child("v");
        if (!v) return value;
        std::string_view text = v.text();
        if (type.empty() || type == "n") {
            // An empty v element leaves the cell empty instead of making it 0.
            if (text.empty()) return value;
            value.kind = CellStore::Kind::Number;
            value.number = parseNumber(text, [&] { return "number in cell " + cellName(ref); });
            return value;
        }
        if (type == "s") {
            // The wait happens at the sheet's first shared string, so a sheet without any does not
            // wait at all. The table must not be looked at before this.
            if (!sharedStringsReady_) {
                ctx_.awaitSharedStrings();
                sharedStringsReady_ = true;
            }
            int index = parseInt(text, "shared-string index");
            const auto& strings = ctx_.sharedStrings;
            if (index < 0 || std::size_t(index) >= strings.texts.size())
                fail("cell " + cellName(ref) + " refers to shared string " + std::to_string(index) +
                     ", which does not exist");
            value.kind = CellStore::Kind::Text;
            value.shared = index;
            // The map holds entries for rich texts alone, so a missing index means a plain text.
            if (!strings.runs.empty())
                if (auto rich = strings.runs.find(std::size_t(index)); rich != strings.runs.end())
                    value.runs = &rich->second;
            return value;
        }
        if (type == "b") {
            value.kind = CellStore::Kind::Boolean;
            value.boolean = text == "1" || text == "true";
            return value;
        }
        // Text is the kind for whatever is left; a recognised error code below replaces it.
        value.kind = CellStore::Kind::Text;
        if (type == "e") {
            if (excel::parseCellError(text, value.error))
                value.kind = CellStore::Kind::Error;
            else
                value.text = text;  // newer error values the engine has no code for
            return value;
        }
        // "str" and strict's ISO dates ("d").
        if (text.find("_x") == std::string_view::npos) {
            value.text = text;
        } else {
            cellText_ = decodeEscapes(text);
            value.text = cellText_;
        }
        return value;
    }

    // A shared string's pool id, interned on its first use in the sheet.
    std::uint32_t sharedStringId(std::size_t index) {
        // Sized once for the whole table on the first shared string. The index was checked against
        // the table in cellValue().
        if (sharedIds_.size() <= index) sharedIds_.resize(ctx_.sharedStrings.texts.size(), 0);
        auto& id = sharedIds_[index];
        if (!id) id = sheet_.cells.pool().intern(ctx_.sharedStrings.texts[index]);
        return id;
    }

    // A rich text's runs as the cell's character runs.
    void addRuns(const CellRef& ref, const std::vector<model::CharacterRun>& runs) {
        // Charged for each cell and not for each string, since the runs are copied: a string of 5
        // runs used by 1000 cells takes 5000 from the budget.
        if (!ctx_.budgets.richTextRuns.take(runs.size()))
            fail("the workbook's cells hold rich texts of more than " +
                 std::to_string(ctx_.limits.maxRichTextRuns) + " runs, the limit of this engine");
        sheet_.formats[CellStore::key(ref.row, ref.column)].runs = runs;
    }

    // The cell's formula with its "=" into formula_; empty when it has none.
    void cellFormula(const CellRef& ref, const XmlNode& f) {
        std::string_view type = f.attribute("t");
        std::string_view text = f.text();
        // A follower carries no text of its own, so it is charged with its master's length before
        // the copy is made. A 200-byte master with 1000 followers costs 200,200 bytes in all. An
        // unknown master costs nothing here and fails further down.
        if (type == "shared" && text.empty()) {
            auto master = shared_.find(parseInt(f.attribute("si"), "shared-formula index"));
            if (master != shared_.end()) spendFormulaText(master->second.formula.size());
        } else {
            spendFormulaText(text.size());
        }
        if (type == "shared") {
            int index = parseInt(f.attribute("si"), "shared-formula index");
            if (!text.empty()) {
                // A master has to come before its followers. Defining an index again replaces the
                // master for the cells after it.
                shared_[index] = {ref, std::string(text)};
                formula_.assign("=").append(text);
                return;
            }
            auto master = shared_.find(index);
            if (master == shared_.end())
                fail("cell " + cellName(ref) + " follows shared formula " + std::to_string(index) +
                     ", which is not defined");
            // If C2 is the master with A2*2, the follower C5 shifts it by 3 rows and 0 columns and
            // gets =A5*2.
            formula_.assign("=").append(shiftFormula(master->second.formula,
                                                     ref.row - master->second.cell.row,
                                                     ref.column - master->second.cell.column));
            return;
        }
        if (type == "array" || type == "dataTable") {
            formula_ = type == "array" ? "=" + std::string(text) : tableFormula(f);
            // formula_ is passed as a copy, because this cell still needs it when readCell()
            // interns it.
            addRange(ref, f.attribute("ref"), formula_, type == "dataTable");
            return;
        }
        if (!text.empty()) formula_.assign("=").append(text);
    }

    void spendFormulaText(std::size_t bytes) {
        if (!ctx_.budgets.formulaText.take(bytes))
            fail("the workbook's formulas expand to more than " +
                 std::to_string(ctx_.limits.maxFormulaText) +
                 " bytes of text, the limit of this engine");
    }

    // A what-if data table's cells show TABLE(row input, column input); an
    // input whose cell was deleted is #REF!.
    static std::string tableFormula(const XmlNode& f) {
        std::string r1 = attrBool(f, "del1", false) ? "#REF!" : std::string(f.attribute("r1"));
        std::string r2 = attrBool(f, "del2", false) ? "#REF!" : std::string(f.attribute("r2"));
        // With both inputs, r1 is the row input and r2 the column input. With one, r1 holds it and
        // dtr tells which it is: for B1 the result is =TABLE(B1,) with dtr and =TABLE(,B1)
        // without.
        if (attrBool(f, "dt2D", false)) return "=TABLE(" + r1 + "," + r2 + ")";
        if (attrBool(f, "dtr", false)) return "=TABLE(" + r1 + ",)";
        return "=TABLE(," + r1 + ")";
    }

    void addRange(const CellRef& ref, std::string_view text, std::string formula, bool dataTable) {
        // Without a ref the formula covers its own cell alone. A given range has to include the
        // cell that declares it.
        auto range = text.empty() ? std::optional<Rect>(Rect::cell(ref)) : parseArea(text);
        if (!range || !range->contains(ref))
            fail("the formula range " + std::string(text) + " of cell " + cellName(ref) +
                 " is not valid");
        // Charged by area before anything is filled in, so A1:C10 costs 30 even if the sheet
        // stores few of those cells. A short ref could otherwise create an enormous number of
        // cells in applyRangeFormula().
        if (!ctx_.budgets.rangeFormulaCells.take(std::uint64_t(range->cellCount())))
            fail("the workbook's array-formula ranges cover more than " +
                 std::to_string(ctx_.limits.maxRangeFormulaCells) +
                 " cells, the limit of this engine");
        sheet_.formulaRanges.push_back({*range, dataTable});
        // A single cell gets its formula from readCell() and needs no filling in later.
        if (!range->isSingleCell()) ranges_.push_back({*range, std::move(formula)});
    }

    // Every cell of the range holds the range's formula, keeping its value.
    void applyRangeFormula(const RangeFormula& range) {
        auto& cells = sheet_.cells;
        for (int row = range.range.top; row <= range.range.bottom; ++row) {
            for (int column = range.range.left; column <= range.range.right; ++column) {
                const auto* cell = cells.find(row, column);
                // The declaring cell is passed over here as well, and a cell with a formula of its
                // own keeps it.
                if (cell && cell->hasFormula) continue;
                // A cell that was not stored is created with an empty value. The old value is
                // taken before set() runs, so the pointer from find() is not used after the store
                // changes.
                cells.set(row, column, cell ? cells.value(*cell) : excel::Variant(), range.formula);
            }
        }
    }

    // The whole text has to be a number in range: an empty text, a leading space or plus sign,
    // "12a" and an overflow all fail. The message quotes at most 40 characters, so damaged content
    // cannot flood it.
    int parseInt(std::string_view s, const char* what) {
        int value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec != std::errc() || end != s.data() + s.size())
            fail(std::string("malformed ") + what + " \"" + std::string(s.substr(0, 40)) + "\"");
        return value;
    }

    // `what` names the number in the error, built only when there is one.
    template <class What>
    double parseNumber(std::string_view s, What&& what) {
        double value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // from_chars also accepts "inf" and "nan", which the finite check turns away; an overflow
        // such as 1e999 already sets ec.
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
            fail("malformed " + std::string(what()) + " \"" + std::string(s.substr(0, 40)) + "\"");
        return value;
    }

    // The context and the sheet are borrowed and have to outlive the reader; part_ is a copy of
    // its own.
    ReadContext& ctx_;
    std::string part_;
    model::Sheet& sheet_;
    XmlFragment fragment_;
    std::string buffer_;  // content not read yet, from pos_
    std::size_t pos_ = 0;
    std::size_t offset_ = 0;  // of buffer_ within the content
    // The last row element read, with or without cells; starting from 0 makes an unnumbered first
    // row row 1.
    int lastRow_ = 0;
    int lastColumn_ = 0;
    int lastStoredRow_ = 0;  // the last row of the cells so far
    std::vector<CellStore::Cell> rowCells_;
    std::string formula_;
    std::string cellText_;  // an inline or decoded text of the cell being read
    std::vector<model::CharacterRun> inlineRuns_;  // the runs of an inline rich text
    std::vector<std::uint32_t> sharedIds_;         // pool ids by shared-string index; 0 unknown
    bool sharedStringsReady_ = false;
    // Masters by their si index, valid within this sheet.
    std::map<int, SharedMaster> shared_;
    std::vector<RangeFormula> ranges_;
};

SheetDataStream::SheetDataStream(ReadContext& ctx, std::string_view part, model::Sheet& sheet)
    : reader_(std::make_unique<SheetDataReader>(ctx, part, sheet)) {}

// Defined here because the header just declares SheetDataReader, and unique_ptr needs the complete
// type to delete it.
SheetDataStream::~SheetDataStream() = default;

void SheetDataStream::feed(std::string_view piece) { reader_->feed(piece); }

void SheetDataStream::finish() { reader_->finish(); }

}  // namespace spreadsheet::xlsx
