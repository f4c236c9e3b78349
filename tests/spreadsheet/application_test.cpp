/*
 * Drives an Application through its object tree and checks both the state it ends in and the order
 * of the events it raises. The fixture sends those events to a log of text lines; a test acts,
 * then compares what log.take() returns, or calls it just to drop the lines of its setup. This
 * works because take() empties the log. Some tests connect a second listener that looks at the
 * application while an event is being delivered. The save and popup tests put lambdas in place of
 * the host's dialogs and menus, so a test chooses the user's answer by changing a captured
 * variable.
 */
#include "spreadsheet/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "event_log.h"
#include "platform/excel/excel.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

using Lines = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so every test has its own application and its
// workbook numbers start again at Book1.
class ApplicationTest : public ::testing::Test {
protected:
    // The application gets a plain pointer to the log, which as a fixture member stays alive for
    // the whole test body.
    void SetUp() override { app->connectEvents(&log); }
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    EventLog log;
};

TEST_F(ApplicationTest, StartsEmptyWithVersionTwelve) {
    EXPECT_EQ(app->version(), "12.0");
    EXPECT_EQ(app->workbooks()->count(), 0);
    EXPECT_EQ(app->activeWorkbook(), nullptr);
    EXPECT_EQ(app->activeWindow(), nullptr);
    EXPECT_TRUE(app->userControl());
    app->setVersion("11.0");
    app->setUserControl(false);
    EXPECT_EQ(app->version(), "11.0");
    EXPECT_FALSE(app->userControl());
}

TEST_F(ApplicationTest, AddMakesBookNActiveThenRaisesNewWorkbookAndWindowActivate) {
    auto wb = app->workbooks()->add();
    EXPECT_EQ(wb->name(), "Book1");
    EXPECT_EQ(wb->fullName(), "Book1");
    EXPECT_EQ(wb->worksheets()->count(), 3);
    EXPECT_EQ(wb->sheets()->item(3)->name(), "Sheet3");
    EXPECT_EQ(wb->activeSheet()->name(), "Sheet1");
    // There is no Deactivate line here because no workbook was active before the first one. The
    // second add below does raise it, ahead of the New line.
    EXPECT_EQ(log.take(), (Lines{"New Book1", "WindowActivate Book1"}));

    // The new workbook is already active when its events arrive.
    struct ActiveCheck : excel::AppEvents {
        // A local struct cannot reach the fixture's members, so the handler needs its own pointer
        // to the application. It must be set before an event can arrive.
        excel::Application* app;
        std::vector<std::string> seen;
        void newWorkbook(excel::WorkbookPtr) override {
            seen.push_back(app->activeWorkbook()->name());
        }
    } check;
    check.app = app.get();
    app->connectEvents(&check);
    auto second = app->workbooks()->add();
    // The listener was connected after Book1 was made, so it sees one new workbook. Had the event
    // come before the switch, the entry would read Book1.
    EXPECT_EQ(check.seen, Lines{"Book2"});
    EXPECT_EQ(log.take(), (Lines{"Deactivate Book1", "New Book2", "WindowActivate Book2"}));
    EXPECT_EQ(app->activeWorkbook(), second);
    EXPECT_EQ(app->workbooks()->item(1), wb);  // the same handle for the same workbook
    // The listener lives on the test's stack and the application outlives the test body, so it is
    // disconnected before it goes out of scope.
    app->disconnectEvents(&check);
}

TEST_F(ApplicationTest, ActivatingSwitchesOnlyWhenAnotherIsActive) {
    auto book1 = app->workbooks()->add();
    auto book2 = app->workbooks()->add();
    log.take();
    book1->activate();
    EXPECT_EQ(log.take(), (Lines{"Deactivate Book2", "WindowActivate Book1"}));
    // Book1 is already active, so this call must raise nothing, not even a repeated
    // WindowActivate.
    book1->activate();
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(app->activeWorkbook(), book1);
}

TEST_F(ApplicationTest, CloseRemovesFirstThenReactivatesThePreviousWindow) {
    auto book1 = app->workbooks()->add();
    auto book2 = app->workbooks()->add();
    auto book3 = app->workbooks()->add();
    // Activating a workbook moves its window to the front. The three adds leave Book3, Book2,
    // Book1; this line gives Book1, Book3, Book2; the next gives Book3, Book1, Book2. The window
    // behind Book3 is then Book1, while its neighbour by creation is Book2, so the test can tell
    // the two rules apart.
    book1->activate();
    book3->activate();  // window order now Book3, Book1, Book2
    log.take();

    struct CountCheck : excel::AppEvents {
        excel::Application* app;
        std::vector<int> counts;
        void workbookDeactivate(excel::WorkbookPtr) override {
            counts.push_back(app->workbooks()->count());
        }
    } check;
    check.app = app.get();
    app->connectEvents(&check);
    book3->close();
    EXPECT_EQ(check.counts, std::vector<int>{2});  // already gone from Workbooks
    EXPECT_EQ(log.take(), (Lines{"Deactivate Book3", "WindowActivate Book1"}));
    EXPECT_EQ(app->activeWorkbook(), book1);
    // The handle outlives the workbook it stood for; reading the name through it now throws
    // instead of returning an old value.
    EXPECT_THROW(book3->name(), excel::Error);

    // Closing a workbook that is not active raises nothing.
    book2->close();
    EXPECT_TRUE(log.take().empty());
    // No window is left to take over, so Deactivate comes without a WindowActivate.
    book1->close();
    EXPECT_EQ(log.take(), Lines{"Deactivate Book1"});
    EXPECT_EQ(app->activeWorkbook(), nullptr);
    app->disconnectEvents(&check);
}

TEST_F(ApplicationTest, AddingASheetActivatesItAndItsWorkbook) {
    auto book1 = app->workbooks()->add();
    auto book2 = app->workbooks()->add();
    log.take();
    // Book2 is active at this point. Adding through Book1 therefore switches workbooks first and
    // raises SheetActivate last. The new name counts on from the three starting sheets, whatever
    // position the sheet gets.
    auto sheet = book1->worksheets()->add();
    EXPECT_EQ(sheet->name(), "Sheet4");
    EXPECT_EQ(sheet->index(), 1);  // before the active sheet
    EXPECT_EQ(log.take(),
              (Lines{"Deactivate Book2", "WindowActivate Book1", "SheetActivate Sheet4"}));
    EXPECT_EQ(book1->activeSheet(), sheet);

    // The order is now Sheet4, Sheet1, Sheet2, Sheet3, so item 4 is Sheet3. Passed as the second
    // argument, it puts the new sheet behind it, at position 5.
    auto last = book1->sheets()->item(4);
    book1->sheets()->add(std::nullopt, last);
    EXPECT_EQ(book1->sheets()->item(5)->name(), "Sheet5");
    // Book1 is active already, so just the sheet event is raised.
    EXPECT_EQ(log.take(), Lines{"SheetActivate Sheet5"});

    // The first argument names the sheet to insert before, so the chart takes position 1. Charts
    // share the numbering of sheets() with the worksheets.
    auto chart = book1->charts()->add(book1->sheets()->item(1));
    EXPECT_EQ(chart->name(), "Chart1");
    EXPECT_EQ(chart->type(), excel::sheetType::chart);
    EXPECT_EQ(book1->sheets()->item(1), chart);
    EXPECT_EQ(log.take(), Lines{"SheetActivate Chart1"});
}

TEST_F(ApplicationTest, ActivatingASheetRaisesSheetActivateOnce) {
    auto wb = app->workbooks()->add();
    log.take();
    // Lookup by name ignores case. Item 2 on the next line is the same sheet, so the second
    // activate adds no event.
    wb->worksheets()->item("sheet2")->activate();
    wb->worksheets()->item(2)->activate();
    EXPECT_EQ(log.take(), Lines{"SheetActivate Sheet2"});
    EXPECT_EQ(app->activeSheet()->name(), "Sheet2");
}

TEST_F(ApplicationTest, SaveRaisesBeforeSave) {
    auto wb = app->workbooks()->add();
    log.take();
    wb->save();  // never saved: the Save As path
    EXPECT_EQ(log.take(), Lines{"BeforeSave Book1 ui"});
    // The process id in the folder name keeps test runs at the same time from writing to each
    // other's files.
    auto folder =
        std::filesystem::temp_directory_path() / ("vellumax-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    wb->saveAs((folder / "Budget.xlsx").string());
    EXPECT_EQ(wb->name(), "Budget.xlsx");
    EXPECT_EQ(wb->fullName(), (folder / "Budget.xlsx").string());
    EXPECT_EQ(wb->path(), folder.string());
    log.take();
    // The workbook has a path by now, so the same call that reported "ui" above reports none.
    wb->save();
    EXPECT_EQ(log.take(), Lines{"BeforeSave Budget.xlsx"});
    std::filesystem::remove_all(folder);
}

// The user's File commands: one WorkbookBeforeSave, then the Save As prompt where it applies.
TEST_F(ApplicationTest, UserSaveRaisesOneBeforeSaveThenAsksForThePath) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("vellumax-user-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> prompts;
    // The prompt captures this by reference, so each later assignment decides what the next prompt
    // returns. Empty, as it starts, means the user cancelled.
    std::optional<std::string> answer;
    app->setSaveAsPrompt([&](std::string_view suggested) {
        prompts.emplace_back(suggested);
        // The prompt writes to the same log as the events, so one comparison proves that
        // BeforeSave comes first and that the dialog appears once.
        log.lines.push_back("Prompt");
        return answer;
    });
    auto wb = app->workbooks()->add();
    // A new workbook counts as saved. Clearing the flag first gives meaning to the later checks
    // that a cancelled save leaves it false and a finished one sets it.
    wb->setSaved(false);
    log.take();

    // Cancelled in the dialog: nothing written, still unsaved.
    EXPECT_FALSE(app->saveFromUser(wb, spreadsheet::SaveCommand::save));
    EXPECT_EQ(log.take(), (Lines{"BeforeSave Book1 ui", "Prompt"}));
    EXPECT_EQ(prompts, Lines{"Book1"});
    EXPECT_FALSE(wb->saved());
    EXPECT_EQ(wb->fullName(), "Book1");

    answer = (folder / "Budget.xlsx").string();
    EXPECT_TRUE(app->saveFromUser(wb, spreadsheet::SaveCommand::save));
    EXPECT_EQ(log.take(), (Lines{"BeforeSave Book1 ui", "Prompt"}));
    EXPECT_TRUE(wb->saved());
    EXPECT_EQ(wb->name(), "Budget.xlsx");
    EXPECT_TRUE(std::filesystem::exists(folder / "Budget.xlsx"));

    // Saved before: Save writes in place without the dialog, Save As asks again.
    EXPECT_TRUE(app->saveFromUser(wb, spreadsheet::SaveCommand::save));
    EXPECT_EQ(log.take(), Lines{"BeforeSave Budget.xlsx"});
    answer = (folder / "Copy.xlsx").string();
    EXPECT_TRUE(app->saveFromUser(wb, spreadsheet::SaveCommand::saveAs));
    EXPECT_EQ(log.take(), (Lines{"BeforeSave Budget.xlsx ui", "Prompt"}));
    // The dialog is offered the workbook's full name: just Book1 before the first save, the whole
    // path afterwards.
    EXPECT_EQ(prompts.back(), (folder / "Budget.xlsx").string());
    EXPECT_EQ(wb->name(), "Copy.xlsx");

    // The program's own SaveAs shows no dialog.
    wb->saveAs((folder / "Quiet.xlsx").string());
    // The event is raised before the name changes, so it carries Copy.xlsx and not Quiet.xlsx.
    EXPECT_EQ(log.take(), Lines{"BeforeSave Copy.xlsx"});
    std::filesystem::remove_all(folder);
}

TEST_F(ApplicationTest, UserSaveCancelledByAHandlerAsksNothing) {
    struct Canceller : excel::AppEvents {
        // The flag is passed by reference; setting it stops the save before the prompt is reached.
        void workbookBeforeSave(excel::WorkbookPtr, bool, bool& cancel) override { cancel = true; }
    } canceller;
    app->connectEvents(&canceller);
    bool asked = false;
    app->setSaveAsPrompt([&](std::string_view) -> std::optional<std::string> {
        asked = true;
        // The prompt would answer with a path, so a false result from the save can come only from
        // the handler and not from a cancelled dialog.
        return "/tmp/never.xlsx";
    });
    auto wb = app->workbooks()->add();
    wb->setSaved(false);
    EXPECT_FALSE(app->saveFromUser(wb, spreadsheet::SaveCommand::saveAs));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(wb->saved());
    app->disconnectEvents(&canceller);
}

TEST_F(ApplicationTest, OpenRaisesWorkbookOpenThenWindowActivate) {
    // The failed open takes no workbook number: the add further down still makes Book1, as the log
    // shows.
    EXPECT_THROW(app->workbooks()->open("/nowhere/missing.xlsx"), excel::Error);
    auto book = std::make_shared<spreadsheet::model::Workbook>();
    // The sheet is built on the workbook's own strings object, which both then use.
    auto sheet = std::make_shared<spreadsheet::model::Sheet>(book->strings);
    // The id comes from the workbook's counter, which moves on so that the next sheet gets another
    // one.
    sheet->id = book->nextSheetId++;
    sheet->name = sheet->codeName = "Data";
    book->sheets.push_back(sheet);
    app->workbooks()->add();
    log.take();
    auto wb = app->openWorkbook(book, "/files/Budget.xlsx");
    EXPECT_EQ(wb->name(), "Budget.xlsx");
    EXPECT_TRUE(wb->saved());
    // Opening follows the same order as adding, with Open in the place of New. The workbook's name
    // is the last part of the path.
    EXPECT_EQ(log.take(),
              (Lines{"Deactivate Book1", "Open Budget.xlsx", "WindowActivate Budget.xlsx"}));
}

// At the most workbooks open, every way to one more fails and changes
// nothing: no workbook, no event, no sheet moved, no book number taken.
TEST_F(ApplicationTest, NoWorkbookOpensBeyondTheMostThatMayBeOpen) {
    auto book = std::make_shared<spreadsheet::model::Workbook>();
    auto sheet = std::make_shared<spreadsheet::model::Sheet>(book->strings);
    sheet->name = "Data";
    book->sheets.push_back(sheet);
    for (std::size_t i = 0; i < spreadsheet::Application::maxOpenWorkbooks; ++i)
        app->workbooks()->add();
    auto last = app->activeWorkbook();
    log.take();
    // Gives true only for an excel::Error with this one code. No exception, or an excel::Error
    // with another code, gives false, so a failure for a different reason does not pass.
    auto outOfResources = [](auto&& action) {
        try {
            action();
        } catch (const excel::Error& error) {
            return error.code() == excel::ErrorCode::OutOfResources;
        }
        return false;
    };
    EXPECT_TRUE(outOfResources([&] { app->workbooks()->add(); }));
    EXPECT_TRUE(outOfResources([&] { app->openWorkbook(book, "/files/Budget.xlsx"); }));
    // Moving a sheet without naming a target would put it in a new workbook, so the limit applies
    // here too. The sheet count of 3 below shows that it stayed where it was.
    EXPECT_TRUE(outOfResources([&] { last->sheets()->item(1)->move(); }));
    EXPECT_EQ(app->workbooks()->count(), int(spreadsheet::Application::maxOpenWorkbooks));
    EXPECT_EQ(app->activeWorkbook(), last);
    EXPECT_EQ(last->sheets()->count(), 3);
    EXPECT_EQ(log.take(), Lines{});
    last->close();
    // Closing one makes room again. Numbers go on from the highest used: with a limit of 4, the
    // books would be Book1 to Book4 and this one Book5. A higher number would mean that a refused
    // attempt had used one up, and closed numbers are not given out again.
    EXPECT_EQ(app->workbooks()->add()->name(),
              "Book" + std::to_string(spreadsheet::Application::maxOpenWorkbooks + 1));
}

TEST_F(ApplicationTest, SavedFlagChangesWithContentNotWithActivation) {
    auto wb = app->addWorkbook();
    EXPECT_TRUE(wb->saved());
    wb->worksheets()->item(2)->activate();
    app->addWorkbook();
    wb->activate();
    EXPECT_TRUE(wb->saved());

    // Each change clears the flag; the table names the change.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"cell", [&] { wb->worksheets()->item(1)->range("A1")->setFormula("=1+1"); }},
        {"rename", [&] { wb->worksheets()->item(1)->setName("Data"); }},
        {"hide", [&] { wb->worksheets()->item(3)->setVisible(0); }},
        {"add sheet", [&] { wb->worksheets()->add(); }},
        {"delete sheet", [&] { wb->worksheets()->item(1)->remove(); }},
        {"name", [&] { wb->names()->add("Total", "=Sheet2!$A$1"); }},
        {"protect", [&] { wb->worksheets()->item(1)->protect({}); }},
        {"comment", [&] { wb->worksheets()->item(2)->range("B2")->addComment("note"); }},
        {"validation",
         [&] { wb->worksheets()->item(2)->range("C1:C5")->validation()->add(1, 1, 1, "1", "9"); }},
    };
    // The changes run in table order on one workbook, and the flag is set again before each so
    // that one change cannot hide another. Later entries depend on earlier ones: Sheet2 is active,
    // so the added Sheet4 lands before it, and deleting item 1 removes the renamed Data. That
    // leaves Sheet4, Sheet2, Sheet3. Protection then falls on Sheet4, while the comment and the
    // validation go to Sheet2, which is not protected.
    for (const auto& [what, change] : changes) {
        wb->setSaved(true);
        change();
        EXPECT_FALSE(wb->saved()) << what;
    }
}

TEST_F(ApplicationTest, ItemsOutOfRangeOrUnknownThrow) {
    auto wb = app->workbooks()->add();
    auto ws = wb->worksheets()->item(1);
    ws->range("A1")->addComment("x");
    // Each lookup is wrapped in a lambda so that it runs inside EXPECT_THROW below. Positions
    // count from 1, which makes 0 invalid. The others miss what exists here: one workbook, three
    // sheets and one comment.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Workbooks(0)", [&] { app->workbooks()->item(0); }},
        {"Workbooks(2)", [&] { app->workbooks()->item(2); }},
        {"Workbooks(name)", [&] { app->workbooks()->item("Book9"); }},
        {"Sheets(4)", [&] { wb->sheets()->item(4); }},
        {"Sheets(name)", [&] { wb->sheets()->item("Nope"); }},
        {"Worksheets(-1)", [&] { wb->worksheets()->item(-1); }},
        {"Charts(1)", [&] { wb->charts()->item(1); }},
        {"Names(1)", [&] { wb->names()->item(1); }},
        {"Comments(2)", [&] { ws->comments()->item(2); }},
        {"Shapes(name)", [&] { ws->shapes()->item("Oval 9"); }},
        {"Hyperlinks(1)", [&] { ws->hyperlinks()->item(1); }},
    };
    for (const auto& [what, call] : calls) EXPECT_THROW(call(), excel::Error) << what;
    // Valid lookups still work after the failed ones, and workbook names ignore case.
    EXPECT_EQ(app->workbooks()->item("BOOK1"), wb);
    EXPECT_EQ(ws->comments()->item(1)->text(), "x");
    try {
        wb->sheets()->item(7);
    } catch (const excel::Error& e) {
        EXPECT_EQ(e.code(), excel::ErrorCode::IndexOutOfRange);
        // The message names the collection and the index that was asked for.
        EXPECT_STREQ(e.what(), "Subscript out of range. (Sheets(7))");
    }
}

TEST_F(ApplicationTest, BuiltInControlsAndDialogsAreRecorded) {
    auto bars = app->commandBars();
    ASSERT_NE(bars, nullptr);
    for (int id : {956, 848, 3058, 2034, 1604, 1577}) {
        auto control = bars->findControl(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->id(), id);
    }
    // An unknown control id gives null, where the collections in the test above throw.
    EXPECT_EQ(bars->findControl(99999), nullptr);
    bars->findControl(2034)->execute();
    bars->findControl(1577)->execute();
    // Six controls were looked up but two were executed, so finding a control records nothing. The
    // list keeps the order of execution.
    EXPECT_EQ(app->executedControls(), (std::vector<int>{2034, 1577}));
    app->dialogs()->item(61)->show();
    app->dialogs()->item(709)->show();
    EXPECT_EQ(app->shownDialogs(), (std::vector<int>{61, 709}));
    app->setHasCommandBars(false);
    EXPECT_EQ(app->commandBars(), nullptr);
}

TEST_F(ApplicationTest, CustomButtonsRaiseClick) {
    auto bars = app->commandBars();
    auto bar = bars->add(std::string(), office::barPosition::left, std::nullopt, false);
    bar->setName("VellumaxCommandBar");
    auto control = bar->controls()->add(office::controlType::button, std::nullopt, std::nullopt, 1);
    // add() returns the general control type; the caption and the click connection used here are
    // reached through the button type.
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(control);
    ASSERT_NE(button, nullptr);
    button->setCaption("&Quick Toggle");
    struct Sink : office::ButtonClickSink {
        std::vector<std::string> captions;
        void click(office::CommandBarButtonPtr c, bool&) override {
            captions.push_back(c->caption());
        }
    } sink;
    button->connectClick(&sink);
    // The lookup leaves out the & that marks the access key, while caption() returns the text with
    // it, as the sink shows.
    bars->item("VellumaxCommandBar")->controls()->item("Quick Toggle")->execute();
    EXPECT_EQ(sink.captions, Lines{"&Quick Toggle"});
    bars->item("VellumaxCommandBar")->remove();
    // A removed bar is looked up as null, but a button handle kept from it throws when used.
    EXPECT_EQ(bars->item("VellumaxCommandBar"), nullptr);
    EXPECT_THROW(button->caption(), excel::Error);
}

TEST_F(ApplicationTest, APopupShowsThroughTheHostAndRunsTheChosenClickBeforeItReturns) {
    auto bars = app->commandBars();
    auto popup =
        bars->add(std::string("VellumaxPopup"), office::barPosition::popup, std::nullopt, true);
    auto controls = popup->controls();
    std::vector<office::CommandBarButtonPtr> buttons;
    for (const char* caption : {"Select", "Open", "Hidden one"}) {
        buttons.push_back(std::dynamic_pointer_cast<office::CommandBarButton>(
            controls->add(office::controlType::button)));
        buttons.back()->setCaption(caption);
    }
    buttons[1]->setFaceId(23);
    buttons[1]->setBeginGroup(true);
    buttons[2]->setVisible(false);
    struct Sink : office::ButtonClickSink {
        std::vector<std::string> captions;
        void click(office::CommandBarButtonPtr c, bool&) override {
            captions.push_back(c->caption());
        }
    } sink;
    for (auto& b : buttons) b->connectClick(&sink);

    std::vector<spreadsheet::PopupMenu> shown;
    // The answer is a position in the menu's items, counted from 0, so 1 means "Open".
    std::optional<std::size_t> answer = 1;
    app->setPopupMenuHost([&](const spreadsheet::PopupMenu& menu) {
        shown.push_back(menu);
        return answer;
    });
    popup->showPopup(40, 60);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].barName, "VellumaxPopup");
    EXPECT_EQ(shown[0].x, 40);
    EXPECT_EQ(shown[0].items.size(), 3u);
    EXPECT_EQ(shown[0].items[1].faceId, 23);
    EXPECT_TRUE(shown[0].items[1].beginGroup);
    // Hidden items are still handed to the host, marked as not visible. The host has to leave them
    // out itself, and positions keep matching the full list.
    EXPECT_FALSE(shown[0].items[2].visible);
    // The click is checked straight after showPopup() with no waiting, so it must have run before
    // that call returned.
    EXPECT_EQ(sink.captions, Lines{"Open"});

    // At the mouse; a hidden item or no choice clicks nothing.
    answer = 2;
    popup->showPopup();
    answer = std::nullopt;
    popup->showPopup();
    // Without coordinates the host receives no x, as opposed to a zero.
    EXPECT_FALSE(shown[1].x.has_value());
    EXPECT_EQ(sink.captions, Lines{"Open"});

    auto toolbar = bars->add(std::string("Plain"), office::barPosition::top);
    // Only a bar made as a popup can be shown this way, and it cannot be turned into a toolbar
    // later.
    EXPECT_THROW(toolbar->showPopup(), excel::Error);
    EXPECT_THROW(popup->setPosition(office::barPosition::top), excel::Error);
    EXPECT_THROW(bars->add(std::string("Bad"), 6), excel::Error);
}

}  // namespace
