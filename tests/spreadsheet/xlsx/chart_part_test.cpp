// A chart made through the model is saved with its series, so that it shows them again when
// the file is opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/model.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet {
namespace {

// Writes the charts with one application and reads them with another, so the series can only come
// from the file.
TEST(ChartPart, AModelChartKeepsItsSeriesThroughASave) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("vellumax-charts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "charts.xlsx").string();
    // NaN marks a point without a value. It is unequal even to itself, so the check below needs
    // isnan.
    const double gap = std::nan("");
    {
        auto app = Application::create();
        auto book = app->addWorkbook();
        auto sheet = book->worksheet(1);
        for (int type : {excel::chartType::columnClustered, excel::chartType::pie}) {
            sheet->addChartObject({}, type, "Title");
            // The chart just added is the last one in the model.
            auto& chart = sheet->model().chartObjects.back()->chart;
            // The & and < in the texts must be escaped in the XML and come back unchanged.
            chart.series.push_back(
                {"Balance & more", {"Jan", "Feb", "<Mar>"}, {1100, gap, 960}, {}, std::nullopt});
            // A series with neither name nor categories must keep its place and its value.
            chart.series.push_back({"", {}, {2.5}, {}, std::nullopt});
        }
        book->saveAs(path);
    }
    auto app = Application::create();
    auto sheet = app->workbooks()->open(path)->worksheets()->item(1);
    // The interface does not give the model, hence the cast to the concrete class.
    auto& objects = std::dynamic_pointer_cast<Worksheet>(sheet)->model().chartObjects;
    ASSERT_EQ(objects.size(), 2u);
    for (const auto& object : objects) {
        const auto& series = object->chart.series;
        ASSERT_EQ(series.size(), 2u);
        EXPECT_EQ(series[0].name, "Balance & more");
        EXPECT_EQ(series[0].categories, (std::vector<std::string>{"Jan", "Feb", "<Mar>"}));
        ASSERT_EQ(series[0].values.size(), 3u);
        EXPECT_EQ(series[0].values[0], 1100);
        EXPECT_TRUE(std::isnan(series[0].values[1])) << "a point without a value stays one";
        EXPECT_EQ(series[0].values[2], 960);
        EXPECT_EQ(series[1].name, "");
        EXPECT_EQ(series[1].values, (std::vector<double>{2.5}));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace spreadsheet
