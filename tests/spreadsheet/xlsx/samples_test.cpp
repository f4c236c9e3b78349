// The bundled samples (made by tools/make_samples.cpp) load and, together,
// show every category of the Home tree but pivot tables, which the writer
// cannot make from a model yet.

#include <gtest/gtest.h>

#include <filesystem>

#include "../count_helper.h"
#include "spreadsheet/application.h"

namespace {

TEST(SamplesTest, TheSamplesShowEveryCategoryButPivotTables) {
    auto folder =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
        "samples";
    std::array<long long, 13> total{};
    auto app = spreadsheet::Application::create();
    for (const char* name : {"budget.xlsx", "inventory.xlsx"}) {
        auto path = folder / name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        auto wb = app->workbooks()->open(path.string());
        auto counts = countCategories(*app, *wb);
        for (std::size_t c = 0; c < counts.size(); ++c) total[c] += counts[c];
    }
    const char* labels[] = {
        "comments",     "hyperlinks", "lists",        "shapes",      "names",
        "formulae",     "smart tags", "auto filters", "validations", "conditional formats",
        "pivot tables", "charts",     "worksheets"};
    for (std::size_t c = 0; c < total.size(); ++c) {
        if (std::string(labels[c]) == "pivot tables") continue;
        EXPECT_GT(total[c], 0) << labels[c];
    }
}

}  // namespace
