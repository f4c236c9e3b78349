// Dragging with the mouse in the program: the pane's cursors show on the
// widget and the drop moves the sheets; favorites and history outlive the program.
#include <QApplication>
#include <QMouseEvent>

#include "app_fixture.h"
#include "favorites/favorites.h"

namespace {

// Delivers the event with sendEvent, so the widget has handled it before the call returns and its
// cursor can be checked on the next line. The buttons argument is the state after the event:
// LeftButton for the press and the moves, NoButton for the release.
void sendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The sheet is expected at the first place in Book2, under the name "Sheet3 (2)", and Book1 is
// left with 2 sheets.
TEST_F(AppTest, DraggingASheetOntoAnotherWorkbookMovesIt) {
    clickTab("Sheets");
    auto& sheets = *pane().windows.hwndTreeSheets;
    auto* book1 = childNamed(sheets, nullptr, "Book1");
    if (!sheets.isExpanded(book1)) sheets.clickButton(book1);
    // Both points are taken after Book1 is expanded, because expanding it changes where the rows
    // lie.
    const QPoint from = labelPoint(sheets, childNamed(sheets, book1, "Sheet3"));
    const QPoint to = labelPoint(sheets, childNamed(sheets, nullptr, "Book2"));

    auto& widget = paneWidget();
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A short sideways step leaves the press point before the pointer goes on to the target.
    sendMouse(widget, QEvent::MouseMove, from + QPoint(12, 0), Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    EXPECT_EQ(widget.cursor().shape(), Qt::DragMoveCursor);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);

    auto book2 = application().workbooks()->item("Book2");
    EXPECT_EQ(book2->sheets()->item(1)->name(), "Sheet3 (2)");
    EXPECT_EQ(application().workbooks()->item("Book1")->sheets()->count(), 2);
}

TEST_F(AppTest, FavoritesAndHistoryOutliveTheProgram) {
    const std::string path = data_.filePath("kept.xlsx").toStdString();
    auto& favorites = addin().favorites();
    favorites.addFavorite(path);
    favorites.addHistoryItem(path, vellumax::HistoryKind::opened);
    // The first session must end before a second one opens on the same data folder.
    session_->shutdown();

    app::SessionOptions options;
    options.dataDir = data_.path().toStdString();
    vellumax::Addin* addinAgain = nullptr;
    // addinAgain is null until this call has set it; the next line already dereferences it.
    auto again = app::makeDesktopSession(withLinkedAddin(options, addinAgain));
    auto& pane = addinAgain->pane();
    auto& favs = *pane.windows.hwndTreeFavs;
    auto& history = *pane.windows.hwndTreeHistory;
    ASSERT_EQ(favs.childCount(pane.items.itemFavs), 1);
    // The label may carry other text before the path, so only its end is compared.
    EXPECT_TRUE(favs.text(favs.firstChild(pane.items.itemFavs)).ends_with(path));
    ASSERT_EQ(history.childCount(pane.items.historyBuckets[8]), 1);
    EXPECT_TRUE(history.text(history.firstChild(pane.items.historyBuckets[8])).ends_with(path));
    again->shutdown();
}

}  // namespace
