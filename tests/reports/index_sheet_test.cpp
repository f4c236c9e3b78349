// The index sheet on workbooks the runner builds and on the corpus: one
// entry per other sheet, linked by a sub-address that finds the sheet, with
// the pictures of its kind, visibility and protection; failures are reported
// and leave alerts and screen updating on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/addin.h"
#include "platform/excel/constants.h"
#include "platform/excel/sheet_reference.h"
#include "spreadsheet/application.h"
#include "spreadsheet/model.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "support/corpus_table.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

constexpr const char* kIndexName = "_Interactive Index Sheet";

// Opens the dialog on the Sheets tab and presses "Create It!".
std::string makeIndex(testing_support::RunnerFixture& f) {
    return f.run(
        "tab Sheets\n"
        "dialog 31691 press 29777\n"
        "toolbar 1\n"
        "dump messages\n");
}

std::string pictureFile(const spreadsheet::model::Shape& shape) {
    return std::filesystem::path(shape.pictureFile).filename().string();
}

// The index's entries: for each other sheet, a link to it and its pictures.
void expectEntriesFor(spreadsheet::Workbook& book) {
    const auto& sheets = book.model().sheets;
    ASSERT_FALSE(sheets.empty());
    ASSERT_EQ(sheets.front()->name, kIndexName);
    const auto& index = *sheets.front();
    ASSERT_EQ(index.hyperlinks.size(), sheets.size() - 1);
    std::size_t pictures = 1;  // the title's
    for (std::size_t k = 1; k < sheets.size(); ++k) {
        const auto& sheet = *sheets[k];
        const auto& link = *index.hyperlinks[k - 1];
        EXPECT_EQ(link.range.top, int(k) + 6) << sheet.name;
        EXPECT_EQ(link.textToDisplay, sheet.name);
        EXPECT_EQ(link.subAddress, excel::sheetPrefix(sheet.name) + "A1");
        EXPECT_TRUE(link.address.empty());
        pictures += sheet.protection.contents ? 3 : 2;
    }
    EXPECT_EQ(index.shapes.size(), pictures);
}

TEST(IndexSheet, AHiddenChartSheetGetsTheChartAndHiddenPictures) {
    testing_support::RunnerFixture f;
    f.run("new\nsheet Book1 Plot chart\ntick 600\n");
    auto book = f.runner().application().workbook("Book1");
    book->sheets()->item("Plot")->setVisible(excel::visibility::hidden);
    makeIndex(f);
    const auto& shapes = book->model().sheets.front()->shapes;
    // Sheet1..Sheet3 give two pictures each; Plot's come after them.
    ASSERT_EQ(shapes.size(), 9u);
    EXPECT_EQ(pictureFile(*shapes[6]), "indexChart.png");
    EXPECT_EQ(pictureFile(*shapes[7]), "hidden.png");
    EXPECT_EQ(pictureFile(*shapes[8]), "indexHeader.png");
    expectEntriesFor(*book);
}

// The pictures are placed by their cells and go with them: a taller title row
// moves the entries' pictures down, a wider first column moves the title's
// picture right, and neither changes a picture's size.
TEST(IndexSheet, ItsPicturesFollowTheirCells) {
    testing_support::RunnerFixture f;
    f.run("new\ntick 600\n");
    makeIndex(f);
    auto index = f.runner().application().workbook("Book1")->worksheet(kIndexName);
    auto shapes = index->shapes();
    ASSERT_EQ(shapes->count(), 7);
    struct Place {
        double left, top, width, height;
    };
    std::vector<Place> before;
    for (int i = 1; i <= shapes->count(); ++i) {
        auto shape = shapes->item(i);
        before.push_back({shape->left(), shape->top(), shape->width(), shape->height()});
    }
    const double columnB = index->range("B1")->left();
    index->range("A1")->setRowHeight(100);
    index->range("A1")->entireColumn()->setColumnWidth(20);
    const double wider = index->range("B1")->left() - columnB;
    EXPECT_DOUBLE_EQ(wider, (140 - 91) * 0.75) << "13 and 20 characters are 91 and 140 pixels";
    for (int i = 1; i <= shapes->count(); ++i) {
        SCOPED_TRACE(i);
        auto shape = shapes->item(i);
        const Place& was = before[std::size_t(i - 1)];
        const bool title = i == shapes->count();
        EXPECT_DOUBLE_EQ(shape->left(), was.left + (title ? wider : 0));
        EXPECT_DOUBLE_EQ(shape->top(), was.top + (title ? 0 : 20));
        EXPECT_DOUBLE_EQ(shape->width(), was.width);
        EXPECT_DOUBLE_EQ(shape->height(), was.height);
    }
}

// The old index is replaced even when it is the workbook's only sheet, which
// the application would refuse to delete first.
TEST(IndexSheet, AWorkbookOfOnlyAnIndexGetsTheTitleAndHeaderOnly) {
    testing_support::RunnerFixture f;
    f.run(
        "new\ndelete Book1 Sheet2\ndelete Book1 Sheet3\n"
        "rename Book1 Sheet1 \"_Interactive Index Sheet\"\ntick 600\n");
    EXPECT_EQ(makeIndex(f), "keys ESCAPE\nmodal 31691 \"Automatic Index Sheet Creator\" -> 1\n");
    auto book = f.runner().application().workbook("Book1");
    ASSERT_EQ(book->model().sheets.size(), 1u);
    const auto& index = *book->model().sheets.front();
    EXPECT_EQ(index.name, kIndexName);
    EXPECT_NE(index.codeName, "Sheet1");
    EXPECT_TRUE(index.hyperlinks.empty());
    EXPECT_EQ(index.shapes.size(), 1u);
    EXPECT_EQ(f.run("dump cells Book1 \"_Interactive Index Sheet\" A6:H9\n"), "");
}

TEST(IndexSheet, AFailureIsReportedAndLeavesAlertsAndScreenUpdatingOn) {
    testing_support::RunnerFixture f;
    f.run("new\nprotect Book1 structure\ntick 600\n");
    EXPECT_EQ(makeIndex(f),
              "keys ESCAPE\n"
              "message caption=\"Korvanta\" text=\"There was an unknown error!\" answer=OK\n"
              "modal 31691 \"Automatic Index Sheet Creator\" -> 1\n");
    auto& app = f.runner().application();
    EXPECT_TRUE(app.displayAlerts());
    EXPECT_TRUE(app.screenUpdating());
    EXPECT_EQ(app.workbook("Book1")->sheets()->count(), 3);
}

class CorpusIndexSheet : public testing::TestWithParam<testing_support::ExpectedBook> {};

TEST_P(CorpusIndexSheet, EverySheetGetsAnEntryThatLinksToIt) {
    const auto& expected = GetParam();
    auto file = testing_support::corpusFile(expected.file);
    if (!file) GTEST_SKIP() << expected.file << ": no corpus, or the file is absent";
    const auto& path = *file;

    testing_support::RunnerFixture f;
    f.run("open \"" + path.string() + "\"\ntick 600\n");
    auto book = f.runner().application().workbook(1);
    std::string messages = makeIndex(f);
    if (book->model().protectStructure) {
        EXPECT_NE(messages.find("There was an unknown error!"), std::string::npos);
        return;
    }
    EXPECT_EQ(messages.find("message"), std::string::npos) << messages;
    ASSERT_EQ(book->model().sheets.size(), expected.sheets.size() + 1);
    expectEntriesFor(*book);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusIndexSheet,
                         testing::ValuesIn(testing_support::corpusTable()),
                         [](const testing::TestParamInfo<testing_support::ExpectedBook>& info) {
                             return testing_support::corpusTestName(info.param.file);
                         });

}  // namespace
}  // namespace vellumax
