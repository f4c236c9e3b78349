// Every corpus workbook opened through the engine shows, in the add-in's
// trees, the sheets and the thirteen counts that an independent reader found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/ui/tree_view.h"
#include "support/corpus_table.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::ExpectedBook;

// Names the counts in failure messages; the order is that of the category nodes in the Home tree
// and of the expected counts.
constexpr const char* kCategoryNames[] = {
    "comments",     "hyperlinks", "lists",        "shapes",      "names",
    "formulae",     "smart tags", "auto filters", "validations", "conditional formats",
    "pivot tables", "charts",     "worksheets"};

// The Sheets tree's label of a sheet as the independent reader describes it.
std::string sheetLabel(const testing_support::ExpectedSheet& sheet) {
    // Three digits follow the colon: visibility, protection and kind. A visible value of -1 gives
    // 0, 0 gives 1 and anything else 2, so a hidden, protected worksheet ends in :110.
    char visibility = sheet.visible == -1 ? '0' : sheet.visible == 0 ? '1' : '2';
    return sheet.name + ":" + visibility + (sheet.protectedContents ? '1' : '0') +
           (sheet.chart ? '1' : '0');
}

class CorpusCounts : public testing::TestWithParam<ExpectedBook> {};

TEST_P(CorpusCounts, TheTreesShowWhatTheIndependentReaderFound) {
    const auto& expected = GetParam();
    auto file = testing_support::corpusFile(expected.file);
    if (!file) GTEST_SKIP() << expected.file << ": no corpus, or the file is absent";
    const auto& path = *file;

    testing_support::RunnerFixture f;
    f.run("open \"" + path.string() + "\"\n");
    auto& pane = f.addin().pane();
    auto& home = *pane.windows.hwndTree;
    auto* node = home.root();
    ASSERT_NE(node, nullptr);
    // The counts are written into the category nodes by this call; before it they are all 0.
    f.addin().explorer().update2ndLevelNodes(node, 1);
    int code = 0;
    // Siblings are in category order, so code serves as the index of both the expected count and
    // its name.
    for (auto* category = home.firstChild(node); category;
         category = home.nextSibling(category), ++code)
        EXPECT_EQ(home.value(category), expected.counts[code]) << kCategoryNames[code];

    // The Sheets tree is brought up to date when its tab is shown, so the switch comes before it
    // is read.
    f.run("tab Sheets\n");
    auto& sheets = *pane.windows.hwndTreeSheets;
    std::vector<std::string> labels;
    for (auto* item = sheets.firstChild(sheets.root()); item; item = sheets.nextSibling(item))
        labels.push_back(sheets.text(item));
    // Whole lists are compared, so a missing, extra or misplaced sheet fails as well as a wrong
    // digit.
    std::vector<std::string> wanted;
    for (const auto& sheet : expected.sheets) wanted.push_back(sheetLabel(sheet));
    EXPECT_EQ(labels, wanted);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCounts, testing::ValuesIn(testing_support::corpusTable()),
                         [](const testing::TestParamInfo<ExpectedBook>& info) {
                             return testing_support::corpusTestName(info.param.file);
                         });

}  // namespace
}  // namespace vellumax
