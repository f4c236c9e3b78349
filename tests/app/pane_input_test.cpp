// Mouse and keyboard input on the pane widget reach the add-in as the
// platform's input and change the engine.
#include <QKeyEvent>

#include "app_fixture.h"
#include "platform/ui/window_system.h"

namespace {

TEST_F(AppTest, ClickingTreeItemsActivatesWorkbookAndSheet) {
    auto& home = *pane().windows.hwndTree;
    ASSERT_EQ(pane().windows.curTree, &home);
    QTest::mouseClick(&paneWidget(), Qt::LeftButton, Qt::NoModifier,
                      labelPoint(home, childNamed(home, nullptr, "Book2")));
    EXPECT_EQ(application().activeWorkbook()->name(), "Book2");

    clickTab("Sheets");
    auto& sheets = *pane().windows.hwndTreeSheets;
    ASSERT_EQ(pane().windows.curTree, &sheets);
    auto* book1 = childNamed(sheets, nullptr, "Book1");
    // A sheet has a label to click on only while its workbook is expanded.
    if (!sheets.isExpanded(book1)) sheets.clickButton(book1);
    QTest::mouseClick(&paneWidget(), Qt::LeftButton, Qt::NoModifier,
                      labelPoint(sheets, childNamed(sheets, book1, "Sheet3")));
    // The click on a sheet of Book1 also brings that workbook back to the front, after Book2 was
    // activated above.
    EXPECT_EQ(application().activeWorkbook()->name(), "Book1");
    EXPECT_EQ(application().activeSheet()->name(), "Sheet3");
}

TEST_F(AppTest, ShortcutReachesPaneOnlyWhileProgramIsActive) {
    auto& home = *pane().windows.hwndTree;
    auto* book1 = childNamed(home, nullptr, "Book1");
    auto* book2 = childNamed(home, nullptr, "Book2");
    home.selectCaret(book1);
    // The key goes to the grid and not to the pane, so a moved caret shows that the shortcut works
    // without the pane having the focus. pumpAll then handles the messages still queued before the
    // caret is checked.
    const auto pressAltDown = [&] {
        QTest::keyClick(&window_->grid(), Qt::Key_Down, Qt::AltModifier);
        session_->windows().pumpAll();
    };
    // The shortcuts are claimed once the program has been in the background and comes back.
    runTicks();
    activateOtherApplication();
    runTicks();
    // Makes sure the program really is in the background; otherwise the unmoved caret below would
    // prove nothing.
    ASSERT_FALSE(app::QtDesktop::applicationActive());
    pressAltDown();
    EXPECT_EQ(home.caret(), book1)
        << "a shortcut reached the pane while another application was active";

    activate();
    runTicks();
    pressAltDown();
    EXPECT_EQ(home.caret(), book2);

    activateOtherApplication();
    runTicks();
    // The working shortcut left the caret on Book2. It is put back so that a further move would
    // show.
    home.selectCaret(book1);
    pressAltDown();
    EXPECT_EQ(home.caret(), book1) << "the shortcut was not released with the program's activity";
}

}  // namespace
