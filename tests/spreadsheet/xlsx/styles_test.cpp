// The look of cells from a package: cell formats with their fonts, fills,
// borders, alignment and theme or indexed colours; which cell has which; the
// sheet's hidden rows and columns and frozen panes.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {
namespace {

// A small package with a theme, a style sheet and one worksheet is built in memory and read, and
// the tests compare the model with what the XML says. The s or style number on a cell, row or
// column is a position in cellXfs, and the same number is the index into the workbook's
// cellStyles. One test checks what each format resolves to, the next which number each cell ends
// up with and how the sheet is laid out. The last needs no package and sets cells directly in a
// StyleMap.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the namespace of the r prefix and as the start of each relationship type.
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The type is a short word such as "styles", put behind kRel and a slash. The values are inserted
// without escaping, so they must not contain quotes or ampersands.
std::string relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRel + "/" + type + "\" Target=\"" +
           target + "\"/>";
}

// Each call builds and reads a new workbook, so no test sees another's changes.
std::shared_ptr<model::Workbook> styledWorkbook() {
    // Just the opening tag: both relationship parts begin with it and add their own closing tag.
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // The theme lists five colours, and counted from 0 the first accent is number 4, which the
    // third font refers to. The second font has an italic element with the value 0, to tell a flag
    // that is present from one that is on. The fourth cell format points to font, fill and border
    // 9, which do not exist.
    std::map<std::string, std::string> parts{
        {"[Content_Types].xml",
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels",
         rels + relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         rels + relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
             relationship("rId2", "styles", "styles.xml") +
             relationship("rId3", "theme", "theme/theme1.xml") + "</Relationships>"},
        {"xl/theme/theme1.xml",
         R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
         R"(<a:themeElements><a:clrScheme name="t">)"
         R"(<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"
         R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>)"
         R"(<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>)"
         R"(<a:accent1><a:srgbClr val="4F81BD"/></a:accent1>)"
         R"(</a:clrScheme></a:themeElements></a:theme>)"},
        {"xl/styles.xml",
         std::string("<styleSheet xmlns=\"") + kMain + "\">" +
             R"(<fonts><font><sz val="11"/><name val="Calibri"/></font>)"
             R"(<font><b/><i val="0"/><u/><sz val="14"/><color rgb="FFFF0000"/><name val="Arial"/></font>)"
             R"(<font><sz val="9"/><color theme="4" tint="-0.5"/><name val="Verdana"/></font></fonts>)"
             R"(<fills><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
             R"(<fill><patternFill patternType="solid"><fgColor indexed="13"/></patternFill></fill></fills>)"
             R"(<borders><border/><border><left style="thin"><color rgb="FF0000FF"/></left>)"
             R"(<bottom style="double"/><top style="mediumDashed"/></border></borders>)"
             R"(<cellXfs><xf fontId="0" fillId="0" borderId="0"/>)"
             R"(<xf fontId="1" fillId="2" borderId="1"><alignment horizontal="center" vertical="top" wrapText="1"/></xf>)"
             R"(<xf fontId="2" fillId="0" borderId="0"><alignment horizontal="right"/></xf>)"
             R"(<xf fontId="9" fillId="9" borderId="9"/></cellXfs></styleSheet>)"},
        {"xl/worksheets/sheet1.xml",
         std::string("<worksheet xmlns=\"") + kMain + "\">" +
             R"(<sheetViews><sheetView><pane xSplit="1" ySplit="2" topLeftCell="B3" state="frozen"/>)"
             R"(</sheetView></sheetViews><sheetFormatPr defaultRowHeight="12.75"/>)"
             R"(<cols><col min="2" max="3" width="20" customWidth="1" style="2"/>)"
             R"(<col min="5" max="5" hidden="1"/></cols><sheetData>)"
             R"(<row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1" s="1"/><c r="D1" s="3"/></row>)"
             R"(<row r="4" hidden="1" s="2" customFormat="1"><c r="A4" s="1"/></row>)"
             R"(</sheetData></worksheet>)"},
    };
    ZipWriter zip;
    for (const auto& [name, data] : parts) zip.add(name, data);
    return readWorkbookBytes(zip.finish("styled.xlsx"), "styled.xlsx");
}

TEST(StylesTest, CellFormatsResolveTheirFontsFillsBordersAndColours) {
    auto book = styledWorkbook();
    // One style for each xf, in the same order. The check is an ASSERT because the lines below
    // index the list.
    ASSERT_EQ(book->cellStyles.size(), 4u);
    const model::CellStyle& plain = book->cellStyles[0];
    EXPECT_EQ(plain.fontName, "Calibri");
    // Fill 0 has the pattern none, which the model shows as no fill at all and not as a colour.
    EXPECT_FALSE(plain.fill);

    // This format combines font 1, fill 2 and border 1.
    const model::CellStyle& header = book->cellStyles[1];
    EXPECT_EQ(header.fontName, "Arial");
    EXPECT_EQ(header.fontSize, 14);
    EXPECT_TRUE(header.bold);
    EXPECT_FALSE(header.italic) << "val=\"0\" turns the flag off";
    EXPECT_TRUE(header.underline);
    // The alpha byte is dropped: FFFF0000 becomes 0xFF0000.
    EXPECT_EQ(header.fontColor, 0xFF0000u);
    EXPECT_EQ(header.fill, 0xFFFF00u) << "indexed 13 is yellow";
    EXPECT_EQ(header.left, (model::BorderEdge{model::BorderLine::thin, 0x0000FF}));
    // The style called double in the file has the name doubled in the model, as double is a C++
    // keyword.
    EXPECT_EQ(header.bottom.line, model::BorderLine::doubled);
    // The file says mediumDashed; the model's line for it is plain dashed.
    EXPECT_EQ(header.top.line, model::BorderLine::dashed);
    // The border has no element for its right side.
    EXPECT_EQ(header.right.line, model::BorderLine::none);
    EXPECT_EQ(header.horizontal, model::HorizontalAlign::center);
    EXPECT_EQ(header.vertical, model::VerticalAlign::top);
    EXPECT_TRUE(header.wrapText);

    // Theme 4 is the first accent, darkened by half its luminance: the
    // application's "Accent 1, darker 50%" (243F60) within rounding.
    const model::Rgb dark = book->cellStyles[2].fontColor;
    // Compared one channel at a time, so that the tolerance of 2 applies to each: red 0x24 is 36
    // and may be 34 to 38. On the whole number a difference of 1 in red would count as 65536.
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((dark >> shift) & 0xFF), int((0x243F60u >> shift) & 0xFF), 2) << shift;
    EXPECT_EQ(book->cellStyles[2].horizontal, model::HorizontalAlign::right);
    // Indexes beyond the lists leave the defaults.
    EXPECT_EQ(book->cellStyles[3].fontName, "Calibri");
}

TEST(StylesTest, CellsRowsAndColumnsTakeTheirFormatsAndTheSheetItsLayout) {
    auto book = styledWorkbook();
    const model::Sheet& sheet = *book->sheets.front();
    // Pairs of row and column with the expected format number. B1 has its own 1 although its
    // column says 2, and A4 its own 1 although its row says 2. C1 has no cell element and row 1 no
    // format, so it takes 2 from the column entry that covers columns 2 to 3. A2 and F1 get
    // nothing from cell, row or column and end at 0.
    const std::pair<CellRef, std::uint32_t> cases[] = {
        {{1, 1}, 1}, {{1, 2}, 1},  // the cells' own, even without a value
        {{1, 3}, 2},               // the column's
        {{1, 4}, 3}, {{4, 1}, 1},  // the cell's over its row's
        {{4, 2}, 2},               // the row's over its column's
        {{2, 1}, 0}, {{1, 6}, 0}};
    for (const auto& [cell, style] : cases)
        EXPECT_EQ(sheet.styles.at(cell.row, cell.column), style) << cell.row << "," << cell.column;
    // ySplit counts the frozen rows and xSplit the frozen columns, so the 2 belongs here and the 1
    // below.
    EXPECT_EQ(sheet.frozenRows, 2);
    EXPECT_EQ(sheet.frozenColumns, 1);
    EXPECT_EQ(sheet.defaultRowHeight, 12.75);
    EXPECT_EQ(sheet.hiddenRows, std::set<int>{4});
    // The file gives column 5 no width, just the hidden flag; the entry with 0 is how the model
    // records that.
    EXPECT_EQ(sheet.columnWidths.at(5), 0) << "a hidden column has no width";
    EXPECT_EQ(sheet.columnWidths.at(2), 20);
}

TEST(StylesTest, CellsGivenOutOfOrderSplitTheRuns) {
    model::StyleMap map;
    // Six equal neighbours in a row, which the next calls break up.
    for (int c = 1; c <= 6; ++c) map.setCell(1, c, 1);
    // In the middle: columns 1 to 6 become 1 1 2 1 1 1.
    map.setCell(1, 3, 2);
    // At the very start, where nothing is left in front of the changed cell.
    map.setCell(1, 1, 3);
    // Beyond the end, leaving columns 7 and 8 without a format.
    map.setCell(1, 9, 4);
    // Into that gap, directly before column 9, so that column 7 alone still reads 0.
    map.setCell(1, 8, 5);
    const std::uint32_t expected[] = {3, 1, 2, 1, 1, 1, 0, 5, 4};
    // Columns count from 1 and the array from 0.
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(map.at(1, c), expected[c - 1]) << c;
}

}  // namespace
}  // namespace spreadsheet::xlsx
