// Broken and hostile packages: each fails with excel::Error naming the file,
// the part and the problem, without reading more than the limits allow.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/excel/error.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {
namespace {

const char* const workbookXml =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)";

std::string sheetWith(const std::string& sheetData, const std::string& head = "") {
    return R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
           head + "<sheetData>" + sheetData + "</sheetData></worksheet>";
}

// The parts of a one-sheet workbook; a case replaces or removes some.
std::map<std::string, std::string> minimalParts() {
    return {
        {"[Content_Types].xml",
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
         R"(relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", workbookXml},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
         R"(relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
         R"(relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml",
         R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
         R"(<si><t>only</t></si></sst>)"},
        {"xl/worksheets/sheet1.xml", sheetWith(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")},
    };
}

std::string zipOf(const std::map<std::string, std::string>& parts) {
    ZipWriter zip;
    for (const auto& [name, data] : parts) zip.add(name, data);
    return zip.finish("test.xlsx");
}

std::string withPart(const std::string& name, const std::string& data) {
    auto parts = minimalParts();
    parts[name] = data;
    return zipOf(parts);
}

std::string withoutPart(const std::string& name) {
    auto parts = minimalParts();
    parts.erase(name);
    return zipOf(parts);
}

struct BadCase {
    const char* label;
    std::string bytes;
    ZipLimits limits;
    const char* problem;  // a part of the message
};

std::vector<BadCase> badCases() {
    ZipLimits defaults;
    ZipLimits smallParts;
    smallParts.maxEntrySize = 1 << 20;
    ZipLimits lowRatio;
    lowRatio.maxRatio = 50;
    std::string valid = zipOf(minimalParts());
    const std::string doctype = R"(<?xml version="1.0"?><!DOCTYPE lol [<!ENTITY a "aaaaaaaaaa">)"
                                R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>)";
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
        {"AbsurdDimension",
         withPart("xl/worksheets/sheet1.xml", sheetWith("", R"(<dimension ref="A1:XFE2000000"/>)")),
         defaults, "dimension \"A1:XFE2000000\" is beyond the grid"},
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
        {"SharedFormulaNeverDefined",
         withPart("xl/worksheets/sheet1.xml",
                  sheetWith(R"(<row r="2"><c r="A2"><f t="shared" si="3"/><v>1</v></c></row>)")),
         defaults, "follows shared formula 3, which is not defined"},
    };
}

class BadInputTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, FailsWithATextNamingTheFileAndTheProblem) {
    const auto& c = GetParam();
    try {
        readWorkbookBytes(c.bytes, "broken.xlsx", c.limits);
        FAIL() << "read without error";
    } catch (const excel::Error& e) {
        EXPECT_EQ(e.code(), excel::ErrorCode::CannotOpen);
        std::string detail = e.detail();
        EXPECT_EQ(detail.rfind("broken.xlsx: ", 0), 0u) << detail;
        EXPECT_NE(detail.find(c.problem), std::string::npos) << detail;
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, BadInputTest, testing::ValuesIn(badCases()),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             return std::string(info.param.label);
                         });

TEST(BadInputTest, TheMinimalPackageItselfReads) {
    auto book = readWorkbookBytes(zipOf(minimalParts()), "fine.xlsx");
    ASSERT_EQ(book->sheets.size(), 1u);
    EXPECT_EQ(book->sheets[0]->name, "Data");
    EXPECT_EQ(book->sheets[0]->cells.cellCount(), 1u);
}

}  // namespace
}  // namespace spreadsheet::xlsx
