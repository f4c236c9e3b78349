// Broken and hostile packages: each fails with excel::Error naming the file,
// the part and the problem, without reading more than the limits allow.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/excel/error.h"
#include "spreadsheet/xlsx/package_fixture.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {
namespace {

// One package that must be refused, with the limits to read it under. The label becomes the test's
// name, so it must be unique and made of letters and digits.
struct BadCase {
    const char* label;
    std::string bytes;
    ReadLimits limits;
    const char* problem;  // a part of the message
};

// Builds the whole table before any of the tests run. Most cases change one thing in a small valid
// package, so that the message can be tied to that change. The tightened limits let a small input
// cross a line that would otherwise need a huge one.
std::vector<BadCase> badCases() {
    ReadLimits defaults;
    ReadLimits smallParts;
    // 1 MiB for a part; the case that uses it has 2 MiB of spaces in the sheet.
    smallParts.zip.maxEntrySize = 1 << 20;
    ReadLimits lowRatio;
    // A run of 8 MiB of spaces deflates far better than 50 to 1, so the ratio is crossed by a
    // package that is small itself.
    lowRatio.zip.maxRatio = 50;
    ReadLimits littleFormulaText;
    // 1 << 20 is the 1048576 that the expected message quotes, so the two must change together.
    littleFormulaText.maxFormulaText = 1 << 20;
    ReadLimits fewRangeCells;
    fewRangeCells.maxRangeFormulaCells = 1000;
    // Makes a package with one sheet for each name. The id rIdN ties the Nth sheet to its
    // relationship, and all relationships point to the same sheet1.xml, so a change to that part
    // counts once for each sheet. Names go into the XML unescaped and must not contain markup
    // characters.
    auto withSheets = [](const std::vector<std::string>& names) {
        auto parts = minimalParts();
        std::string sheets, rels;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            sheets +=
                "<sheet name=\"" + names[i] + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            rels += "<Relationship Id=\"rId" + n +
                    "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
        }
        parts["xl/workbook.xml"] =
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            "<sheets>" +
            sheets + "</sheets></workbook>";
        parts["xl/_rels/workbook.xml.rels"] =
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
            rels + "</Relationships>";
        return parts;
    };
    // A long shared formula and many followers: small to store, large to expand.
    std::string followers = R"(<row r="1"><c r="A1"><f t="shared" ref="A1:A400" si="0">)" +
                            std::string(10000, '1') + "</f><v>1</v></c></row>";
    // Each of these cells has an empty formula that refers to shared formula 0, defined in A1.
    // Expanded, the 400 cells need 400 x 10000 = 4000000 bytes, well over the limit of 1048576.
    for (int r = 2; r <= 400; ++r)
        followers += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) +
                     "\"><f t=\"shared\" si=\"0\"/><v>1</v></c></row>";
    // Two sheets, each within the range-cell limit, beyond it together.
    auto twoArraySheets = withSheets({"One", "Two"});
    // Both names lead to this part, so its 600 cells are counted twice: 1200 against the limit of
    // 1000.
    twoArraySheets["xl/worksheets/sheet1.xml"] =
        sheetWith(R"(<row r="1"><c r="A1"><f t="array" ref="A1:A600">1</f><v>1</v></c></row>)");
    auto caseTwins = minimalParts();
    // The same content under a second name that differs only in the capital S.
    caseTwins["xl/worksheets/Sheet1.xml"] = caseTwins["xl/worksheets/sheet1.xml"];
    // A zip without entries is just its end record: the 4-byte signature and 18 more bytes. The
    // length is passed for the zeros, which would otherwise end the string.
    const std::string emptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    // A zip's directory stands at its end, so the first half still starts like a package but has
    // lost the directory.
    std::string valid = zipOf(minimalParts());
    // Entity b stands for ten times a, which is 100 characters. The declaration alone must be
    // refused, before anything is expanded.
    const std::string doctype = R"(<?xml version="1.0"?><!DOCTYPE lol [<!ENTITY a "aaaaaaaaaa">)"
                                R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>)";
    // The boundary cases go just one step too far: XFD is column 16384, so XFE is the first beyond
    // it, and row 1048577 follows the last row, 1048576. The two shared-string cases differ:
    // 4000000000 is refused as an index, while 7 is a proper index with no string behind it.
    // Messages quote the later of two clashing sheet names, and the encoding in lower case.
    return {
        {"NotAZip", "this is plain text, not a package", defaults, "not a zip package"},
        {"Truncated", valid.substr(0, valid.size() / 2), defaults, "truncated"},
        {"MissingWorkbookPart", withoutPart("xl/workbook.xml"), defaults,
         "xl/workbook.xml: the part is missing"},
        {"MissingSheetPart", withoutPart("xl/worksheets/sheet1.xml"), defaults,
         "xl/worksheets/sheet1.xml: the part is missing"},
        {"PathLeavesPackage", withPart("../../etc/evil.xml", "<x/>"), defaults,
         "../../etc/evil.xml: the entry's path leaves the package"},
        {"AbsolutePath", withPart("/tmp/evil.xml", "<x/>"), defaults, "leaves the package"},
        {"UncompressedSizeBeyondLimit",
         withPart("xl/worksheets/sheet1.xml", sheetWith(std::string(2 << 20, ' '))), smallParts,
         "uncompressed size"},
        {"ZipBombRatio", withPart("xl/worksheets/sheet1.xml", sheetWith(std::string(8 << 20, ' '))),
         lowRatio, "compression ratio"},
        {"DocumentTypeDeclaration", withPart("xl/workbook.xml", doctype + workbookXml), defaults,
         "xl/workbook.xml: the XML has a document type declaration"},
        {"EntitiesInSheet",
         withPart("xl/worksheets/sheet1.xml",
                  doctype + sheetWith(R"(<row r="1"><c r="A1" t="str"><v>&b;</v></c></row>)")),
         defaults, "document type declaration"},
        {"MalformedXml", withPart("xl/workbook.xml", "<workbook><sheets>"), defaults,
         "xl/workbook.xml: the XML is malformed"},
        {"CellBeyondLastColumn",
         withPart("xl/worksheets/sheet1.xml",
                  sheetWith(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")),
         defaults, "cell reference XFE1 is beyond the last column"},
        {"CellBeyondLastRow",
         withPart("xl/worksheets/sheet1.xml",
                  sheetWith(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)")),
         defaults, "row 1048577 is beyond the last row"},
        {"SharedStringBeyondTable",
         withPart("xl/worksheets/sheet1.xml",
                  sheetWith(R"(<row r="1"><c r="A1" t="s"><v>4000000000</v></c></row>)")),
         defaults, "malformed shared-string index"},
        {"SharedStringMissing",
         withPart("xl/worksheets/sheet1.xml",
                  sheetWith(R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)")),
         defaults, "refers to shared string 7, which does not exist"},
        {"MalformedNumber",
         withPart("xl/worksheets/sheet1.xml",
                  sheetWith(R"(<row r="1"><c r="B1"><v>1.2.3</v></c></row>)")),
         defaults, "malformed number in cell B1 \"1.2.3\""},
        {"HugeArrayFormula",
         withPart("xl/worksheets/sheet1.xml",
                  sheetWith(R"(<row r="1"><c r="A1"><f t="array" ref="A1:XFD1048576">1</f>)"
                            R"(<v>1</v></c></row>)")),
         defaults, "array-formula ranges cover more than"},
        {"EmptyFile", "", defaults, "broken.xlsx: the file is empty"},
        {"EmptyZip", emptyZip, defaults, "broken.xlsx: the package is empty"},
        {"OlderBinaryWorkbook",
         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), defaults,
         "the file is an older binary workbook, which is not supported"},
        {"OpenDocument",
         zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml", "<x/>"}}),
         defaults, "the file is an OpenDocument spreadsheet, which is not supported"},
        {"EntriesDifferOnlyInCase", zipOf(caseTwins), defaults,
         "the package holds another entry of this name"},
        {"SheetNameWithSlash", zipOf(withSheets({"a/b"})), defaults,
         "the sheet name \"a/b\" is not allowed (a sheet name cannot contain /)"},
        {"SheetNameTooLong", zipOf(withSheets({std::string(32, 'x')})), defaults,
         "a sheet name has at most 31 characters"},
        {"SheetNamesSameButForCase", zipOf(withSheets({"Data", "DATA"})), defaults,
         "two sheets are named \"DATA\" (case aside)"},
        {"UnknownEncoding",
         withPart("xl/worksheets/sheet1.xml",
                  R"(<?xml version="1.0" encoding="Shift_JIS"?>)" + sheetWith("")),
         defaults,
         "xl/worksheets/sheet1.xml: the part is encoded in shift_jis, which is not supported"},
        {"SharedFormulaExpandsBeyondBudget",
         withPart("xl/worksheets/sheet1.xml", sheetWith(followers)), littleFormulaText,
         "the workbook's formulas expand to more than 1048576 bytes of text"},
        {"RangeFormulasBeyondBudgetAcrossSheets", zipOf(twoArraySheets), fewRangeCells,
         "the workbook's array-formula ranges cover more than 1000 cells"},
        {"SharedFormulaNeverDefined",
         withPart("xl/worksheets/sheet1.xml",
                  sheetWith(R"(<row r="2"><c r="A2"><f t="shared" si="3"/><v>1</v></c></row>)")),
         defaults, "follows shared formula 3, which is not defined"},
    };
}

class BadInputTest : public testing::TestWithParam<BadCase> {};

// Another type of exception is not caught here and fails the test, so a parser's own errors must
// reach the caller as excel::Error.
TEST_P(BadInputTest, FailsWithATextNamingTheFileAndTheProblem) {
    const auto& c = GetParam();
    try {
        readWorkbookBytes(c.bytes, "broken.xlsx", c.limits);
        FAIL() << "read without error";
    } catch (const excel::Error& e) {
        EXPECT_EQ(e.code(), excel::ErrorCode::CannotOpen);
        std::string detail = e.detail();
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // text begins with the file's name.
        EXPECT_EQ(detail.rfind("broken.xlsx: ", 0), 0u) << detail;
        // The problem may stand anywhere in the text, so a case can name the part as well or leave
        // it out.
        EXPECT_NE(detail.find(c.problem), std::string::npos) << detail;
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, BadInputTest, testing::ValuesIn(badCases()),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             return std::string(info.param.label);
                         });

// The counterpart to the table: the unchanged package reads under the default limits, so the
// refusals of its variants come from what they changed.
TEST(BadInputTest, TheMinimalPackageItselfReads) {
    auto book = readWorkbookBytes(zipOf(minimalParts()), "fine.xlsx");
    ASSERT_EQ(book->sheets.size(), 1u);
    EXPECT_EQ(book->sheets[0]->name, "Data");
    EXPECT_EQ(book->sheets[0]->cells.cellCount(), 1u);
}

}  // namespace
}  // namespace spreadsheet::xlsx
