// The add-in's ribbon tab and its command bar and menu in the window, built
// from what the application holds, and their clicks reaching the add-in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "app/bitmap_store.h"
#include "app/main_window.h"
#include "app/ribbon_bar.h"
#include "app/session.h"
#include "app_fixture.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/office/command_bars.h"
#include "platform/ui/tab_control.h"
#include "spreadsheet/application.h"

namespace {

// A main window with its session and add-in for a chosen application version, which a test can
// open and close repeatedly on one data folder. Members are destroyed in reverse order, so the
// window goes before the session and the bitmaps it refers to, and the data folder goes last.
struct Window {
    explicit Window(const char* version) {
        options.dataDir = data.path().toStdString();
        options.version = version;
    }
    app::MainWindow& open() {
        // withLinkedAddin works on a copy of the options, so the stored ones stay as they were for
        // the next open; addin is passed by reference and set through it.
        session = app::makeDesktopSession(withLinkedAddin(options, addin));
        window = std::make_unique<app::MainWindow>(*session, bitmaps);
        return *window;
    }
    void close() {
        // The session shuts down while the window still exists. The window refers to the session,
        // so it has to be destroyed first.
        session->shutdown();
        window.reset();
        session.reset();
    }
    // Asks the add-in's own tab control, so a test sees whether a click on the ribbon or menu got
    // through to the pane.
    std::string currentTab() {
        auto& tabs = *addin->pane().windows.hwndTab;
        return tabs.tabText(tabs.curSel());
    }

    QTemporaryDir data;
    app::SessionOptions options;
    vellumax::Addin* addin = nullptr;
    app::BitmapStore bitmaps{app::defaultBitmapFolder()};
    std::unique_ptr<app::Session> session;
    std::unique_ptr<app::MainWindow> window;
};

// Version 12.0 gets the ribbon tab in place of the command bar and menu. A click on one of its
// buttons has to change the pane's tab.
TEST(AddinControls, TheRibbonTabHasTheButtonsOfTheXmlAndPressesThem) {
    Window w("12.0");
    auto& window = w.open();
    auto* ribbon = window.findChild<app::RibbonBar*>("ribbon");
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->tabText(0), "Vellumax");
    EXPECT_EQ(ribbon->widget(0)->findChildren<QToolButton*>().size(), 11);
    auto* sheets = ribbon->findChild<QToolButton*>("Sheets");
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(sheets->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(sheets->icon().isNull());
    sheets->click();
    EXPECT_EQ(w.currentTab(), "Sheets");
    // No bar or menu of the add-in in this version.
    EXPECT_EQ(window.findChild<QToolBar*>("VellumaxCommandBar"), nullptr);
    EXPECT_EQ(window.menuBar()->findChild<QMenu*>("&Vellumax"), nullptr);
    w.close();
}

// Both rounds use the same data folder, so the second starts with what the first left on disk.
// Expecting exactly one menu and one bar each time catches a restart that loses them or adds a
// second set.
TEST(AddinControls, OlderVersionsShowTheMenuAndTheBarAgainAfterARestart) {
    Window w("11.0");
    for (int start = 0; start < 2; ++start) {
        auto& window = w.open();
        EXPECT_EQ(window.findChild<app::RibbonBar*>("ribbon"), nullptr);
        auto menus = window.findChildren<QMenu*>("&Vellumax");
        ASSERT_EQ(menus.size(), 1) << "start " << start;
        QStringList captions;
        // Separators are written as "-", so that one string comparison covers the captions, their
        // order and the grouping.
        for (QAction* action : menus[0]->actions())
            captions << (action->isSeparator() ? "-" : action->text());
        EXPECT_EQ(captions.join(","),
                  "&Home,&Sheets,&Favorites,&History,-,&Hide/Show Pane,&Quick Toggle,"
                  "&Switch Pane Side,-,&Options...,&Help");
        // Index 1 is "&Sheets", as the caption list above has just confirmed.
        menus[0]->actions()[1]->trigger();
        EXPECT_EQ(w.currentTab(), "Sheets");
        auto bars = window.findChildren<QToolBar*>("VellumaxCommandBar");
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(window.toolBarArea(bars[0]), Qt::RightToolBarArea);
        ASSERT_EQ(bars[0]->actions().size(), 1);
        EXPECT_EQ(bars[0]->actions()[0]->text(), "&Quick Toggle");
        w.close();
    }
    // Checked after the last close: the toolbar file must be left in the data folder.
    auto kept = spreadsheet::Application::toolbarFilePath(w.data.path().toStdString());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(kept)));
}

// The add-in deletes its menu from the application, and the window must drop its own copy at the
// next refresh.
TEST(AddinControls, TheMenuFollowsTheApplicationWhenItIsDeleted) {
    Window w("11.0");
    auto& window = w.open();
    w.addin->deleteMenu();
    window.refresh();
    // No event loop runs here, so widgets given to deleteLater would still be found as children
    // unless their deferred deletion is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QMenu*>("&Vellumax").isEmpty());
    w.close();
}

}  // namespace
