/*
 * Drives sheet operations such as naming, hiding, protecting, copying, deleting and printing
 * through the excel interfaces, and reads the results back through them or through the concrete
 * application. The fixture gives each test a fresh application with one new workbook. Calls that
 * must be refused go through a helper that turns the thrown error into its code, so a test can
 * compare the code and then check that nothing changed. Sheet indexes refer to the order that the
 * lines before have left, so moving one statement can change which sheet a later one means.
 */
#include <gtest/gtest.h>

#include "event_log.h"
#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

using excel::ErrorCode;

// The tests rely on the new workbook being named Book1 and holding three visible, empty sheets,
// Sheet1 to Sheet3.
class SheetTest : public ::testing::Test {
protected:
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    // Members are initialized in the order of their declaration, so app has to stay above wb.
    excel::WorkbookPtr wb = app->workbooks()->add();
};

// Runs the call and returns the code of the excel::Error it throws. An exception of another type
// passes through and fails the test. If nothing is thrown, the failure is recorded here, and
// Cancelled is returned only because some value must be, so this helper does not suit a test that
// expects Cancelled.
ErrorCode failure(const std::function<void()>& call) {
    try {
        call();
    } catch (const excel::Error& e) {
        return e.code();
    }
    ADD_FAILURE() << "no error";
    return ErrorCode::Cancelled;
}

TEST_F(SheetTest, NamesFollowTheRules) {
    auto sheet = wb->worksheets()->item(1);
    // Each entry breaks one rule. The null character needs the explicit length 3, or the string
    // would end after "a". The three byte cases are a continuation byte with no lead, a lead byte
    // with no continuation, and an encoded surrogate. The last two names clash with Sheet2 and
    // Sheet3 once case is ignored.
    const std::vector<std::pair<std::string, ErrorCode>> bad = {
        {"", ErrorCode::InvalidSheetName},
        {"a:b", ErrorCode::InvalidSheetName},
        {"a\\b", ErrorCode::InvalidSheetName},
        {"a/b", ErrorCode::InvalidSheetName},
        {"a?b", ErrorCode::InvalidSheetName},
        {"a*b", ErrorCode::InvalidSheetName},
        {"a[b", ErrorCode::InvalidSheetName},
        {"a]b", ErrorCode::InvalidSheetName},
        {"'quoted", ErrorCode::InvalidSheetName},
        {std::string(32, 'x'), ErrorCode::InvalidSheetName},
        // No file could keep these: a null character, and bytes that are no UTF-8 text.
        {std::string("a\0b", 3), ErrorCode::InvalidSheetName},
        {"Alpha\x83", ErrorCode::InvalidSheetName},
        {"\xC3", ErrorCode::InvalidSheetName},
        {"\xED\xA0\x80", ErrorCode::InvalidSheetName},
        {"SHEET2", ErrorCode::DuplicateSheetName},
        {"sheet3", ErrorCode::DuplicateSheetName},
    };
    for (const auto& [name, code] : bad) {
        // The lambda makes its own reference to name, because a structured binding cannot be
        // captured implicitly before C++20.
        EXPECT_EQ(failure([&, &name = name] { sheet->setName(name); }), code) << name;
        EXPECT_EQ(sheet->name(), "Sheet1");
    }
    // 31 characters, counted as characters, not bytes.
    std::string longest;
    // Each é takes two bytes, so the name is 62 bytes long and a limit counted in bytes would
    // refuse it.
    for (int i = 0; i < 31; ++i) longest += "\xC3\xA9";  // é
    sheet->setName(longest);
    EXPECT_EQ(sheet->name(), longest);
    sheet->setName("sheet1");  // its own name in another case is fine
    EXPECT_EQ(sheet->name(), "sheet1");
    // Renaming leaves the code name alone: after two renames it still has its capital S.
    EXPECT_EQ(sheet->codeName(), "Sheet1");
    EXPECT_EQ(wb->sheets()->item("SHEET1"), sheet);
}

TEST_F(SheetTest, OneSheetStaysVisible) {
    auto sheets = wb->sheets();
    // With sheets 2 and 3 out of sight, sheet 1 is the last visible one, and both hiding and
    // removing it must fail.
    sheets->item(2)->setVisible(excel::visibility::hidden);
    sheets->item(3)->setVisible(excel::visibility::veryHidden);
    EXPECT_EQ(failure([&] { sheets->item(1)->setVisible(excel::visibility::hidden); }),
              ErrorCode::LastVisibleSheet);
    EXPECT_EQ(failure([&] { sheets->item(1)->remove(); }), ErrorCode::LastVisibleSheet);
    // Sheet 1 is still the last visible one, yet the code is InvalidArgument: a bad value is
    // refused as such first.
    EXPECT_EQ(failure([&] { sheets->item(1)->setVisible(5); }), ErrorCode::InvalidArgument);
    // A hidden sheet can go while a visible one stays.
    sheets->item(3)->remove();
    // The count includes hidden sheets: sheet 1 and the hidden sheet 2 remain.
    EXPECT_EQ(sheets->count(), 2);
    EXPECT_EQ(sheets->item(2)->visible(), excel::visibility::hidden);
}

TEST_F(SheetTest, HidingOrDeletingTheActiveSheetActivatesTheNextVisible) {
    EventLog log;
    app->connectEvents(&log);
    auto sheets = wb->sheets();
    sheets->item(2)->activate();
    // Drops the events of the setup, so that the later take returns only what hiding and removing
    // caused.
    log.take();
    sheets->item(2)->setVisible(excel::visibility::hidden);
    EXPECT_EQ(wb->activeSheet()->name(), "Sheet3");
    // The hidden Sheet2 keeps its place, so Sheet3 is still item 3. Once it is gone, the search
    // passes over Sheet2 and ends at Sheet1.
    sheets->item(3)->remove();
    EXPECT_EQ(wb->activeSheet()->name(), "Sheet1");  // nothing visible to the right
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"SheetActivate Sheet3", "SheetActivate Sheet1"}));
    // The log is a local that dies before the fixture's application does, so it must be
    // disconnected first.
    app->disconnectEvents(&log);
}

TEST_F(SheetTest, StructureProtectionStopsSheetChanges) {
    wb->protect(std::string("pw"));
    EXPECT_TRUE(wb->protectStructure());
    auto sheet = wb->sheets()->item(1);
    EXPECT_EQ(failure([&] { wb->sheets()->add(); }), ErrorCode::StructureProtected);
    EXPECT_EQ(failure([&] { sheet->remove(); }), ErrorCode::StructureProtected);
    EXPECT_EQ(failure([&] { sheet->setName("X"); }), ErrorCode::StructureProtected);
    EXPECT_EQ(failure([&] { sheet->setVisible(0); }), ErrorCode::StructureProtected);
    // A wrong password leaves the protection in place, and the right one still works afterwards.
    EXPECT_EQ(failure([&] { wb->unprotect(std::string("no")); }), ErrorCode::WrongPassword);
    wb->unprotect(std::string("pw"));
    EXPECT_FALSE(wb->protectStructure());
}

TEST_F(SheetTest, UnprotectingWithoutThePasswordAsksTheHost) {
    auto sheet = wb->worksheets()->item(1);
    excel::ProtectArgs args;
    args.password = "secret";
    sheet->protect(args);
    EXPECT_TRUE(sheet->protectContents());
    EXPECT_THROW(sheet->range("A1")->setFormula("1"), excel::Error);

    // Each question uses up one answer, so the list needs an entry for every prompt the test
    // causes.
    std::vector<std::string> answers = {"wrong", "secret"};
    app->setPasswordPrompt([&](std::string_view) -> std::optional<std::string> {
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    // Unprotecting is a protect call with all three flags off. It carries no password here, which
    // is why the host is asked.
    excel::ProtectArgs unprotect;
    unprotect.contents = false;
    unprotect.drawingObjects = false;
    unprotect.scenarios = false;
    // One call asks once and does not retry: "wrong" fails this call, and "secret" serves the next
    // one.
    EXPECT_EQ(failure([&] { sheet->protect(unprotect); }), ErrorCode::WrongPassword);
    EXPECT_TRUE(sheet->protectContents());
    sheet->protect(unprotect);
    EXPECT_FALSE(sheet->protectContents());
    EXPECT_EQ(app->passwordPrompts(),
              (std::vector<std::string>{"Unprotect Sheet", "Unprotect Sheet"}));
}

TEST_F(SheetTest, MoveAndCopyKeepTheObjects) {
    auto book = app->workbook("Book1");
    book->worksheet(1)->setCell("A1", "=B1").addComment("A1", "Ann", "hi");
    auto source = wb->sheets()->item(1);
    // The first argument is the sheet to go before, the second the sheet to go after. After item 3
    // means the copy becomes item 4, and it also becomes the active sheet.
    source->copy(std::nullopt, wb->sheets()->item(3));
    EXPECT_EQ(wb->sheets()->item(4)->name(), "Sheet1 (2)");
    auto copy = book->worksheet("Sheet1 (2)");
    EXPECT_EQ(copy->comments()->count(), 1);
    EXPECT_EQ(copy->range("A1")->formula(), "=B1");
    EXPECT_EQ(wb->activeSheet(), copy);

    // Taking the source out shifts the others down by one, so it ends at index 4, not 5. Within
    // one workbook it stays the same object.
    source->move(std::nullopt, wb->sheets()->item(4));
    EXPECT_EQ(wb->sheets()->item(4), source);
    EXPECT_EQ(source->index(), 4);

    auto other = app->workbooks()->add();
    // Moving to another workbook takes the sheet out of wb, from 4 sheets to 3, and adds it to the
    // other, from 3 to 4.
    source->move(other->sheets()->item(1));
    EXPECT_EQ(wb->sheets()->count(), 3);
    EXPECT_EQ(other->sheets()->item(1)->name(), "Sheet1 (2)");  // Book2 has a Sheet1
    EXPECT_EQ(other->sheets()->count(), 4);
    EXPECT_THROW(source->name(), excel::Error);  // a moved sheet is a new object
    EXPECT_EQ(std::dynamic_pointer_cast<excel::Worksheet>(other->sheets()->item(1))
                  ->comments()
                  ->item(1)
                  ->author(),
              "Ann");
}

TEST_F(SheetTest, AddPlacesCountSheetsWithDefaultNames) {
    auto sheets = wb->sheets();
    // Each new sheet goes to the same place, so the last one added comes first.
    auto added = sheets->add(std::nullopt, sheets->item(1), 3);
    std::vector<std::string> names;
    for (int i = 1; i <= sheets->count(); ++i) names.push_back(sheets->item(i)->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Sheet1", "Sheet6", "Sheet5", "Sheet4", "Sheet2",
                                               "Sheet3"}));
    EXPECT_EQ(added->name(), "Sheet6");
    EXPECT_EQ(wb->activeSheet(), added);
    // A count of zero is refused instead of adding nothing.
    EXPECT_EQ(failure([&] { sheets->add(std::nullopt, std::nullopt, 0); }),
              ErrorCode::InvalidArgument);
    // Sheet6 is active at index 2, so the new sheet takes that index and pushes it to 3.
    EXPECT_EQ(sheets->add()->index(), 2);  // before the active sheet
}

TEST_F(SheetTest, CopiesTakeTheNextFreeNumber) {
    auto sheets = wb->sheets();
    sheets->item(1)->setName("Data");
    sheets->item(1)->copy(sheets->item(1));
    EXPECT_EQ(sheets->item(1)->name(), "Data (2)");
    // The source here is "Data (2)" itself. Its suffix is dropped before the next number is
    // sought, and 2 is taken, so the copy gets 3.
    sheets->item(1)->copy(std::nullopt, sheets->item(3));
    EXPECT_EQ(sheets->item(4)->name(), "Data (3)");  // not "Data (2) (2)"
    // A long name is cut so that the number still fits in 31 characters.
    sheets->item(5)->setName(std::string(31, 'L'));
    sheets->item(5)->copy(std::nullopt, sheets->item(5));
    // The suffix " (2)" takes 4 characters, which leaves 31 - 4 = 27 for the name.
    EXPECT_EQ(sheets->item(6)->name(), std::string(27, 'L') + " (2)");
}

TEST_F(SheetTest, DeletingASheetWithDataAsksUnlessAlertsAreOff) {
    std::vector<std::string> asked;
    // The answer given to each question: false stands for the user cancelling, so the sheet with
    // data stays.
    bool goAhead = false;
    app->setAlertPrompt([&](std::string_view text) {
        asked.emplace_back(text);
        return goAhead;
    });
    auto book = app->workbook("Book1");
    book->worksheet(1)->setCell("A1", "kept");
    wb->sheets()->item(1)->remove();  // the user cancels
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(wb->sheets()->count(), 3);
    wb->sheets()->item(3)->remove();  // an empty sheet goes without asking
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(wb->sheets()->count(), 2);
    app->setDisplayAlerts(false);
    // This is the same sheet with data that was kept above; with alerts off it goes and the prompt
    // is not called.
    wb->sheets()->item(1)->remove();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(wb->sheets()->count(), 1);
    // Refusals come before the question.
    app->setDisplayAlerts(true);
    EXPECT_EQ(failure([&] { wb->sheets()->item(1)->remove(); }), ErrorCode::LastVisibleSheet);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SheetTest, PrintingIsRecordedAndReported) {
    std::vector<std::string> told;
    app->setPrintListener([&](std::string_view book, std::string_view sheet) {
        told.push_back(std::string(book) + "|" + std::string(sheet));
    });
    wb->sheets()->item(2)->printOut();
    // The application's own record joins book and sheet with an exclamation mark, while the
    // listener gets the two names apart.
    EXPECT_EQ(app->printedSheets(), std::vector<std::string>{"Book1!Sheet2"});
    EXPECT_EQ(told, std::vector<std::string>{"Book1|Sheet2"});
}

}  // namespace
