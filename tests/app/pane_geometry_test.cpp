// The pane's windows lie in the widget where the pane's layout puts them.
#include "app_fixture.h"
#include "platform/ui/edit.h"
#include "platform/ui/toolbar.h"
#include "store/options_store.h"

namespace {

// From top to bottom the pane is stacked as tabs (17 pixels), title strip, tree, information area
// and search box. The tree gets whatever height the others leave, so a change to one of them shows
// in its rectangle too.
TEST_F(AppTest, PaneWindowsLieWhereTheLayoutPutsThem) {
    for (const std::string tab : {"Home", "Sheets", "Favorites", "History"}) {
        SCOPED_TRACE(tab);
        clickTab(tab);
        auto& pane = this->pane();
        const int width = paneWidget().width();
        const int height = paneWidget().height();
        const bool home = tab == "Home";
        // The title strip is missing in one case, on Home with the header option at 0; otherwise
        // it is 33 pixels high.
        const int header =
            home && addin().options().option(vellumax::OptionKey::homeHeader) == 0 ? 0 : 33;
        const int search = home ? 0 : 21;
        // Read from the layout for each tab rather than fixed, because this height changes with
        // what the area shows.
        const int info = home ? 0 : pane.layout.infoPanelHeight;

        EXPECT_EQ(paneWidget().widgetRect(*session_->hostWindow()), QRect(0, 0, width, height));
        // The main window is one pixel wider than the widget that hosts it.
        EXPECT_EQ(paneWidget().widgetRect(*pane.windows.paneMainWindow),
                  QRect(0, 0, width + 1, height));
        EXPECT_EQ(paneWidget().widgetRect(*pane.windows.hwndTab),
                  QRect(0, 0, std::max(width - 75, 10), 17));
        // Four tabs share the width less 70, each giving up 2 pixels. At a width of 250 that is
        // 180 / 4 - 2 = 43, with the division rounding down.
        EXPECT_EQ(pane.windows.hwndTab->itemSize().cx, (width - 70) / 4 - 2);
        // The toolbar starts 4 pixels above the widget's top edge.
        EXPECT_EQ(paneWidget().widgetRect(*pane.windows.hwndToolbar).topLeft(),
                  QPoint(width - 79, -4));
        EXPECT_EQ(paneWidget().widgetRect(*pane.windows.titleStrip),
                  QRect(0, 17, width - 3, header));
        ASSERT_TRUE(pane.windows.curTree);
        // With a height of 360, a 33 pixel strip, no information area and a 21 pixel search box,
        // the tree starts at 50 and is 289 high.
        EXPECT_EQ(paneWidget().widgetRect(*pane.windows.curTree),
                  QRect(0, 17 + header, width - 3, height - 17 - header - info - search));
        // On Home the height is 0 and the box is an empty rectangle at the bottom edge.
        EXPECT_EQ(paneWidget().widgetRect(*pane.windows.hwndSearchBox),
                  QRect(0, height - search, width, search));
    }
}

// The Home tab has no information area; back on History it grows to the selected entry's
// path and date once the pane has drawn them.
TEST_F(AppTest, TheInformationAreaShowsTheSelectedEntryAfterTheHomeTab) {
    auto& tree = *pane().windows.hwndTreeHistory;
    ui::TreeItem* today = pane().items.historyBuckets[8];
    ui::TreeItem* entry =
        tree.insertItem(today, ui::TreeView::InsertPos::last(), "200701051545301/data/Budget.xlsx");
    clickTab("Home");
    clickTab("History");
    // The entry has a row to click on only once its parent is expanded.
    tree.clickButton(today);
    QTest::mouseClick(&paneWidget(), Qt::LeftButton, Qt::NoModifier, labelPoint(tree, entry));
    // The area takes its text's height at a later layout of the pane's timer, which a
    // loaded machine may run late.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return paneWidget().widgetRect(*pane().windows.infoArea).height() > 20; }, 5000))
        << "the path and date show";
    // Taken after the wait, since the area moves up as it grows.
    const QRect info = paneWidget().widgetRect(*pane().windows.infoArea);
    // bottom() is the last row inside the rectangle, so adding 1 gives the first row below it: the
    // tree and the area meet without gap or overlap.
    EXPECT_EQ(paneWidget().widgetRect(tree).bottom() + 1, info.top());
}

// Every toolbar image shows whole, beside the tabs, at every window size.
TEST_F(AppTest, ToolbarImagesShowWholeAtEveryWindowSize) {
    auto& toolbar = *pane().windows.hwndToolbar;
    for (const QSize size : {QSize(1100, 720), QSize(640, 420), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        window_->resize(size);
        // Lets the window's new size reach the dock and the pane before any rectangle is read.
        QApplication::processEvents();
        const QRect shown = paneWidget().visibleRegion().boundingRect();
        const QPoint origin = paneWidget().widgetRect(toolbar).topLeft();
        const QRect tabs = paneWidget().widgetRect(*pane().windows.hwndTab);
        for (int i = 0; i < toolbar.buttonCount(); ++i) {
            // Image rectangles are relative to the toolbar, so its origin in the widget is added
            // before they are compared with the visible part.
            const ui::Rect image = *toolbar.imageRect(i);
            const QRect drawn(origin + QPoint(image.left, image.top),
                              QSize(image.width(), image.height()));
            EXPECT_TRUE(shown.contains(drawn)) << "image " << i << " is cut off";
            EXPECT_GE(drawn.left(), tabs.right()) << "image " << i << " lies over the tabs";
        }
    }
}

// The rectangles are read straight after each resize without running events, so the pane has to be
// laid out within the resize itself.
TEST_F(AppTest, ResizingTheDockLaysThePaneOutAgain) {
    paneWidget().resize(300, 500);
    EXPECT_EQ(paneWidget().widgetRect(*pane().windows.hwndTab).width(), 300 - 75);
    EXPECT_EQ(paneWidget().widgetRect(*pane().windows.curTree).width(), 300 - 3);
    // 60 - 75 would be -15; the tab strip's width stops at its minimum instead.
    paneWidget().resize(60, 500);
    EXPECT_EQ(paneWidget().widgetRect(*pane().windows.hwndTab).width(), 10)
        << "a narrow host keeps a 10 pixel tab strip";
}

}  // namespace
