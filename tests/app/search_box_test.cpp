// Typing in the pane's search box: the dialog comes over the box while the
// button is held, and the keys filter the tree on the search thread while
// the window's event loop keeps running.
#include "app/search_overlay.h"
#include "app_fixture.h"
#include "platform/ui/edit.h"

namespace {

TEST_F(AppTest, TypingInTheSearchBoxFiltersTheSheetsTree) {
    std::dynamic_pointer_cast<excel::Worksheet>(
        application().workbooks()->item(1)->sheets()->item(2))
        ->setName("Budget");
    clickTab("Sheets");
    auto& search = pane().search;
    const QPoint inBox = paneWidget().widgetRect(*pane().windows.hwndSearchBox).center();
    QTest::mouseMove(&paneWidget(), inBox);
    QTest::mousePress(&paneWidget(), Qt::LeftButton, Qt::NoModifier, inBox);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.searchDialog->isVisible(); }, 2000));
    QTest::mouseRelease(&paneWidget(), Qt::LeftButton, Qt::NoModifier, inBox);

    QTest::keyClicks(&paneWidget(), "Bud");
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.searchText() == "bud"; }, 2000));
    auto& sheets = *pane().windows.hwndTreeSheets;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return sheets.isExpanded(childNamed(sheets, nullptr, "Book1")) &&
                   !sheets.isExpanded(childNamed(sheets, nullptr, "Book2"));
        },
        2000));
    // The search thread publishes the filter text before its sent call shows
    // the typed text in the dialog's edit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return search.searchDialogEdit->text() == "Bud"; }, 2000))
        << search.searchDialogEdit->text();

    QTest::keyClick(&paneWidget(), Qt::Key_Backspace);
    EXPECT_TRUE(QTest::qWaitFor([&] { return search.searchText() == "bu"; }, 2000));
}

// The search dialog is a window of its own over the box: closing it hides it
// for the box, a click into the box brings it back with its text, and leaving
// the box gives the program's window and the pane the keyboard again.
TEST_F(AppTest, TheSearchWindowClosesIntoTheBoxAndLeavingTheBoxActivatesThePane) {
    clickTab("Sheets");
    auto& search = pane().search;
    auto& overlay = *window_->searchOverlay();
    const QPoint inBox = paneWidget().widgetRect(*pane().windows.hwndSearchBox).center();
    const auto clickIntoBox = [&] {
        QTest::mouseMove(&paneWidget(), inBox);
        QTest::mousePress(&paneWidget(), Qt::LeftButton, Qt::NoModifier, inBox);
        EXPECT_TRUE(QTest::qWaitFor([&] { return overlay.isVisible(); }, 2000));
        QTest::mouseRelease(&paneWidget(), Qt::LeftButton, Qt::NoModifier, inBox);
    };
    clickIntoBox();
    EXPECT_EQ(
        overlay.geometry(),
        QRect(paneWidget().mapToGlobal(paneWidget().widgetRect(*search.searchDialogEdit).topLeft()),
              paneWidget().widgetRect(*search.searchDialogEdit).size()));
    // The dialog is in front, where the user types.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &overlay; }, 2000));
    EXPECT_EQ(session_->desktop().foreground().window, search.searchDialog);
    QTest::keyClicks(&overlay, "Bu");
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.searchDialogEdit->text() == "Bu"; }, 2000));

    overlay.close();
    EXPECT_FALSE(search.searchDialog->isVisible());
    EXPECT_TRUE(pane().windows.hwndSearchBox->isVisible());
    EXPECT_FALSE(overlay.isVisible());

    clickIntoBox();
    EXPECT_EQ(search.searchDialogEdit->text(), "Bu");
    QTest::keyClicks(&overlay, "d");
    EXPECT_TRUE(QTest::qWaitFor([&] { return search.searchText() == "bud"; }, 2000));

    QTest::mouseMove(&paneWidget(), QPoint(inBox.x(), 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlay.isVisible(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == window_.get() && paneWidget().hasFocus(); },
        2000));
    EXPECT_EQ(session_->desktop().foreground().window, application().mainWindow());
}

}  // namespace
