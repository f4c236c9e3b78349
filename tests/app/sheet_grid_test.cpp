// The workbook window shows a sheet as its file and the engine format it:
// sizes, fills, fonts, borders, merged areas, spilling and wrapped text,
// frozen panes, comments with their notes and hyperlinks that can be followed.
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include "app/comment_note.h"
#include "app/sheet_layout.h"
#include "app_fixture.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

namespace model = spreadsheet::model;

// Receives the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // setUrlHandler finds this slot by its name, "open", so it must stay a slot taking one QUrl.
    void open(const QUrl& url) { urls.push_back(url); }
};

// The tests write to the sheet's model or through the engine, then take a picture with rendered()
// and count pixels of a known colour in the rectangles cell() gives. No reference picture is
// involved, so each limit is a pixel count chosen for its rectangle.
class SheetGridTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        book_ = application().workbook("Book1");
        sheet_ = book_->worksheet(1);
        // A fixed size keeps the tested cells in view: at 64 by 20 pixels a cell, columns A to H
        // take 512 pixels and rows 1 to 12 take 240.
        window_->grid().resize(700, 400);
    }
    model::Sheet& sheetModel() { return sheet_->model(); }
    // Adds a cell format to the workbook; returns its index.
    std::uint32_t addStyle(const model::CellStyle& style) {
        auto& styles = book_->model().cellStyles;
        // Index 0 is kept for a default format, so the first style added to an empty list gets
        // index 1.
        if (styles.empty()) styles.emplace_back();
        styles.push_back(style);
        return std::uint32_t(styles.size() - 1);
    }
    QImage rendered() {
        // Direct changes to the model are shown only after a refresh, so it comes before the grab.
        // RGB32 gives opaque pixels that can be compared by channel.
        window_->refresh();
        return window_->grid().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Takes the row first, while SheetLayout::cellAt answers with a QPoint of column and row.
    QRect cell(int row, int column) { return window_->grid().cellRect(row, column); }
    // Pixels of the colour (within a small tolerance) in the rectangle.
    static int count(const QImage& image, const QRect& area, QColor colour) {
        int n = 0;
        // QRect's bottom() and right() are the last pixels inside it, hence <=. Widget coordinates
        // serve directly as image pixels, which holds at a device pixel ratio of 1.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // A channel that is 23 off still counts, one that is 24 off does not.
                if (std::abs(p.red() - colour.red()) < 24 &&
                    std::abs(p.green() - colour.green()) < 24 &&
                    std::abs(p.blue() - colour.blue()) < 24)
                    ++n;
            }
        return n;
    }
    // Everything not near white counts, gridlines too: their 218 red is 37 below white, beyond the
    // tolerance of 24. Callers therefore shrink a cell's rectangle before expecting no ink.
    static int ink(const QImage& image, const QRect& area) {
        return area.width() * area.height() - count(image, area, Qt::white);
    }

    std::shared_ptr<spreadsheet::Workbook> book_;
    std::shared_ptr<spreadsheet::Worksheet> sheet_;
};

TEST_F(SheetGridTest, SizesHiddenRowsAndColumnsAndFrozenPanesPlaceTheCells) {
    auto& sheet = sheetModel();
    sheet.columnWidths[2] = 20;  // with its padding, as a file gives it: 140 pixels
    sheet.columnWidths[3] = 0;   // hidden
    sheet.rowHeights[2] = 30;    // points: 40 pixels
    sheet.hiddenRows.insert(3);
    // The view starts at row 1, column 1, and the last size is that of the headers, so A1 begins
    // at (46, 20).
    app::SheetLayout layout(sheet, 1, 1, QSize(700, 400), QSize(46, 20));
    EXPECT_EQ(layout.cellRect(1, 1), QRect(46, 20, 64, 20));
    EXPECT_EQ(layout.cellRect(1, 2).width(), 140);
    EXPECT_EQ(layout.cellRect(1, 4).left(), 46 + 64 + 140) << "the hidden column takes no room";
    EXPECT_EQ(layout.cellRect(2, 1).height(), 40);
    EXPECT_EQ(layout.cellRect(4, 1).top(), 20 + 20 + 40);
    // One pixel into D4: x is 251, past the header, A and B; y is 81, past the header and rows 1
    // and 2. Hidden row 3 and column 3 add nothing.
    EXPECT_EQ(layout.cellAt(QPoint(46 + 64 + 140 + 1, 20 + 60 + 1)), QPoint(4, 4));
    for (const auto& column : layout.columns()) EXPECT_NE(column.index, 3);

    // Frozen: rows 1-2 and column 1 stay while the rest scrolls to row 10, column 5.
    sheet.frozenRows = 2;
    sheet.frozenColumns = 1;
    app::SheetLayout frozen(sheet, 10, 5, QSize(700, 400), QSize(46, 20));
    // Asserted, as the next lines index the rows up to 2. The frozen rows come first in the list
    // and the scrolled ones follow directly.
    ASSERT_GE(frozen.rows().size(), 3u);
    EXPECT_EQ(frozen.rows()[0].index, 1);
    EXPECT_EQ(frozen.rows()[1].index, 2);
    EXPECT_EQ(frozen.rows()[2].index, 10);
    EXPECT_EQ(frozen.columns()[1].index, 5);
    EXPECT_EQ(frozen.frozenBottom(), 20 + 20 + 40);
    EXPECT_EQ(frozen.cellAt(QPoint(50, 25)), QPoint(1, 1));
    // Just past the frozen part the first scrolled cell is hit, column 5 and row 10, although the
    // pixel lies where B3 would be without scrolling.
    EXPECT_EQ(frozen.cellAt(QPoint(46 + 64 + 1, 20 + 60 + 1)), QPoint(5, 10));
}

// A width a script sets in characters is drawn with the cell's padding, as
// wide as the engine says the column is.
TEST_F(SheetGridTest, AColumnWidthInCharactersIsDrawnAtTheEnginesWidth) {
    // 13 characters of 7 pixels make 91, and 5 pixels of padding give 96, or 72 points at 0.75
    // points a pixel. The 20 stored in the model above already holds its padding, so it gives 20 *
    // 7 = 140.
    sheet_->range("B1")->entireColumn()->setColumnWidth(13);
    app::SheetLayout layout(sheetModel(), 1, 1, QSize(700, 400), QSize(46, 20));
    EXPECT_EQ(layout.cellRect(1, 2).width(), 96);
    EXPECT_DOUBLE_EQ(sheet_->range("B1")->width(), 96 * 0.75);
}

TEST_F(SheetGridTest, FillsFontsBordersAndMergedAreasAreDrawn) {
    model::CellStyle header;
    // Model colours carry red in the high byte: this is the QColor(0xFF, 0xC0, 0x00) counted
    // below.
    header.fill = 0xFFC000;
    header.bold = true;
    header.fontColor = 0x0000FF;
    header.fontSize = 14;
    header.bottom = {model::BorderLine::thick, 0xFF0000};
    header.horizontal = model::HorizontalAlign::center;
    const std::uint32_t style = addStyle(header);
    auto& sheet = sheetModel();
    sheet.styles.setCell(1, 1, style);
    sheet.styles.setCell(1, 2, style);
    sheet.styles.setCell(1, 3, style);
    sheet.merged.push_back({1, 1, 1, 3});
    sheet_->setValue("A1", excel::Variant(std::string("Quarter")));
    // The selection goes elsewhere so that its frame and shading do not cover the colours counted
    // in row 1.
    sheet_->range("E5")->select();

    const QImage image = rendered();
    const QRect merged = cell(1, 1).united(cell(1, 3));
    EXPECT_GT(count(image, merged, QColor(0xFF, 0xC0, 0x00)), merged.width() * 10) << "no fill";
    // One cell: no gridline between A1 and B1, and the text centred over the three.
    const QRect between(cell(1, 1).right(), cell(1, 1).top() + 1, 1, 4);
    EXPECT_EQ(count(image, between, QColor(218, 220, 224)), 0);
    EXPECT_GT(count(image, cell(1, 2), QColor(0, 0, 0xFF)), 10) << "the text is not centred";
    // Cutting 40 of A1's 64 pixels leaves its left 24, where left-aligned text would put blue.
    EXPECT_EQ(count(image, cell(1, 1).adjusted(0, 0, -40, 0), QColor(0, 0, 0xFF)), 0);
    // A thick red bottom edge.
    const QRect bottom(cell(1, 2).left(), cell(1, 2).bottom() - 1, cell(1, 2).width(), 2);
    // The strip is two pixels high, so more than one cell width of red means that the edge is
    // thicker than a single line.
    EXPECT_GT(count(image, bottom, QColor(0xFF, 0, 0)), cell(1, 2).width());
}

TEST_F(SheetGridTest, TheActiveCellIsFramedWholeAndNeverShaded) {
    const QColor frame(33, 115, 70), shade(224, 235, 250);
    sheetModel().merged.push_back({1, 1, 1, 3});
    sheet_->range("A1")->select();
    QImage image = rendered();
    const QRect merged = cell(1, 1).united(cell(1, 3));
    EXPECT_EQ(count(image, merged.adjusted(3, 3, -3, -3), shade), 0) << "the active cell is shaded";
    // Two pixels wide, just inside C1's right edge, and 4 pixels short at top and bottom so that
    // the frame's horizontal sides are not counted. A frame drawn round A1 alone would leave it
    // empty.
    const QRect rightEdge(merged.right() - 2, merged.top() + 4, 2, merged.height() - 8);
    EXPECT_GT(count(image, rightEdge, frame), 0) << "the frame ends inside the merged area";

    // Of a larger selection all cells are shaded but the active one.
    sheet_->range("B3:D5")->select();
    image = rendered();
    // B3 is the active cell of B3:D5, and the inset of 3 pixels keeps its frame out of the count.
    // C4 is an ordinary cell of the selection.
    EXPECT_EQ(count(image, cell(3, 2).adjusted(3, 3, -3, -3), shade), 0);
    EXPECT_GT(count(image, cell(4, 3).adjusted(3, 3, -3, -3), shade), 0);
}

TEST_F(SheetGridTest, LongTextSpillsIntoEmptyNeighboursAndWrapsWhereAsked) {
    sheet_->setValue("A3", excel::Variant(std::string("A heading far wider than its cell")));
    sheet_->setValue("C3", excel::Variant(std::string("stop")));
    sheet_->setValue("A5", excel::Variant(std::string("A heading far wider than its cell")));
    sheet_->setValue("B5", excel::Variant(std::string("x")));
    model::CellStyle wrapped;
    wrapped.wrapText = true;
    wrapped.vertical = model::VerticalAlign::top;
    sheetModel().styles.setCell(7, 1, addStyle(wrapped));
    // 45 points are 60 pixels, room for a second line below the first.
    sheetModel().rowHeights[7] = 45;
    sheet_->setValue("A7", excel::Variant(std::string("several words that wrap")));
    sheet_->setValue("A9", excel::Variant(123456789012.0));
    sheet_->range("H12")->select();

    const QImage image = rendered();
    // The rectangle is 16 pixels high, so a one-pixel vertical gridline adds 16 and alone stays
    // below the limit of 20.
    EXPECT_GT(ink(image, cell(3, 2).adjusted(0, 2, 0, -2)), 20) << "A3 does not spill into B3";
    // The first 20 pixels are left out because B5's own "x" stands there.
    EXPECT_EQ(ink(image, cell(5, 2).adjusted(20, 2, -2, -2)), 0) << "A5 spilled over B5's value";
    const QRect wrappedCell = cell(7, 1);
    // The text is aligned to the top, so ink more than 22 pixels down comes from a later line.
    EXPECT_GT(ink(image, wrappedCell.adjusted(1, 22, -1, -2)), 10) << "no second line";
    EXPECT_EQ(ink(image, cell(7, 2).adjusted(1, 1, -1, -1)), 0) << "wrapped text spilled";
    // A number that does not fit shows as #, never cut.
    EXPECT_EQ(ink(image, cell(9, 2).adjusted(1, 1, -2, -2)), 0);
    EXPECT_GT(ink(image, cell(9, 1).adjusted(1, 1, -2, -2)), 10);
}

TEST_F(SheetGridTest, ACommentHasItsMarkerAndItsNoteWithTheAuthorOnHover) {
    sheet_->addComment("C4", "Dana", "Check this figure");
    sheet_->range("H12")->select();
    const QImage image = rendered();
    const QRect box = cell(4, 3);
    EXPECT_GT(count(image, QRect(box.right() - 4, box.top(), 4, 3), QColor(220, 0, 0)), 3)
        << "no red marker in the corner";

    const auto& note = window_->grid().commentNote();
    // No wait follows: the note has to appear, and later vanish, while the move itself is handled.
    QTest::mouseMove(&window_->grid(), box.center());
    ASSERT_TRUE(note.isVisible());
    EXPECT_EQ(note.author(), "Dana");
    EXPECT_EQ(note.text(), "Check this figure");
    QTest::mouseMove(&window_->grid(), cell(6, 6).center());
    EXPECT_FALSE(note.isVisible());
}

TEST_F(SheetGridTest, HyperlinksAreFollowedInsideTheWorkbookOrOpenedOnlyForTheWeb) {
    // With an empty address the link's target is the place inside the workbook.
    sheet_->addHyperlink("A2", "", "'Sheet3'!B7", "Go");
    sheet_->addHyperlink("A3", "https://example.com/page");
    sheet_->addHyperlink("A4", "mailto:team@example.com");
    sheet_->addHyperlink("A5", "file:///etc/passwd");
    sheet_->range("H12")->select();
    const QImage image = rendered();
    EXPECT_GT(count(image, cell(3, 1), QColor(5, 99, 193)), 5) << "not drawn as a link";

    UrlCatcher catcher;
    // The file scheme is caught as well, so a file address that got through would be recorded
    // instead of opened.
    for (const char* scheme : {"https", "mailto", "file"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    const auto click = [&](int row) {
        QTest::mouseClick(&window_->grid(), Qt::LeftButton, Qt::NoModifier, cell(row, 1).center());
    };
    click(3);
    click(4);
    EXPECT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(QUrl::toStringList(catcher.urls).join(' ').toStdString(),
              "https://example.com/page mailto:team@example.com");

    QString refusal;
    // Armed before the click, which returns only after the modal refusal box has closed.
    QTimer::singleShot(50, [&refusal] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refusal = box->text();
            box->accept();
        }
    });
    click(5);
    EXPECT_EQ(catcher.urls.size(), 2) << "a file address went to the desktop";
    EXPECT_TRUE(refusal.startsWith("Cannot follow the hyperlink to \"file:///etc/passwd\""))
        << refusal.toStdString();

    // Clicked last, since it moves the window to Sheet3, where the other links do not exist.
    click(2);
    // Handlers are registered for the whole process, so they are removed while the catcher still
    // exists.
    for (const char* scheme : {"https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(application().activeSheet()->name(), "Sheet3");
    EXPECT_EQ(application().activeWindow()->activeCell()->address(false, false), "B7");
}

}  // namespace

#include "sheet_grid_test.moc"
