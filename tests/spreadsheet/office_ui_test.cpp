// The application's ribbon built from custom-UI XML, the rows of docked
// bars, and the toolbar file that keeps bars and menus between runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/excel/error.h"
#include "platform/office/office.h"
#include "platform/sys/files.h"
#include "spreadsheet/application.h"

namespace {

using excel::ErrorCode;

// The parser looks for this namespace on the root element; without it, or with another, the XML is
// refused.
constexpr const char* kOpen = "<customUI xmlns=\"urn:vellumax:office:customui:2006-01\">";

// Wraps tabs in the elements around them, so that a test spells out just the part it is about.
std::string customUI(const std::string& tabs) {
    return std::string(kOpen) + "<ribbon><tabs>" + tabs + "</tabs></ribbon></customUI>";
}

TEST(CustomUI, BuildsTabsGroupsAndButtonsInDocumentOrder) {
    auto tabs = spreadsheet::parseCustomUI(
        customUI("<tab id='T' label='Tab'><group id='G1' label='One'>"
                 "<button id='A' label='a' imageMso='Img' size='large' onAction='Cb'/>"
                 "<separator/><button id='B'/></group><group id='G2'/></tab><tab id='U'/>"));
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].label, "Tab");
    ASSERT_EQ(tabs[0].groups.size(), 2u);
    // The separator between A and B makes no entry, so the group has two buttons and not three.
    ASSERT_EQ(tabs[0].groups[0].buttons.size(), 2u);
    const auto& a = tabs[0].groups[0].buttons[0];
    // Joining the five attributes checks them in one comparison: A, a, Img, large, Cb.
    EXPECT_EQ(a.id + a.label + a.imageMso + a.size + a.onAction, "AaImglargeCb");
    EXPECT_EQ(tabs[0].groups[0].buttons[1].id, "B");
    // A tab without groups is kept, in its place after T.
    EXPECT_EQ(tabs[1].id, "U");
}

TEST(CustomUI, RefusesWhatIsNotCustomUI) {
    // The cases fail for different reasons: no XML at all, a missing or foreign namespace, the
    // wrong root element, and a tab or a button without an id.
    for (const std::string& xml : {
             std::string("not xml"),
             std::string("<customUI><ribbon/></customUI>"),
             std::string("<customUI xmlns='urn:other'/>"),
             std::string("<other xmlns='urn:vellumax:office:customui:2006-01'/>"),
             customUI("<tab label='no id'/>"),
             customUI("<tab id='T'><group id='G'><button label='no id'/></group></tab>"),
         }) {
        try {
            spreadsheet::parseCustomUI(xml);
            // Reached just when the parser did not throw; without it an accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << xml;
        } catch (const excel::Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::InvalidArgument) << xml;
            // The prefix tells the reader of the message which input was at fault, so it has to be
            // there for syntax errors and for missing ids alike.
            EXPECT_NE(std::string(e.what()).find("custom UI: "), std::string::npos) << e.what();
        }
    }
}

TEST(CustomUI, APressedButtonRunsItsCallbackWithItsId) {
    auto app = spreadsheet::Application::create();
    std::vector<std::string> calls;
    app->loadCustomUI(customUI("<tab id='T'><group id='G'><button id='A' onAction='Cb'/>"
                               "<button id='B' onAction='Missing'/></group></tab>"),
                      [&](std::string_view callback, const office::RibbonControlPtr& control) {
                          // False tells the application that there is no such callback. Pressing
                          // B, whose callback is Missing, then ends in NotAvailable.
                          if (callback != "Cb") return false;
                          calls.push_back(control->id());
                          return true;
                      });
    app->pressRibbonButton("A");
    EXPECT_EQ(calls, std::vector<std::string>{"A"});
    try {
        app->pressRibbonButton("B");
        ADD_FAILURE();
    } catch (const excel::Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::NotAvailable);
    }
    try {
        app->pressRibbonButton("C");
        ADD_FAILURE();
    } catch (const excel::Error& e) {
        // An id that no button has gives another code than a button whose callback is missing, so
        // a caller can tell the two apart.
        EXPECT_EQ(e.code(), ErrorCode::ItemNotFound);
    }
    // Invalid XML keeps the tab there was.
    EXPECT_THROW(app->loadCustomUI("<", nullptr), excel::Error);
    EXPECT_EQ(app->ribbonTabs().size(), 1u);
}

TEST(CommandBarRows, LastAndFirstRowsCountTheBarsOnTheSameSide) {
    auto app = spreadsheet::Application::create();
    auto bars = app->commandBars();
    // Adds an unnamed bar on the left that is not temporary; the tests of the rows need just its
    // side.
    auto add = [&] {
        return bars->add(std::nullopt, office::barPosition::left, std::nullopt, false);
    };
    auto first = add();
    first->setRowIndex(office::barRow::last);
    // last stands for a place, not a stored number: on an empty side it becomes row 1, and for the
    // second bar row 2.
    EXPECT_EQ(first->rowIndex(), 1);
    auto second = add();
    second->setRowIndex(office::barRow::last);
    EXPECT_EQ(second->rowIndex(), 2);
    auto third = add();
    third->setRowIndex(office::barRow::first);
    // Taking the first row pushes the others down by one: first goes from 1 to 2 and second from 2
    // to 3.
    EXPECT_EQ(third->rowIndex(), 1);
    EXPECT_EQ(first->rowIndex(), 2);
    EXPECT_EQ(second->rowIndex(), 3);
    // A bar on the other side has its own rows.
    auto right = bars->add(std::nullopt, office::barPosition::right, std::nullopt, false);
    right->setRowIndex(office::barRow::last);
    EXPECT_EQ(right->rowIndex(), 1);
    // -2 is neither a row number nor one of the special values, so it is refused.
    EXPECT_THROW(right->setRowIndex(-2), excel::Error);
}

// Gives each test a folder of its own with the path of a toolbar file in it. buildBarsAndMenu sets
// up the state to be saved, describe turns an application's bars into text that can be compared,
// and write puts a hand-made file in place of a saved one.
class ToolbarFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vx_toolbars_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so that the file is
        // absent when the test starts.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = spreadsheet::Application::toolbarFilePath(folder_.string());
    }
    void TearDown() override {
        // The faults are global and would go on into the next test if this one stopped early; they
        // are also lifted before the folder is removed.
        sys::injectFileFaults(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // What a run leaves: a bar with a button and a popup, a temporary bar,
    // and a menu with a temporary item on the worksheet menu bar.
    static void buildBarsAndMenu(spreadsheet::Application& app) {
        auto bars = app.commandBars();
        auto bar = bars->add(std::string("Kept"), office::barPosition::right, std::nullopt, false);
        bar->setVisible(true);
        bar->setProtection(office::barProtection::noMove);
        auto button = std::dynamic_pointer_cast<office::CommandBarButton>(
            bar->controls()->add(office::controlType::button));
        // Quotes and a backslash in the caption test the escaping, because the file keeps captions
        // as quoted text.
        button->setCaption("Say \"hi\"\\now");
        button->setFaceId(346);
        button->setHeight(23);
        // A width of 0 must come back as 0 and not be replaced by the default of 23.
        button->setWidth(0);
        auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(
            bar->controls()->add(office::controlType::popup));
        popup->setCaption("&More");
        popup->controls()->add(office::controlType::button)->setCaption("Inner");
        bars->add(std::string("Gone"), office::barPosition::left, std::nullopt, true);
        auto menuBar = bars->activeMenuBar()->controls();
        // Passing the count as the position puts the menu before the last built-in one: with nine
        // menus it becomes the ninth and the old ninth moves to ten.
        auto menu = std::dynamic_pointer_cast<office::CommandBarPopup>(menuBar->add(
            office::controlType::popup, std::nullopt, std::nullopt, menuBar->count(), false));
        menu->setCaption("&Menu");
        menu->controls()->add(office::controlType::button)->setBeginGroup(true);
        menu->controls()->add(office::controlType::button, std::nullopt, std::nullopt, std::nullopt,
                              true);
    }

    // The custom bars and menu-bar controls, one line each, nested controls indented.
    static std::string describe(spreadsheet::Application& app) {
        std::string text;
        auto bars = app.commandBars();
        // A std::function held by name, because the lambda calls itself for the controls of a
        // popup and a lambda kept in auto could not do so.
        std::function<void(const office::CommandBarControlsPtr&, int)> controls =
            [&](const office::CommandBarControlsPtr& list, int depth) {
                for (int i = 1; i <= list->count(); ++i) {
                    auto c = list->item(i);
                    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(c);
                    // Each level indents by one space. The caption follows even when empty, so a
                    // control without one shows two spaces at depth 1.
                    text += std::string(std::size_t(depth), ' ') + c->caption() + " " +
                            std::to_string(c->width()) + "x" + std::to_string(c->height()) +
                            (c->beginGroup() ? " group" : "") +
                            (button ? " face=" + std::to_string(button->faceId()) : "") + "\n";
                    if (auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(c))
                        controls(popup->controls(), depth + 1);
                }
            };
        for (int i = 1; i <= bars->count(); ++i) {
            auto bar = bars->item(i);
            if (bar->builtIn()) continue;
            text += "bar " + bar->name() + " " + std::to_string(bar->position()) + " " +
                    std::to_string(bar->protection()) + (bar->visible() ? " visible" : "") + "\n";
            controls(bar->controls(), 1);
        }
        auto menuBar = bars->activeMenuBar()->controls();
        for (int i = 1; i <= menuBar->count(); ++i) {
            auto c = menuBar->item(i);
            // Of the menu bar just the added menus are described, but i counts the built-in ones
            // too, so the text also records where the menu stands.
            if (c->builtIn()) continue;
            text += "menu at " + std::to_string(i) + "\n";
            controls(std::dynamic_pointer_cast<office::CommandBarPopup>(c)->controls(), 1);
        }
        return text;
    }

    // Binary mode keeps the \r\n of the test texts as they are. The stream is a temporary, so the
    // file is closed before the application reads it.
    void write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(ToolbarFile, KeepsWhatIsNotTemporaryForTheNextRun) {
    auto first = spreadsheet::Application::create();
    buildBarsAndMenu(*first);
    first->writeToolbarFile(path_);
    auto second = spreadsheet::Application::create();
    second->readToolbarFile(path_);
    EXPECT_EQ(describe(*second),
              "bar Kept 2 4 visible\n"
              " Say \"hi\"\\now 0x23 face=346\n"
              " &More 23x22\n"
              "  Inner 23x22 face=0\n"
              "menu at 9\n"
              "  23x22 group face=0\n");
    // Read back and written again, the file is the same.
    auto bytes = sys::readFile(path_);
    // Writing what was read must give the same bytes: a field lost in reading, or one written in
    // another form, would show up here.
    second->writeToolbarFile(path_);
    EXPECT_EQ(sys::readFile(path_), bytes);
    EXPECT_NE(bytes->find("\r\n"), std::string::npos);
}

// A missing file is the normal state before the first save, so reading it is not an error and
// changes nothing.
TEST_F(ToolbarFile, AMissingFileLeavesTheBuiltInBars) {
    auto app = spreadsheet::Application::create();
    int count = app->commandBars()->count();
    app->readToolbarFile(path_);
    EXPECT_EQ(app->commandBars()->count(), count);
}

TEST_F(ToolbarFile, AMalformedFileNamesTheLineAndChangesNothing) {
    const std::string header = "VellumaxToolbars 1\r\n";
    // header, bar and control are valid lines without indentation. Each case joins them and breaks
    // one thing, so the reported line and reason can come from that fault alone.
    const std::string bar =
        "bar \"B\" position=0 visible=1 protection=0 rowindex=1 left=0 top=0 menubar=0\r\n";
    const std::string control =
        "control type=1 id=1 caption=\"C\" tag=\"\" visible=1 group=0 width=1 height=2 face=3 "
        "style=0";
    struct Case {
        std::string text;
        std::string fault;
    };
    // Two spaces make one level, so one space is odd, and four spaces right under a bar skip a
    // level. substr(14) cuts off "control type=1", which leaves the other fields to follow the bad
    // type 5. 99999999999 is made of digits but does not fit a 32-bit int, so it gets the same
    // message as x. The index 30 lies beyond the nine menus of the menu bar.
    for (const auto& [text, fault] : std::vector<Case>{
             {"", "line 1: the file is empty"},
             {"Other 1\r\n", "line 1: the file does not begin"},
             {header + "bar \"B\" position=9 visible=1 protection=0 rowindex=1 left=0 top=0 "
                       "menubar=0\r\n",
              "line 2: a bar position other than 0 to 5"},
             {header + "bar \"B\" position=0\r\n", "line 2: the field visible is missing"},
             {header + "bar \"B\" position=0 visible=1 protection=0 rowindex=1 left=0 top=0 "
                       "menubar=0 extra=1\r\n",
              "line 2: an unknown field extra"},
             {header + "bar \"B position=0\r\n", "line 2: a quoted text is not closed"},
             {header + bar + "  control type=5" + control.substr(14) + "\r\n",
              "line 3: a control type other"},
             {header + "  " + control + "\r\n", "line 2: a control before any bar"},
             {header + bar + "    " + control + "\r\n", "line 3: a control without its parent"},
             {header + bar + "  " + control + "\r\n    " + control + "\r\n",
              "line 4: a control under a button"},
             {header + bar + " " + control + "\r\n", "line 3: an odd indentation"},
             {header + bar + "  control type=1 id=x\r\n", "line 3: the field id is not a whole"},
             {header + bar + "  control type=1 id=99999999999\r\n", "line 3: the field id is not"},
             {header + "builtin \"Nowhere\"\r\n", "line 2: no built-in bar is named"},
             {header + "builtin \"Worksheet Menu Bar\"\r\n  index=30 " + control + "\r\n",
              "line 3: a line of an unknown kind \"index\""},
             {header + "builtin \"Worksheet Menu Bar\"\r\n  control index=30 type=1 id=1 "
                       "caption=\"C\" tag=\"\" visible=1 group=0 width=1 height=2 face=3 "
                       "style=0\r\n",
              "line 3: the index 30 is beyond"},
             {header + "menu\r\n", "line 2: a line of an unknown kind"},
         }) {
        write(text);
        auto app = spreadsheet::Application::create();
        // Counted anew for each case, on an application that has read nothing yet.
        int count = app->commandBars()->count();
        try {
            app->readToolbarFile(path_);
            ADD_FAILURE() << "accepted " << text;
        } catch (const excel::Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::CannotOpen);
            std::string what = e.what();
            EXPECT_NE(what.find(path_), std::string::npos) << what;
            // The path, a colon and the line number stand together at the start of the reason, so
            // the user can find the place. The expected text is just its beginning, which leaves
            // the rest of the wording free.
            EXPECT_NE(what.find(path_ + ": " + fault), std::string::npos) << what;
        }
        // In several cases a good bar comes before the bad line. The count stays the same, so that
        // bar must not be added until the whole file has proved valid.
        EXPECT_EQ(app->commandBars()->count(), count) << text;
        EXPECT_EQ(app->commandBars()->activeMenuBar()->controls()->count(), 9) << text;
    }
}

TEST_F(ToolbarFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    auto app = spreadsheet::Application::create();
    // Saves a first file while there are just the built-in bars. The bars added after it make the
    // next write differ, so a file that still equals old shows that nothing was overwritten.
    app->writeToolbarFile(path_);
    auto old = sys::readFile(path_);
    buildBarsAndMenu(*app);
    // Fails the first file operation of the write, then the second, and so on. Once n is past the
    // last operation the write succeeds and the loop ends; the limit of 20 keeps it from running
    // on.
    for (int n = 1; n < 20; ++n) {
        sys::FileFaults faults{n, false, ENOSPC, 0};
        sys::injectFileFaults(&faults);
        try {
            app->writeToolbarFile(path_);
            sys::injectFileFaults(nullptr);
            break;  // every operation of the write has been failed once
        } catch (const excel::Error& e) {
            // Faults are lifted before the checks, so that reading the file back is not hit by
            // them, and before faults goes out of scope, since its address was handed over.
            sys::injectFileFaults(nullptr);
            EXPECT_EQ(e.code(), ErrorCode::CannotSave);
            // The message has to carry the system's own words for ENOSPC, so that the user learns
            // why the save failed.
            EXPECT_NE(std::string(e.what()).find("No space left"), std::string::npos) << e.what();
            // Holds for whichever step failed, so the old file must stay whole until the new one
            // is complete.
            EXPECT_EQ(sys::readFile(path_), old) << "fault " << n;
        }
    }
}

}  // namespace
