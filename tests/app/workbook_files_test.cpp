// Bad files and unsaved changes: the program says what went wrong and loses nothing.
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

#include "app_fixture.h"

namespace {

class WorkbookFilesTest : public AppTest {
protected:
    // Runs an action that shows one message box, answers it and returns its text.
    template <class Action>
    QString withBoxAnswered(QMessageBox::StandardButton button, Action&& action) {
        QString text;
        QTimer::singleShot(50, [&text, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->button(button)->click();
            }
        });
        action();
        return text;
    }
};

TEST_F(WorkbookFilesTest, UnreadableFileIsNamedWithItsReasonAndChangesNothing) {
    const QString path = data_.filePath("Broken.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no workbook");
    file.close();
    const QString text =
        withBoxAnswered(QMessageBox::Ok, [&] { EXPECT_FALSE(window_->openWorkbook(path)); });
    // One sentence: the file, then the reason, with no nested brackets.
    EXPECT_TRUE(text.startsWith("Cannot open \"Broken.xlsx\": not a zip package"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(".")) << text.toStdString();
    EXPECT_EQ(text.count('.'), 2) << text.toStdString();  // the extension and the full stop
    EXPECT_FALSE(text.contains(QRegularExpression(R"(\([^)]*\()"))) << text.toStdString();
    EXPECT_EQ(application().workbooks()->count(), 2);
    EXPECT_EQ(application().activeWorkbook()->name(), "Book1");
}

TEST_F(WorkbookFilesTest, ClosingWithUnsavedChangesAsksAndCancelKeepsEverything) {
    ASSERT_FALSE(application().activeWorkbook()->saved());
    const QString text = withBoxAnswered(QMessageBox::Cancel, [&] { window_->close(); });
    EXPECT_TRUE(text.contains("Book1")) << text.toStdString();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(application().workbooks()->count(), 2);
}

// File > New with the most workbooks open says why and opens nothing.
TEST_F(WorkbookFilesTest, NewBeyondTheMostWorkbooksOpenSaysWhyAndChangesNothing) {
    while (application().workbooks()->count() < int(spreadsheet::Application::maxOpenWorkbooks))
        application().addWorkbook();
    QAction* newAction = nullptr;
    for (QAction* action : window_->findChildren<QAction*>())
        if (action->text() == "&New") newAction = action;
    ASSERT_NE(newAction, nullptr);
    const QString text = withBoxAnswered(QMessageBox::Ok, [&] { newAction->trigger(); });
    EXPECT_EQ(text, "Cannot create a new workbook: 1000 workbooks are open already.");
    EXPECT_EQ(application().workbooks()->count(), int(spreadsheet::Application::maxOpenWorkbooks));
}

}  // namespace
