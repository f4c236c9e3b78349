#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include "platform/sys/scripted_desktop.h"

namespace ui {
namespace {

using Action = sys::ScriptedDesktop::DialogAction;

Action press(int control) { return {Action::Kind::press, control, {}, false, -1}; }
Action set(int control, std::string text) {
    return {Action::Kind::set, control, std::move(text), false, -1};
}
Action check(int control) { return {Action::Kind::check, control, {}, true, -1}; }

// A procedure in the manner of the add-in's: the check box enables the two edits, the default
// button ends with idOk when the edits agree, Cancel and closing end with idCancel.
void protectLikeProc(Dialog& dialog, const DialogMessage& message, std::vector<std::string>& log) {
    if (std::holds_alternative<DialogInit>(message)) {
        dialog.setEnabled(28768, false);
        dialog.setEnabled(28769, false);
        log.push_back("init");
        return;
    }
    const auto& command = std::get<DialogCommand>(message);
    log.push_back("command " + std::to_string(command.controlId));
    if (command.controlId == 28767) {
        dialog.setEnabled(28768, dialog.isChecked(28767));
        dialog.setEnabled(28769, dialog.isChecked(28767));
    } else if (command.controlId == 28741) {
        if (dialog.text(28768) == dialog.text(28769)) dialog.end(idOk);
    } else if (command.controlId == 28742 || command.controlId == idCancel) {
        dialog.end(idCancel);
    }
}

TEST(DialogTemplates, EveryResourceIsWellFormed) {
    const auto& all = dialogTemplates();
    ASSERT_GE(all.size(), 2u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& t = all[i];
        if (i > 0) {
            EXPECT_LT(all[i - 1].id, t.id) << "ids are unique";
        }
        EXPECT_FALSE(t.title.empty()) << t.id;
        int defaults = 0;
        for (const auto& c : t.controls) {
            EXPECT_GE(c.x, 0) << t.id << " control " << c.id;
            EXPECT_LE(c.x + c.width, t.width) << t.id << " control " << c.id;
            // A combo box's height includes its drop-down list, which may reach past the dialog.
            if (c.kind != ControlKind::comboBox) {
                EXPECT_LE(c.y + c.height, t.height) << t.id << " control " << c.id;
            }
            if (c.style & controlStyle::defaultButton) ++defaults;
        }
        EXPECT_EQ(defaults, 1) << t.id;
        EXPECT_EQ(findDialogTemplate(t.id), &t);
    }
    EXPECT_EQ(findDialogTemplate(4), nullptr);
    ASSERT_NE(findDialogTemplate(31680), nullptr);
    EXPECT_EQ(findDialogTemplate(31680)->title, "Protect selected sheets");
    EXPECT_EQ(findDialogTemplate(31679)->title, "Insert Sheets After");
}

TEST(ScriptedDialog, QueuedActionsRunInOrderAndDisabledControlsTakeNoInput) {
    sys::ScriptedDesktop desktop;
    std::vector<std::string> log;
    // Typed before the box is ticked: the edit is disabled and keeps nothing.
    desktop.queueDialogAction(31680, set(28768, "early"));
    desktop.queueDialogAction(31680, check(28767));
    desktop.queueDialogAction(31680, set(28768, "secret"));
    desktop.queueDialogAction(31680, set(28769, "secret"));
    desktop.queueDialogAction(31680, press(28741));
    desktop.queueDialogAction(31680, press(28742));  // dropped: already closed
    desktop.queueDialogAction(31679, press(28742));  // another template's
    int result = desktop.modalDialog(
        31680, nullptr, [&](Dialog& d, const DialogMessage& m) { protectLikeProc(d, m, log); });
    EXPECT_EQ(result, idOk);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "command 28767", "command 28768",
                                             "command 28769", "command 28741"}));
    ASSERT_EQ(desktop.dialogs().size(), 1u);
    const auto& shown = desktop.dialogs()[0];
    EXPECT_EQ(shown.title, "Protect selected sheets");
    EXPECT_EQ(shown.result, idOk);
    for (const auto& c : shown.controls) {
        // The procedure saw the password; the record keeps no masked text.
        if (c.source.id == 28768) {
            EXPECT_EQ(c.text, "");
        }
    }

    // Enter (idOk) presses the default button.
    log.clear();
    desktop.queueDialogAction(31680, press(idOk));
    EXPECT_EQ(
        desktop.modalDialog(31680, nullptr,
                            [&](Dialog& d, const DialogMessage& m) { protectLikeProc(d, m, log); }),
        idOk);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "command 28741"}));

    // The other template's action waits for its own dialog; with nothing queued a dialog is
    // cancelled through its procedure.
    log.clear();
    EXPECT_EQ(
        desktop.modalDialog(31680, nullptr,
                            [&](Dialog& d, const DialogMessage& m) { protectLikeProc(d, m, log); }),
        idCancel);
    EXPECT_EQ(log, (std::vector<std::string>{"init", "command 2"}));
    EXPECT_EQ(desktop.modalDialog(999, nullptr, {}), -1);
}

TEST(ScriptedDialog, ARefusalKeepsTheDialogOpenUntilTheQueueRunsOut) {
    sys::ScriptedDesktop desktop;
    std::vector<std::string> log;
    desktop.queueDialogAction(31680, check(28767));
    desktop.queueDialogAction(31680, set(28768, "a"));
    desktop.queueDialogAction(31680, press(28741));
    // A procedure that stays open on idCancel is still ended with idCancel.
    int result = desktop.modalDialog(31680, nullptr, [&](Dialog& d, const DialogMessage& m) {
        if (auto* c = std::get_if<DialogCommand>(&m); c && c->controlId == idCancel) return;
        protectLikeProc(d, m, log);
    });
    EXPECT_EQ(result, idCancel);
    EXPECT_FALSE(desktop.dialogs().back().controls.empty());
}

TEST(DialogModel, RadioGroupsCombosAndLimits) {
    const DialogTemplate& insert = *findDialogTemplate(31679);
    Dialog dialog(insert, {});
    dialog.start();
    dialog.userCheck(28757, true);
    dialog.userCheck(28758, true);
    EXPECT_FALSE(dialog.isChecked(28757));
    EXPECT_TRUE(dialog.isChecked(28758));

    dialog.userSetText(28756, "1234567890123");
    EXPECT_EQ(dialog.text(28756), "123456789");  // at most 9 characters

    for (const char* entry : {"Active sheet", "First sheet", "Last sheet"})
        dialog.addItem(28740, entry);
    dialog.setSelection(28740, 0);
    EXPECT_EQ(dialog.text(28740), "Active sheet");
    dialog.userSelect(28740, 2);
    EXPECT_EQ(dialog.selection(28740), 2);
    EXPECT_EQ(dialog.text(28740), "Last sheet");
    dialog.userSetText(28740, "Middle");
    EXPECT_EQ(dialog.selection(28740), -1);
    dialog.userSelect(28740, 7);
    EXPECT_EQ(dialog.selection(28740), -1);

    // Calls on a control the template lacks change nothing.
    dialog.setText(4242, "x");
    EXPECT_EQ(dialog.text(4242), "");
    EXPECT_TRUE(dialog.items(4242).empty());
}

}  // namespace
}  // namespace ui
