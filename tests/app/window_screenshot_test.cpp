// The whole window over real workbooks, compared with committed reference
// pictures: styles and merged cells, a chart selected through the pane, a
// chart sheet, shapes with a comment's marker.
#include "app_fixture.h"
#include "explorer/categories.h"
#include "reference_image.h"

namespace {

class WindowScreenshotTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window_->resize(960, 600);
    }
    // Opens a corpus workbook; false when the corpus is not there.
    bool open(const char* name) {
        const char* folder = std::getenv("VELLUMAX_CORPUS");
        const QString path = QString(folder ? folder : "") + "/" + name;
        return QFile::exists(path) && window_->openWorkbook(path);
    }
    QImage rendered() {
        window_->refresh();
        // Away from the pane and the cells, so that nothing is drawn hot.
        QTest::mouseMove(window_.get(), QPoint(2, 2));
        QApplication::processEvents();
        return window_->grab().toImage();
    }
};

#define OPEN_OR_SKIP(name) \
    if (!open(name)) GTEST_SKIP() << "the corpus has no " << name

TEST_F(WindowScreenshotTest, StylesAndMergedCells) {
    OPEN_OR_SKIP("poi_simple-monthly-budget.xlsx");
    reference::expectMatches(rendered(), "window_styles");
}

TEST_F(WindowScreenshotTest, AnEmbeddedChartSelectedThroughThePane) {
    OPEN_OR_SKIP("poi_simple-monthly-budget.xlsx");
    auto& tree = pane().homeTree();
    ui::TreeItem* charts = expandCategory("poi_simple-monthly-budget.xlsx", vellumax::LBLCHARTS);
    ASSERT_TRUE(charts);
    ASSERT_TRUE(tree.firstChild(charts));
    QTest::mouseClick(&paneWidget(), Qt::LeftButton, Qt::NoModifier,
                      labelPoint(tree, tree.firstChild(charts)));
    runTicks();
    reference::expectMatches(rendered(), "window_chart_selected");
}

TEST_F(WindowScreenshotTest, AChartSheet) {
    OPEN_OR_SKIP("poi_WithChartSheet.xlsx");
    auto wb = application().activeWorkbook();
    for (int i = 1; i <= wb->sheets()->count(); ++i)
        if (auto sheet = wb->sheets()->item(i); std::dynamic_pointer_cast<excel::Chart>(sheet) &&
                                                sheet->visible() == excel::visibility::visible)
            sheet->activate();
    ASSERT_TRUE(std::dynamic_pointer_cast<excel::Chart>(application().activeSheet()));
    reference::expectMatches(rendered(), "window_chart_sheet");
}

TEST_F(WindowScreenshotTest, ShapesAndAComment) {
    OPEN_OR_SKIP("closedxml_AllShapes.xlsx");
    auto sheet = std::dynamic_pointer_cast<excel::Worksheet>(application().activeSheet());
    ASSERT_TRUE(sheet);
    sheet->range("F2")->addComment("Drawn by hand");
    sheet->range("H20")->select();
    reference::expectMatches(rendered(), "window_shapes_comment");
}

}  // namespace
