/*
 * Each test builds a ui::Dialog model from a template and a procedure, and puts an app::QtDialog
 * over it. Starting the model sends the procedure its DialogInit, whose settings then show in the
 * Qt widgets. Clicks and keys on those widgets travel the other way, into the model and on to the
 * procedure as commands. The tests therefore act on one side and check the other, finding each
 * widget by its control id and casting it to the expected Qt class.
 */
#include "app/qt_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "platform/ui/canvas.h"

namespace {

// The check box enables the two password edits; Protect ends with 1 when they agree.
void protectProc(ui::Dialog& dialog, const ui::DialogMessage& message) {
    if (std::holds_alternative<ui::DialogInit>(message)) {
        dialog.setEnabled(28768, false);
        dialog.setEnabled(28769, false);
        return;
    }
    // std::get throws if the message is anything but a command, so this procedure suits dialogs
    // that send it nothing besides DialogInit and commands.
    const auto& command = std::get<ui::DialogCommand>(message);
    if (command.controlId == 28767) {
        dialog.setEnabled(28768, dialog.isChecked(28767));
        dialog.setEnabled(28769, dialog.isChecked(28767));
    } else if (command.controlId == 28741 && dialog.text(28768) == dialog.text(28769)) {
        // Reached when both texts agree, which includes both being empty. If they differ, no
        // branch applies to the click and the dialog stays open.
        dialog.end(1);
    } else if (command.controlId == 28742 || command.controlId == ui::idCancel) {
        // The dialog's own cancel button and the general cancel command share the result 2.
        dialog.end(2);
    }
}

TEST(QtDialog, LaidOutFromItsTemplateAndDrivenLikeTheModel) {
    ui::Dialog model(*ui::findDialogTemplate(31680), protectProc);
    app::QtDialog dialog(model, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Protect selected sheets");
    // The window is built before the model starts, so what the procedure sets on DialogInit has to
    // reach widgets that exist already. The disabled password edit below shows that it does.
    model.start();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    auto* password = qobject_cast<QLineEdit*>(dialog.widget(28768));
    auto* again = qobject_cast<QLineEdit*>(dialog.widget(28769));
    auto* box = qobject_cast<QCheckBox*>(dialog.widget(28767));
    auto* protect = qobject_cast<QPushButton*>(dialog.widget(28741));
    // A cast gives null for a missing control or one of another class, so all four are checked
    // before use.
    ASSERT_TRUE(password && again && box && protect);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->maxLength(), 44);
    EXPECT_TRUE(protect->isDefault());
    EXPECT_FALSE(password->isEnabled());

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(model.isChecked(28767));
    EXPECT_TRUE(password->isEnabled());
    // Tab order is template order.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), password);
    QTest::keyClicks(password, "pw");
    QTest::keyClicks(again, "px");
    EXPECT_EQ(model.text(28768), "pw");
    QTest::mouseClick(protect, Qt::LeftButton);
    EXPECT_FALSE(model.ended());  // they differ
    // Emptied first, or the new text would be added to "px" and the two would still differ.
    again->clear();
    QTest::keyClicks(again, "pw");
    QTest::mouseClick(protect, Qt::LeftButton);
    EXPECT_TRUE(model.ended());
    EXPECT_EQ(model.result(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(QtDialog, EscapeCancelsAndMultiLineTextKeepsItsLineBreaks) {
    // This procedure handles DialogInit and nothing else. It does not end the dialog itself, so
    // the cancel result after Escape comes from the dialog's default handling.
    ui::Dialog model(*ui::findDialogTemplate(31679), [](ui::Dialog& d, const ui::DialogMessage& m) {
        if (std::holds_alternative<ui::DialogInit>(m)) {
            // The model separates lines with \r\n, the Qt edit with \n alone; the text is
            // converted both ways, as the checks before and after the typing show.
            d.setText(28759, "Jan\r\nFeb");
            for (const char* entry : {"Active sheet", "First sheet", "Last sheet"})
                d.addItem(28740, entry);
            d.setSelection(28740, 0);
        }
    });
    app::QtDialog dialog(model, nullptr);
    model.start();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* lines = qobject_cast<QPlainTextEdit*>(dialog.widget(28759));
    auto* anchor = qobject_cast<QComboBox*>(dialog.widget(28740));
    ASSERT_TRUE(lines && anchor);
    EXPECT_EQ(lines->toPlainText(), "Jan\nFeb");
    EXPECT_EQ(anchor->count(), 3);
    EXPECT_EQ(anchor->currentText(), "Active sheet");
    // Typing goes in at the cursor, so it is moved behind "Feb" first.
    lines->moveCursor(QTextCursor::End);
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClicks(lines, "Mar");
    EXPECT_EQ(model.text(28759), "Jan\r\nFeb\r\nMar");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(model.ended());
    EXPECT_EQ(model.result(), ui::idCancel);
}

TEST(QtDialog, AReadOnlyEditIsEnabledButTakesNoTyping) {
    ui::Dialog model(*ui::findDialogTemplate(24332), [](ui::Dialog& d, const ui::DialogMessage& m) {
        if (std::holds_alternative<ui::DialogInit>(m)) d.setText(28726, "Update 2.0 Available!");
    });
    app::QtDialog dialog(model, nullptr);
    // The dialog is not shown in this test; the state is read from widgets that exist from
    // construction on.
    model.start();
    auto* information = qobject_cast<QPlainTextEdit*>(dialog.widget(28726));
    ASSERT_TRUE(information);
    EXPECT_TRUE(information->isEnabled());
    EXPECT_TRUE(information->isReadOnly());
    EXPECT_EQ(information->toPlainText(), "Update 2.0 Available!");
}

// The options dialog's page list is owner-drawn: its procedure paints every item, at the height
// it gave the list, knowing which item is selected.
TEST(QtDialog, OwnerDrawnListItemsArePaintedByTheProcedure) {
    // Filled by the procedure while the list paints, through a reference, so it is declared before
    // the model and the dialog and outlives both.
    std::vector<std::pair<int, bool>> painted;  // index, selected
    ui::Dialog model(
        *ui::findDialogTemplate(24332), [&](ui::Dialog& d, const ui::DialogMessage& m) {
            if (std::holds_alternative<ui::DialogInit>(m)) {
                for (const char* page : {"One", "Two", "Three"}) d.addItem(28685, page);
                d.setItemHeight(28685, 53);
                d.setSelection(28685, 1);
            } else if (const auto* item = std::get_if<ui::DrawListItem>(&m)) {
                EXPECT_EQ(item->rect.height(), 53);
                painted.emplace_back(item->index, item->selected);
                // Red for the selected item and blue for the others, so that a single pixel tells
                // which state an item was painted in.
                item->canvas->fillRect(item->rect,
                                       item->selected ? ui::rgb(200, 0, 0) : ui::rgb(0, 0, 200));
            }
        });
    app::QtDialog dialog(model, nullptr);
    model.start();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = qobject_cast<QListWidget*>(dialog.widget(28685));
    ASSERT_TRUE(list);
    // The viewport is grabbed rather than the list, so the list's frame does not shift the
    // coordinates.
    const QImage image = list->viewport()->grab().toImage();
    // Items are 53 pixels high: item 0 covers rows 0 to 52 with its middle at 26, and item 1
    // covers 53 to 105 with its middle at 79.
    EXPECT_EQ(image.pixelColor(10, 53 + 26), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 26), QColor(0, 0, 200));
    // Looked up rather than compared as a whole list, because Qt may paint an item more than once.
    EXPECT_NE(std::find(painted.begin(), painted.end(), std::pair{1, true}), painted.end());
    EXPECT_NE(std::find(painted.begin(), painted.end(), std::pair{0, false}), painted.end());
}

}  // namespace
