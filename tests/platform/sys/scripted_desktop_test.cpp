/*
 * Drives a ScriptedDesktop through message boxes, hot keys, key states and strokes, the clock,
 * file dialogs and shell opens, and checks both the answers given and the record kept. Each test
 * builds its own desktop, so no state passes between tests. Answers are queued before the call
 * that uses them, and a call with nothing queued gets a fixed fallback. takeBoxes and
 * takeKeyStrokes hand over what was gathered and leave that record empty.
 */
#include "platform/sys/scripted_desktop.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(ScriptedDesktop, QueuedAnswersThenDefaultButton) {
    ScriptedDesktop desktop;
    // One queued answer serves one box. The four later boxes fall back to the default button: yes
    // for yesNo and yesNoCancel, ok for ok and okCancel.
    desktop.queueAnswer(Answer::no);
    EXPECT_EQ(
        desktop.messageBox(nullptr, "Are you sure?", "Vellumax", Buttons::yesNo, Icon::warning),
        Answer::no);
    EXPECT_EQ(desktop.messageBox(nullptr, "Again?", "Vellumax", Buttons::yesNo, Icon::warning),
              Answer::yes);
    EXPECT_EQ(desktop.messageBox(nullptr, "Sure?", "", Buttons::yesNoCancel, Icon::question),
              Answer::yes);
    EXPECT_EQ(desktop.messageBox(nullptr, "Done.", "Vellumax", Buttons::ok, Icon::none),
              Answer::ok);
    EXPECT_EQ(desktop.messageBox(nullptr, "Go?", "Vellumax", Buttons::okCancel, Icon::none),
              Answer::ok);

    const auto boxes = desktop.takeBoxes();
    // The assertion ends the test on a wrong size, so the indexing below can't run past the end.
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].caption, "Vellumax");
    EXPECT_EQ(boxes[0].text, "Are you sure?");
    EXPECT_EQ(boxes[0].buttons, Buttons::yesNo);
    EXPECT_EQ(boxes[0].icon, Icon::warning);
    EXPECT_EQ(boxes[0].answer, Answer::no);
    EXPECT_EQ(boxes[1].answer, Answer::yes);
    EXPECT_TRUE(desktop.boxes().empty());
}

TEST(ScriptedDesktop, HotKeys) {
    ScriptedDesktop desktop;
    // The made-up address serves only as an identity to compare with the stored owner; nothing in
    // the test dereferences it.
    auto* pane = reinterpret_cast<ui::Window*>(0x10);
    EXPECT_TRUE(desktop.registerHotKey(pane, 100, modAlt, keys::right));
    EXPECT_TRUE(desktop.registerHotKey(pane, 700, modAlt | modShift, keys::right));
    EXPECT_FALSE(desktop.registerHotKey(pane, 200, modAlt, keys::right));  // chord taken
    desktop.reserveHotKey(modAlt, keys::letter('s'));
    // No id holds this chord, yet the reservation alone refuses it. The result also relies on
    // letter('s') and letterS naming the same key.
    EXPECT_FALSE(desktop.registerHotKey(pane, 900, modAlt, keys::letterS));
    EXPECT_EQ(desktop.hotKeyFor(modAlt | modShift, keys::right), 700);
    EXPECT_EQ(desktop.hotKeyFor(modAlt, keys::left), std::nullopt);
    EXPECT_TRUE(desktop.isHotKeyRegistered(100));
    EXPECT_TRUE(desktop.unregisterHotKey(pane, 100));
    EXPECT_FALSE(desktop.unregisterHotKey(pane, 100));
    EXPECT_FALSE(desktop.unregisterHotKey(pane, 1100));
    EXPECT_FALSE(desktop.isHotKeyRegistered(100));
    // Only id 700 is left: 200 and 900 were refused and 100 was removed.
    ASSERT_EQ(desktop.registeredHotKeys().size(), 1u);
    EXPECT_EQ(desktop.registeredHotKeys()[0].owner, pane);
}

TEST(ScriptedDesktop, StatesKeystrokesAndClock) {
    LocalTime start;
    start.year = 2007, start.month = 1, start.day = 5, start.hour = 15, start.minute = 45;
    ScriptedDesktop desktop(start, "/tmp/data");
    desktop.setKeyDown(Key::control, true);
    EXPECT_TRUE(desktop.keyDown(Key::control));
    EXPECT_FALSE(desktop.keyDown(Key::shift));
    desktop.sendKeys(
        {{keys::shift, true}, {keys::f2, true}, {keys::f2, false}, {keys::shift, false}});
    EXPECT_EQ(desktop.takeKeyStrokes(),
              (std::vector<KeyStroke>{
                  {keys::shift, true}, {keys::f2, true}, {keys::f2, false}, {keys::shift, false}}));
    EXPECT_TRUE(desktop.takeKeyStrokes().empty());
    // The clock advances in milliseconds, so 60000 turns 15:45 into 15:46.
    desktop.virtualClock().advance(60000);
    EXPECT_EQ(desktop.clock().now().minute, 46);
    EXPECT_EQ(desktop.userDataHome(), "/tmp/data");
    // With no answer queued the dialog reports nullopt, as if the user had cancelled it.
    EXPECT_EQ(desktop.openFileDialog("Open", "Workbooks|*.xlsx", true), std::nullopt);
    desktop.queueFileDialogAnswer(std::vector<std::string>{"/tmp/a.xlsx"});
    EXPECT_EQ(desktop.openFileDialog("Open", "Workbooks|*.xlsx", true),
              (std::vector<std::string>{"/tmp/a.xlsx"}));
    EXPECT_TRUE(desktop.shellOpen("/tmp/help.chm"));
    EXPECT_EQ(desktop.takeShellOpens(), std::vector<std::string>{"/tmp/help.chm"});
}

}  // namespace
}  // namespace sys
