// The create-group and rename-group dialogs with their refusals.
#include <gtest/gtest.h>

#include "favorites/favorites.h"
#include "host/addin.h"
#include "platform/sys/scripted_desktop.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::RunnerFixture;

std::string sessions(RunnerFixture& runner) {
    return readAll(runner.data().file("VellumaxExcel/fileSessions.dat"));
}

TEST(GroupDialogs, CreatingRefusesEmptyBadAndDuplicateNames) {
    RunnerFixture runner;
    // The dialog steps are queued before toolbar 1 opens the modal dialog, which then plays them.
    // 28670 is the name field, 11172 the confirming button and 13673 Cancel. A refusal leaves the
    // dialog open, so the following steps go to the same one.
    std::string out = runner.run(
        "tab Favorites\n"
        "dialog 24272 set 28670 Budget\n"
        "dialog 24272 press 11172\n"
        "toolbar 1\n"
        "dialog 24272 press 11172\n"
        "dialog 24272 set 28670 v1.2\n"
        "dialog 24272 press 11172\n"
        "dialog 24272 set 28670 Budget\n"
        "dialog 24272 press 11172\n"
        "dialog 24272 press 13673\n"
        "toolbar 1\n"
        "dump messages\n");
    // A modal line is recorded when its dialog closes, hence after the messages shown from inside
    // it; 1 stands for a confirmed and 2 for a cancelled dialog.
    EXPECT_EQ(out,
              "modal 24272 \"  Create New Group\" -> 1\n"
              "message caption=\"Vellumax\" text=\"Please specify a valid name!\" answer=OK\n"
              "message caption=\"Vellumax\" text=\"The '*', '.' and ':' characters are not "
              "allowed in a group name.\" answer=OK\n"
              "message caption=\"Vellumax\" text=\"There is already a group with that name! "
              "Please change the name.\" answer=OK\n"
              "modal 24272 \"  Create New Group\" -> 2\n");
    EXPECT_EQ(sessions(runner), ":Budget\r\n");
}

// A group's present name counts as taken, so renaming Budget to Budget is refused like any
// duplicate.
TEST(GroupDialogs, RenamingShowsTheNameAndRefusesItsOwn) {
    RunnerFixture runner;
    // The dump at the end empties the message log, so the next one starts with the rename. The
    // steps for 31678 stay queued until renameGroup opens that dialog for the clicked group.
    runner.run(
        "tab Favorites\n"
        "dialog 24272 set 28670 Budget\n"
        "dialog 24272 press 11172\n"
        "toolbar 1\n"
        "click #4>Budget\n"
        "dialog 31678 set 28670 Budget\n"
        "dialog 31678 press 11172\n"
        "dialog 31678 set 28670 v1.2\n"
        "dialog 31678 press 11172\n"
        "dialog 31678 set 28670 Plans\n"
        "dialog 31678 press 11172\n"
        "dump messages\n");
    runner.addin().favorites().renameGroup();
    // Dialogs stay recorded after a message dump, so the creation dialog is listed too. The
    // controls are shown as they were at closing: the name field holds Plans while the label still
    // shows Budget.
    EXPECT_EQ(runner.run("dump messages\ndump dialogs\n"),
              "message caption=\"Vellumax\" text=\"There is already a group with that name! "
              "Please change the name.\" answer=OK\n"
              "message caption=\"Vellumax\" text=\"The '*', '.' and ':' characters are not "
              "valid characters.\" answer=OK\n"
              "modal 31678 \"Rename\" -> 1\n"
              "dialog 24272 \"  Create New Group\" -> 1\n"
              "  control -1 static \"Please specify a name for the group.\"\n"
              "  control 28670 edit \"Budget\"\n"
              "  control 11172 button \"Create\"\n"
              "  control 13673 button \"Cancel\"\n"
              "dialog 31678 \"Rename\" -> 1\n"
              "  control 28738 static \"Current name is:\"\n"
              "  control 28736 static \"Budget\"\n"
              "  control 28737 static \"Enter new name:\"\n"
              "  control 28670 edit \"Plans\"\n"
              "  control 11172 button \"OK\"\n"
              "  control 13673 button \"Cancel\"\n");
    EXPECT_EQ(sessions(runner), ":Plans\r\n");
    // The two captions are in the pane's 10-point bold font.
    const auto& rename = runner.runner().desktop().dialogs().back();
    for (const auto& control : rename.controls) {
        bool caption = control.source.id == 28738 || control.source.id == 28737;
        // Checked in both directions: the two captions have a font of their own and the other
        // controls have none.
        EXPECT_EQ(control.font.has_value(), caption) << control.source.id;
        if (caption) {
            EXPECT_EQ(control.font->face, "Arial Bold");
            EXPECT_EQ(control.font->points, 10);
        }
    }
}

}  // namespace
}  // namespace vellumax
