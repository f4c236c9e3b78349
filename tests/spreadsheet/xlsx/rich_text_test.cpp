// Rich texts read from files: their runs become the cells' character runs,
// give Characters().Font, come back on save, go with copied sheets and give
// way to a new value.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "corpus_folder.h"
#include "package_fixture.h"
#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"

namespace spreadsheet::xlsx {
namespace {

// The cell's runs, or none when it has no format.
const std::vector<model::CharacterRun>* runsAt(const model::Sheet& sheet, int row, int column) {
    // A null result means that the cell has no format entry. An entry without runs gives a pointer
    // to an empty list instead, so callers can tell the two apart. The pointer leads into the
    // sheet and is good only while that entry exists.
    auto it = sheet.formats.find(CellStore::key(row, column));
    return it == sheet.formats.end() ? nullptr : &it->second.runs;
}

// Runs are counted for each cell, so a shared text with two runs shown in two cells counts as
// four.
std::size_t runCount(const model::Workbook& book) {
    std::size_t count = 0;
    for (const auto& sheet : book.sheets)
        for (const auto& [key, format] : sheet->formats) count += format.runs.size();
    return count;
}

std::string sharedStringsOf(const std::string& package) {
    ZipReader zip(package, "saved.xlsx");
    return zip.read("xl/sharedStrings.xml");
}

TEST(RichText, CorpusRunsComeBackOnSave) {
    struct Case {
        const char* file;
        std::size_t runs;  // of the cells, with properties and text
    };
    // The counts are fixed numbers for these files. They make sure that runs were read at all,
    // since the comparison below would also hold for two reads that both lost them.
    for (auto c : {Case{"poi_56644.xlsx", 2}, Case{"poi_stress002.xlsx", 419}}) {
        SCOPED_TRACE(c.file);
        auto path = corpusFolder() / c.file;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
        auto book = readWorkbook(path.string());
        EXPECT_EQ(runCount(*book), c.runs);
        std::string saved = writeWorkbookBytes(*book, c.file);
        auto again = readWorkbookBytes(saved, c.file);
        ASSERT_EQ(again->sheets.size(), book->sheets.size());
        for (std::size_t i = 0; i < book->sheets.size(); ++i) {
            const auto &was = *book->sheets[i], &is = *again->sheets[i];
            for (const auto& [key, format] : was.formats) {
                // The key is split into row and column because the lookup helper takes those and
                // builds the key again.
                const auto* now = runsAt(is, CellStore::keyRow(key), CellStore::keyColumn(key));
                // This and the size check must stop the test, because the pointer is dereferenced
                // next and the runs are then indexed in step.
                ASSERT_TRUE(now) << was.name << " " << key;
                ASSERT_EQ(now->size(), format.runs.size()) << was.name << " " << key;
                for (std::size_t r = 0; r < now->size(); ++r) {
                    const auto &a = format.runs[r], &b = (*now)[r];
                    // Tying the four members compares them in one step. The font is checked
                    // separately, so a failure there is told apart.
                    EXPECT_EQ(std::tie(a.start, a.length, a.properties, a.underline),
                              std::tie(b.start, b.length, b.properties, b.underline));
                    EXPECT_EQ(a.font, b.font);
                }
            }
        }
        // Only the first file has two runs, so this picks it out for a look at the exact XML.
        if (c.runs == 2) {
            // The run as the file has it, and the cell's part before it plain.
            EXPECT_NE(sharedStringsOf(saved).find(
                          "<si><r><t xml:space=\"preserve\">ABA 60</t></r><r><rPr><sz "
                          "val=\"10\"/><rFont val=\"Calibri\"/><family val=\"2\"/></rPr><t "
                          "xml:space=\"preserve\">°</t></r></si>"),
                      std::string::npos);
        }
    }
}

// A theme colour resolves through the theme; the properties keep the reference.
TEST(RichText, ThemeColoursOfRuns) {
    auto path = corpusFolder() / "poi_stress002.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto book = readWorkbook(path.string());
    int themed = 0, red = 0;
    for (const auto& sheet : book->sheets)
        for (const auto& [key, format] : sheet->formats)
            for (const auto& run : format.runs) {
                // A wrong colour takes 1000 off the sum. The file has 419 runs, so a single
                // mismatch outweighs all the matches: 418 right and one wrong give -582, and the
                // check for more than 0 fails.
                if (run.properties.find("<color theme=\"1\"/>") != std::string::npos)
                    themed += run.font.color == 0 ? 1 : -1000;  // dark 1 of the theme
                // The file writes colours as alpha, red, green, blue, while the model keeps red in
                // the lowest byte, so FFFF0000 is expected as 0x0000FF.
                if (run.properties.find("<color rgb=\"FFFF0000\"/>") != std::string::npos)
                    red += run.font.color == 0x0000FF ? 1 : -1000;
            }
    EXPECT_GT(themed, 0);
    EXPECT_GT(red, 0);
}

// A sheet of inline strings with the spreadsheet namespace under a prefix:
// A1 is rich (with a phonetic run), B1 has runs without properties.
std::string inlineWorkbook() {
    auto parts = minimalParts();
    parts["xl/worksheets/sheet1.xml"] =
        R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<x:sheetData><x:row r="1"><x:c r="A1" t="inlineStr"><x:is>)"
        R"(<x:r><x:t xml:space="preserve">Plain </x:t></x:r>)"
        R"(<x:r><x:rPr><x:b/><x:i val="0"/><x:u val="double"/><x:sz val="14"/>)"
        R"(<x:color rgb="FFFF0000"/><x:rFont val="Arial &amp; Co"/><x:family val="2"/></x:rPr>)"
        R"(<x:t>bold</x:t></x:r><x:rPh sb="0" eb="1"><x:t>ふ</x:t></x:rPh></x:is></x:c>)"
        R"(<x:c r="B1" t="inlineStr"><x:is><x:r><x:t>one</x:t></x:r><x:r><x:t>two</x:t></x:r>)"
        R"(</x:is></x:c></x:row></x:sheetData></x:worksheet>)";
    return zipOf(parts);
}

// A1's second run as it should be saved: the elements and their order are those of the input,
// without the x: prefix. The xml:space attribute is added on the text.
const char* const readRun =
    R"(<r><rPr><b/><i val="0"/><u val="double"/><sz val="14"/><color rgb="FFFF0000"/>)"
    R"(<rFont val="Arial &amp; Co"/><family val="2"/></rPr><t xml:space="preserve">bold</t></r>)";

TEST(RichText, InlineRichStringsAreRead) {
    auto book = readWorkbookBytes(inlineWorkbook(), "inline.xlsx");
    const auto& sheet = *book->sheets.at(0);
    // The phonetic run's text is no part of the value, which joins the texts of the two ordinary
    // runs.
    EXPECT_EQ(sheet.cells.value(*sheet.cells.find(1, 1)).toText(), "Plain bold");
    const auto* runs = runsAt(sheet, 1, 1);
    ASSERT_TRUE(runs);
    // The first run has no properties, so it is left out of the list and its characters take the
    // cell's own font.
    ASSERT_EQ(runs->size(), 1u);
    const auto& run = runs->front();
    // Positions count from 1: "Plain " takes six characters, so the run starts at 7.
    EXPECT_EQ(run.start, 7);
    EXPECT_EQ(run.length, 4);
    // The members are name, size, bold, italic and colour. Italic is false although the element is
    // there, because its val is 0.
    EXPECT_EQ(run.font, (model::Font{"Arial & Co", 14, true, false, 0x0000FF}));
    // The model holds underline as a yes or no; that it is double survives only in the run's
    // properties.
    EXPECT_TRUE(run.underline);
    EXPECT_FALSE(run.strikeout);
    // Runs without properties are a plain text.
    EXPECT_EQ(sheet.cells.value(*sheet.cells.find(1, 2)).toText(), "onetwo");
    EXPECT_FALSE(runsAt(sheet, 1, 2));

    // The strings were inline in the file but are saved as shared strings, so they are looked for
    // there.
    std::string strings = sharedStringsOf(writeWorkbookBytes(*book, "inline.xlsx"));
    EXPECT_NE(strings.find(std::string("<si><r><t xml:space=\"preserve\">Plain </t></r>") +
                           readRun + "</si>"),
              std::string::npos)
        << strings;
    EXPECT_NE(strings.find("<si><t>onetwo</t></si>"), std::string::npos) << strings;
    // The cell's own style is left as it was: no cell format is added for runs.
    std::string package = writeWorkbookBytes(*book, "inline.xlsx");
    // The cell keeps the prefix of its sheet, its type changes to a shared string, and no s
    // attribute appears.
    ZipReader saved(package, "saved.xlsx");
    EXPECT_NE(saved.read("xl/worksheets/sheet1.xml").find("<x:c r=\"A1\" t=\"s\">"),
              std::string::npos);
}

// Through the object model: a loaded workbook on disk.
class RichTextModel : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vellumax-rich-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete before it is opened below.
        std::ofstream(folder / "inline.xlsx", std::ios::binary) << inlineWorkbook();
        wb = app->workbooks()->open((folder / "inline.xlsx").string());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Saves the open workbook's current model to bytes, so changes made through the object model
    // show without touching the file on disk.
    std::string savedStrings(const std::string& book) {
        return sharedStringsOf(writeWorkbookBytes(app->workbook(book)->model(), "saved.xlsx"));
    }

    std::filesystem::path folder;
    // Declared before wb, so the workbook handle is destroyed before this pointer to the
    // application.
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    excel::WorkbookPtr wb;
};

TEST_F(RichTextModel, CharactersReportTheRunsFont) {
    auto cell = app->workbook("inline.xlsx")->worksheet(1)->range("A1");
    struct Case {
        int start;
        std::string name;
        double size;
        bool bold;
        int color;
    };
    // Positions 1 and 6 are the ends of "Plain " and 7 and 10 those of "bold", so both sides of
    // the border are tested. The package has no styles part, so plain text is expected in Calibri
    // 11.
    for (const auto& c :
         {Case{1, "Calibri", 11, false, 0}, Case{6, "Calibri", 11, false, 0},
          Case{7, "Arial & Co", 14, true, 0x0000FF}, Case{10, "Arial & Co", 14, true, 0x0000FF}}) {
        SCOPED_TRACE(c.start);
        auto font = cell->characters(c.start)->font();
        EXPECT_EQ(font->name(), c.name);
        EXPECT_EQ(font->size(), c.size);
        EXPECT_EQ(font->bold(), c.bold);
        EXPECT_EQ(font->color(), c.color);
    }
}

TEST_F(RichTextModel, AChangedRunKeepsWhatTheModelDoesNotHold) {
    auto cell = app->workbook("inline.xlsx")->worksheet(1)->range("A1");
    cell->characters(7, 4)->font()->setSize(20);
    std::string strings = savedStrings("inline.xlsx");
    // Once the size differs, the properties are built anew and not copied: their order changes and
    // the italic element with val 0 disappears. The double underline and the family, which the
    // model's font does not hold, must still be there.
    EXPECT_EQ(strings.find(readRun), std::string::npos);
    EXPECT_NE(strings.find("<r><rPr><b/><sz val=\"20\"/><color rgb=\"FFFF0000\"/><rFont "
                           "val=\"Arial &amp; Co\"/><u val=\"double\"/><family "
                           "val=\"2\"/></rPr><t xml:space=\"preserve\">bold</t></r>"),
              std::string::npos)
        << strings;
    // Back to the font as read, the properties are written as read again.
    cell->characters(7, 4)->font()->setSize(14);
    // The match is exact, with the italic element that the rebuilt form lacks, so it shows that
    // the text as read is used again.
    EXPECT_NE(savedStrings("inline.xlsx").find(readRun), std::string::npos);
}

TEST_F(RichTextModel, CopiedSheetsKeepTheRunsAndANewValueIsPlain) {
    auto other = app->workbooks()->add();
    // The first argument is the sheet to copy in front of, here one in another workbook. The next
    // call leaves it empty and gives the sheet to copy behind, so the copy becomes sheet 2 of
    // inline.xlsx.
    wb->sheets()->item(1)->copy(other->sheets()->item(1));
    wb->sheets()->item(1)->copy(std::nullopt, wb->sheets()->item(1));
    EXPECT_NE(savedStrings(other->name()).find(readRun), std::string::npos);
    auto copy = app->workbook("inline.xlsx")->worksheet(2)->range("A1");
    EXPECT_EQ(copy->characters(7)->font()->size(), 14);

    // The value set is the same text the cells already show, so the runs must go because of the
    // assignment and not because the text differs. Both sheets are changed, since runs left in
    // either would still put an <r> into the saved strings.
    for (int sheet : {1, 2})
        app->workbook("inline.xlsx")->worksheet(sheet)->range("A1")->setFormula("Plain bold");
    // The size falls back from 14 to the 11 of the cell's own font, seen through the range taken
    // before the change.
    EXPECT_EQ(copy->characters(7)->font()->size(), 11);
    std::string strings = savedStrings("inline.xlsx");
    EXPECT_EQ(strings.find("<r>"), std::string::npos) << strings;
    EXPECT_NE(strings.find("<si><t>Plain bold</t></si>"), std::string::npos) << strings;
}

// Each cell holds its own runs, so a text of many runs shown by many cells
// is bounded as a whole.
TEST(RichText, RunsOfTheCellsAreBounded) {
    // One shared string of two runs is shown by two cells, which makes four runs in the model
    // though the file holds only two.
    auto parts = minimalParts();
    parts["xl/sharedStrings.xml"] =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si>)"
        R"(<r><rPr><b/></rPr><t>a</t></r><r><rPr><i/></rPr><t>b</t></r></si></sst>)";
    parts["xl/worksheets/sheet1.xml"] =
        sheetWith(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>0</v></c></row>)");
    ReadLimits limits;
    // The limit is inclusive: four runs pass with a limit of 4 and are refused with a limit of 3.
    limits.maxRichTextRuns = 4;
    EXPECT_EQ(runCount(*readWorkbookBytes(zipOf(parts), "runs.xlsx", limits)), 4u);
    limits.maxRichTextRuns = 3;
    try {
        readWorkbookBytes(zipOf(parts), "runs.xlsx", limits);
        ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("rich texts of more than 3 runs"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace spreadsheet::xlsx
