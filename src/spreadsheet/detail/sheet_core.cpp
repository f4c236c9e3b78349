/*
 * Carries out what a caller asks of one sheet: renaming, showing, moving, deleting, printing,
 * protecting and page setup. The context holds weak references, and lock turns them into strong
 * ones for the length of a call or throws when the sheet is gone. Larger changes go to the engine,
 * followed by structureChanged where formulas may be affected; protection and print area are
 * edited in the model directly and mark the book unsaved. The page setup and protection objects
 * hold a context of their own and lock again on each call.
 */
#include "spreadsheet/detail/sheet_core.h"

#include "platform/excel/error.h"
#include "spreadsheet/calc/sheet_references.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/password_hash.h"
#include "spreadsheet/workbook.h"

namespace spreadsheet::detail {

using excel::Error;
using excel::ErrorCode;

SheetRef SheetContext::lock() const {
    SheetRef ref{book.lock(), sheet.lock()};
    // Being alive is not enough: another holder can keep a closed book or a removed sheet in
    // memory, so the book must be open and still list the sheet. sheetIndex counts from 1 and
    // gives 0 for a sheet that is not in the book. The null tests come first because the later
    // ones dereference.
    if (!ref.book || !ref.sheet || !engine->isOpen(ref.book.get()) ||
        sheetIndex(*ref.book, *ref.sheet) == 0)
        throw Error(ErrorCode::ObjectDeleted, "the sheet has been deleted");
    return ref;
}

void SheetContext::changed() const {
    // Unlike lock, this does nothing when the book is gone.
    if (auto b = book.lock()) b->saved = false;
}

std::string SheetCore::name() const { return lock().sheet->name; }

void SheetCore::setName(std::string_view name) {
    auto ref = lock();
    // A copy, not a reference, because the rename overwrites the string and the old name is needed
    // to find the references.
    std::string old = ref.sheet->name;
    context_.engine->renameSheet(*ref.book, *ref.sheet, name);
    // Compares with the name as stored after the call, so formulas are left alone when nothing
    // changed.
    if (old == ref.sheet->name) return;
    // Formulas follow the sheet to its new name.
    calc::rewriteSheetReferences(*ref.book, old, ref.sheet->name);
    context_.engine->structureChanged(*ref.book);
}

std::string SheetCore::codeName() const { return lock().sheet->codeName; }
int SheetCore::visible() const { return lock().sheet->visible; }

void SheetCore::setVisible(int visible) {
    auto ref = lock();
    context_.engine->setSheetVisible(ref.book, ref.sheet, visible);
}

int SheetCore::index() const {
    auto ref = lock();
    // The index counts from 1; lock has already ruled out 0.
    return sheetIndex(*ref.book, *ref.sheet);
}

excel::WorkbookPtr SheetCore::parent() const {
    return context_.engine->workbookHandle(lock().book);
}

void SheetCore::activate() {
    auto ref = lock();
    context_.engine->activateSheet(ref.book, ref.sheet);
}

void SheetCore::select() { activate(); }

namespace {

// A sheet that holds something loses it for good when deleted, so the
// application asks first.
bool holdsData(const model::Sheet& sheet) {
    // A chart sheet counts as data without a look at its cells or shapes.
    return sheet.kind == model::SheetKind::Chart || sheet.cells.bounds() || !sheet.shapes.empty();
}

}  // namespace

void SheetCore::remove() {
    auto ref = lock();
    auto& engine = *context_.engine;
    // Comes before the question, so the user is not asked about a sheet that may not be deleted.
    engine.checkDeletable(*ref.book, *ref.sheet);
    if (holdsData(*ref.sheet) &&
        !engine.confirm("Data may exist in the sheet selected for deletion. To delete the data "
                        "permanently, choose OK."))
        return;
    // ref keeps the sheet alive after it leaves the book, so its name can still be read for the
    // rewrite below.
    engine.deleteSheet(ref.book, ref.sheet);
    // References to the deleted sheet become #REF!.
    calc::rewriteSheetReferences(*ref.book, ref.sheet->name, {});
    engine.structureChanged(*ref.book);
}

void SheetCore::structureChanged() {
    // A move or copy to another workbook changes that one too.
    for (const auto& book : context_.engine->books) context_.engine->structureChanged(*book);
}

void SheetCore::printOut() {
    auto ref = lock();
    context_.engine->printSheet(*ref.book, ref.sheet->name);
}

void SheetCore::move(std::optional<excel::SheetPtr> before, std::optional<excel::SheetPtr> after) {
    auto ref = lock();
    // The flag tells a move (false) from a copy (true).
    context_.engine->moveOrCopySheet(ref.book, ref.sheet, false, std::move(before),
                                     std::move(after));
    structureChanged();
}

void SheetCore::copy(std::optional<excel::SheetPtr> before, std::optional<excel::SheetPtr> after) {
    auto ref = lock();
    context_.engine->moveOrCopySheet(ref.book, ref.sheet, true, std::move(before),
                                     std::move(after));
    structureChanged();
}

bool SheetCore::protectContents() const { return lock().sheet->protection.contents; }
bool SheetCore::protectDrawingObjects() const { return lock().sheet->protection.drawingObjects; }
bool SheetCore::protectScenarios() const { return lock().sheet->protection.scenarios; }
bool SheetCore::protectionMode() const { return lock().sheet->protection.userInterfaceOnly; }

namespace {

// userInterfaceOnly does not count: by itself it protects nothing.
bool isProtected(const model::SheetProtection& p) {
    return p.contents || p.drawingObjects || p.scenarios;
}

// A sheet protected with a password changes only with that password, given
// or asked for with the prompt "Unprotect Sheet". A typed password is wiped
// as soon as it has been checked.
void checkPassword(Engine& engine, const model::SheetProtection& p,
                   const std::optional<std::string>& given) {
    // Returning here means that no password is needed: the sheet is unprotected or was protected
    // without one.
    if (!isProtected(p) || p.password.empty()) return;
    // A password passed in settles the matter; a wrong one throws without a prompt.
    if (given) {
        if (!engine.passwords.matches(p.password, *given)) throw Error(ErrorCode::WrongPassword);
        return;
    }
    std::optional<std::string> typed = engine.askPassword("Unprotect Sheet");
    bool right = typed && engine.passwords.matches(p.password, *typed);
    if (typed) forgetPassword(*typed);
    // A cancelled prompt ends here as well, since no typed value counts as a wrong password.
    if (!right) throw Error(ErrorCode::WrongPassword);
}

}  // namespace

void SheetCore::protect(const excel::ProtectArgs& args) {
    auto ref = lock();
    auto& p = ref.sheet->protection;
    // Runs before any field changes, so a wrong password leaves the protection as it was. On a
    // sheet that already has a password, the argument must match it, so another password cannot be
    // set without unprotecting first.
    checkPassword(*context_.engine, p, args.password);
    p.contents = args.contents.value_or(true);
    p.drawingObjects = args.drawingObjects.value_or(true);
    // Scenarios are protected on worksheets alone; for other kinds the argument is ignored.
    p.scenarios =
        ref.sheet->kind == model::SheetKind::Worksheet ? args.scenarios.value_or(true) : false;
    p.userInterfaceOnly = args.userInterfaceOnly.value_or(false);
    // A permission left out of the arguments is set to false, not kept from before.
    p.allowFormattingCells = args.allowFormattingCells.value_or(false);
    p.allowFormattingColumns = args.allowFormattingColumns.value_or(false);
    p.allowFormattingRows = args.allowFormattingRows.value_or(false);
    p.allowInsertingColumns = args.allowInsertingColumns.value_or(false);
    p.allowInsertingRows = args.allowInsertingRows.value_or(false);
    p.allowInsertingHyperlinks = args.allowInsertingHyperlinks.value_or(false);
    p.allowDeletingColumns = args.allowDeletingColumns.value_or(false);
    p.allowDeletingRows = args.allowDeletingRows.value_or(false);
    p.allowSorting = args.allowSorting.value_or(false);
    p.allowFiltering = args.allowFiltering.value_or(false);
    p.allowUsingPivotTables = args.allowUsingPivotTables.value_or(false);
    // Needs the three flags set above. With all of them off, or with no password argument, the
    // stored hash is cleared, even if the old password was just typed at the prompt.
    p.password = isProtected(p) && args.password ? context_.engine->passwords.hash(*args.password)
                                                 : model::PasswordHash{};
    ref.book->saved = false;
}

void SheetCore::unprotect(std::optional<std::string> password) {
    auto ref = lock();
    auto& p = ref.sheet->protection;
    // Passes at once on a sheet that is not protected, so unprotecting twice is not an error.
    checkPassword(*context_.engine, p, password);
    // The permissions stay for the next protection.
    p.contents = p.drawingObjects = p.scenarios = p.userInterfaceOnly = false;
    p.password = {};
    ref.book->saved = false;
}

namespace {

// Each call locks afresh, so an object kept after its sheet is deleted throws instead of using
// stale data.
class PageSetupImpl final : public excel::PageSetup {
public:
    explicit PageSetupImpl(SheetContext context) : context_(std::move(context)) {}
    std::string printArea() const override { return context_.lock().sheet->printArea; }
    void setPrintArea(std::string_view address) override {
        auto ref = context_.lock();
        if (!address.empty()) {
            auto parsed = parseReference(address);
            // Throws before anything is stored, so a bad address leaves the old print area in
            // place.
            if (!parsed) throw Error(ErrorCode::InvalidReference, std::string(address));
            // Stores the parsed areas formatted anew, so the text read back can differ from the
            // text given. An empty address clears the area instead.
            ref.sheet->printArea = formatAreas(parsed->areas);
        } else {
            ref.sheet->printArea.clear();
        }
        ref.book->saved = false;
    }

private:
    SheetContext context_;
};

class ProtectionImpl final : public excel::Protection {
public:
    explicit ProtectionImpl(SheetContext context) : context_(std::move(context)) {}
    bool allowFormattingCells() const override { return p().allowFormattingCells; }
    bool allowFormattingColumns() const override { return p().allowFormattingColumns; }
    bool allowFormattingRows() const override { return p().allowFormattingRows; }
    bool allowInsertingColumns() const override { return p().allowInsertingColumns; }
    bool allowInsertingRows() const override { return p().allowInsertingRows; }
    bool allowInsertingHyperlinks() const override { return p().allowInsertingHyperlinks; }
    bool allowDeletingColumns() const override { return p().allowDeletingColumns; }
    bool allowDeletingRows() const override { return p().allowDeletingRows; }
    bool allowSorting() const override { return p().allowSorting; }
    bool allowFiltering() const override { return p().allowFiltering; }
    bool allowUsingPivotTables() const override { return p().allowUsingPivotTables; }

private:
    // Returns a copy, made while the temporary from lock still keeps the sheet alive.
    model::SheetProtection p() const { return context_.lock().sheet->protection; }
    SheetContext context_;
};

}  // namespace

excel::PageSetupPtr SheetCore::pageSetup() const {
    // Called just for its exception: asking a deleted sheet for its page setup fails here and not
    // at the first use of the result.
    lock();
    return std::make_shared<PageSetupImpl>(context_);
}

// Does not lock, so a missing sheet shows up at the first call on the returned object;
// makeProtection works the same way.
excel::PageSetupPtr makePageSetup(const SheetContext& context) {
    return std::make_shared<PageSetupImpl>(context);
}

excel::ProtectionPtr makeProtection(const SheetContext& context) {
    return std::make_shared<ProtectionImpl>(context);
}

}  // namespace spreadsheet::detail
