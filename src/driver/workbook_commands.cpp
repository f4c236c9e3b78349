// Script commands that build and switch workbooks through the object model.
#include <filesystem>

#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/runner.h"
#include "platform/excel/application.h"
#include "platform/excel/error.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/scripted_desktop.h"
#include "spreadsheet/application.h"

namespace driver {
namespace {

// Turns the object model's lookup failure into a message that quotes the name the script gave.
// Other exceptions pass through.
excel::WorkbookPtr workbookNamed(Runner& runner, const std::string& name) {
    try {
        return runner.application().workbooks()->item(name);
    } catch (const excel::Error&) {
        throw ScriptError("no such workbook \"" + name + "\"");
    }
}

// The message names the workbook too, since the same sheet name can occur in several workbooks.
excel::SheetPtr sheetNamed(const excel::WorkbookPtr& wb, const std::string& name) {
    try {
        return wb->sheets()->item(name);
    } catch (const excel::Error&) {
        throw ScriptError("no such sheet \"" + name + "\" in \"" + wb->name() + "\"");
    }
}

// Object-model failures of a command are the script's errors.
template <class F>
void asScriptError(F&& action) {
    // Catches excel::Error alone, so a ScriptError raised inside the action keeps its own message.
    try {
        action();
    } catch (const excel::Error& error) {
        throw ScriptError(error.what());
    }
}

// A path of the script relative to the script's folder.
std::string scriptPath(Runner& runner, const std::string& path) {
    // An absolute path comes back exactly as written. A relative one is joined and normalized by
    // text alone, without touching the disk: "../data/a.xlsx" in folder "/scripts" becomes
    // "/data/a.xlsx".
    std::filesystem::path given(path);
    return given.is_absolute()
               ? path
               : (std::filesystem::path(runner.scriptFolder()) / given).lexically_normal().string();
}

}  // namespace

void commandOpen(Runner& runner, CommandArgs& args) {
    std::string path = scriptPath(runner, args.word("path"));
    // The arguments are finished before the action starts, an order the other commands keep too.
    args.end();
    asScriptError([&] { runner.application().workbooks()->open(path); });
}

// With a path this saves under that name, without one it saves in place. A workbook that has never
// been saved has no folder, so its full name equals its plain name, such as "Book1"; that equality
// is the test for refusing a save without a path.
void commandSave(Runner& runner, CommandArgs& args) {
    auto wb = workbookNamed(runner, args.word("workbook"));
    std::optional<std::string> path;
    if (!args.atEnd()) path = scriptPath(runner, args.word("path"));
    args.end();
    // A program's save of a workbook never saved writes nothing, which a script would not notice.
    if (!path && wb->fullName() == wb->name())
        throw ScriptError("save: \"" + wb->name() + "\" has never been saved; give a path");
    asScriptError([&] {
        if (path)
            wb->saveAs(*path);
        else
            wb->save();
    });
}

// Workbook and sheet are looked up as their words are read, so an unknown name is reported before
// the new name is even taken. A name the object model refuses surfaces as a ScriptError.
void commandRename(Runner& runner, CommandArgs& args) {
    auto wb = workbookNamed(runner, args.word("workbook"));
    auto sheet = sheetNamed(wb, args.word("sheet"));
    std::string name = args.word("new name");
    args.end();
    asScriptError([&] { sheet->setName(name); });
}

void commandDelete(Runner& runner, CommandArgs& args) {
    auto wb = workbookNamed(runner, args.word("workbook"));
    auto sheet = sheetNamed(wb, args.word("sheet"));
    args.end();
    // As a macro deletes a sheet: without the confirmation.
    auto& app = runner.application();
    bool alerts = app.displayAlerts();
    app.setDisplayAlerts(false);
    asScriptError([&] { sheet->remove(); });
    app.setDisplayAlerts(alerts);
}

// In Excel a plain calculation recomputes only formulas marked as needing it, while a full one
// recomputes every formula in the open workbooks.
void commandCalculate(Runner& runner, CommandArgs& args) {
    bool full = args.keyword("full");
    args.end();
    asScriptError([&] {
        if (full)
            runner.application().calculateFull();
        else
            runner.application().calculate();
    });
}

void commandNew(Runner& runner, CommandArgs& args) {
    args.end();
    asScriptError([&] { runner.application().workbooks()->add(); });
}

// Adds the sheet behind the last one: the first argument of add is the position before, left out
// here, and the second the position after. With 3 sheets, item(3) is the anchor and the new sheet
// becomes the fourth.
void commandSheet(Runner& runner, CommandArgs& args) {
    auto wb = workbookNamed(runner, args.word("workbook"));
    std::string name = args.word("sheet name");
    bool chart = args.keyword("chart");
    args.end();
    asScriptError([&] {
        auto sheets = wb->sheets();
        // Taken from all sheets, not just worksheets, so that a chart sheet at the end is passed
        // over as well.
        excel::SheetPtr last = sheets->item(sheets->count());
        excel::SheetPtr added;
        if (chart)
            added = wb->charts()->add(std::nullopt, last);
        else
            added = sheets->add(std::nullopt, last);
        added->setName(name);
    });
}

void commandCell(Runner& runner, CommandArgs& args) {
    auto wb = workbookNamed(runner, args.word("workbook"));
    auto sheet = sheetNamed(wb, args.word("sheet"));
    std::string address = args.word("address");
    std::string text = args.word("text");
    args.end();
    // Only worksheets have cells; a chart sheet fails the cast and is refused by name.
    auto ws = std::dynamic_pointer_cast<excel::Worksheet>(sheet);
    if (!ws) throw ScriptError("\"" + sheet->name() + "\" is not a worksheet");
    // Set as a formula, so text starting with "=" is calculated, and other text is entered as a
    // constant.
    asScriptError([&] { ws->range(address)->setFormula(text); });
}

// The optional sheet is looked up before anything is activated, so an unknown sheet name leaves
// the active workbook as it was.
void commandActivate(Runner& runner, CommandArgs& args) {
    auto wb = workbookNamed(runner, args.word("workbook"));
    excel::SheetPtr sheet;
    if (!args.atEnd()) sheet = sheetNamed(wb, args.word("sheet"));
    args.end();
    asScriptError([&] {
        // The workbook goes first, so that the sheet is then activated in the workbook already in
        // front.
        wb->activate();
        if (sheet) sheet->activate();
    });
}

void commandClose(Runner& runner, CommandArgs& args) {
    auto wb = workbookNamed(runner, args.word("workbook"));
    args.end();
    // A user closes a workbook's window, which makes it the active one first.
    asScriptError([&] {
        wb->activate();
        // False closes without saving and without asking, so unsaved changes are dropped.
        wb->close(false);
    });
}

// Queues the answer for a file dialog instead of showing one, so it must run before the step that
// opens the dialog. "cancel" queues an empty answer, as when the user dismisses the dialog.
void commandFiles(Runner& runner, CommandArgs& args) {
    auto& desktop = runner.desktop();
    if (args.keyword("cancel")) {
        args.end();
        desktop.queueFileDialogAnswer(std::nullopt);
        return;
    }
    std::vector<std::string> paths;
    while (!args.atEnd()) paths.push_back(scriptPath(runner, args.word("path")));
    if (paths.empty()) throw ScriptError("files: no path");
    // The dialog returns one folder with the names chosen in it.
    auto folder = std::filesystem::path(paths.front()).parent_path();
    for (const auto& path : paths)
        if (std::filesystem::path(path).parent_path() != folder)
            throw ScriptError("files: \"" + path + "\" lies in another folder");
    desktop.queueFileDialogAnswer(std::move(paths));
}

}  // namespace driver

namespace driver {

// The word "structure" selects the workbook's structure; any other word is taken as a sheet name.
// Without a password the protection is set with none.
void commandProtect(Runner& runner, CommandArgs& args) {
    auto wb = workbookNamed(runner, args.word("workbook"));
    std::string what = args.word("sheet, or structure");
    std::optional<std::string> password;
    if (!args.atEnd()) password = args.word("password");
    args.end();
    asScriptError([&] {
        if (what == "structure") {
            wb->protect(password, true, std::nullopt);
            return;
        }
        excel::ProtectArgs protect;
        protect.password = password;
        protect.contents = true;
        // The lookup runs here because only this branch treats the word as a sheet name.
        sheetNamed(wb, what)->protect(protect);
    });
}

}  // namespace driver
