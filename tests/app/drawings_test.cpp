// Drawings in the window: charts drawn with Qt Charts on chart sheets and at
// their anchors, only when in view; shapes and form controls; the handles of
// a chart selected through the pane.
#include "app_fixture.h"
#include "explorer/categories.h"
#include "platform/excel/constants.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

// Without the environment variable the result is the bare name under the root folder, which
// openCorpus then normally finds missing, so that the test is skipped.
QString corpusFile(const char* name) {
    const char* folder = std::getenv("VELLUMAX_CORPUS");
    return QString(folder ? folder : "") + "/" + name;
}

// QRect's right() and bottom() are the last column and row inside it, hence the <= in both loops.
// Points outside the image are passed over, so a rectangle that is partly out of view counts its
// visible part.
int nonWhite(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

class DrawingsTest : public AppTest {
protected:
    // The refresh brings the grid up to date with the model before it is grabbed. RGB32 pixels
    // read back as fully opaque, which the comparison with qRgb in nonWhite relies on.
    QImage renderedGrid() {
        window_->refresh();
        return window_->grid().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Returns false for a missing file as well as for one that does not open; the callers skip
    // their test in both cases.
    bool openCorpus(const char* name) {
        const QString path = corpusFile(name);
        if (!QFile::exists(path)) return false;
        return window_->openWorkbook(path);
    }
};

TEST_F(DrawingsTest, AChartSheetIsItsChartAsLargeAsTheWindow) {
    if (!openCorpus("poi_WithChartSheet.xlsx")) GTEST_SKIP() << "no corpus";
    auto wb = application().activeWorkbook();
    // Sheets are numbered from 1. Each chart sheet is activated in turn, so with several of them
    // the last one stays active.
    for (int i = 1; i <= wb->sheets()->count(); ++i)
        if (std::dynamic_pointer_cast<excel::Chart>(wb->sheets()->item(i)))
            wb->sheets()->item(i)->activate();
    ASSERT_TRUE(std::dynamic_pointer_cast<excel::Chart>(application().activeSheet()));
    const QImage image = renderedGrid();
    EXPECT_EQ(window_->grid().drawings().chartsDrawn(), 1);
    // At least a fiftieth of the picture must be inked: an image of 1000 by 500 pixels needs more
    // than 10000 pixels that are not white.
    EXPECT_GT(nonWhite(image, image.rect()), image.width() * image.height() / 50);
}

TEST_F(DrawingsTest, ChartsAreDrawnOnlyWhenTheyComeIntoView) {
    auto sheet = application().workbook("Book1")->worksheet(1);
    sheet->addChartObject("Near", excel::chartType::columnClustered, "Near", 40, 40, 200, 120);
    sheet->addChartObject("Far", excel::chartType::pie, "Far", 40, 6000, 200, 120);
    sheet->range("A1")->select();
    renderedGrid();
    // The count adds up over the renderings. It is 1 here with the near chart, and 2 after
    // scrolling, when the far chart has been drawn as well.
    EXPECT_EQ(window_->grid().drawings().chartsDrawn(), 1);
    // Row 400 is 6000 points down at the default height.
    application().activeWindow()->setScrollRow(398);
    const QImage image = renderedGrid();
    EXPECT_EQ(window_->grid().drawings().chartsDrawn(), 2);
    auto layout = window_->grid().layout();
    ASSERT_TRUE(layout);
    // shapes[1] is the second chart added. At 15 points a row, 6000 points are 400 whole rows, so
    // its top falls exactly on row 401, three rows below the first row scrolled to.
    const QRect far = app::drawingRect(*sheet->model().shapes[1], *layout);
    EXPECT_EQ(far.top(), layout->rowY(401)) << "6000 points down is the top of row 401";
    EXPECT_EQ(image.pixelColor(far.left(), far.center().y()), QColor(190, 190, 190))
        << "no chart frame there";
}

TEST_F(DrawingsTest, ShapesAndFormControlsAreDrawnAtTheirPlaces) {
    auto sheet = application().workbook("Book1")->worksheet(1);
    sheet->addShape(excel::shapeType::autoShape, "Box", 30, 60, 90, 45);
    sheet->addShape(excel::shapeType::formControl, "Go", 200, 60, 72, 24,
                    excel::formControlType::button, "Go");
    auto& shapes = sheet->model().shapes;
    // The colour is written with red in the high byte: 0x00B050 is red 00, green B0, blue 50, as
    // the expected pixel below shows.
    shapes[0]->fillColor = 0x00B050;
    sheet->range("A1")->select();
    const QImage image = renderedGrid();
    auto layout = window_->grid().layout();
    // Points become pixels by 4/3. From the corner of A1 the box spans 40 to 160 pixels across and
    // 80 to 140 down, and the sampled point, 73 across and 100 down, lies well inside.
    const QPoint box(layout->columnX(1) + 40 * 4 / 3 + 20, layout->rowY(1) + 60 * 4 / 3 + 20);
    EXPECT_EQ(image.pixelColor(box), QColor(0x00, 0xB0, 0x50));
    const QRect button(layout->columnX(1) + 200 * 4 / 3, layout->rowY(1) + 60 * 4 / 3, 96, 32);
    EXPECT_GT(nonWhite(image, button), 300) << "no button drawn";

    // Column A of 20 characters (140 pixels, not 64) and row 1 of 30 points
    // (40 pixels, not 20): the box, from column A to C, widens and moves down;
    // the button, within column E, moves right and down.
    const QPoint widened(layout->columnX(1) + 200, layout->rowY(1) + 110);
    // The box still ends at 160 pixels, so 200 is outside it. Once column A is 76 pixels wider its
    // right edge is at 236 and it spans 100 to 160 down, which takes in the point at 200, 110.
    EXPECT_NE(image.pixelColor(widened), QColor(0x00, 0xB0, 0x50));
    sheet->range("A1")->setColumnWidth(20);
    sheet->range("A1")->setRowHeight(30);
    const QImage moved = renderedGrid();
    EXPECT_EQ(moved.pixelColor(widened), QColor(0x00, 0xB0, 0x50));
    // The shift is what the column and the row gained: 140 - 64 = 76 pixels to the right and 40 -
    // 20 = 20 down.
    EXPECT_GT(nonWhite(moved, button.translated(76, 20)), 300) << "the button stayed behind";
}

TEST_F(DrawingsTest, AChartSelectedThroughThePaneShowsItsHandles) {
    if (!openCorpus("poi_simple-monthly-budget.xlsx")) GTEST_SKIP() << "no corpus";
    auto& tree = pane().homeTree();
    ui::TreeItem* charts = expandCategory("poi_simple-monthly-budget.xlsx", vellumax::LBLCHARTS);
    ASSERT_TRUE(charts);
    ui::TreeItem* chart = tree.firstChild(charts);
    ASSERT_TRUE(chart);
    QTest::mouseClick(&paneWidget(), Qt::LeftButton, Qt::NoModifier, labelPoint(tree, chart));
    runTicks();

    auto sheet = std::dynamic_pointer_cast<spreadsheet::Worksheet>(application().activeSheet());
    ASSERT_TRUE(sheet);
    // The model holds the selected shape weakly, so lock() gives null when nothing is selected or
    // the shape is gone.
    auto selected = sheet->model().selectedShape.lock();
    ASSERT_TRUE(selected) << "the chart is not selected";
    const QImage image = renderedGrid();
    auto layout = window_->grid().layout();
    const QRect box = app::drawingRect(*selected, *layout);
    // The pixels read below are next to this corner, so it has to lie within the picture first.
    ASSERT_TRUE(image.rect().contains(box.topLeft()))
        << "the chart is not in view at " << box.x() << "," << box.y();
    // The handle on the top left corner: a white square in a grey frame.
    EXPECT_EQ(image.pixelColor(box.topLeft() + QPoint(-3, -3)), QColor(90, 90, 90));
    // The frame is found 3 pixels outside the corner and the white fill 1 pixel inside it, so the
    // handle straddles the corner and is painted over the chart.
    EXPECT_EQ(image.pixelColor(box.topLeft() + QPoint(1, 1)), QColor(Qt::white));
}

}  // namespace
