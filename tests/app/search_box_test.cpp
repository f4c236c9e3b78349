// Typing in the pane's search box: the dialog comes over the box while the
// button is held, and the keys filter the tree on the search thread while
// the window's event loop keeps running.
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

}  // namespace
