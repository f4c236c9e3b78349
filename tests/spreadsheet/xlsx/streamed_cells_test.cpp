// Cells read while their part inflates: the pieces may be cut anywhere (in a
// tag, an escape, a line end, the closing tag of the container) and the
// result is the same as from the whole text.

#include <gtest/gtest.h>

#include <string>

#include "platform/excel/error.h"
#include "spreadsheet/xlsx/chunked_xml.h"
#include "spreadsheet/xlsx/sheet_data.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {
namespace {

// These tests check that worksheet XML gives one fixed result however it is cut before it reaches
// the streaming readers. The cell XML goes to a SheetDataStream through feed, once per piece, and
// then finish; the stream fills a model sheet, which describe turns into one line of text to
// compare. Malformed XML takes the same path and has to end in an error that names the package and
// the part. The last test works a layer lower: streamContainer reads a zip entry, hands the inside
// of one element to a callback and returns the text around it.
const std::string cellsXml =
    R"(<row r="1" spans="1:3"><c r="A1" t="s"><v>0</v></c>)"
    R"(<c r="B1" t="str"><v>a &amp; b &lt;c&gt; &#65;&#x42; &bogus;</v></c>)"
    R"(<c r="C1" t="inlineStr"><is><r><t>rich </t></r><r><t xml:space="preserve"> text</t></r>)"
    R"(<rPh><t>skip</t></rPh></is></c></row>)"
    "<!-- a comment --><?pi x?>\r\n"
    R"(<x:row r="2"><x:c r="A2"><x:v>1.5</x:v></x:c><c r="B2" t="str"><v> </v></c>)"
    R"(<c r="C2" t="str"><v><![CDATA[<raw> & ]]></v></c></x:row>)"
    R"(<row r="3" customHeight="1" ht="30"><c r="A3"><f>SUM(A1:A2)</f><v>3</v></c>)"
    R"(<c r="B3"><f t="shared" si="0" ref="B3:B4">A3*2</f><v>6</v></c></row>)"
    R"(<row r="4"><c r="B4"><f t="shared" si="0"/><v>8</v></c><c r="C4" t="b"><v>1</v></c>)"
    R"(<c r="D4" t="e"><v>#N/A</v></c><c r="E4" t="str"><v>line&#13;&#10;two)"
    "\r\nthree</v></c></row>"
    R"(<row><c><v>7</v></c><c><v>8</v></c></row>)"
    R"(<row r="7"><c r="C7"><v>1</v></c><c r="A7"><v>2</v></c></row>)"
    R"(<row r="6"><c r="A6"><v>3</v></c></row>)"
    R"(<row r="8"><c  r = 'A8' t="str"><v>q</v></c><c r="B8"/></row>)";

// Row 7 comes before row 6 in the input, and C7 before A7, but the result is in sheet order. The
// row without a number follows row 4 and becomes row 5, its cells A5 and B5. B4 has only the index
// of the shared formula, so A3*2 from B3 moves down one row to A4*2. Escaped &#13;&#10; stays a
// carriage return and line feed, while a literal line end becomes a single line feed. B8 has no
// value and is left out.
const char* const expectedCells =
    "A1=only B1=a & b <c> AB &bogus; C1=rich  text A2=1.5 B2=  C2=<raw> &  A3=3 =SUM(A1:A2) "
    "B3=6 =A3*2 B4=8 =A4*2 C4=TRUE D4=#N/A E4=line\r\ntwo\nthree A5=7 B5=8 A6=3 A7=2 C7=1 A8=q ";

// Rows and cells are taken in the order the store gives them, so a wrong order fails the
// comparison as much as a wrong value does.
std::string describe(const model::Sheet& sheet) {
    std::string out;
    for (const auto& row : sheet.cells.rows()) {
        for (const auto& cell : row.cells) {
            out += columnLetters(cell.column) + std::to_string(row.row) + "=" +
                   sheet.cells.value(cell).toText();
            // The stored formula already begins with its equals sign, so A3 comes out as "A3=3
            // =SUM(A1:A2)".
            if (cell.hasFormula) out += " " + std::string(sheet.cells.formula(cell));
            out += " ";
        }
    }
    return out;
}

std::string packageWith(const std::string& part) {
    ZipWriter zip;
    zip.add("part.xml", part);
    return zip.finish("test.xlsx");
}

TEST(StreamedCellsTest, PiecesCutAnywhereReadAsTheWholeText) {
    // The cells do not come from this package. The read context needs a zip reader, and the reader
    // carries the package name.
    std::string package = packageWith("<x/>");
    ZipReader zip(package, "test.xlsx");
    // Size 1 cuts between all bytes, so inside each tag, escape and CDATA marker; the last size
    // gives the whole text in a single piece.
    for (std::size_t size : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7),
                             std::size_t(64), cellsXml.size()}) {
        model::Workbook book;
        // Cell A1 has type s and value 0, which picks the first entry of this list.
        SharedStrings strings{{"only"}, {}};
        std::vector<std::string> tags;
        ReadLimits limits;
        ReadBudgets budgets(limits);
        ReadContext ctx{zip, book, strings, tags, limits, budgets, {}, {}, nullptr};
        model::Sheet sheet(book.strings);
        SheetDataStream cells(ctx, "sheet.xml", sheet);
        // substr shortens the last piece when fewer than size bytes remain, and the loop condition
        // keeps its start inside the text.
        for (std::size_t at = 0; at < cellsXml.size(); at += size)
            cells.feed(std::string_view(cellsXml).substr(at, size));
        cells.finish();
        EXPECT_EQ(describe(sheet), expectedCells) << "pieces of " << size;
        // Row heights are not part of what describe prints, so the ht of row 3 is checked by
        // itself.
        EXPECT_EQ(sheet.rowHeights.at(3), 30);
    }
}

TEST(StreamedCellsTest, MalformedCellsNameTheProblem) {
    struct Case {
        std::string xml;
        const char* problem;
    };
    // In order: a closing tag that does not match, a row left open, an attribute value without
    // quotes, and a document type in front of otherwise good XML. The first three texts stop
    // inside the parenthesis because just the start of the parser's message is compared.
    const Case cases[] = {
        {R"(<row r="1"><c r="A1"><v>1</v></x></row>)", "the XML is malformed (Start-end tags"},
        {R"(<row r="1"><c r="A1"><v>1</v></c>)", "the XML is malformed (Unexpected end of data"},
        {R"(<row r="1"><c r="A1" t=s><v>1</v></c></row>)",
         "the XML is malformed (Error parsing attribute"},
        {R"(<!DOCTYPE x><row r="1"/>)", "the XML has a document type declaration"},
    };
    std::string package = packageWith("<x/>");
    ZipReader zip(package, "test.xlsx");
    for (const auto& c : cases) {
        model::Workbook book;
        SharedStrings strings;
        std::vector<std::string> tags;
        ReadLimits limits;
        ReadBudgets budgets(limits);
        ReadContext ctx{zip, book, strings, tags, limits, budgets, {}, {}, nullptr};
        model::Sheet sheet(book.strings);
        SheetDataStream cells(ctx, "sheet.xml", sheet);
        // Both calls are in the try block because a row left open cannot be known before finish
        // says that no more text will come.
        try {
            cells.feed(c.xml);
            cells.finish();
            ADD_FAILURE() << "read without error: " << c.xml;
        } catch (const excel::Error& e) {
            EXPECT_NE(e.detail().find(std::string("test.xlsx: sheet.xml: ") + c.problem),
                      std::string::npos)
                << e.detail();
        }
    }
}

TEST(StreamedCellsTest, TheContainerIsFoundAcrossPieces) {
    // The attribute value sheetData must not be taken for the element, and the real element has a
    // prefix, so a match has to go by the element's local name.
    const std::string head = R"(<worksheet xmlns:x="urn:x"><sheetPr codeName="sheetData"/>)";
    const std::string content = R"(<x:row r="1"><x:c r="A1"><x:v>1</x:v></x:c></x:row>)";
    const std::string tail = R"(</x:sheetData><after/></worksheet>)";
    const std::string part = head + "<x:sheetData>" + content + tail;
    std::string package = packageWith(part);
    // The opening tag of the container has 13 characters and the closing one 14, so the sizes run
    // from cutting both many times to pieces longer than either.
    for (std::size_t size = 1; size <= 20; ++size) {
        ZipReader zip(package, "test.xlsx");
        auto stream = zip.open("part.xml");
        std::string seen;
        std::string rest = streamContainer(
            stream, "sheetData", [&](std::string_view piece) { seen += piece; }, "test.xlsx",
            "part.xml", size);
        EXPECT_EQ(seen, content) << "pieces of " << size;
        // Both tags of the container stay in the rest; just what was between them is taken out.
        EXPECT_EQ(rest, head + "<x:sheetData>" + tail) << "pieces of " << size;
    }

    // A self-closed container and a missing one both give back the part unchanged.
    const struct {
        std::string part;
        std::string rest;  // empty: the element is never closed
    } others[] = {
        {"<worksheet><sheetData/><after/></worksheet>",
         "<worksheet><sheetData/><after/></worksheet>"},
        {"<worksheet><other/></worksheet>", "<worksheet><other/></worksheet>"},
        {"<worksheet><sheetData><row/></worksheet>", ""},
    };
    for (const auto& other : others) {
        std::string bytes = packageWith(other.part);
        ZipReader zip(bytes, "test.xlsx");
        auto stream = zip.open("part.xml");
        // The call is wrapped because it uses up the stream: one of the two checks below runs it,
        // once.
        auto read = [&] {
            return streamContainer(
                stream, "sheetData", [](std::string_view) {}, "test.xlsx", "part.xml", 3);
        };
        if (other.rest.empty())
            EXPECT_THROW(read(), excel::Error);
        else
            EXPECT_EQ(read(), other.rest);
    }
}

}  // namespace
}  // namespace spreadsheet::xlsx
