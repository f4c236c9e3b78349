// Packages that look hostile or odd but are readable: each reads as the file
// says, in bounded time, and what is read comes back unchanged from a save.

#include <gtest/gtest.h>

#include <string>

#include "platform/excel/error.h"
#include "spreadsheet/xlsx/package_fixture.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"

namespace spreadsheet::xlsx {
namespace {

// The text starts with a space, so it can follow directly on an element's name in a start tag.
constexpr const char* drawingNamespaces =
    R"( xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")";

// The minimal package with a drawing of the given anchors.
std::string withDrawing(const std::string& anchors) {
    // Replaces the sheet of the minimal package and adds the two parts that lead to the drawing:
    // the sheet names rIdD, its relationships turn that into a path, and the drawing sits at that
    // path. The three have to be changed together.
    auto parts = minimalParts();
    parts["xl/worksheets/sheet1.xml"] =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheetData/><drawing r:id="rIdD"/></worksheet>)";
    // The target is relative to the sheet's folder, so from xl/worksheets it leads to
    // xl/drawings/drawing1.xml.
    parts["xl/worksheets/_rels/sheet1.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rIdD" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
        R"(relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>)";
    // The anchors go in as they are, unescaped, so callers pass finished markup that uses the
    // prefixes declared here.
    parts["xl/drawings/drawing1.xml"] =
        std::string("<xdr:wsDr") + drawingNamespaces + ">" + anchors + "</xdr:wsDr>";
    return zipOf(parts);
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    // Reserving the full length first avoids repeated growing: 100000 copies of an 11-character
    // tag already make over a megabyte. The count must not be negative, as the conversion would
    // turn it into a huge size.
    out.reserve(text.size() * std::size_t(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(HostileInputTest, DrawingsNestedDeepReadWithoutExhaustingTheStack) {
    // Deep enough that code calling itself once per level would be likely to run out of stack.
    constexpr int depth = 100000;
    const std::string shape =
        R"(<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="2" name="Deep"/></xdr:nvSpPr></xdr:sp>)";
    const std::string groups = "<xdr:absoluteAnchor>" + repeated("<xdr:grpSp>", depth) + shape +
                               repeated("</xdr:grpSp>", depth) + "</xdr:absoluteAnchor>";
    auto book = readWorkbookBytes(withDrawing(groups), "groups.xlsx");
    ASSERT_EQ(book->sheets[0]->shapes.size(), 1u);  // one group, however deep
    EXPECT_EQ(book->sheets[0]->shapes[0]->type, excel::shapeType::group);

    // Each repetition opens two elements, so the anchor lies under 200000 of them. Here the
    // wrappers have to be looked through, and the shape itself comes out rather than a group.
    const std::string wrapped = repeated("<mc:AlternateContent><mc:Choice>", depth) +
                                "<xdr:absoluteAnchor>" + shape + "</xdr:absoluteAnchor>" +
                                repeated("</mc:Choice></mc:AlternateContent>", depth);
    book = readWorkbookBytes(withDrawing(wrapped), "wrapped.xlsx");
    ASSERT_EQ(book->sheets[0]->shapes.size(), 1u);
    EXPECT_EQ(book->sheets[0]->shapes[0]->name, "Deep");
}

// UTF-16 in either byte order, with or without a byte-order mark.
std::string utf16(const std::string& ascii, bool bigEndian, bool mark) {
    // Works for ASCII alone: each character becomes two bytes, one of them zero. The letter A is
    // 00 41 in big-endian order and 41 00 in little-endian order.
    std::string out;
    if (mark) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

TEST(HostileInputTest, PartsInOtherEncodingsReadAsTheirText) {
    // The declaration says UTF-16 but not which byte order. Without a mark the reader has to tell
    // the order from the bytes themselves.
    const std::string sheet =
        R"(<?xml version="1.0" encoding="UTF-16"?>)" +
        sheetWith(
            R"(<row r="1"><c r="A1"><v>42</v></c><c r="B1" t="inlineStr"><is><t>x</t></is></c></row>)");
    for (bool bigEndian : {false, true}) {
        for (bool mark : {false, true}) {
            auto book = readWorkbookBytes(
                withPart("xl/worksheets/sheet1.xml", utf16(sheet, bigEndian, mark)), "wide.xlsx");
            const auto& cells = book->sheets[0]->cells;
            // Checked with an assertion, because the next line dereferences the result of find.
            ASSERT_EQ(cells.cellCount(), 2u) << bigEndian << mark;
            EXPECT_EQ(cells.value(*cells.find(1, 1)).toText(), "42");
            // And the save that used to fail on the empty sheet writes it.
            auto again = readWorkbookBytes(writeWorkbookBytes(*book, "wide.xlsx"), "wide.xlsx");
            EXPECT_EQ(again->sheets[0]->cells.cellCount(), 2u);
        }
    }
    // In ISO-8859-1 the single byte E9 is an accented e, which becomes the two bytes C3 A9 in the
    // UTF-8 text expected below.
    auto latin = readWorkbookBytes(
        withPart(
            "xl/worksheets/sheet1.xml",
            R"(<?xml version="1.0" encoding="ISO-8859-1"?>)" +
                sheetWith(
                    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>caf\xE9</t></is></c></row>")),
        "latin.xlsx");
    EXPECT_EQ(latin->sheets[0]->cells.value(*latin->sheets[0]->cells.find(1, 1)).toText(),
              "caf\xC3\xA9");
}

TEST(HostileInputTest, ADimensionBeyondTheGridIsOnlyAHint) {
    // The last column of the grid is XFD and the last row 1048576, so XFE2000000 lies outside both
    // ways. The sheet's content comes from its one cell, not from the stated range.
    auto book = readWorkbookBytes(
        withPart("xl/worksheets/sheet1.xml", sheetWith(R"(<row r="1"><c r="A1"><v>1</v></c></row>)",
                                                       R"(<dimension ref="A1:XFE2000000"/>)")),
        "hint.xlsx");
    EXPECT_EQ(book->sheets[0]->cells.cellCount(), 1u);
}

TEST(HostileInputTest, AbsurdNumbersAreHeldInRangeOrRefused) {
    // Sizes, ids and anchors only place things: they are clamped.
    const std::string anchors =
        R"(<xdr:twoCellAnchor><xdr:from><xdr:col>99999999999</xdr:col><xdr:colOff>1e308</xdr:colOff>)"
        R"(<xdr:row>-1e300</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
        R"(<xdr:to><xdr:col>1e300</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row>)"
        R"(<xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:sp><xdr:nvSpPr>)"
        R"(<xdr:cNvPr id="1e300" name="Far"/></xdr:nvSpPr></xdr:sp></xdr:twoCellAnchor>)";
    auto book = readWorkbookBytes(withDrawing(anchors), "far.xlsx");
    // Checks that the shape is kept, not where it ends up: the column, offset and id are far too
    // large and the row is far below zero.
    EXPECT_EQ(book->sheets[0]->shapes.size(), 1u);
    // The start tag is left open here, since these cases need elements beside the sheet data and
    // close the worksheet themselves.
    const std::string worksheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    // A type far below zero does not make the reader drop the tag or reject the file.
    auto tags = readWorkbookBytes(
        withPart("xl/worksheets/sheet1.xml",
                 worksheet +
                     R"(<sheetData/><smartTags><cellSmartTags r="A1">)"
                     R"(<cellSmartTag type="-1e300"/></cellSmartTags></smartTags></worksheet>)"),
        "tags.xlsx");
    EXPECT_EQ(tags->sheets[0]->smartTags.size(), 1u);
    // Column ranges and filter columns decide what the sheet holds: refused.
    const std::string refused[] = {
        worksheet + R"(<cols><col min="1e300" max="1e300" width="9" customWidth="1"/></cols>)"
                    R"(<sheetData/></worksheet>)",
        worksheet + R"(<sheetData/><autoFilter ref="A1:B9"><filterColumn colId="1e300"/>)"
                    R"(</autoFilter></worksheet>)",
    };
    // The exception has to be excel::Error; any other type escaping from the reader fails the test
    // too. The failing sheet's XML is printed to tell the two cases apart.
    for (const auto& sheet : refused)
        EXPECT_THROW(readWorkbookBytes(withPart("xl/worksheets/sheet1.xml", sheet), "odd.xlsx"),
                     excel::Error)
            << sheet;
}

TEST(HostileInputTest, EscapedTextsDecodeAndEveryTextSurvivesASave) {
    auto parts = minimalParts();
    // An escape is _x, four hex digits and an underscore, standing for one UTF-16 unit. _x005F_ is
    // an underscore, so _x005F_x0041_ yields the plain text _x0041_, which is not decoded a second
    // time. D83D and DE00 form one surrogate pair and become a single character, while _xZZ_ has
    // no hex digits and stays.
    parts["xl/sharedStrings.xml"] =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>a_x0001_b _x0041_ _x005F_x0041_ _xD83D__xDE00_ _xZZ_</t></si></sst>)";
    parts["xl/worksheets/sheet1.xml"] =
        sheetWith(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
    auto decoded = readWorkbookBytes(zipOf(parts), "escapes.xlsx");
    const auto& cells = decoded->sheets[0]->cells;
    // The literal is split after \x01 because the compiler would otherwise take the following b as
    // another hex digit.
    EXPECT_EQ(cells.value(*cells.find(1, 1)).toText(),
              "a\x01"
              "b A _x0041_ \xF0\x9F\x98\x80 _xZZ_");

    // Texts that look like escapes, or hold what XML cannot, come back exactly.
    const std::string texts[] = {
        "a\x01"
        "b",
        "_x0041_",
        "_x005F_",
        "__x0041__",
        "tab\there",
        "cr\rlf\n",
        "_x0000_"};
    // The texts go into column 2 of the workbook just read, one per row from row 1, so the cell A1
    // stays beside them.
    auto& sheet = *decoded->sheets[0];
    int row = 1;
    for (const auto& text : texts) sheet.cells.set(row++, 2, text);
    auto again = readWorkbookBytes(writeWorkbookBytes(*decoded, "escapes.xlsx"), "escapes.xlsx");
    // Starts again at row 1 and goes through the texts in the same order, so each is compared with
    // the cell it was put in.
    row = 1;
    for (const auto& text : texts) {
        const auto* cell = again->sheets[0]->cells.find(row++, 2);
        ASSERT_TRUE(cell) << text;
        EXPECT_EQ(again->sheets[0]->cells.value(*cell).toText(), text);
    }
}

TEST(HostileInputTest, SheetNamesDecodeEscapesAndSurviveASave) {
    // Swaps the four letters of the first Data in the workbook XML for the given name. The name
    // goes in raw, so it has to be valid inside an XML attribute.
    const auto named = [](const std::string& name) {
        std::string xml = workbookXml;
        return withPart("xl/workbook.xml", xml.replace(xml.find("Data"), 4, name));
    };
    // 0031 is the digit 1, so the first part reads Q1. The second keeps its escape-like text,
    // because the escaped underscore is decoded once.
    auto book = readWorkbookBytes(named("Q_x0031_ _x005F_x0041_"), "names.xlsx");
    EXPECT_EQ(book->sheets[0]->name, "Q1 _x0041_");
    // An escape that stands for a character no sheet name may hold is refused as that character.
    EXPECT_THROW(readWorkbookBytes(named("a_x003A_b"), "names.xlsx"), excel::Error);

    // The names are set straight on the model. They cover a control character and a tab, a full
    // escape, an escaped underscore at the end, and a bare _x that begins an escape without
    // finishing it.
    for (const std::string name : {"a\x01\tb", "_x0041_", "x_x005F_", "_x"}) {
        book->sheets[0]->name = name;
        auto again = readWorkbookBytes(writeWorkbookBytes(*book, "names.xlsx"), "names.xlsx");
        EXPECT_EQ(again->sheets[0]->name, name);
    }
}

}  // namespace
}  // namespace spreadsheet::xlsx
