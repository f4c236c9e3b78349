// The pane's menus in the window: a real menu below the Sheets toolbar's
// more-actions button and at the mouse for a right-click; what is chosen
// changes the workbook, and the sheet tabs follow.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include "app/qt_dialog.h"
#include "app_fixture.h"
#include "platform/ui/toolbar.h"

namespace {

// Chooses the named item of the next menu that shows; what it saw goes to `seen`.
void chooseInNextMenu(const QString& caption, QStringList& seen, QPoint& where) {
    // Must be called before the click that opens the menu, because that click returns only after
    // the menu has closed. The timer is on the heap to outlive this function, and it deletes
    // itself once it has found the menu. seen and where are held by reference, so the caller's
    // variables must live until then.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=, &seen, &where] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No menu yet: the timer goes on and looks again 10 ms later.
        if (!menu || !menu->isVisible()) return;
        // Stopped before any key is sent, so that a further timeout cannot choose a second time.
        poll->stop();
        poll->deleteLater();
        where = menu->pos();
        // Separators are left out of seen, so the callers count real items. If no item has the
        // caption, none is made active here, and seen tells the caller what was there instead.
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            seen << action->text();
            if (action->text() == caption) menu->setActiveAction(action);
        }
        // Return triggers the active item and closes the menu, which lets the waiting click go on.
        QTest::keyClick(menu, Qt::Key_Return);
    });
    poll->start(10);
}

TEST_F(AppTest, TheMoreActionsMenuShowsBelowItsButtonAndHidesTheSelectedSheet) {
    clickTab("Sheets");
    auto& sheets = *pane().windows.hwndTreeSheets;
    auto* book1 = childNamed(sheets, nullptr, "Book1");
    if (!sheets.isExpanded(book1)) sheets.clickButton(book1);
    // The command works on the selected sheets, so Sheet2 is selected first.
    QTest::mouseClick(&paneWidget(), Qt::LeftButton, Qt::NoModifier,
                      labelPoint(sheets, childNamed(sheets, book1, "Sheet2")));

    QStringList seen;
    QPoint where;
    chooseInNextMenu("Make Selected Sheets Hidden", seen, where);
    auto& toolbar = *pane().windows.hwndToolbar;
    const ui::Rect button = *toolbar.buttonRect(3);
    const QPoint origin = paneWidget().widgetRect(toolbar).topLeft();
    QTest::mouseClick(&paneWidget(), Qt::LeftButton, Qt::NoModifier,
                      origin + QPoint(button.left + 4, button.top + 4));
    // The menu has come and gone by now, so seen and where are filled.
    ASSERT_EQ(seen.size(), 8);
    EXPECT_EQ(seen.front(), "Make Selected Sheets Visible");
    // The button's rectangle is relative to the toolbar and the menu's position is on the screen,
    // so the toolbar's origin is added and the sum mapped to the screen.
    const QPoint below = paneWidget().mapToGlobal(origin + QPoint(button.left, button.bottom));
    // A menu that would leave the screen on the right is moved left by Qt.
    EXPECT_LE(where.x(), below.x() + 3);
    // The menu is expected to overlap the button's lower edge by about 3 pixels, give or take 2.
    EXPECT_NEAR(where.y(), below.y() - 3, 2);
    EXPECT_EQ(application().workbooks()->item("Book1")->sheets()->item("Sheet2")->visible(), 0);
    auto* tabs = window_->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) EXPECT_NE(tabs->tabText(i), "Sheet2");
}

TEST_F(AppTest, ARightClickShowsTheContextMenuWhoseCommandRuns) {
    clickTab("Sheets");
    auto& sheets = *pane().windows.hwndTreeSheets;
    auto* book1 = childNamed(sheets, nullptr, "Book1");
    if (!sheets.isExpanded(book1)) sheets.clickButton(book1);
    QStringList seen;
    QPoint where;
    chooseInNextMenu("Sort Sheets Descending", seen, where);
    QTest::mouseClick(&paneWidget(), Qt::RightButton, Qt::NoModifier,
                      labelPoint(sheets, childNamed(sheets, book1, "Sheet1")));
    EXPECT_TRUE(seen.contains("Delete Sheets"));
    EXPECT_FALSE(seen.contains("Select"));
    auto book = application().workbooks()->item("Book1")->sheets();
    // Descending order puts Sheet3 first and Sheet1 last of the three.
    EXPECT_EQ(book->item(1)->name(), "Sheet3");
    EXPECT_EQ(book->item(3)->name(), "Sheet1");
}

TEST_F(AppTest, InsertMultipleSheetsOpensARealDialogAndTheTabsFollow) {
    clickTab("Sheets");
    QStringList seen;
    QPoint where;
    chooseInNextMenu("Insert Multiple Sheets", seen, where);
    // Fills the dialog once it shows: two sheets with default names, after the active sheet.
    QString title;
    auto* poll = new QTimer;
    // Runs beside the menu's timer. The one click below opens the menu, the chosen item opens the
    // dialog, and both timers fire while that click is still waiting. The pointer is captured by
    // value, the title by reference.
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto* dialog = qobject_cast<app::QtDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        // Read before the button below ends the dialog.
        title = dialog->windowTitle();
        QTest::mouseClick(qobject_cast<QRadioButton*>(dialog->widget(28757)), Qt::LeftButton);
        auto* count = qobject_cast<QLineEdit*>(dialog->widget(28756));
        // With the old text selected, the typed 2 replaces it instead of being added to it.
        count->selectAll();
        QTest::keyClicks(count, "2");
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog->widget(28741)), Qt::LeftButton);
    });
    poll->start(10);
    // Counted before the click, which returns with the sheets already inserted.
    const int before = application().activeWorkbook()->sheets()->count();
    auto& toolbar = *pane().windows.hwndToolbar;
    const ui::Rect button = *toolbar.buttonRect(3);
    QTest::mouseClick(
        &paneWidget(), Qt::LeftButton, Qt::NoModifier,
        paneWidget().widgetRect(toolbar).topLeft() + QPoint(button.left + 4, button.top + 4));
    EXPECT_EQ(title, "Insert Sheets After");
    EXPECT_EQ(application().activeWorkbook()->sheets()->count(), before + 2);
    auto* tabs = window_->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), before + 2);
}

}  // namespace
