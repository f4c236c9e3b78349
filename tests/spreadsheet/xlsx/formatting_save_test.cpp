// The formatting the model holds is saved: a new workbook's fonts, fills,
// alignment, rich text, merges, widths, heights, hyperlinks and pictures
// come back from the file and look the same to an independent reader, and a
// loaded workbook keeps what its cells had while gaining what changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "corpus_folder.h"
#include "independent_reader.h"
#include "platform/excel/constants.h"
#include "spreadsheet/shape_anchor.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {
namespace {

// A style is found in two steps: the sheet stores a style number for the cell, and the workbook's
// list holds the style under that number. The result refers into the book, which has to outlive
// it.
const model::CellStyle& styleAt(const model::Workbook& book, const model::Sheet& sheet, int row,
                                int column) {
    return book.cellStyles.at(sheet.styles.at(row, column));
}

// Builds the workbook in memory that the next two tests save. Cell values and formats are set
// separately, both by row and column counted from 1.
model::Workbook formattedWorkbook() {
    model::Workbook book;
    auto sheet = std::make_shared<model::Sheet>(book.strings);
    sheet->id = 1;
    sheet->name = "Look";
    sheet->cells.set(1, 1, std::string("Title\nsmall print"));
    auto& title = sheet->formats[CellStore::key(1, 1)];
    // Colours in a model font keep red in the low byte, so 0x0000FF is red here. The styles of a
    // reread workbook hold it the other way round, as 0xFF0000.
    title.font = model::Font{"Verdana", 13, true, false, 0x0000FF};  // red
    // A run is a start counted from 1, a length and a font. "Title" and the line break take
    // characters 1 to 6, so the run starts at 7 and covers the 11 characters of "small print".
    title.runs.push_back({7, 11, model::Font{"Verdana", 9, false, true, 0}});
    title.horizontalAlignment = excel::alignment::center;
    title.wrapText = true;
    // The order is top, left, bottom, right, so this merges A1:H1.
    sheet->merged.push_back(Rect{1, 1, 1, 8});
    sheet->rowHeights[1] = 80;
    sheet->columnWidths[1] = 13;
    sheet->columnWidths[2] = 31;
    sheet->cells.set(3, 2, std::string("Data"));
    // A palette index rather than a colour; it comes back as the fill FFFF00.
    sheet->formats[CellStore::key(3, 2)].colorIndex = 6;  // yellow
    // A formatted cell without a value is written too.
    sheet->formats[CellStore::key(4, 3)].font = model::Font{"Arial", 10, false, true, 0};
    auto inside = std::make_shared<model::Hyperlink>();
    inside->range = Rect::cell(3, 2);
    // An apostrophe in a quoted sheet name is doubled, so this points at A1 of the sheet Bob's,
    // which is added below.
    inside->subAddress = "'Bob''s'!A1";
    inside->screenTip = "Code Name: Sheet1\nVisibility: Visible";
    inside->textToDisplay = "Data";
    sheet->hyperlinks.push_back(inside);
    auto outside = std::make_shared<model::Hyperlink>();
    // The cell under this link is given no value, unlike the one under the first link.
    outside->range = Rect::cell(5, 2);
    outside->address = "https://example.org/";
    outside->screenTip = "elsewhere";
    sheet->hyperlinks.push_back(outside);
    auto picture = std::make_shared<model::Shape>();
    picture->name = "Picture 1";
    picture->type = excel::shapeType::picture;
    // Placed after the row heights and column widths are set, since the anchor depends on them.
    // Row 1 is 80 points high, so a top of 93 lies below it.
    placeShape(*sheet, *picture, {56, 93, 12, 12});
    std::ifstream png(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            "resources/menu/show.png",
        std::ios::binary);
    picture->pictureData = std::make_shared<const std::string>(std::istreambuf_iterator<char>(png),
                                                               std::istreambuf_iterator<char>());
    sheet->shapes.push_back(picture);
    book.sheets.push_back(sheet);
    // An empty second sheet whose name needs quoting, there to give the inner link a target.
    auto other = std::make_shared<model::Sheet>(book.strings);
    other->id = 2;
    other->name = "Bob's";
    book.sheets.push_back(other);
    book.activeSheet = sheet;
    return book;
}

// Compares formats as they were set with styles as they are read, which are different structures:
// the save has to turn the first into style records and the reader has to resolve those again.
TEST(FormattingSaveTest, ANewWorkbookComesBackWithItsFormatting) {
    auto book = formattedWorkbook();
    std::string bytes = writeWorkbookBytes(book, "Look.xlsx");
    auto again = readWorkbookBytes(bytes, "Look.xlsx");
    const auto& sheet = *again->sheets[0];

    const auto& title = styleAt(*again, sheet, 1, 1);
    EXPECT_EQ(title.fontName, "Verdana");
    EXPECT_EQ(title.fontSize, 13);
    EXPECT_TRUE(title.bold);
    // The red set as 0x0000FF, now with red in the high byte.
    EXPECT_EQ(title.fontColor, 0xFF0000u);
    EXPECT_EQ(title.horizontal, model::HorizontalAlign::center);
    EXPECT_TRUE(title.wrapText);
    EXPECT_EQ(styleAt(*again, sheet, 3, 2).fill, std::optional<model::Rgb>(0xFFFF00));
    EXPECT_TRUE(styleAt(*again, sheet, 4, 3).italic);
    EXPECT_EQ(styleAt(*again, sheet, 4, 3).fontName, "Arial");
    EXPECT_EQ(sheet.merged, (std::vector<Rect>{Rect{1, 1, 1, 8}}));
    EXPECT_EQ(sheet.rowHeights.at(1), 80);
    EXPECT_EQ(sheet.columnWidths.at(2), 31);
    ASSERT_EQ(sheet.hyperlinks.size(), 2u);
    EXPECT_EQ(sheet.hyperlinks[0]->subAddress, "'Bob''s'!A1");
    EXPECT_EQ(sheet.hyperlinks[0]->screenTip, "Code Name: Sheet1\nVisibility: Visible");
    EXPECT_EQ(sheet.hyperlinks[1]->address, "https://example.org/");
    ASSERT_EQ(sheet.shapes.size(), 1u);
    ASSERT_TRUE(sheet.shapes[0]->pictureData);
    EXPECT_EQ(*sheet.shapes[0]->pictureData, *book.sheets[0]->shapes[0]->pictureData);
    // Compared exactly, as 56 and 93 points are whole numbers of EMUs and survive the rounding in
    // the file.
    EXPECT_EQ(shapeBox(sheet, *sheet.shapes[0]).left, 56);
    EXPECT_EQ(shapeBox(sheet, *sheet.shapes[0]).top, 93);

    // The title's second line keeps its own font as a run of the shared string.
    ZipReader zip(bytes, "Look.xlsx");
    std::string strings = zip.read("xl/sharedStrings.xml");
    // The search is for exact text, so the order of the properties matters as well as their
    // values. The font colour 0 is written as FF000000, with a full alpha byte in front.
    EXPECT_NE(strings.find("<r><rPr><i/><sz val=\"9\"/><color rgb=\"FF000000\"/><rFont "
                           "val=\"Verdana\"/></rPr><t xml:space=\"preserve\">small print</t></r>"),
              std::string::npos)
        << strings;
}

TEST(FormattingSaveTest, AnIndependentReaderSeesTheSameLook) {
    // Without Python or openpyxl the test is skipped and the reason given.
    if (auto reason = independent::skipReason(); !reason.empty()) GTEST_SKIP() << reason;
    auto path = std::filesystem::temp_directory_path() / "vx_formatting_look.xlsx";
    writeWorkbook(formattedWorkbook(), path.string());
    // The script name is joined to the folder of independent_reader.h, so the two steps up lead to
    // tests/support.
    auto look = independent::dump(path, "../../support/xlsx_look.py");
    // Removed before the assertion, which would leave the function on failure and let the file
    // stay behind.
    std::filesystem::remove(path);
    ASSERT_EQ(look.status, 0) << look.text;
    // The lines are looked for one by one, so their order in the dump does not matter. Each ends
    // in a line break, which makes the last value match in full: a width of 31 would not match
    // 310.
    for (const char* line :
         {"Look!A1 \"Title\\nsmall print\" font=\"Verdana\" size=13 bold=1 italic=0 color=FF0000 "
          "fill=none wrap=1 halign=center merge=A1:H1\n",
          "Look!B3 \"Data\" font=\"Calibri\" size=11 bold=0 italic=0 color=auto fill=FFFF00 wrap=0 "
          "halign=general link=\"#'Bob''s'!A1\" tip=\"Code Name: Sheet1\\nVisibility: Visible\"\n",
          "Look!C4 \"\" font=\"Arial\" size=10 bold=0 italic=1 color=000000 fill=none wrap=0 "
          "halign=general\n",
          "Look!B5 \"https://example.org/\" font=\"Calibri\" size=11 bold=0 italic=0 color=auto "
          "fill=none wrap=0 "
          "halign=general link=\"https://example.org/\" tip=\"elsewhere\"\n",
          "Look columns A=13 B=31\n", "Look rows 1=80\n", "Look pictures=1\n"})
        EXPECT_NE(look.text.find(line), std::string::npos) << line << "in\n" << look.text;
}

TEST(FormattingSaveTest, ALoadedWorkbookKeepsItsCellsLookAndGainsTheChanges) {
    auto path = corpusFolder() / "poi_simple-monthly-budget.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto book = readWorkbook(path.string());
    auto& sheet = *book->sheets[0];
    // A styled cell with a value, whose border and fill stay under the new font.
    auto bounds = *sheet.cells.bounds();
    // Rows count from 1, so row 0 means that nothing has been found yet. Both loops test it and
    // stop at the first cell that has a value and a style number other than 0.
    CellRef styled{0, 0};
    for (int row = bounds.top; row <= bounds.bottom && !styled.row; ++row)
        for (int column = bounds.left; column <= bounds.right && !styled.row; ++column)
            if (sheet.styles.at(row, column) != 0 && sheet.cells.find(row, column))
                styled = {row, column};
    ASSERT_NE(styled.row, 0);
    // A copy, not a reference, so the old look is held apart from the book while that is edited.
    const model::CellStyle before = styleAt(*book, sheet, styled.row, styled.column);
    // This is the style number itself. The check after the save wants the same number, not merely
    // an equal look, so styles already in the file have to keep their positions when new ones are
    // added.
    const auto untouched = sheet.styles.at(bounds.bottom, bounds.right);
    // Sets a font alone. Green reads the same with red in the low or the high byte, so the
    // expected colour below is the same number.
    sheet.formats[CellStore::key(styled.row, styled.column)].font =
        model::Font{"Verdana", 14, true, true, 0x00FF00};
    sheet.columnWidths[30] = 21.5;
    // Three rows below the last used one, so the height and the merge have to be saved for a row
    // without cells.
    sheet.rowHeights[bounds.bottom + 3] = 44;
    sheet.merged.push_back(Rect{bounds.bottom + 3, 1, bounds.bottom + 3, 4});

    auto again = readWorkbookBytes(writeWorkbookBytes(*book, "Budget.xlsx"), "Budget.xlsx");
    const auto& reread = *again->sheets[0];
    const auto& after = styleAt(*again, reread, styled.row, styled.column);
    EXPECT_EQ(after.fontName, "Verdana");
    EXPECT_TRUE(after.bold && after.italic);
    EXPECT_EQ(after.fontColor, 0x00FF00u);
    // These four come from the loaded style: the new font has to be laid over it, not replace it.
    EXPECT_EQ(after.fill, before.fill);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(after.numberFormat, before.numberFormat);
    EXPECT_EQ(reread.styles.at(bounds.bottom, bounds.right), untouched);
    EXPECT_EQ(reread.columnWidths.at(30), 21.5);
    EXPECT_EQ(reread.rowHeights.at(bounds.bottom + 3), 44);
    EXPECT_EQ(reread.merged.size(), sheet.merged.size());
    // Walks the widths of the edited sheet, those loaded from the file as well as column 30. A
    // column missing after the save makes at throw, which fails the test.
    for (const auto& [column, width] : sheet.columnWidths)
        EXPECT_EQ(reread.columnWidths.at(column), width) << column;
}

}  // namespace
}  // namespace spreadsheet::xlsx
