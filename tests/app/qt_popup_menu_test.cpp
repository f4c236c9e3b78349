/*
 * Shows a spreadsheet::PopupMenu as a real Qt menu and checks its entries and the index it
 * returns. The call that shows the menu blocks until a choice is made, so a timer started
 * beforehand reads the entries and presses Return from within it. The icon made from a picture and
 * its mask is then checked on its own.
 */
#include "app/qt_popup_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "spreadsheet/application.h"

namespace {

TEST(QtPopupMenu, ShowsTheVisibleItemsWithSeparatorsAndPicturesAndReturnsTheChoice) {
    const std::string folder = std::string(VELLUMAX_SOURCE_DIR) + "/resources/menu/";
    spreadsheet::PopupMenu menu;
    menu.barName = "VellumaxPopupMore";
    // The second item is marked invisible and must not show. The third begins a group, which puts
    // a separator before it.
    menu.items = {
        {"Make Selected Sheets Visible", true, false, 0, sys::loadPicture(folder + "show.bmp"),
         sys::loadPicture(folder + "showMask.bmp")},
        {"Hidden item", false, false, 473, nullptr, nullptr},
        {"Protect Selected Sheets", true, true, 473, nullptr, nullptr},
    };
    QStringList texts;
    bool hasIcon = false;
    // Looks for the menu once it has shown, and chooses its last item.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible()) return;
        // Stopped first, so the menu is read and answered once.
        poll.stop();
        for (QAction* action : popup->actions())
            texts << (action->isSeparator() ? QString("-") : action->text());
        hasIcon = !popup->actions().front()->icon().isNull();
        popup->setActiveAction(popup->actions().back());
        QTest::keyClick(popup, Qt::Key_Return);
    });
    poll.start(10);
    auto chosen = app::showQtPopupMenu(menu, QPoint(10, 10), nullptr);
    EXPECT_EQ(texts, (QStringList{"Make Selected Sheets Visible", "-", "Protect Selected Sheets"}));
    EXPECT_TRUE(hasIcon);
    // The index counts the items of menu.items, hidden ones included: the entry chosen is the
    // second one shown but has index 2.
    EXPECT_EQ(chosen, std::optional<std::size_t>(2));

    // The mask makes the picture's white surroundings transparent.
    QImage icon = app::menuIcon(menu.items[0].picture, menu.items[0].mask)
                      .pixmap(16, 16)
                      .toImage()
                      .convertToFormat(QImage::Format_ARGB32);
    // The corner pixel belongs to the surroundings and the one at 2, 2 to the picture itself.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(2, 2)), 255);
}

}  // namespace
