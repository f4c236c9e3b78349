// Sheets read on several threads: the model, its string ids and any error are
// those of one thread, and the limits hold for the workbook as a whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "corpus_folder.h"
#include "platform/excel/error.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/zip_archive.h"
#include "support/corpus_table.h"

namespace spreadsheet::xlsx {
namespace {

// Everything a read gives, string pool ids included, as one text.
std::string describe(const model::Workbook& book) {
    // The text is meant for comparison between two reads: whatever differs in ids, order or values
    // shows up as a different string.
    std::ostringstream out;
    out << "pool " << book.strings->size() << "\n";
    for (const auto& name : book.names)
        out << "name " << name->name << " " << name->refersTo << "\n";
    for (const auto& sheet : book.sheets) {
        out << "sheet " << sheet->name << " " << int(sheet->kind) << "\n";
        // Cells of a sheet with another pool would have ids that cannot be compared with the rest,
        // so such a sheet is marked in the output.
        if (sheet->cells.sharedPool() != book.strings) out << "a pool of its own\n";
        // A text cell is printed with its pool id as well as its text, so equal texts numbered in
        // another order still count as a difference. Other kinds print 0 in place of an id.
        for (const auto& row : sheet->cells.rows())
            for (const auto& cell : row.cells)
                out << row.row << "," << cell.column << " " << int(cell.kind) << " "
                    << (cell.kind == CellStore::Kind::Text ? cell.text : 0) << " " << cell.formula
                    << " " << sheet->cells.value(cell).toText() << " " << sheet->cells.formula(cell)
                    << "\n";
        // The lookup by sheet id throws when the source has no entry for a sheet, so each sheet
        // must have one.
        const auto& read = book.source->sheets.at(sheet->id).asRead;
        out << read.validations << read.formats << read.hyperlinks << read.comments << read.drawing
            << read.layout << read.cellFormats << "\n";
    }
    return out.str();
}

const char* const relationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A package of one worksheet a sheetData content.
std::string packageOf(const std::vector<std::string>& sheetData,
                      const std::string& sharedStrings = "<si><t>shared</t></si>") {
    std::string sheets, rels;
    std::map<std::string, std::string> parts;
    // Counting starts at 1 to match the part names: the third content becomes sheet S3 with
    // sheetId 3 and rId3, in worksheets/sheet3.xml, and is taken from sheetData[2].
    for (std::size_t i = 1; i <= sheetData.size(); ++i) {
        std::string n = std::to_string(i);
        sheets += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + relationshipType +
                "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts["xl/worksheets/sheet" + n + ".xml"] =
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<sheetData>" +
            sheetData[i - 1] + "</sheetData></worksheet>";
    }
    // The letter in rIdS keeps this id apart from the numbered ids of the sheets.
    rels += std::string("<Relationship Id=\"rIdS\" Type=\"") + relationshipType +
            "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts["[Content_Types].xml"] =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
    parts["_rels/.rels"] =
        std::string(
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "relationships\"><Relationship Id=\"rId1\" Type=\"") +
        relationshipType + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    parts["xl/workbook.xml"] =
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets>" +
        sheets + "</sheets></workbook>";
    parts["xl/_rels/workbook.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
        rels + "</Relationships>";
    parts["xl/sharedStrings.xml"] =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
        sharedStrings + "</sst>";
    ZipWriter zip;
    for (const auto& [name, data] : parts) zip.add(name, data);
    return zip.finish("test.xlsx");
}

// Rows of texts and formulas, some shared with other sheets, some not.
std::string rowsOf(int sheet, int rows) {
    // Column A shows shared string 0, B one of seven texts common to all sheets, C a text of this
    // sheet alone, and D a formula. Row 8, for example, gets "text 1" and the formula A8&B3. The
    // mix makes sheets compete for the same pool entries while also adding their own.
    std::string out;
    for (int r = 1; r <= rows; ++r) {
        std::string n = std::to_string(r);
        out += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>0</v></c><c r=\"B" + n +
               "\" t=\"str\"><v>text " + std::to_string(r % 7) + "</v></c><c r=\"C" + n +
               "\" t=\"str\"><v>only on " + std::to_string(sheet) + "</v></c><c r=\"D" + n +
               "\"><f>A" + n + "&amp;B" + std::to_string(r % 3 + 1) + "</f><v>1</v></c></row>";
    }
    return out;
}

TEST(ParallelReadTest, EveryNumberOfThreadsGivesTheModelOfOne) {
    std::vector<std::string> sheets;
    // The sheets grow from 50 to 300 rows, so that they take different times to read and are
    // unlikely to finish in step.
    for (int s = 1; s <= 6; ++s) sheets.push_back(rowsOf(s, 50 * s));
    sheets[3] = "";  // a sheet without cells
    std::string package = packageOf(sheets);
    // The read on one thread is the yardstick; the last argument is the number of threads, and the
    // empty braces stand for the default limits.
    std::string one = describe(*readWorkbookBytes(package, "test.xlsx", {}, 1));
    // With six sheets these counts cover threads that take several sheets, one thread a sheet, and
    // more threads than sheets.
    for (unsigned threads : {2u, 3u, 6u, 16u})
        EXPECT_EQ(describe(*readWorkbookBytes(package, "test.xlsx", {}, threads)), one)
            << threads << " threads";
}

TEST(ParallelReadTest, TheFirstBrokenPartInPartOrderIsNamed) {
    std::vector<std::string> sheets(8, rowsOf(1, 200));
    // Two sheets are broken, sheet3.xml by its number and sheet7.xml by column XFE, one past the
    // last column XFD. Both fail in their first cell, so sheet 7 may well fail first in time, yet
    // the error has to name sheet 3.
    sheets[2] = R"(<row r="1"><c r="A1"><v>1.2.3</v></c></row>)";
    sheets[6] = R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)";
    const struct {
        std::string package;
        std::string error;
    } cases[] = {
        {packageOf(sheets),
         "broken.xlsx: xl/worksheets/sheet3.xml: malformed number in cell A1 \"1.2.3\""},
        // The shared strings come before every sheet, though read beside them.
        {packageOf(sheets, "<si><t>unclosed</t>"), "broken.xlsx: xl/sharedStrings.xml: the XML"},
    };
    for (const auto& c : cases) {
        for (unsigned threads : {1u, 4u, 8u}) {
            // The order in which threads finish varies, so one good result proves little; each
            // case is tried five times.
            for (int attempt = 0; attempt < 5; ++attempt) {
                try {
                    readWorkbookBytes(c.package, "broken.xlsx", {}, threads);
                    FAIL() << "read without error";
                } catch (const excel::Error& e) {
                    // A search from the end that may only match at position 0 tests for a prefix.
                    // This lets the second case leave out the XML parser's own wording.
                    EXPECT_EQ(e.detail().rfind(c.error, 0), 0u)
                        << e.detail() << " on " << threads << " threads";
                }
            }
        }
    }
}

TEST(ParallelReadTest, TheUncompressedSizeIsBudgetedForTheWorkbook) {
    // Each sheet is well within the limit of a part; together they are not.
    std::vector<std::string> sheets(6, rowsOf(1, 1500));
    std::string package = packageOf(sheets);
    // A read under the default limits comes first, to show that the package is sound and that the
    // later failure comes from the limits alone.
    auto size = readWorkbookBytes(package, "big.xlsx", {}, 1)->sheets.size();
    ASSERT_EQ(size, 6u);
    ReadLimits limits;
    // A sheet of 1500 rows takes about a quarter of a megabyte, far below this limit of 1,048,576
    // bytes. Two of them fit into the total of 600,000 and a third does not.
    limits.zip.maxEntrySize = 1 << 20;
    limits.zip.maxTotalSize = 600'000;
    for (unsigned threads : {1u, 6u}) {
        try {
            readWorkbookBytes(package, "big.xlsx", limits, threads);
            FAIL() << "read without error";
        } catch (const excel::Error& e) {
            EXPECT_NE(e.detail().find("the package's uncompressed size is beyond the limit"),
                      std::string::npos)
                << e.detail();
            // Only the beginning of the part name is checked, because on several threads it
            // depends on timing which sheet goes over the total.
            EXPECT_NE(e.detail().find("xl/worksheets/sheet"), std::string::npos) << e.detail();
        }
    }
}

class ParallelCorpusTest : public testing::TestWithParam<std::string> {};

TEST_P(ParallelCorpusTest, FourThreadsReadAsOne) {
    auto path = corpusFolder() / GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    std::ifstream in(path, std::ios::binary);
    // The file is read once so that both reads get the same bytes. The parentheses around the
    // first iterator keep the line from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(describe(*readWorkbookBytes(bytes, GetParam(), {}, 4)),
              describe(*readWorkbookBytes(bytes, GetParam(), {}, 1)));
}

INSTANTIATE_TEST_SUITE_P(Corpus, ParallelCorpusTest, testing::ValuesIn(corpusWorkbooks()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return testing_support::corpusTestName(info.param);
                         });

}  // namespace
}  // namespace spreadsheet::xlsx
