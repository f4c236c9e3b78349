// Every workbook of the shared corpus loads, with the sheets that an
// independent reader found (corpus_expected.inc); the category counts are
// checked through the add-in in tests/explorer/corpus_counts_test.cpp.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "spreadsheet/xlsx/reader.h"
#include "support/corpus_table.h"

namespace spreadsheet::xlsx {
namespace {

using testing_support::ExpectedBook;

// Each parameter is one workbook with the sheets expected in it.
class CorpusTest : public testing::TestWithParam<ExpectedBook> {};

TEST_P(CorpusTest, SheetsMatchTheIndependentReader) {
    // Without the variable the test is skipped, not failed, so the suite also passes on a machine
    // that has no corpus.
    const char* folder = std::getenv("VELLUMAX_CORPUS");
    if (!folder) GTEST_SKIP() << "VELLUMAX_CORPUS is not set: no corpus to read";
    const auto& expected = GetParam();
    auto path = std::filesystem::path(folder) / expected.file;
    // A corpus may lack some of the files in the table; only those tests are skipped.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";

    auto book = readWorkbook(path.string());
    // This has to stop the test when it fails, because the loop uses one index for both lists.
    ASSERT_EQ(book->sheets.size(), expected.sheets.size());
    for (std::size_t i = 0; i < expected.sheets.size(); ++i) {
        const auto& sheet = *book->sheets[i];
        const auto& want = expected.sheets[i];
        // Sheets are compared by position, so their order in the workbook counts too.
        EXPECT_EQ(sheet.name, want.name);
        EXPECT_EQ(sheet.kind == model::SheetKind::Chart, want.chart) << want.name;
        EXPECT_EQ(sheet.visible, want.visible) << want.name;
        EXPECT_EQ(sheet.protection.contents, want.protectedContents) << want.name;
    }
}

// The tests come from the table and not from the folder, so each expected workbook is listed even
// when its file is absent.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest, testing::ValuesIn(testing_support::corpusTable()),
                         [](const testing::TestParamInfo<ExpectedBook>& info) {
                             return testing_support::corpusTestName(info.param.file);
                         });

}  // namespace
}  // namespace spreadsheet::xlsx
