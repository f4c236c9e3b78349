// Every workbook of the shared corpus loads, with the sheets and the thirteen
// category counts that an independent reader found (corpus_expected.inc).

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "spreadsheet/xlsx/reader.h"

namespace spreadsheet::xlsx {
namespace {

struct ExpectedSheet {
    std::string name;
    bool chart;
    int visible;
    bool protectedContents;
};

// In the order of the Home tree's categories.
enum Category {
    comments,
    hyperlinks,
    lists,
    shapes,
    names,
    formulae,
    smartTags,
    autoFilters,
    validations,
    conditionalFormats,
    pivotTables,
    charts,
    worksheets,
    categoryCount
};

struct ExpectedBook {
    std::string file;
    std::vector<ExpectedSheet> sheets;
    std::array<std::int64_t, categoryCount> counts;
};

const std::vector<ExpectedBook> corpus = {
#include "corpus_expected.inc"
};

// The counts as the add-in takes them through the object model.
std::array<std::int64_t, categoryCount> countCategories(const model::Workbook& book) {
    std::array<std::int64_t, categoryCount> c{};
    c[names] = std::int64_t(book.names.size());
    for (const auto& sheet : book.sheets) {
        if (sheet->kind == model::SheetKind::Chart) {
            ++c[charts];
            continue;
        }
        ++c[worksheets];
        c[comments] += std::int64_t(sheet->comments.size());
        c[hyperlinks] += std::int64_t(sheet->hyperlinks.size());
        c[lists] += std::int64_t(sheet->listObjects.size());
        for (const auto& shape : sheet->shapes) {
            bool dropDown = shape->type == excel::shapeType::formControl &&
                            shape->formControlType == excel::formControlType::dropDown;
            if (shape->type != excel::shapeType::chart &&
                shape->type != excel::shapeType::comment && !dropDown)
                ++c[shapes];
        }
        c[formulae] += std::int64_t(sheet->cells.formulaCount());
        c[smartTags] += std::int64_t(sheet->smartTags.size());
        if (sheet->autoFilter) c[autoFilters] += std::int64_t(sheet->autoFilter->filters.size());
        for (const auto& v : sheet->validations)
            for (const auto& r : v->ranges) c[validations] += r.cellCount();
        if (!sheet->conditionalFormats.empty()) ++c[conditionalFormats];
        c[pivotTables] += std::int64_t(sheet->pivotTables.size());
        c[charts] += std::int64_t(sheet->chartObjects.size());
    }
    return c;
}

class CorpusTest : public testing::TestWithParam<ExpectedBook> {};

TEST_P(CorpusTest, SheetsAndCountsMatchTheIndependentReader) {
    const char* folder = std::getenv("VELLUMAX_CORPUS");
    if (!folder) GTEST_SKIP() << "VELLUMAX_CORPUS is not set: no corpus to read";
    const auto& expected = GetParam();
    auto path = std::filesystem::path(folder) / expected.file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";

    auto book = readWorkbook(path.string());
    ASSERT_EQ(book->sheets.size(), expected.sheets.size());
    for (std::size_t i = 0; i < expected.sheets.size(); ++i) {
        const auto& sheet = *book->sheets[i];
        const auto& want = expected.sheets[i];
        EXPECT_EQ(sheet.name, want.name);
        EXPECT_EQ(sheet.kind == model::SheetKind::Chart, want.chart) << want.name;
        EXPECT_EQ(sheet.visible, want.visible) << want.name;
        EXPECT_EQ(sheet.protection.contents, want.protectedContents) << want.name;
    }
    static const char* labels[] = {
        "comments",     "hyperlinks", "lists",        "shapes",      "names",
        "formulae",     "smart tags", "auto filters", "validations", "conditional formats",
        "pivot tables", "charts",     "worksheets"};
    auto counts = countCategories(*book);
    for (int c = 0; c < categoryCount; ++c) EXPECT_EQ(counts[c], expected.counts[c]) << labels[c];
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest, testing::ValuesIn(corpus),
                         [](const testing::TestParamInfo<ExpectedBook>& info) {
                             std::string name;
                             for (char ch : info.param.file)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
}  // namespace spreadsheet::xlsx
