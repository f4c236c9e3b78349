/*
 * Checks the tree view through the notifications it sends to its owner window and the state it
 * reports. The fixture's owner turns each notification except custom draw into a line of text,
 * then passes it to a handler the test may set, whose result goes back to the tree as a veto or a
 * drawing request. A test builds items, acts on the tree and compares the log, often after
 * clearing it so that the setup doesn't show. The closing tests delete an item from inside a
 * notification and compare the indexed queries with a plain walk after random edits.
 */
#include "platform/ui/tree_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/image_list.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/window_system.h"

namespace {

using ui::ExpandAction;
using ui::NotifyCode;
using ui::SelAction;
using ui::TreeItem;
using ui::TreeView;

// A parent window that logs the tree's notifications by item text and lets a
// test answer or react to them.
class TreeFixture : public ::testing::Test {
protected:
    // The sizes matter to later tests: a client height of 160 pixels shows ten rows of 16, and
    // tvsLinesAtRoot moves root items one indent to the right to make room for their buttons.
    TreeFixture()
        : clock(sys::LocalTime{}),
          system(clock),
          owner(system.createWindow("Owner", "", nullptr, {0, 0, 300, 300}, ui::wsVisible)),
          tree(system.createTreeView(&owner, ui::wsVisible | ui::tvsHasButtons | ui::tvsLinesAtRoot,
                                     {0, 0, 200, 160})) {
        owner.setProcedure([this](ui::Window&, const ui::Message& message) -> ui::Result {
            const auto* n = std::get_if<ui::Notify>(&message);
            if (!n) return 0;
            // The line is written before the handler runs, because the handler may delete the very
            // item whose text is logged. Custom draw is left out so that painting doesn't fill the
            // log.
            if (n->code != NotifyCode::customDraw) log.push_back(describe(*n));
            return onNotify ? onNotify(*n) : 0;
        });
    }

    // A null item reads as "-". In "changing ->B" the dash is thus the missing old caret and ">"
    // is the separator.
    std::string name(TreeItem* item) const { return item ? tree.text(item) : "-"; }

    std::string describe(const ui::Notify& n) const {
        // Indexed by the numeric value of SelAction, so the order of these names must follow the
        // enum.
        static const char* const actions[] = {"unknown", "mouse", "keyboard"};
        switch (n.code) {
            case NotifyCode::treeSelChanging:
                return "changing " + name(n.oldItem) + ">" + name(n.newItem) + " " +
                       actions[int(n.action)];
            case NotifyCode::treeSelChanged:
                return "changed " + name(n.oldItem) + ">" + name(n.newItem) + " " +
                       actions[int(n.action)];
            // A toggle arrives here already resolved to a direction: toggling a collapsed item
            // logs "+".
            case NotifyCode::treeItemExpanding:
            case NotifyCode::treeItemExpanded:
                return std::string(n.code == NotifyCode::treeItemExpanding ? "expanding "
                                                                           : "expanded ") +
                       name(n.newItem) + (n.expandAction == ExpandAction::expand ? " +" : " -");
            case NotifyCode::click:
                return "click " + name(n.newItem);
            case NotifyCode::doubleClick:
                return "dblclick " + name(n.newItem);
            // The drop highlight is read while the notification is being handled, since it is gone
            // once rightClick returns.
            case NotifyCode::rightClick:
                return "rclick " + name(n.newItem) + " drop " + name(tree.dropHighlight());
            case NotifyCode::setFocus:
                return "setfocus";
            default:
                return "other";
        }
    }

    TreeItem* add(TreeItem* parent, const std::string& text, std::int32_t value = 0) {
        return tree.insertItem(parent, TreeView::InsertPos::last(), text, value);
    }

    // Visible means that all ancestors are expanded. Scrolling plays no part, so rows outside the
    // client area are listed too.
    std::vector<std::string> visibleTexts() {
        std::vector<std::string> texts;
        for (TreeItem* item : tree.visibleItems()) texts.push_back(tree.text(item));
        return texts;
    }

    // A null parent stands for the root level.
    std::vector<std::string> childTexts(TreeItem* parent) {
        std::vector<std::string> texts;
        for (TreeItem* c = tree.firstChild(parent); c; c = tree.nextSibling(c))
            texts.push_back(tree.text(c));
        return texts;
    }

    // Initialisation follows this order: the system needs the clock, the owner comes from the
    // system, and the tree is created as a child of the owner.
    sys::VirtualClock clock;
    ui::WindowSystem system;
    ui::Window& owner;
    TreeView& tree;
    std::vector<std::string> log;
    // May stay empty, in which case the owner answers 0 and the tree goes ahead with its default
    // action.
    std::function<ui::Result(const ui::Notify&)> onNotify;
};

using Log = std::vector<std::string>;

TEST_F(TreeFixture, CaretSelectionNotifiesInOrderAndExpandsAncestors) {
    TreeItem* a = add(nullptr, "A", 7);
    TreeItem* a1 = add(a, "A1", 8);
    TreeItem* b = add(nullptr, "B");
    std::vector<std::string> statesDuringExpanding;
    onNotify = [&](const ui::Notify& n) -> ui::Result {
        // Packs three facts into one string: whether B is selected, whether A1 is selected, and
        // the caret's name. "01A1" means that B is off, A1 is on and the caret is A1.
        if (n.code == NotifyCode::treeItemExpanding)
            statesDuringExpanding.push_back(std::to_string(tree.isSelected(b)) +
                                            std::to_string(tree.isSelected(a1)) +
                                            name(tree.caret()));
        if (n.code == NotifyCode::treeSelChanging) {
            EXPECT_EQ(n.newItemValue, tree.value(n.newItem));
        }
        return 0;
    };
    ASSERT_TRUE(tree.selectCaret(b, SelAction::byKeyboard));
    ASSERT_TRUE(tree.selectCaret(a1, SelAction::byMouse));
    // Selecting A1 expands its parent between the two selection notifications, so "changed" comes
    // last. B is a root item with nothing above it to expand.
    EXPECT_EQ(log, (Log{"changing ->B keyboard", "changed ->B keyboard", "changing B>A1 mouse",
                        "expanding A +", "expanded A +", "changed B>A1 mouse"}));
    // The old caret has lost its state and the new one has it before the ancestors expand.
    EXPECT_EQ(statesDuringExpanding, (Log{"01A1"}));
    EXPECT_TRUE(tree.isExpanded(a));
    EXPECT_EQ(tree.caret(), a1);

    log.clear();
    EXPECT_TRUE(tree.selectCaret(a1));  // already the caret: nothing is notified
    EXPECT_TRUE(log.empty());
    // A null item clears the caret and, unlike selecting the current caret again, does notify. The
    // action is "unknown" because none was passed.
    EXPECT_TRUE(tree.selectCaret(nullptr));
    EXPECT_EQ(log, (Log{"changing A1>- unknown", "changed A1>- unknown"}));
    EXPECT_FALSE(tree.isSelected(a1));
}

TEST_F(TreeFixture, SelectionChangingVetoKeepsTheCaret) {
    TreeItem* a = add(nullptr, "A");
    TreeItem* b = add(nullptr, "B");
    tree.selectCaret(a);
    log.clear();
    onNotify = [&](const ui::Notify& n) -> ui::Result {
        // A nonzero result to treeSelChanging refuses the change. The call then returns false, no
        // "changed" follows, and both caret and selected state stay as they were.
        return n.code == NotifyCode::treeSelChanging ? 1 : 0;
    };
    EXPECT_FALSE(tree.selectCaret(b, SelAction::byMouse));
    EXPECT_EQ(log, (Log{"changing A>B mouse"}));
    EXPECT_EQ(tree.caret(), a);
    EXPECT_TRUE(tree.isSelected(a));
    EXPECT_FALSE(tree.isSelected(b));
}

TEST_F(TreeFixture, DeletingTheCaretMovesIt) {
    // The caret's new place is sought from the deleted item, not from the caret: first its next
    // sibling, then its parent, and at the root its previous sibling. Deleting Y with the caret on
    // Y1 therefore gives Z, and deleting P with the caret on X gives Q.
    struct Case {
        const char* name;
        const char* deleted;  // path of the deleted item; the caret is at "caret"
        const char* caret;
        const char* expectedCaret;
    };
    // Tree: P { X, Y { Y1 }, Z }, Q
    const Case cases[] = {
        {"next sibling", "X", "X", "Y"},     {"next sibling of an ancestor", "Y", "Y1", "Z"},
        {"parent when last", "Z", "Z", "P"}, {"previous sibling at the root", "Q", "Q", "P"},
        {"none left", "P", "X", "Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.deleteAllItems();
        log.clear();
        std::map<std::string, TreeItem*> items;
        items["P"] = add(nullptr, "P");
        items["X"] = add(items["P"], "X");
        items["Y"] = add(items["P"], "Y");
        items["Y1"] = add(items["Y"], "Y1");
        items["Z"] = add(items["P"], "Z");
        items["Q"] = add(nullptr, "Q");
        tree.selectCaret(items[c.caret]);
        log.clear();
        const std::size_t before = tree.count();
        // Deleting an item takes its descendants along: P goes with X, Y, Y1 and Z, which makes 5,
        // and Y goes with Y1, which makes 2.
        const int subtree = std::string(c.deleted) == "P"   ? 5
                            : std::string(c.deleted) == "Y" ? 2
                                                            : 1;
        tree.deleteItem(items[c.deleted]);
        EXPECT_EQ(tree.count(), before - subtree);
        EXPECT_EQ(name(tree.caret()), c.expectedCaret);
        EXPECT_TRUE(tree.isSelected(tree.caret()));
        // The old item is logged as "-", since the deleted caret is no longer reported. No
        // expanding lines appear because selecting the first caret had already opened the
        // ancestors.
        EXPECT_EQ(log, (Log{std::string("changing ->") + c.expectedCaret + " unknown",
                            std::string("changed ->") + c.expectedCaret + " unknown"}));
    }
    tree.deleteAllItems();
    TreeItem* only = add(nullptr, "Only");
    tree.selectCaret(only);
    log.clear();
    tree.deleteItem(only);
    EXPECT_EQ(tree.caret(), nullptr);
    // When the last item goes, the caret becomes null without any notification, in contrast to
    // selectCaret(nullptr).
    EXPECT_TRUE(log.empty());
}

TEST_F(TreeFixture, ExpansionNotifiesAroundTheStateChange) {
    TreeItem* a = add(nullptr, "A");
    TreeItem* leaf = add(nullptr, "Leaf");
    add(a, "A1");
    std::vector<bool> expandedDuring;
    onNotify = [&](const ui::Notify& n) -> ui::Result {
        if (n.code == NotifyCode::treeItemExpanding || n.code == NotifyCode::treeItemExpanded)
            expandedDuring.push_back(tree.isExpanded(n.newItem));
        return 0;
    };
    EXPECT_TRUE(tree.expand(a, ExpandAction::toggle));
    EXPECT_FALSE(tree.expand(a, ExpandAction::expand));  // already expanded
    EXPECT_TRUE(tree.expand(a, ExpandAction::collapse));
    EXPECT_FALSE(tree.expand(leaf, ExpandAction::expand));  // no children: nothing
    EXPECT_EQ(log, (Log{"expanding A +", "expanded A +", "expanding A -", "expanded A -"}));
    // The state flips between the two notifications: "expanding" still sees the old state and
    // "expanded" sees the new one. For the expansion this gives false, true, and for the collapse
    // true, false.
    EXPECT_EQ(expandedDuring, (std::vector<bool>{false, true, true, false}));

    log.clear();
    onNotify = [&](const ui::Notify& n) -> ui::Result {
        return n.code == NotifyCode::treeItemExpanding ? 1 : 0;
    };
    // The veto makes expand return false after a single notification; "expanded" is sent only when
    // the state has really changed.
    EXPECT_FALSE(tree.expand(a, ExpandAction::expand));
    EXPECT_EQ(log, (Log{"expanding A +"}));
    EXPECT_FALSE(tree.isExpanded(a));
}

TEST_F(TreeFixture, NestedExpansionDuringTheExpandingNotificationDoesNotNotifyAgain) {
    // The placeholder pattern: the handler replaces the children and expands the item itself.
    TreeItem* category = add(nullptr, "Category");
    // The empty child is needed because expanding an item without children does nothing and would
    // never call the handler.
    add(category, "");
    onNotify = [&](const ui::Notify& n) -> ui::Result {
        if (n.code != NotifyCode::treeItemExpanding) return 0;
        tree.deleteItem(tree.firstChild(n.newItem));
        add(n.newItem, "Object 1");
        add(n.newItem, "Object 2");
        // The nested call takes effect at once and returns true, but adds no notifications of its
        // own. The log below therefore holds one pair, from the outer expansion.
        EXPECT_TRUE(tree.expand(n.newItem, ExpandAction::expand));
        EXPECT_TRUE(tree.isExpanded(n.newItem));
        return 0;
    };
    // The handler deletes the item passed here while the call is still running, so ensureVisible
    // must cope with its target vanishing once the parent has been expanded.
    tree.ensureVisible(tree.firstChild(category));
    EXPECT_EQ(log, (Log{"expanding Category +", "expanded Category +"}));
    EXPECT_EQ(visibleTexts(), (Log{"Category", "Object 1", "Object 2"}));
}

TEST_F(TreeFixture, CollapsingAnAncestorOfTheCaretMovesTheCaretToIt) {
    TreeItem* a = add(nullptr, "A");
    TreeItem* a1 = add(a, "A1");
    // This also expands A, which the collapse below needs in order to have something to do.
    tree.selectCaret(a1);
    log.clear();
    tree.expand(a, ExpandAction::collapse);
    // The caret moves only after the collapse is complete, so a handler of "changing" finds A
    // already closed. The move keeps the caret off a hidden row.
    EXPECT_EQ(log, (Log{"expanding A -", "expanded A -", "changing A1>A unknown",
                        "changed A1>A unknown"}));
    EXPECT_EQ(tree.caret(), a);
}

TEST_F(TreeFixture, SortedInsertionIsCaseInsensitiveByCodePoint) {
    struct Case {
        std::vector<std::string> inserted;
        std::vector<std::string> expected;
    };
    // Digits compare as characters, which puts "Sheet10" before "Sheet2". The literals around "b"
    // are split because b is a hex digit and would otherwise be read as part of the escape before
    // it.
    const Case cases[] = {
        {{"b", "C", "a"}, {"a", "b", "C"}},
        {{"z",
          "\xC3\x84"
          "b",
          "A"},
         {"A", "z",
          "\xC3\x84"
          "b"}},  // Äb folds to äb, after z
        {{"Sheet10", "Sheet2", "Sheet1"}, {"Sheet1", "Sheet10", "Sheet2"}},
        {{"x", "X", "x"}, {"x", "X", "x"}},  // equal texts keep their insertion order
        {{"\xC3\xA9", "\xC3\x89t\xC3\xA9", "E"}, {"E", "\xC3\xA9", "\xC3\x89t\xC3\xA9"}},
        {{"", "a", ""}, {"", "", "a"}},
    };
    for (const Case& c : cases) {
        tree.deleteAllItems();
        TreeItem* parent = add(nullptr, "P");
        for (const std::string& text : c.inserted)
            tree.insertItem(parent, TreeView::InsertPos::sorted(), text);
        EXPECT_EQ(childTexts(parent), c.expected);
        // sortChildren orders the same way.
        TreeItem* other = add(nullptr, "Q");
        for (const std::string& text : c.inserted) add(other, text);
        // Equal texts must keep their order here too, so the sort has to be stable: "x", "X", "x"
        // stays as inserted.
        tree.sortChildren(other);
        EXPECT_EQ(childTexts(other), c.expected);
    }
}

TEST_F(TreeFixture, InsertPositionsAndSiblingQueries) {
    TreeItem* b = add(nullptr, "b");
    TreeItem* a = tree.insertItem(nullptr, TreeView::InsertPos::first(), "a");
    TreeItem* c = tree.insertItem(nullptr, TreeView::InsertPos::after(b), "c");
    tree.insertItem(nullptr, TreeView::InsertPos::after(a), "a2");
    // b was added first; a went in front of it, c behind it, and a2 directly after a, which pushed
    // b to index 2.
    EXPECT_EQ(childTexts(nullptr), (Log{"a", "a2", "b", "c"}));
    EXPECT_EQ(tree.childCount(nullptr), 4);
    EXPECT_EQ(tree.indexOf(c), 3u);
    EXPECT_EQ(tree.childAt(nullptr, 2), b);
    EXPECT_EQ(tree.childAt(nullptr, 4), nullptr);
    EXPECT_EQ(tree.value(a), 0);
    EXPECT_EQ(tree.parent(a), nullptr);
    EXPECT_EQ(tree.root(), a);
    EXPECT_EQ(tree.lastChild(nullptr), c);
}

TEST_F(TreeFixture, VisibleWalkFollowsExpansion) {
    TreeItem* a = add(nullptr, "A");
    TreeItem* a1 = add(a, "A1");
    add(a1, "A1a");
    add(a, "A2");
    TreeItem* b = add(nullptr, "B");
    add(b, "B1");
    EXPECT_EQ(visibleTexts(), (Log{"A", "B"}));
    tree.expand(a, ExpandAction::expand);
    tree.expand(b, ExpandAction::expand);
    EXPECT_EQ(visibleTexts(), (Log{"A", "A1", "A2", "B", "B1"}));
    tree.expand(a1, ExpandAction::expand);
    const Log all{"A", "A1", "A1a", "A2", "B", "B1"};
    EXPECT_EQ(visibleTexts(), all);
    EXPECT_EQ(tree.visibleCount(), all.size());
    for (std::size_t row = 0; row < all.size(); ++row) {
        TreeItem* item = tree.visibleAt(row);
        EXPECT_EQ(tree.text(item), all[row]);
        EXPECT_EQ(tree.rowOf(item), row);
    }
    // Backwards with prevVisible.
    Log backwards;
    for (TreeItem* item = tree.lastVisible(); item; item = tree.prevVisible(item))
        backwards.push_back(tree.text(item));
    EXPECT_EQ(backwards, (Log{"B1", "B", "A2", "A1a", "A1", "A"}));
    // A window of rows.
    Log window;
    // The arguments are a first row and a number of rows: starting at row 2, three rows.
    for (TreeItem* item : tree.visibleItems(2, 3)) window.push_back(tree.text(item));
    EXPECT_EQ(window, (Log{"A1a", "A2", "B"}));
    // Collapsing hides the descendants but keeps their expanded state.
    tree.expand(a, ExpandAction::collapse);
    EXPECT_EQ(visibleTexts(), (Log{"A", "B", "B1"}));
    // A1 is still in the tree, but under a collapsed parent it has no row, hence nullopt rather
    // than a number.
    EXPECT_EQ(tree.rowOf(a1), std::nullopt);
    tree.expand(a, ExpandAction::expand);
    // A1 was never collapsed itself, so reopening A brings A1a back without another expand call.
    EXPECT_EQ(visibleTexts(), all);
}

TEST_F(TreeFixture, HitTestsAgreeWithItemRectangles) {
    ui::ImageList images(16, 15);
    images.add(24390);
    tree.setImageList(&images);
    TreeItem* a = add(nullptr, "Alpha");
    TreeItem* a1 = add(a, "One");
    tree.expand(a, ExpandAction::expand);

    // Lines at root: a root item's label starts one indent in, past the icon and its gap.
    const ui::Rect label = *tree.itemRect(a1, true);
    // A1 is on level two, so its label starts after two indents of 19, an icon of 16 and a gap of
    // 3, at x = 57. Three characters of 6 pixels plus 4 of padding end it at 79. As the second row
    // it spans y 16 to 32.
    EXPECT_EQ(label, (ui::Rect{19 * 2 + 16 + 3, 16, 19 * 2 + 16 + 3 + 3 * 6 + 4, 32}));
    EXPECT_EQ(*tree.itemRect(a1, false), (ui::Rect{0, 16, 200, 32}));
    // A1 has no children, so firstChild passes null, and the answer is nullopt instead of a
    // rectangle.
    EXPECT_EQ(tree.itemRect(tree.firstChild(a1), true), std::nullopt);

    struct Case {
        ui::Point pt;
        TreeItem* item;
        TreeView::HitTest::Where where;
    };
    // Right edges are exclusive: x 78 is still on the label, 79 is to its right. The gap before
    // the label counts as icon. A point at y 40 lies below both rows, which end at 32.
    const Case cases[] = {
        {{label.left, label.top}, a1, TreeView::HitTest::onLabel},
        {{label.right - 1, label.bottom - 1}, a1, TreeView::HitTest::onLabel},
        {{label.right, label.top}, a1, TreeView::HitTest::onRight},
        {{label.left - 1, label.top}, a1, TreeView::HitTest::onIcon},
        {{19 + 5, 5}, a, TreeView::HitTest::onIcon},
        {{5, 5}, a, TreeView::HitTest::onButton},
        {{19 + 5, 20}, a1, TreeView::HitTest::onIndent},  // a1 has no children: no button
        {{5, 40}, nullptr, TreeView::HitTest::nowhere},
        {{-1, 5}, nullptr, TreeView::HitTest::nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
        const TreeView::HitTest hit = tree.hitTest(c.pt);
        EXPECT_EQ(hit.item, c.item);
        EXPECT_EQ(hit.where, c.where);
    }
    // Scrolling moves rectangles and hits together.
    add(nullptr, "B");
    // With these there are 23 rows for a view of ten, so the tree can really scroll. The position
    // counts rows, not pixels: 1 puts A1 at the top.
    for (int i = 0; i < 20; ++i) add(nullptr, "R" + std::to_string(i));
    tree.setScrollPos(1);
    EXPECT_EQ(tree.firstVisible(), a1);
    EXPECT_EQ(tree.itemRect(a1, true)->top, 0);
    EXPECT_EQ(tree.hitTest({label.left, 0}).item, a1);
}

TEST_F(TreeFixture, MouseInputNotifiesTheOwnerFirst) {
    TreeItem* a = add(nullptr, "A");
    TreeItem* a1 = add(a, "A1");
    const ui::Rect label = *tree.itemRect(a, true);
    const ui::Point onA{label.left + 1, label.top + 1};
    tree.mouseDown(onA, ui::keyControl);
    tree.mouseDown(onA);  // already the caret: click only
    // A double click on the label also toggles the item, after the owner has been told of the
    // click.
    tree.doubleClick(onA);
    EXPECT_EQ(log, (Log{"click A", "changing ->A mouse", "changed ->A mouse", "click A",
                        "dblclick A", "expanding A +", "expanded A +"}));
    log.clear();
    tree.clickButton(a);
    EXPECT_EQ(log, (Log{"click A", "expanding A -", "expanded A -"}));
    log.clear();
    // A1 needs a visible row again before its label rectangle is used for the right click. That
    // row spans y 16 to 32, so y 17 hits it.
    tree.expand(a, ExpandAction::expand);
    log.clear();
    tree.rightClick({tree.itemRect(a1, true)->left + 1, 17});
    // The right click leaves the caret alone: no selection lines appear. A1 is the drop highlight
    // only while the owner handles the notification.
    EXPECT_EQ(log, (Log{"rclick A1 drop A1"}));
    EXPECT_EQ(tree.dropHighlight(), nullptr);
    EXPECT_FALSE(tree.isDropHighlighted(a1));
}

TEST_F(TreeFixture, KeyboardMovesTheCaret) {
    TreeItem* a = add(nullptr, "A");
    add(a, "A1");
    add(nullptr, "B");
    tree.selectCaret(a);
    log.clear();
    tree.keyDown(ui::TreeKey::right);  // expands
    tree.keyDown(ui::TreeKey::right);  // steps into
    tree.keyDown(ui::TreeKey::down);
    tree.keyDown(ui::TreeKey::left);  // B has no children: nothing
    // Up goes to the previous visible row, not the previous sibling. A is still expanded, so from
    // B the caret lands on A1.
    tree.keyDown(ui::TreeKey::up);
    EXPECT_EQ(log, (Log{"expanding A +", "expanded A +", "changing A>A1 keyboard",
                        "changed A>A1 keyboard", "changing A1>B keyboard", "changed A1>B keyboard",
                        "changing B>A1 keyboard", "changed B>A1 keyboard"}));
}

TEST_F(TreeFixture, PaintSendsCustomDrawForRowsInViewOnly) {
    for (int i = 0; i < 1000; ++i) add(nullptr, "Item " + std::to_string(i));
    tree.setScrollPos(500);
    std::vector<std::string> stages;
    onNotify = [&](const ui::Notify& n) -> ui::Result {
        if (n.code != NotifyCode::customDraw) return 0;
        const ui::CustomDraw& d = *n.draw;
        // Item stages are sent only if the answer to the first stage asks for them; with 0 here
        // the list of stages would stay empty.
        if (d.stage == ui::CustomDraw::prePaint) return ui::customDrawNotifyItemDraw;
        stages.push_back(std::string(d.stage == ui::CustomDraw::itemPrePaint ? "pre " : "post ") +
                         name(d.item) + " " + std::to_string(d.textRect.top));
        // For this row the handler draws the text itself, suppresses the default drawing and asks
        // for a post-paint call. The other rows get no second call.
        if (d.stage == ui::CustomDraw::itemPrePaint && tree.text(d.item) == "Item 501") {
            d.canvas->textOut(d.textRect.left, d.textRect.top, "custom");
            return ui::customDrawSkipDefault | ui::customDrawNotifyPostPaint;
        }
        return ui::customDrawDefault;
    };
    ui::RecordingCanvas canvas;
    // With state calls left out of the record, each drawn row yields one line, so lines()[0] is
    // the first row in view.
    canvas.setRecordState(false);
    tree.invalidate();
    tree.paint(canvas);
    EXPECT_FALSE(tree.needsPaint());
    ASSERT_EQ(stages.size(), 11u);  // 160 px / 16 px rows, one post-paint
    EXPECT_EQ(stages[0], "pre Item 500 0");
    // The post-paint call for a row comes before the next row starts, which is why it stands at
    // index 2 and not at the end.
    EXPECT_EQ(stages[2], "post Item 501 16");
    EXPECT_EQ(stages.back(), "pre Item 509 144");
    // Default text starts 2 pixels inside the text rectangle: 19 for the indent plus 2 is 21. The
    // custom text below was drawn at the rectangle's own left edge, 19.
    EXPECT_EQ(canvas.lines()[0], "text 21 0 \"Item 500\"");
    EXPECT_EQ(canvas.lines()[1], "text 19 16 \"custom\"");
    EXPECT_EQ(canvas.lines().size(), 10u) << canvas.str();
}

TEST_F(TreeFixture, HandlesSurviveDeletionInsideNotifications) {
    TreeItem* a = add(nullptr, "A");
    TreeItem* a1 = add(a, "A1");
    add(nullptr, "B");
    // The expanding handler deletes the item that is being selected.
    onNotify = [&](const ui::Notify& n) -> ui::Result {
        // selectCaret expands A to reveal A1, so this runs in the middle of that call and removes
        // the item it is working on.
        if (n.code == NotifyCode::treeItemExpanding) tree.deleteItem(a1);
        return 0;
    };
    EXPECT_FALSE(tree.selectCaret(a1, SelAction::byMouse));
    // contains must accept the handle of a deleted item and answer false; the random test below
    // relies on this to drop dead handles.
    EXPECT_FALSE(tree.contains(a1));
    EXPECT_EQ(name(tree.caret()), "A");  // moved to the parent when it was deleted
    EXPECT_EQ(tree.count(), 2u);
}

// Random inserts, deletions, expansions and sorts; the order-statistic
// answers must match a plain walk of the sibling lists.
TEST_F(TreeFixture, IndexedQueriesMatchAPlainWalkUnderRandomEdits) {
    // The fixed seed makes every run repeat the same edits, so a failing step can be reproduced.
    std::mt19937 rng(1234);
    std::vector<TreeItem*> items;
    const auto pick = [&]() -> TreeItem* {
        return items.empty()
                   ? nullptr
                   : items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(rng)];
    };
    const auto check = [&] {
        // The visible walk by hand: depth first through expanded items.
        std::vector<TreeItem*> walk;
        std::vector<TreeItem*> stack;
        // Children are pushed last to first so that the first one is popped first, which gives the
        // order from top to bottom.
        for (TreeItem* c = tree.lastChild(nullptr); c; c = tree.prevSibling(c)) stack.push_back(c);
        while (!stack.empty()) {
            TreeItem* x = stack.back();
            stack.pop_back();
            walk.push_back(x);
            if (tree.isExpanded(x))
                for (TreeItem* c = tree.lastChild(x); c; c = tree.prevSibling(c))
                    stack.push_back(c);
        }
        ASSERT_EQ(tree.visibleCount(), walk.size());
        for (std::size_t row = 0; row < walk.size(); ++row) {
            ASSERT_EQ(tree.visibleAt(row), walk[row]);
            ASSERT_EQ(tree.rowOf(walk[row]), row);
        }
        ASSERT_EQ(tree.visibleAt(walk.size()), nullptr);
        ASSERT_EQ(std::vector<TreeItem*>(tree.visibleItems().begin(), tree.visibleItems().end()),
                  walk);
        for (TreeItem* item : items) {
            std::size_t index = 0;
            // The index is found by counting steps back to the first sibling, independently of the
            // tree's own index. childAt must then lead back to the same item.
            for (TreeItem* s = tree.prevSibling(item); s; s = tree.prevSibling(s)) ++index;
            ASSERT_EQ(tree.indexOf(item), index);
            ASSERT_EQ(tree.childAt(tree.parent(item), index), item);
        }
        ASSERT_EQ(tree.count(), items.size());
    };
    for (int step = 0; step < 3000; ++step) {
        // Half of the values insert, two in ten toggle, one sorts and two delete. Deletion waits
        // for more than 20 items, so the tree can grow before it shrinks.
        const int op = std::uniform_int_distribution<int>(0, 9)(rng);
        TreeItem* target = pick();
        if (op <= 4 || items.empty()) {
            // Even values insert below the target, which deepens the tree, and odd ones beside it.
            // With items present, only op 3 uses after(target), and its parent is the target's
            // own, so the two always match.
            TreeItem* parent = op % 2 ? tree.parent(target) : target;
            const TreeView::InsertPos where[] = {
                TreeView::InsertPos::first(), TreeView::InsertPos::last(),
                TreeView::InsertPos::sorted(), TreeView::InsertPos::after(target)};
            const std::string text(
                1, static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(rng)));
            items.push_back(tree.insertItem(parent, where[op % 4], op % 3 ? text : "X" + text));
        } else if (op <= 6) {
            tree.expand(target, ExpandAction::toggle);
        } else if (op == 7) {
            tree.sortChildren(tree.parent(target));
        } else if (items.size() > 20) {
            tree.deleteItem(target);
            // Deleting the target also removes its descendants, so each handle the tree no longer
            // holds has to go, or a later pick could return a deleted item.
            std::erase_if(items, [&](TreeItem* item) { return !tree.contains(item); });
        }
        if (step % 150 == 0) {
            check();
            // A failed ASSERT inside the lambda leaves only the lambda, so the test has to stop
            // itself here.
            if (HasFatalFailure()) return;
        }
    }
    // The last check in the loop is at step 2850; this one covers the edits made after it.
    check();
}

}  // namespace
