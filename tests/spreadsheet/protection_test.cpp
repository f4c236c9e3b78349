// Sheet protection passwords: kept only as the file format keeps them, checked
// against whichever hash a sheet holds, and carried through a save.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/excel/error.h"
#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/password_hash.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"
#include "spreadsheet/xlsx/zip_archive.h"
#include "xlsx/corpus_folder.h"

namespace {

using excel::ErrorCode;

// Only the password is set here. The other arguments keep their defaults, which is enough for
// protect to switch contents protection on, as the tests below see in protectContents.
excel::ProtectArgs withPassword(std::string password) {
    excel::ProtectArgs args;
    args.password = std::move(password);
    return args;
}

// With contents, drawing objects and scenarios all off, a protect call asks for the sheet to be
// unprotected. On a sheet with a password it therefore goes through the same prompt and check as
// unprotect.
excel::ProtectArgs unprotecting() {
    excel::ProtectArgs args;
    args.contents = args.drawingObjects = args.scenarios = false;
    return args;
}

// Turns a password refusal into false so that a test can state both outcomes in one line. An
// excel::Error with another code also returns false but fails the test through EXPECT_EQ, and an
// exception of another type passes straight through.
bool accepted(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const excel::Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::WrongPassword);
        return false;
    }
}

TEST(Protection, PasswordsAreKeptAsSaltedSpunHashes) {
    auto app = spreadsheet::Application::create();
    auto book = app->addWorkbook();
    auto sheet = book->worksheet(1);
    sheet->protect(withPassword("Geheim"));
    const auto& kept = sheet->model().protection.password;
    EXPECT_EQ(kept.algorithmName, "SHA-512");
    EXPECT_EQ(kept.spinCount, 100000u);
    // Base64 writes four characters for every three bytes begun, so 16 bytes make 6 groups or 24
    // characters, and 64 bytes make 22 groups or 88 characters.
    EXPECT_EQ(kept.saltValue.size(), 24u);  // 16 bytes in base64
    EXPECT_EQ(kept.hashValue.size(), 88u);  // 64 bytes in base64
    EXPECT_EQ(kept.hashValue.find("Geheim"), std::string::npos);
    // A new password is stored in the salted form alone, and zero means that no legacy hash is
    // held beside it.
    EXPECT_EQ(kept.legacy, 0);
    // The same password on another sheet gets its own salt, outside a long operation.
    book->worksheet(2)->protect(withPassword("Geheim"));
    EXPECT_NE(book->worksheet(2)->model().protection.password.saltValue, kept.saltValue);

    // The check is case-sensitive, and a refused attempt must leave the sheet protected. The
    // accepted one removes the stored hash together with the protection.
    EXPECT_FALSE(accepted([&] { sheet->unprotect(std::string("geheim")); }));
    EXPECT_TRUE(sheet->protectContents());
    EXPECT_TRUE(accepted([&] { sheet->unprotect(std::string("Geheim")); }));
    EXPECT_FALSE(sheet->protectContents());
    EXPECT_TRUE(sheet->model().protection.password.empty());
}

TEST(Protection, AnUnprotectWithoutThePasswordAsksAndWipesWhatWasTyped) {
    auto app = spreadsheet::Application::create();
    auto book = app->addWorkbook();
    auto sheet = book->worksheet(1);
    sheet->protect(withPassword("pw"));
    // The prompt takes these answers from the front, one per call: nullopt is a cancelled dialog,
    // then comes a wrong password, then the right one. A fourth prompt would call front() on an
    // empty vector, so the steps below must ask exactly three times.
    std::vector<std::optional<std::string>> answers = {std::nullopt, "no", "pw"};
    app->setPasswordPrompt([&](std::string_view) {
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    EXPECT_FALSE(accepted([&] { sheet->protect(unprotecting()); }));  // cancelled
    EXPECT_FALSE(accepted([&] { sheet->unprotect(std::nullopt); }));  // wrong
    EXPECT_TRUE(sheet->protectContents());
    EXPECT_TRUE(accepted([&] { sheet->unprotect(std::nullopt); }));
    // Three attempts gave three prompts: the cancelled, the wrong and the right answer each ended
    // its own call, with no second question after a refusal.
    EXPECT_EQ(app->passwordPrompts(), std::vector<std::string>(3, "Unprotect Sheet"));
    // An empty password, as from a protect dialog with two empty fields, is no password.
    sheet->protect(withPassword(""));
    // The sheet is protected all the same, but unprotecting it needs no answer, so the prompt
    // count stays at three.
    EXPECT_TRUE(sheet->protectContents());
    EXPECT_TRUE(accepted([&] { sheet->unprotect(std::nullopt); }));
    EXPECT_EQ(app->passwordPrompts().size(), 3u);
}

TEST(Protection, OneLongOperationHashesOnePasswordOnce) {
    auto app = spreadsheet::Application::create();
    auto book = app->addWorkbook();
    // Switching screen updating off starts the long operation. Until it is switched on again, a
    // repeated password reuses the hash already made, salt included, which is why sheets 1 and 2
    // can be compared as equal.
    app->setScreenUpdating(false);
    for (int i = 1; i <= 3; ++i) book->worksheet(i)->protect(withPassword("same"));
    // Sheet 3 first holds the hash of "same" and is then given "other". Its salt must differ from
    // that of sheet 1, so reuse has to go by the password and not merely by the operation.
    book->worksheet(3)->unprotect(std::string("same"));
    book->worksheet(3)->protect(withPassword("other"));
    app->setScreenUpdating(true);
    const auto& first = book->worksheet(1)->model().protection.password;
    EXPECT_EQ(book->worksheet(2)->model().protection.password, first);
    EXPECT_NE(book->worksheet(3)->model().protection.password.saltValue, first.saltValue);
    // Each sheet still checks the password it was given.
    app->setScreenUpdating(false);
    // Right and wrong passwords alternate inside one operation, so a remembered result must not
    // leak to another password or sheet. "same" opens sheets 1 and 2 and is still refused on sheet
    // 3, which holds "other".
    EXPECT_FALSE(accepted([&] { book->worksheet(1)->unprotect(std::string("other")); }));
    EXPECT_TRUE(accepted([&] { book->worksheet(1)->unprotect(std::string("same")); }));
    EXPECT_TRUE(accepted([&] { book->worksheet(2)->unprotect(std::string("same")); }));
    EXPECT_FALSE(accepted([&] { book->worksheet(3)->unprotect(std::string("same")); }));
    app->setScreenUpdating(true);
}

// Hashes that files saved by the real application hold, with the passwords
// they were made from.
TEST(Protection, KnownAnswersFromFiles) {
    auto path = corpusFolder() / "closedxml_SHA512PasswordProtection.xlsx";
    // GTEST_SKIP returns from the whole test, so without the corpus file the legacy and
    // unknown-algorithm checks further down do not run either.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto app = spreadsheet::Application::create();
    auto wb = app->workbooks()->open(path.string());
    auto sheet = wb->sheets()->item(2);
    EXPECT_TRUE(sheet->protectContents());
    // The refusals have to come before the right password, because an accepted unprotect removes
    // the protection that they are tested against.
    EXPECT_FALSE(accepted([&] { sheet->unprotect(std::string("abd")); }));
    EXPECT_FALSE(accepted([&] { sheet->unprotect(std::nullopt); }));  // no prompt answers
    EXPECT_TRUE(accepted([&] { sheet->unprotect(std::string("abc")); }));
    EXPECT_FALSE(sheet->protectContents());

    EXPECT_EQ(spreadsheet::legacyPasswordHash("test"), 0xCBEB);
    spreadsheet::model::PasswordHash legacy;
    // No algorithm name is set, so the comparison falls to the 16-bit legacy value. "Test" must
    // give another value than "test", which shows that this form also heeds case.
    legacy.legacy = 0xCBEB;
    EXPECT_TRUE(spreadsheet::passwordMatches(legacy, "test"));
    EXPECT_FALSE(spreadsheet::passwordMatches(legacy, "Test"));
    // A digest the engine cannot compute keeps the sheet protected.
    spreadsheet::model::PasswordHash unknown;
    // Even the empty password must be refused here, so that an algorithm that can't be computed is
    // not mistaken for a sheet without a password.
    unknown.algorithmName = "WHIRLPOOL";
    unknown.hashValue = "AAAA";
    EXPECT_FALSE(spreadsheet::passwordMatches(unknown, ""));
}

TEST(Protection, ASavedFileCarriesTheHash) {
    auto app = spreadsheet::Application::create();
    auto book = app->addWorkbook();
    // The two escapes are the UTF-8 bytes of é. A hex escape runs on for as long as hex digits
    // follow, and here the letter s ends it; a letter from a to f in that place would need a split
    // literal.
    book->worksheet(1)->protect(withPassword("Tr\xC3\xA9sor"));  // "Trésor"
    auto bytes = spreadsheet::xlsx::writeWorkbookBytes(book->model(), "Saved.xlsx");
    spreadsheet::xlsx::ZipReader zip(bytes, "Saved.xlsx");
    std::string sheetXml = zip.read("xl/worksheets/sheet1.xml");
    EXPECT_NE(sheetXml.find("algorithmName=\"SHA-512\""), std::string::npos) << sheetXml;
    EXPECT_NE(sheetXml.find("spinCount=\"100000\""), std::string::npos);
    EXPECT_EQ(sheetXml.find("Tr\xC3\xA9sor"), std::string::npos);

    // The same bytes are read back without touching the disk. Model sheets count from 0 and
    // worksheet() from 1, so both sides of the comparison mean the first sheet.
    auto again = spreadsheet::xlsx::readWorkbookBytes(bytes, "Saved.xlsx");
    EXPECT_EQ(again->sheets[0]->protection.password,
              book->worksheet(1)->model().protection.password);
    // The accent counts: the plain letter e gives other bytes and so another hash.
    EXPECT_FALSE(spreadsheet::passwordMatches(again->sheets[0]->protection.password, "Tresor"));
    EXPECT_TRUE(
        spreadsheet::passwordMatches(again->sheets[0]->protection.password, "Tr\xC3\xA9sor"));
}

// The structure password takes the same forms: the legacy hash a file holds
// is checked, a new password is kept as a salted hash and saved as one.
TEST(Protection, StructurePasswordsAreCheckedAndSaved) {
    auto path = corpusFolder() / "openpyxl_workbook_security.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto app = spreadsheet::Application::create();
    auto wb = app->workbooks()->open(path.string());
    EXPECT_TRUE(wb->protectStructure());
    EXPECT_FALSE(accepted([&] { wb->unprotect(std::string("tset")); }));
    EXPECT_TRUE(accepted([&] { wb->unprotect(std::string("test")); }));
    EXPECT_FALSE(wb->protectStructure());

    auto book = app->addWorkbook();
    // The two arguments left out still give structure protection, as the workbook read back below
    // shows.
    book->protect(std::string("Sesam"), std::nullopt, std::nullopt);
    auto bytes = spreadsheet::xlsx::writeWorkbookBytes(book->model(), "Locked.xlsx");
    spreadsheet::xlsx::ZipReader zip(bytes, "Locked.xlsx");
    EXPECT_NE(zip.read("xl/workbook.xml").find("workbookAlgorithmName=\"SHA-512\""),
              std::string::npos);
    auto again = spreadsheet::xlsx::readWorkbookBytes(bytes, "Locked.xlsx");
    EXPECT_TRUE(again->protectStructure);
    EXPECT_TRUE(spreadsheet::passwordMatches(again->password, "Sesam"));
}

}  // namespace
