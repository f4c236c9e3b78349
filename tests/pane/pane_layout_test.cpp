/*
 * Checks the pixel geometry of the pane and what a change of tab does to its trees. Every test
 * builds its own RunnerFixture and drives it with script lines through run() or by writing options
 * and layout fields directly. A tab command lays the pane out by itself, so rectangles can be read
 * straight after it; after a direct write the tests call paneLayout() before they read one.
 */
#include <gtest/gtest.h>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/ui/edit.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// Lays the pane out again before reading the rectangle, so that options written just before the
// call take effect.
ui::Rect layoutOf(Pane& pane, ui::Window* window) {
    pane.paneLayout();
    return window->rect();
}

TEST(PaneLayout, PlacesTheStripsAroundTheCurrentTree) {
    RunnerFixture f;  // a 250 x 600 host
    auto& pane = f.addin().pane();
    EXPECT_EQ(pane.windows.paneMainWindow->rect(), (ui::Rect{0, 0, 251, 600}));
    EXPECT_EQ(pane.windows.hwndTab->rect(), (ui::Rect{0, 0, 175, 17}));
    // An item of a 250-pixel host is (250 - 70) / 4 - 2 = 43 wide, by the formula spelled out in
    // the narrow host test.
    EXPECT_EQ(pane.windows.hwndTab->itemSize(), (ui::Size{43, 17}));
    // Home: a 33-pixel header, no information area and no search box.
    EXPECT_EQ(pane.windows.titleStrip->rect(), (ui::Rect{0, 17, 247, 50}));
    EXPECT_EQ(pane.windows.hwndTree->rect(), (ui::Rect{0, 50, 247, 600}));

    // The information area, 0 high on the Home tab, has a row again on the other tabs, so
    // that it is drawn and its drawing can publish the height of its text.
    f.run("tab Favorites\n");
    // From the bottom up, the search box takes 21 pixels and the information area 1, which leaves
    // the tree 50 to 578.
    EXPECT_EQ(pane.windows.hwndTreeFavs->rect(), (ui::Rect{0, 50, 247, 578}));
    EXPECT_EQ(pane.windows.infoArea->rect(), (ui::Rect{0, 578, 250, 579}));
    pane.layout.infoPanelHeight = 30;
    pane.paneLayout();
    // The bottom edge stays at 579, on top of the search box; the extra height moves the top edge
    // up.
    EXPECT_EQ(pane.windows.infoArea->rect(), (ui::Rect{0, 549, 250, 579}));
    EXPECT_EQ(pane.windows.hwndSearchBox->rect(), (ui::Rect{0, 579, 250, 600}));
}

TEST(PaneLayout, OptionsThatHideStrips) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    auto& options = f.addin().options();
    options.option(OptionKey::homeHeader) = 0;
    EXPECT_EQ(layoutOf(pane, pane.windows.hwndTree).top, 17) << "no Home header";
    EXPECT_EQ(pane.windows.titleStrip->rect().height(), 0);

    f.run("tab History\n");
    // This height would show if the option were ignored; with the details off the area keeps its
    // one-pixel row.
    pane.layout.infoPanelHeight = 40;
    options.option(OptionKey::historyShowDetails) = 0;
    EXPECT_EQ(layoutOf(pane, pane.windows.infoArea).height(), 1) << "path and date switched off";
}

TEST(PaneLayout, ANarrowHostKeepsTheTabStripTenPixelsWide) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    f.runner().hostWindow()->move(0, 0, 60, 300);
    pane.paneLayout();
    EXPECT_EQ(pane.windows.hwndTab->rect().width(), 10);
    // The item width has no such lower limit: -10 / 4 truncates to -2, so -4 is expected.
    EXPECT_EQ(pane.windows.hwndTab->itemSize().cx, (60 - 70) / 4 - 2);
}

TEST(TabChange, ChoosesTheTreeStoresTheTabAndShowsOnlyThatTree) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    auto& options = f.addin().options();
    struct Case {
        const char* tab;
        ui::TreeView* tree;
        int index;
        bool infoShown;
    };
    // Home comes last so that each command really leaves the tab before it and the loop also
    // checks hiding the lower strips again.
    const Case cases[] = {
        {"Sheets", pane.windows.hwndTreeSheets, 1, true},
        {"Favorites", pane.windows.hwndTreeFavs, 2, true},
        {"History", pane.windows.hwndTreeHistory, 3, true},
        {"Home", pane.windows.hwndTree, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        f.run(std::string("tab ") + c.tab + "\n");
        EXPECT_EQ(pane.windows.curTree, c.tree);
        EXPECT_EQ(options.option(OptionKey::currentTab), c.index);
        for (auto* tree :
             {pane.windows.hwndTree, pane.windows.hwndTreeSheets, pane.windows.hwndTreeFavs,
              pane.windows.hwndTreeHistory, pane.windows.hwndTreeHistoryComplete})
            EXPECT_EQ(tree->isVisible(), tree == c.tree);
        EXPECT_EQ(pane.windows.infoArea->isVisible(), c.infoShown);
        EXPECT_EQ(pane.windows.hwndSearchBox->isVisible(), c.infoShown);
    }
    options.option(OptionKey::historyComplete) = 1;
    // The choice between the two History trees is made when the tab is selected, so the option has
    // to be set first.
    f.run("tab History\n");
    EXPECT_EQ(pane.windows.curTree, pane.windows.hwndTreeHistoryComplete);
}

TEST(TabChange, TheHomeCaretSurvivesSheetsAndIsForgottenByHistory) {
    RunnerFixture f;
    f.run("new\nnew\n");
    auto& pane = f.addin().pane();
    auto& tree = *pane.windows.hwndTree;
    auto* book1 = tree.root();
    tree.selectCaret(book1);
    f.run("tab Sheets\ntab Home\n");
    EXPECT_EQ(tree.caret(), book1);
    f.run("tab History\n");
    // A detour through Sheets keeps the caret, but History must leave no pointer to a Home item
    // behind.
    EXPECT_EQ(pane.selection.savedHomeCaret, nullptr);
}

TEST(TabChange, TheFixedItemsCanNeverBeSelected) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    for (auto* item : {pane.items.favoritesSpacer, pane.items.itemFavs, pane.items.groupsSpacer,
                       pane.items.itemGroups})
        EXPECT_FALSE(pane.windows.hwndTreeFavs->selectCaret(item));
    EXPECT_FALSE(pane.windows.titleStrip->selectCaret(pane.items.titleItem));
    EXPECT_FALSE(pane.windows.infoArea->selectCaret(pane.items.infoItem));
}

}  // namespace
}  // namespace vellumax
