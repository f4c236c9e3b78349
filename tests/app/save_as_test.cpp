// Save As through the window: the add-in waits for the application's Save As
// dialog to close before it relabels the pane, as it does with the real application.
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

#include "app_fixture.h"
#include "explorer/explorer.h"
#include "platform/sys/desktop.h"

namespace {

QAction* fileAction(QMainWindow& window, const QString& text) {
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == text) return action;
    return nullptr;
}

TEST_F(AppTest, SaveAsWaitsForTheDialogThenClearsJustSaved) {
    auto& explorer = addin().explorer();
    bool sawDialog = false;
    bool pendingWhileShown = false;
    std::string foregroundWhileShown;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        sawDialog = true;
        // The pane timer runs while the dialog is up and must leave the save pending.
        runTicks();
        pendingWhileShown = explorer.justSaved;
        foregroundWhileShown = session_->desktop().foreground().title;
        // Typed as the user does: the dialog ignores selectFile while its name field has the focus.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!name) return;
        name->setText(data_.filePath("Budget.xlsx"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QAction* saveAs = fileAction(*window_, "Save &As...");
    ASSERT_TRUE(saveAs);
    saveAs->trigger();

    ASSERT_TRUE(sawDialog) << "no Save As dialog came up";
    EXPECT_TRUE(pendingWhileShown);
    EXPECT_EQ(foregroundWhileShown, "Save As");
    EXPECT_EQ(application().activeWorkbook()->name(), "Budget.xlsx");
    EXPECT_TRUE(QFile::exists(data_.filePath("Budget.xlsx")));
    // Offscreen, no window manager gives the focus back to the main window.
    activate();
    runTicks();
    EXPECT_FALSE(explorer.justSaved) << "the add-in still waits for the Save As dialog";
    // The save under a new name is recorded once the dialog has gone.
    auto& complete = *pane().windows.hwndTreeHistoryComplete;
    auto* entry = complete.lastChild(pane().items.historyCompleteBuckets[8]);
    ASSERT_TRUE(entry);
    EXPECT_EQ(complete.text(entry)[14], '1');
    EXPECT_TRUE(complete.text(entry).ends_with("Budget.xlsx"));
}

TEST_F(AppTest, SaveAsCancelledInTheDialogWritesNothing) {
    QTimer::singleShot(50, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            QMetaObject::invokeMethod(dialog, "reject");
    });
    fileAction(*window_, "&Save")->trigger();  // Book1 was never saved: Save asks for a name
    auto wb = application().activeWorkbook();
    EXPECT_EQ(wb->name(), "Book1");
    EXPECT_FALSE(wb->saved());
    EXPECT_TRUE(QDir(data_.path()).entryList({"*.xlsx"}).isEmpty());
}

}  // namespace
