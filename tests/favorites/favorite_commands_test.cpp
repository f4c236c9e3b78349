// Adding, removing and opening favorites and groups, as the user reaches them.
#include <gtest/gtest.h>

#include <filesystem>

#include "favorites/favorites.h"
#include "host/addin.h"
#include "store/options_store.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::RunnerFixture;
using testing_support::TempFolder;
using testing_support::writeAll;

// A runner whose data folder starts with this favorites file.
struct WithFavorites {
    explicit WithFavorites(const std::string& sessions) : runner(options(data, sessions)) {}
    // Called while the members are still being built, so it is static and gets the folder as an
    // argument. The favorites file has to be in place before the runner starts.
    static driver::RunnerOptions options(const TempFolder& data, const std::string& sessions) {
        std::filesystem::create_directory(data.file("VellumaxExcel"));
        writeAll(data.file("VellumaxExcel/fileSessions.dat"), sessions);
        driver::RunnerOptions options;
        options.dataDir = data.path();
        // A fixed clock makes the stamp of a new favorite known: year, month, day, hour and minute
        // as twelve digits, with the seconds dropped.
        options.now = "2026-12-01 09:05:00";
        return options;
    }
    std::string file() const { return readAll(data.file("VellumaxExcel/fileSessions.dat")); }

    // Must stay above runner: members are built in this order and destroyed in reverse, so the
    // folder exists before the runner's options name it and outlives the runner.
    TempFolder data;
    RunnerFixture runner;
};

TEST(FavoriteCommands, AddingRefusesUnsavedWorkbooksAndUngroupedDuplicates) {
    // In the file, a line with one star is an ungrouped favorite, a colon opens a group and two
    // stars mark a member of the group above. The stamp comes before the path.
    WithFavorites favs(":G\r\n**200701010000/d/x.xlsx\r\n");
    auto& favorites = favs.runner.addin().favorites();
    // Book1 has no path, so it is refused as unsaved. The first x.xlsx is accepted although G
    // holds it; the second is a duplicate among the ungrouped ones.
    favorites.addFavorite("Book1");
    favorites.addFavorite("/d/x.xlsx");
    favorites.addFavorite("/d/x.xlsx");
    EXPECT_EQ(favs.runner.run("dump messages\n"),
              "message caption=\"Vellumax\" text=\"Please save the workbook: Book1\" answer=OK\n"
              "message caption=\"Vellumax\" text=\"There is already an item named /d/x.xlsx\" "
              "answer=OK\n");
    // The same file may be in a group and among the ungrouped favorites at once.
    EXPECT_EQ(favs.file(), "*202612010905/d/x.xlsx\r\n:G\r\n**200701010000/d/x.xlsx\r\n");
}

TEST(FavoriteCommands, TheDialogAddsToTheSelectedGroupOrElseToTheFavorites) {
    WithFavorites favs("*200701010000/d/v.xlsx\r\n:G\r\n**200701010000/d/x.xlsx\r\n");
    // Each files line sets the answer of the next file dialog and so precedes toolbar 2. Selecting
    // the member G>#1 counts as selecting G, which the refusal of y.xlsx shows.
    std::string out = favs.runner.run(
        "tab Favorites\n"
        "expand #4>G\n"
        "click #4>G\n"
        "files /d/x.xlsx /d/y.xlsx /d/z.xlsx\n"
        "toolbar 2\n"
        "click #4>G>#1\n"
        "files /d/y.xlsx\n"
        "toolbar 2\n"
        "click #2>#1\n"
        "files /d/w.xlsx\n"
        "toolbar 2\n"
        "files cancel\n"
        "toolbar 2\n"
        "dump messages\n");
    EXPECT_EQ(out,
              "files \"Add multiple items by holding CTRL\" -> 3\n"
              "message caption=\"Vellumax\" text=\"There is already an item named /d/x.xlsx\" "
              "answer=OK\n"
              "files \"Add multiple items by holding CTRL\" -> 1\n"
              "message caption=\"Vellumax\" text=\"There is already an item named /d/y.xlsx\" "
              "answer=OK\n"
              "files \"Add multiple items by holding CTRL\" -> 1\n"
              "files \"Add multiple items by holding CTRL\" -> cancel\n");
    // The refused x.xlsx does not stop the rest of the selection: y.xlsx and z.xlsx are still
    // added to G.
    EXPECT_EQ(favs.file(),
              "*200701010000/d/v.xlsx\r\n*202612010905/d/w.xlsx\r\n:G\r\n"
              "**200701010000/d/x.xlsx\r\n"
              "**202612010905/d/y.xlsx\r\n**202612010905/d/z.xlsx\r\n");
}

TEST(FavoriteCommands, RemovingAsksWithTheCountsAndTakesGroupsWithTheirMembers) {
    const std::string sessions =
        "*200701010000/a.xlsx\r\n*200701010000/b.xlsx\r\n*200701010000/c.xlsx\r\n"
        ":G\r\n**200701010000/g.xlsx\r\n:H\r\n";
    WithFavorites favs(sessions);
    // Clicks with ctrl add to the selection kept from the declined removal: a.xlsx, b.xlsx, G and
    // its member g.xlsx. That makes three favorites and one group, the member being counted
    // although its group goes too.
    std::string out = favs.runner.run(
        "tab Favorites\n"
        "click #2>#1\n"
        "answer No\n"
        "toolbar 3\n"
        "click #2>#2 ctrl\n"
        "expand #4>G\n"
        "click #4>G ctrl\n"
        "click #4>G>#1 ctrl\n"
        "answer Yes\n"
        "toolbar 3\n"
        "dump messages\n");
    EXPECT_EQ(out,
              "message caption=\"Vellumax\" text=\"Are you sure you want to remove 1 "
              "favorite(s)?\" answer=No\n"
              "message caption=\"Vellumax\" text=\"Are you sure you want to remove 3 "
              "favorite(s) and 1 group(s)?\" answer=Yes\n");
    EXPECT_EQ(favs.file(), "*200701010000/c.xlsx\r\n:H\r\n");
}

// A sorted order is saved at once: a program that ends before the next change keeps it.
TEST(FavoriteCommands, SortsAreSavedAtOnce) {
    WithFavorites favs(
        "*200701010000/d/zeta.xlsx\r\n*200701010000/e/alpha.xlsx\r\n:Reports\r\n"
        "**200701010000/b.xlsx\r\n**200701010000/a.xlsx\r\n:Archive\r\n");
    // The choose line sets the answer of the next context menu, so it comes before the right
    // click. Groups move together with their members, whose own order stays b, a.
    favs.runner.run("tab Favorites\nchoose \"Sort Groups\"\nrclick #4>Reports\n");
    EXPECT_EQ(favs.file(),
              "*200701010000/d/zeta.xlsx\r\n*200701010000/e/alpha.xlsx\r\n:Archive\r\n"
              ":Reports\r\n**200701010000/b.xlsx\r\n**200701010000/a.xlsx\r\n");
    favs.runner.run(
        "choose \"Sort These Favorites\"\nrclick #2>#1\n"
        "expand #4>Reports\nchoose \"Sort These Favorites\"\nrclick #4>Reports>#1\n");
    // Sorting goes by file name, not by the whole path: /e/alpha.xlsx comes before /d/zeta.xlsx.
    EXPECT_EQ(favs.file(),
              "*200701010000/e/alpha.xlsx\r\n*200701010000/d/zeta.xlsx\r\n:Archive\r\n"
              ":Reports\r\n**200701010000/a.xlsx\r\n**200701010000/b.xlsx\r\n");
}

TEST(FavoriteCommands, OpeningAGroupFollowsOption28716) {
    WithFavorites favs(":G\r\n**200701010000/d/missing.xlsx\r\n");
    auto& addin = favs.runner.addin();
    favs.runner.run("tab Favorites\nclick #4>G\n");
    // The option is set to 0 in the running add-in, between selecting G and opening it.
    addin.options().option(OptionKey::favoritesOpenGroup) = 0;
    addin.favorites().openFavorites();
    EXPECT_EQ(favs.runner.run("dump excel\n"), "excel version=\"12.0\" active=\"\"\n");
}

}  // namespace
}  // namespace vellumax
