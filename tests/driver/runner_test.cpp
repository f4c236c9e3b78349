/*
 * Runs driver scripts against an application with the add-in linked in and checks the errors and
 * dumps that come back. Answers are queued before they are needed: a script line stores a
 * password, a dialog action or a menu choice, and the prompt, dialog or popup takes it when it
 * appears. What happened is noted in order and read back with the dump commands, and dumping
 * messages or dialogs empties what was noted. Tests therefore queue first, act through the
 * application or desktop objects next, and dump last.
 */
#include "driver/runner.h"

#include <gtest/gtest.h>

#include "driver/script_reader.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/error.h"
#include "platform/office/command_bars.h"
#include "platform/sys/scripted_desktop.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "support/runner_fixture.h"

namespace driver {
namespace {

using testing_support::RunnerFixture;

TEST(Runner, LinesThatCannotBeCarriedOutNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"frobnicate\n", "line 1: unknown command \"frobnicate\""},
        {"# a comment\n\nactivate Nope\n", "line 3: no such workbook \"Nope\""},
        {"new\nexpand Book1>Nothing\n",
         "line 2: no such item \"Nothing\" under \"Book1\" of the Home tree"},
        {"new\nexpand Book1>#2>#14\n",
         "line 2: no such item #14 under \"Book1\" > #2 of the Home tree"},
        {"new\nexpand \"Book1>Comments\"\n",
         "line 2: no such item \"Book1>Comments\" at the top of the Home tree (quote each label "
         "on its own: \"A\" > \"B\")"},
        {"new\ncell Book1 Sheet9 A1 x\n", "line 2: no such sheet \"Sheet9\" in \"Book1\""},
        {"new\ncell Book1 Sheet1 A0 x\n", "line 2: The reference is not valid."},
        {"tab Elsewhere\n", "line 1: no such tab \"Elsewhere\""},
        {"tick soon\n", "line 1: tick: milliseconds \"soon\" is not a number"},
        {"answer Maybe\n", "line 1: unknown answer \"Maybe\""},
        {"dump tree Nowhere\n", "line 1: no such tree \"Nowhere\""},
        {"new extra\n", "line 1: new: unexpected \"extra\""},
        {"sheet Book1\n", "line 1: no such workbook \"Book1\""},
        {"cell \"unterminated\n", "line 1: unterminated string"},
        {"key alt+banana\n", "line 1: unknown keys \"alt+banana\""},
        {"dialog 31680 wiggle 28767\n", "line 1: dialog: unknown action \"wiggle\""},
        {"dialog 31680 check 28767 maybe\n", "line 1: dialog check: \"maybe\" is neither"},
        {"new\nsave Book1\n", "line 2: save: \"Book1\" has never been saved; give a path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new application for each case, so Book1 exists only where the script itself says
        // "new".
        RunnerFixture f;
        try {
            f.run(c.script);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            // Only the beginning is compared, so an expected text may stop early, as the one
            // ending in "is neither" does.
            EXPECT_EQ(std::string(error.what()).substr(0, std::string(c.error).size()), c.error)
                << error.what();
        }
    }
}

TEST(Runner, PathsTakeQuotedLabelsAndChildNumbers) {
    RunnerFixture f;
    // Sheet1 is made active so that the click on "My Sheet" has something to change.
    f.run("new\nsheet Book1 \"My Sheet\"\nactivate Book1 Sheet1\ntab Sheets\n");
    std::string out = f.run("click \"Book1\" > \"My Sheet:000\"\ndump excel\n");
    EXPECT_NE(out.find("sheet \"My Sheet\" worksheet visible=-1 protected=0 active"),
              std::string::npos)
        << out;
    out = f.run("click Book1>#2\ndump excel\n");
    EXPECT_NE(out.find("sheet \"Sheet2\" worksheet visible=-1 protected=0 active"),
              std::string::npos)
        << out;
}

// The application's password prompt is answered from the script's queue while
// the pane's timer runs (and may retitle it); prompts and printing join the
// message boxes in the order they happened, and no password is printed.
TEST(Runner, PromptsAndPrintingJoinTheMessagesInOrder) {
    RunnerFixture f;
    // Two answers wait in the queue: the first prompt takes "secret", the second is cancelled.
    f.run("new\npassword secret\npassword cancel\n");
    auto wb = f.runner().application().workbook("Book1");
    excel::ProtectArgs args;
    args.password = "secret";
    wb->worksheet(1)->protect(args);
    auto& pane = f.addin().pane();
    pane.unprotect.unprotectTitle = "Unprotect Jan";
    // The request is served once: the first prompt below shows "Unprotect Jan", the second has the
    // usual title again.
    pane.unprotect.unprotectTitleRequested = true;
    wb->worksheet(2)->printOut();
    // With no password given, the application has to ask, which is what brings up the prompt.
    wb->worksheet(1)->unprotect(std::nullopt);
    wb->worksheet(1)->protect(args);
    // The cancelled prompt makes unprotect throw, and the sheet stays protected, as the last line
    // checks.
    EXPECT_THROW(wb->worksheet(1)->unprotect(std::nullopt), excel::Error);
    wb->worksheet(3)->printOut();
    EXPECT_EQ(f.run("dump messages\n"),
              "print \"Book1\" \"Sheet2\"\n"
              "prompt \"Unprotect Jan\" -> typed\n"
              "prompt \"Unprotect Sheet\" -> cancel\n"
              "print \"Book1\" \"Sheet3\"\n");
    EXPECT_TRUE(wb->worksheet(1)->protectContents());
}

TEST(Runner, DialogsAreDrivenByTheirQueueAndPrintedAsTheyClosed) {
    RunnerFixture f;
    // These actions are stored before dialog 31680 exists and carried out once it opens.
    f.run(
        "dialog 31680 check 28767 on\ndialog 31680 set 28768 \"top secret\"\n"
        "dialog 31680 press 28741\n");
    auto& desktop = f.runner().desktop();
    // Shown before the dialog, so that the dump can prove the order across the different kinds of
    // entries.
    desktop.messageBox(nullptr, "before", "Vellumax", sys::Buttons::ok, sys::Icon::none);
    // The handler reacts only to control 28741, so the queued press is what ends the dialog, and
    // the 1 given to end() comes back as the result.
    int result = desktop.modalDialog(31680, nullptr, [](ui::Dialog& d, const ui::DialogMessage& m) {
        auto* command = std::get_if<ui::DialogCommand>(&m);
        if (command && command->controlId == 28741) d.end(1);
    });
    EXPECT_EQ(result, 1);
    f.runner().noteMessage("menu \"VellumaxPopup\" -> none");
    EXPECT_EQ(f.run("dump messages\n"),
              "message caption=\"Vellumax\" text=\"before\" answer=OK\n"
              "modal 31680 \"Protect selected sheets\" -> 1\n"
              "menu \"VellumaxPopup\" -> none\n");
    std::string dialogs = f.run("dump dialogs\n");
    // Cuts the dump at the end of the line that first mentions 28767, so everything up to and
    // including the check box is compared exactly.
    EXPECT_EQ(dialogs.substr(0, dialogs.find('\n', dialogs.find("28767"))),
              "dialog 31680 \"Protect selected sheets\" -> 1\n"
              "  control -1 group \"Password (optional)\"\n"
              "  control 28767 check \"Protect with password\" checked");
    // The password never shows.
    EXPECT_NE(dialogs.find("  control 28768 masked \"***\"\n"), std::string::npos) << dialogs;
    EXPECT_EQ(dialogs.find("secret"), std::string::npos);
    // Both lists were dumped above, so a second dump prints nothing.
    EXPECT_EQ(f.run("dump dialogs\ndump messages\n"), "");
}

TEST(Runner, PopupMenusTakeTheQueuedChoiceAndAreNotedAndDumped) {
    RunnerFixture f;
    auto bar = f.runner().application().commandBars()->add(std::string("VellumaxPopupSort"),
                                                           office::barPosition::popup);
    // Records the caption of each button clicked. The buttons are given its address, so it must
    // live as long as the menu is shown.
    struct Sink : office::ButtonClickSink {
        std::vector<std::string> clicked;
        void click(office::CommandBarButtonPtr c, bool&) override {
            clicked.push_back(c->caption());
        }
    } sink;
    for (const char* caption : {"A-Z &Alphabetical", "Hidden", "Pictured"}) {
        auto button = std::dynamic_pointer_cast<office::CommandBarButton>(
            bar->controls()->add(office::controlType::button));
        button->setCaption(caption);
        button->connectClick(&sink);
    }
    // Items count from 1 in the order they were added: the first gets a face, the second is
    // hidden, the third starts a group and has a picture.
    auto controls = bar->controls();
    std::dynamic_pointer_cast<office::CommandBarButton>(controls->item(1))->setFaceId(3157);
    controls->item(2)->setVisible(false);
    controls->item(3)->setBeginGroup(true);
    std::dynamic_pointer_cast<office::CommandBarButton>(controls->item(3))
        ->setPicture(sys::loadPicture(f.addin().host().addinFolder + "/show.bmp"));

    // The choice is written without the ampersand and still finds "A-Z &Alphabetical".
    f.run("choose \"A-Z Alphabetical\"\nchoose none\n");
    bar->showPopup();
    bar->showPopup();
    bar->showPopup();  // nothing queued
    // Three showings give one click: the first takes the caption, the second "none", and the third
    // finds the queue empty and counts as none.
    EXPECT_EQ(sink.clicked, std::vector<std::string>{"A-Z &Alphabetical"});
    EXPECT_EQ(f.run("dump messages\ndump menu\n"),
              "menu \"VellumaxPopupSort\" -> \"A-Z &Alphabetical\"\n"
              "menu \"VellumaxPopupSort\" -> none\n"
              "menu \"VellumaxPopupSort\" -> none\n"
              "item \"A-Z &Alphabetical\" visible face=3157\n"
              "item \"Hidden\" hidden icon=none\n"
              "item \"Pictured\" visible group picture=\"show.bmp\"\n");

    // A hidden item cannot be chosen: the line that showed the menu fails.
    f.run("choose Hidden\n");
    // showPopup itself returns normally and the failure is left in menuError. No script line is
    // running here, so the test reads it directly.
    bar->showPopup();
    EXPECT_EQ(
        f.runner().menuError,
        std::optional<std::string>("choose: no visible item \"Hidden\" in \"VellumaxPopupSort\""));
}

}  // namespace
}  // namespace driver
