// Load, save, reload: the model comes back the same, and the parts the engine
// does not model are carried over byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "corpus_folder.h"
#include "spreadsheet/column_width.h"
#include "spreadsheet/xlsx/cell_writer.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/writer.h"

namespace spreadsheet::xlsx {
namespace {

// What a round trip must keep, as one comparable text per sheet.
std::string describe(const model::Workbook& book) {
    std::ostringstream out;
    // Fields go out in model order, so two texts match only when names, sheets, rows and runs also
    // come back in the same order. Reordering alone makes the comparison fail.
    out << "protect " << book.protectStructure << book.protectWindows << book.password.legacy
        << book.password.hashValue << "\n";
    for (const auto& name : book.names)
        out << "name " << name->name << " " << name->localSheet << " " << name->visible << " "
            << name->refersTo << "\n";
    for (const auto& sheet : book.sheets) {
        out << "sheet " << sheet->name << " " << int(sheet->kind) << " " << sheet->visible << " "
            << sheet->protection.contents << " " << sheet->protection.password.legacy << " "
            << sheet->protection.password.hashValue << "\n";
        // Each cell gives one line of row, column, value text and formula. The formula stands
        // beside the value, so a save that kept the result but lost the formula still shows.
        for (const auto& row : sheet->cells.rows())
            for (const auto& cell : row.cells)
                out << row.row << "," << cell.column << " " << sheet->cells.value(cell).toText()
                    << " " << sheet->cells.formula(cell) << "\n";
        // Rich texts: each run of a cell's text with its font and properties.
        for (const auto& [key, format] : sheet->formats)
            for (const auto& run : format.runs)
                out << "run " << key << " " << run.start << "+" << run.length << " "
                    << run.font.name << " " << run.font.size << run.font.bold << run.font.italic
                    << run.font.color << run.underline << run.strikeout << " " << run.properties
                    << "\n";
        // These objects are compared by number alone: one lost or doubled shows here, one with
        // changed contents does not. The test of the new workbook therefore looks at a
        // validation's formula and a link's address itself.
        out << "comments " << sheet->comments.size() << " hyperlinks " << sheet->hyperlinks.size()
            << " validations " << sheet->validations.size() << " formats "
            << sheet->conditionalFormats.size() << " shapes " << sheet->shapes.size() << "\n";
    }
    return out.str();
}

// The width attribute of every column a sheet part's <col> elements cover
// (empty for a column without one), by column.
std::map<int, std::string> columnWidths(const std::string& sheetXml) {
    std::map<int, std::string> widths;
    auto cols = findContainer(sheetXml, "cols");
    // A sheet part without a cols element gives an empty map, so two parts that both lack it
    // compare equal.
    if (!cols.found) return widths;
    pugi::xml_document doc;
    // The buffer is only what lies between the cols tags, several col elements with no root around
    // them; parse_fragment makes pugixml take it as such.
    doc.load_buffer(sheetXml.data() + cols.contentStart, cols.contentEnd - cols.contentStart,
                    pugi::parse_default | pugi::parse_fragment);
    for (auto col = doc.first_child(); col; col = col.next_sibling()) {
        int last = col.attribute("max").as_int();
        // Ranges are spread out to single columns: min 2, max 4, width 9.5 gives entries 2, 3 and
        // 4, all "9.5". The writer may thus split or join col elements without failing the
        // comparison, as long as each column keeps its width text.
        for (int c = col.attribute("min").as_int(); c <= last; ++c)
            widths[c] = col.attribute("width").value();
    }
    return widths;
}

class RoundTripTest : public testing::TestWithParam<std::string> {};

TEST_P(RoundTripTest, ReloadGivesTheSameModelAndCarriesOtherPartsOver) {
    auto path = corpusFolder() / GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto book = readWorkbook(path.string());
    std::string bytes = writeWorkbookBytes(*book, GetParam());
    auto again = readWorkbookBytes(bytes, GetParam());
    // Both models come from the same reader, so this shows that saving loses nothing the reader
    // sees; what the reader itself passes over is left to the part comparison below.
    EXPECT_EQ(describe(*again), describe(*book));

    // A width a script reads and sets again keeps the column's pixels.
    for (const auto& sheet : book->sheets)
        for (const auto& [column, width] : sheet->columnWidths)
            EXPECT_EQ(columnWidthPixels(columnWidthOfCharacters(columnWidthCharacters(width))),
                      columnWidthPixels(width))
                << sheet->name << " column " << column << " width " << width;

    // Parts the engine writes itself are listed; every other is unchanged.
    ZipReader before(book->source->bytes, "before");
    ZipReader after(again->source->bytes, "after");
    // A part named here may differ or be gone after the save without failing the loop below. The
    // workbook part's path is taken from the source, the others are fixed.
    std::set<std::string> rewritten = {"[Content_Types].xml", book->source->workbookPart,
                                       "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                       "xl/calcChain.xml"};
    for (const auto& [id, sheet] : book->source->sheets) rewritten.insert(sheet.part);
    for (const auto& name : before.names()) {
        // Names ending in a slash are folder entries of the archive and have no content to
        // compare.
        if (rewritten.count(name) || name.back() == '/') continue;
        // A missing part ends the test here, before the next line would read it.
        ASSERT_TRUE(after.has(name)) << name;
        // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both parts in full.
        EXPECT_TRUE(before.read(name) == after.read(name)) << name << " changed";
    }

    // Rewritten sheets keep every column's width as the file gave it.
    for (const auto& [id, sheet] : book->source->sheets)
        EXPECT_EQ(columnWidths(after.read(sheet.part)), columnWidths(before.read(sheet.part)))
            << sheet.part << ": column widths changed";

    // Rewritten sheets keep the style of every cell and row, styled empty
    // cells among them.
    for (const auto& [id, sheet] : book->source->sheets) {
        if (sheet.kind != "worksheet") continue;
        // The part's path from the first package serves for both, so a saved sheet must stay under
        // its old part name. The init-capture gives the lambda an ordinary variable in place of
        // the structured binding.
        auto layoutOf = [&, &sheet = sheet](ZipReader& zip) {
            std::string text = zip.read(sheet.part);
            auto span = findContainer(text, "sheetData");
            return readLayout(text, span, GetParam(), sheet.part);
        };
        auto was = layoutOf(before), is = layoutOf(after);
        EXPECT_TRUE(was.cellStyles == is.cellStyles) << sheet.part << ": cell styles changed";
        EXPECT_TRUE(was.rowAttributes == is.rowAttributes)
            << sheet.part << ": row attributes changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, RoundTripTest, testing::ValuesIn(corpusWorkbooks()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name, so "a-b.xlsx" becomes "a_b_xlsx". The results
                             // must also be unique: two files that differ only in punctuation
                             // would clash.
                             std::string name;
                             for (char ch : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// A plain TEST can use this suite name because the parameterized tests are registered under
// "Corpus/RoundTripTest".
TEST(RoundTripTest, ANewWorkbookIsWrittenFromTheModel) {
    model::Workbook book;
    book.name = "New.xlsx";
    auto sheet = std::make_shared<model::Sheet>(book.strings);
    sheet->id = 1;
    sheet->name = "Sums";
    sheet->cells.set(1, 1, 2.5);
    // The ampersand and angle brackets have to be escaped in the sheet's XML and come back as
    // plain characters.
    sheet->cells.set(1, 2, std::string("a & <b>"));
    // The stored result agrees with the formula, 2.5 * 2 = 5, and both must survive.
    sheet->cells.set(2, 1, 5.0, "=A1*2");
    sheet->cells.set(2, 2, true);
    auto validation = std::make_shared<model::Validation>();
    validation->ranges = {Rect{3, 1, 4, 2}};
    validation->type = excel::validationType::wholeNumber;
    validation->formula1 = "1";
    validation->formula2 = "10";
    sheet->validations.push_back(validation);
    auto link = std::make_shared<model::Hyperlink>();
    link->range = Rect::cell(5, 1);
    link->address = "https://example.org/";
    sheet->hyperlinks.push_back(link);
    book.sheets.push_back(sheet);
    book.activeSheet = sheet;
    auto name = std::make_shared<model::Name>();
    name->name = "Total";
    name->refersTo = "=Sums!$A$1";
    book.names.push_back(name);

    // Here the expected side was built by hand and never passed through the reader, so a mistake
    // in either reading or writing shows, as does a default that the file does not bring back.
    auto again = readWorkbookBytes(writeWorkbookBytes(book, "New.xlsx"), "New.xlsx");
    EXPECT_EQ(describe(*again), describe(book));
    // Fatal, since the next line indexes the first validation.
    ASSERT_EQ(again->sheets[0]->validations.size(), 1u);
    EXPECT_EQ(again->sheets[0]->validations[0]->formula2, "10");
    EXPECT_EQ(again->sheets[0]->hyperlinks[0]->address, "https://example.org/");
}

}  // namespace
}  // namespace spreadsheet::xlsx
