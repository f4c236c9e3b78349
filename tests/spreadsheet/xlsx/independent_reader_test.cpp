// Saved workbooks open in an independent reader (openpyxl, through
// openpyxl_dump.py) with the same sheets, states, cells, names, comments,
// hyperlinks, validations and conditional formats. Skipped when
// /usr/bin/python3 or its openpyxl module is absent.

#include "independent_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "corpus_folder.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"

namespace spreadsheet::xlsx {
namespace {

namespace fs = std::filesystem;
using independent::dump;
using independent::scratch;
using independent::skipReason;

// The dump is compared as one text, so a change in any line of it fails the test. Its lines stand
// by leading digit and then by text, which is why A5 comes before B1.
TEST(IndependentReaderTest, ANewWorkbookReadsAsBuilt) {
    if (auto reason = skipReason(); !reason.empty()) GTEST_SKIP() << reason;
    model::Workbook book;
    // Both sheets are made over the workbook's own string pool, the one their text cells have to
    // share.
    auto data = std::make_shared<model::Sheet>(book.strings);
    data->id = 1;
    data->name = "Data";
    data->cells.set(1, 1, 2.5);
    data->cells.set(1, 2, std::string("a & <b>"));
    // The formula is stored with its leading "=" beside the cached value 5. The dump shows the
    // formula and not the value.
    data->cells.set(2, 1, 5.0, "=A1*2");
    data->cells.set(2, 2, true);
    auto validation = std::make_shared<model::Validation>();
    // A Rect here is first row, first column, last row, last column, so this one is A3:A4.
    validation->ranges = {Rect{3, 1, 4, 1}};
    validation->type = excel::validationType::list;
    // The list stands without quotes in the model and comes out quoted in the dump. No operator is
    // set, and the dump gives "between".
    validation->formula1 = "yes,no";
    data->validations.push_back(validation);
    auto format = std::make_shared<model::ConditionalFormat>();
    format->ranges = {Rect{1, 1, 2, 1}};
    auto rule = std::make_shared<model::FormatRule>();
    rule->op = excel::conditionOperator::greater;
    // The "=" belongs to the model's form of the formula; the dump shows a bare 3.
    rule->formula1 = "=3";
    format->rules.push_back(rule);
    data->conditionalFormats.push_back(format);
    auto link = std::make_shared<model::Hyperlink>();
    link->range = Rect::cell(5, 1);
    link->address = "https://example.org/";
    data->hyperlinks.push_back(link);
    auto comment = std::make_shared<model::Comment>();
    comment->cell = {1, 2};
    comment->author = "Ann";
    comment->text = "check this";
    data->comments.push_back(comment);
    auto hidden = std::make_shared<model::Sheet>(book.strings);
    hidden->id = 2;
    hidden->name = "Hidden";
    hidden->visible = excel::visibility::hidden;
    book.sheets = {data, hidden};
    book.activeSheet = data;
    auto total = std::make_shared<model::Name>();
    total->name = "Total";
    total->refersTo = "=Data!$A$2";
    auto local = std::make_shared<model::Name>();
    local->name = "Secret";
    // 2 means the Hidden sheet, which has that id and is also second in the workbook. The dump
    // therefore puts "Hidden" after Secret, while Total, which belongs to no sheet, leaves that
    // place empty.
    local->localSheet = 2;
    local->visible = false;
    local->refersTo = "=Hidden!$A$1";
    book.names = {total, local};

    auto file = scratch("New.xlsx");
    writeWorkbook(book, file.string());
    auto seen = dump(file);
    // The file goes before the first assertion, because a failed ASSERT leaves the test at once
    // and would leave the file behind.
    fs::remove(file);
    ASSERT_EQ(seen.status, 0);
    EXPECT_EQ(
        seen.text,
        "0 sheet Data visible\n"
        "0 sheet Hidden hidden\n"
        "1 name Secret Hidden True Hidden!$A$1\n"
        "1 name Total  False Data!$A$2\n"
        "2 cell Data!A1 2.5\n"
        "2 cell Data!A2 =A1*2\n"
        "2 cell Data!A5 https://example.org/\n"  // openpyxl shows a link's target in its empty cell
        "2 cell Data!B1 a & <b>\n"
        "2 cell Data!B2 TRUE\n"
        "3 comment Data!B1 Ann check this\n"
        "4 link Data!A5 https://example.org/  \n"
        "5 validation Data!A3:A4 list between \"yes,no\" \n"
        "6 format Data!A1:A2 cellIs greaterThan 3\n");
}

class IndependentReaderCorpusTest : public testing::TestWithParam<std::string> {};

// The independent reader sees the same in a corpus file and in its save.
TEST_P(IndependentReaderCorpusTest, ASavedFileReadsAsTheOriginal) {
    if (auto reason = skipReason(); !reason.empty()) GTEST_SKIP() << reason;
    auto original = corpusFolder() / GetParam();
    if (!fs::exists(original)) GTEST_SKIP() << original << " is absent";
    auto before = dump(original);
    // Status 3 marks a file that the other reader cannot take even before the save, so it says
    // nothing about the writer. Any other status but 0 is a failure.
    if (before.status == 3) GTEST_SKIP() << "the independent reader cannot read the original";
    ASSERT_EQ(before.status, 0) << "the independent reader failed on the original";
    auto saved = scratch(GetParam());
    writeWorkbook(*readWorkbook(original.string()), saved.string());
    auto after = dump(saved);
    fs::remove(saved);
    ASSERT_EQ(after.status, 0) << "the independent reader cannot read the saved file";
    EXPECT_EQ(after.text, before.text);
}

std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    // Without the folder one placeholder name is returned. No such file exists, so the suite still
    // has a test, and it skips.
    if (!fs::is_directory(corpusFolder())) return {"(no corpus)"};
    for (const auto& entry : fs::directory_iterator(corpusFolder())) {
        auto ext = entry.path().extension();
        if (ext == ".xlsx" || ext == ".xlsm") files.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order; sorting keeps the order of the tests the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

INSTANTIATE_TEST_SUITE_P(Corpus, IndependentReaderCorpusTest, testing::ValuesIn(corpusFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, so "a-b.xlsx" becomes "a_b_xlsx". The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (char ch : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
}  // namespace spreadsheet::xlsx
