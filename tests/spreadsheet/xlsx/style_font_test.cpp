// Range.Font and Characters().Font of a loaded workbook report the font the
// cell's style gives it under what a script set, and a font property set on
// a styled cell keeps the style's other font properties on save.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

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

// A1 and B1 use a bold, underlined, red Arial 14 over a yellow fill; B1 has a
// rich run on its last four characters; C1 has the plain default style.
std::string styledWorkbook() {
    auto parts = minimalParts();
    // The replaced relationships add the styles part as rId2; without that entry nothing would
    // link the workbook to its fonts and fills.
    parts["xl/_rels/workbook.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
        R"(relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
        R"(relationships/styles" Target="styles.xml"/></Relationships>)";
    // All cell texts below are inline, and the new relationships no longer name a shared strings
    // part.
    parts.erase("xl/sharedStrings.xml");
    // Fonts, fills and cell formats are referred to by position from 0. Format 1 therefore takes
    // the second font and the third fill, the yellow one after none and gray125. Colours are
    // written with alpha first, so FFFF0000 is opaque red.
    parts["xl/styles.xml"] =
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<fonts><font><sz val="11"/><name val="Calibri"/></font>)"
        R"(<font><b/><u/><sz val="14"/><color rgb="FFFF0000"/><name val="Arial"/></font></fonts>)"
        R"(<fills><fill><patternFill patternType="none"/></fill>)"
        R"(<fill><patternFill patternType="gray125"/></fill>)"
        R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/></patternFill></fill>)"
        R"(</fills><borders><border/></borders>)"
        R"(<cellXfs><xf fontId="0" fillId="0" borderId="0"/>)"
        R"(<xf fontId="1" fillId="2" borderId="0" applyFont="1" applyFill="1"/></cellXfs>)"
        R"(</styleSheet>)";
    // "Plain " is six characters long and its run has no properties of its own, so the run in
    // Verdana begins at character 7. C1 names no format and falls back to format 0.
    parts["xl/worksheets/sheet1.xml"] = sheetWith(
        R"(<row r="1"><c r="A1" s="1" t="inlineStr"><is><t>Header</t></is></c>)"
        R"(<c r="B1" s="1" t="inlineStr"><is><r><t xml:space="preserve">Plain </t></r>)"
        R"(<r><rPr><i/><sz val="9"/><color rgb="FF0000FF"/><rFont val="Verdana"/></rPr>)"
        R"(<t>tail</t></r></is></c><c r="C1" t="inlineStr"><is><t>plain</t></is></c></row>)");
    return zipOf(parts);
}

// Underline is not among these fields, so expectFont does not see it; the save test checks it on
// the model.
struct Expected {
    std::string name;
    double size;
    bool bold, italic;
    int color;  // 0xBBGGRR
};

// The checks are of the EXPECT kind, so one wrong property does not hide the others.
void expectFont(const excel::FontPtr& font, const Expected& e) {
    EXPECT_EQ(font->name(), e.name);
    EXPECT_EQ(font->size(), e.size);
    EXPECT_EQ(font->bold(), e.bold);
    EXPECT_EQ(font->italic(), e.italic);
    EXPECT_EQ(font->color(), e.color);
}

// Writes the styled package to disk and opens it through the application, as a script would. The
// tests read fonts through the sheet and use the book to reach the model for saving.
class StyleFont : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vellumax-style-font-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before open reads it.
        std::ofstream(folder / "styled.xlsx", std::ios::binary) << styledWorkbook();
        wb = app->workbooks()->open((folder / "styled.xlsx").string());
        // The workbook is looked up by its file name without the folder, which works only once it
        // is open.
        book = app->workbook("styled.xlsx");
        sheet = book->worksheet(1);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    excel::WorkbookPtr wb;
    std::shared_ptr<spreadsheet::Workbook> book;
    std::shared_ptr<spreadsheet::Worksheet> sheet;
};

// The file gives red as FFFF0000; a script sees red in the lowest byte, hence 0x0000FF.
const Expected header{"Arial", 14, true, false, 0x0000FF};

TEST_F(StyleFont, CellsAndCharactersOutsideRunsReportTheStyleFont) {
    struct Case {
        const char* cell;
        std::optional<int> start;
        Expected font;
    };
    // An empty start asks for the font of the whole cell. Character 7 of B1 is in the run, whose
    // properties stand in place of the cell's: it is not bold although the style is, and its blue
    // FF0000FF reads as 0xFF0000.
    for (const auto& c : {Case{"A1", {}, header}, Case{"A1", 3, header}, Case{"B1", 1, header},
                          Case{"B1", 7, {"Verdana", 9, false, true, 0xFF0000}},
                          Case{"C1", {}, {"Calibri", 11, false, false, 0}}}) {
        SCOPED_TRACE(std::string(c.cell) + " " + std::to_string(c.start.value_or(0)));
        auto range = sheet->range(c.cell);
        expectFont(c.start ? range->characters(c.start)->font() : range->font(), c.font);
    }
}

TEST_F(StyleFont, ASetPropertyGoesOverTheStyleFontAndIsSaved) {
    sheet->range("A1")->font()->setItalic(true);
    // Characters 1 to 3 are "Pla", only a part of the first run. The size is set on them alone,
    // and name, bold and colour must still come from the style.
    sheet->range("B1")->characters(1, 3)->font()->setSize(20);
    expectFont(sheet->range("A1")->font(), {"Arial", 14, true, true, 0x0000FF});
    expectFont(sheet->range("B1")->characters(1)->font(), {"Arial", 20, true, false, 0x0000FF});

    // The round trip stays in memory; the file opened by the fixture is not written again.
    auto again = readWorkbookBytes(writeWorkbookBytes(book->model(), "styled.xlsx"), "styled.xlsx");
    const auto& reread = *again->sheets.at(0);
    // The style map gives an index into cellStyles. It is looked up for A1 instead of being taken
    // as 1, the format A1 had in the source.
    const auto& look = again->cellStyles.at(reread.styles.at(1, 1));
    EXPECT_EQ(look.fontName, "Arial");
    EXPECT_EQ(look.fontSize, 14);
    EXPECT_TRUE(look.bold && look.italic && look.underline);
    // The model keeps red in the high byte, the reverse of what Font reports for the same cell.
    EXPECT_EQ(look.fontColor, 0xFF0000u);
    EXPECT_EQ(look.fill, std::optional<model::Rgb>(0xFFFF00));
}

// Header cells of real workbooks: every styled cell with a value reports the
// font its style gives it.
TEST(StyleFontCorpus, StyledCellsReportTheirStyleFont) {
    for (const char* file : {"poi_simple-monthly-budget.xlsx", "poi_WithMoreVariousData.xlsx"}) {
        SCOPED_TRACE(file);
        auto path = corpusFolder() / file;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
        auto app = spreadsheet::Application::create();
        app->workbooks()->open(path.string());
        // The file is read a second time, directly, so the expected fonts come from the reader's
        // model and not from the application being checked.
        auto book = readWorkbook(path.string());
        const auto& model = *book->sheets.at(0);
        auto sheet = app->workbook(path.filename().string())->worksheet(1);
        int checked = 0, distinct = 0;
        // The bounds are dereferenced at once, so a file listed here must have cells on its first
        // sheet.
        model.cells.forEachIn(*model.cells.bounds(), [&](int row, const CellStore::Cell& cell) {
            const auto& style = book->cellStyles.at(model.styles.at(row, cell.column));
            auto font = sheet->cells()->item(row, cell.column)->font();
            const int rgb = int(style.fontColor);
            // Swaps red and blue to get the order Font uses: 0x1F497D gives 0x1F, 0x4900 and
            // 0x7D0000, together 0x7D491F.
            const int color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
            EXPECT_EQ(std::tie(style.fontName, style.fontSize, style.bold, style.italic, color),
                      std::make_tuple(font->name(), font->size(), font->bold(), font->italic(),
                                      font->color()))
                << row << "," << cell.column;
            ++checked;
            // Counts cells whose font differs from plain black Calibri. If there were none, the
            // comparison could pass even with the styles ignored.
            distinct += style.bold || style.fontColor != 0 || style.fontName != "Calibri";
        });
        // Without this the test would pass when the loop visits no cell.
        EXPECT_GT(checked, 0);
        EXPECT_GT(distinct, 0);
    }
}

}  // namespace
}  // namespace spreadsheet::xlsx
