#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "app/bitmap_store.h"
#include "app/main_window.h"
#include "app/pane_widget.h"
#include "app/qt_desktop.h"
#include "app/session.h"
#include "app/sheet_grid.h"
#include "host/addin.h"
#include "host/addin_object.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"

// The options with an add-in made in process from the linked add-in, as a host that links it
// does; `addin` follows the add-in of the session.
inline app::SessionOptions withLinkedAddin(app::SessionOptions options, vellumax::Addin*& addin) {
    options.createAddin = vellumax::linkedAddinMaker(addin);
    return options;
}

// The program's window on a fresh data folder, shown and active, with two
// workbooks: Book1 (Sheet1..Sheet3, a formula on Sheet1) and Book2.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::SessionOptions options;
        options.dataDir = data_.path().toStdString();
        session_ = app::makeDesktopSession(withLinkedAddin(options, addin_));
        bitmaps_ = std::make_unique<app::BitmapStore>(app::defaultBitmapFolder());
        window_ = std::make_unique<app::MainWindow>(*session_, *bitmaps_);
        auto workbooks = application().workbooks();
        auto book1 = workbooks->add();
        std::dynamic_pointer_cast<excel::Worksheet>(book1->sheets()->item(1))
            ->range("B2")
            ->setFormula("=A1*2");
        workbooks->add();
        book1->activate();
        window_->refresh();
        window_->show();
        activate();
    }
    void TearDown() override { session_->shutdown(); }

    spreadsheet::Application& application() { return session_->application(); }
    vellumax::Addin& addin() { return *addin_; }
    vellumax::Pane& pane() { return addin_->pane(); }
    app::PaneWidget& paneWidget() { return window_->pane(); }

    void activate() {
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    // A window that is no widget of the program stands for another application taking the focus.
    void activateOtherApplication() {
        otherApplication_.resize(50, 50);
        otherApplication_.show();
        otherApplication_.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otherApplication_));
    }
    // Lets the pane timer run for a few ticks.
    void runTicks() { QTest::qWait(120); }

    // A click on the named tab of the pane, as the user makes it.
    void clickTab(const std::string& name) {
        auto& tabs = *pane().windows.hwndTab;
        for (int i = 0; i < tabs.count(); ++i) {
            if (tabs.tabText(i) != name) continue;
            const ui::Size item = tabs.itemSize();
            const QPoint inTab = paneWidget().widgetRect(tabs).topLeft() +
                                 QPoint(i * item.cx + item.cx / 2, item.cy / 2);
            QTest::mouseClick(&paneWidget(), Qt::LeftButton, Qt::NoModifier, inTab);
            return;
        }
        FAIL() << "no tab " << name;
    }
    // The widget point on an item's label.
    QPoint labelPoint(ui::TreeView& tree, ui::TreeItem* item) {
        auto label = tree.itemRect(item, true);
        EXPECT_TRUE(label);
        return paneWidget().widgetRect(tree).topLeft() +
               QPoint(label->left + 2, label->top + label->height() / 2);
    }
    ui::TreeItem* childNamed(ui::TreeView& tree, ui::TreeItem* parent, const std::string& label) {
        for (auto* item = tree.firstChild(parent); item; item = tree.nextSibling(item))
            if (tree.text(item) == label || tree.text(item).starts_with(label + ":")) return item;
        ADD_FAILURE() << "no item " << label;
        return nullptr;
    }
    // Expands a workbook's node on Home and then its category of that code;
    // returns the category's item.
    ui::TreeItem* expandCategory(const std::string& book, int code) {
        auto& tree = pane().homeTree();
        ui::TreeItem* node = childNamed(tree, nullptr, book);
        if (!node) return nullptr;
        if (!tree.isExpanded(node)) tree.clickButton(node);
        ui::TreeItem* category = tree.firstChild(node);
        for (int i = 0; i < code && category; ++i) category = tree.nextSibling(category);
        if (category) tree.clickButton(category);
        return category;
    }

    QTemporaryDir data_;
    vellumax::Addin* addin_ = nullptr;
    std::unique_ptr<app::Session> session_;
    std::unique_ptr<app::BitmapStore> bitmaps_;
    std::unique_ptr<app::MainWindow> window_;
    QWindow otherApplication_;
};
