// The dump commands: what the pane's trees, the workbooks, the message boxes
// and the options hold, in a fixed text form.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>

#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/draw_printer.h"
#include "driver/format_dump.h"
#include "driver/json_text.h"
#include "driver/key_names.h"
#include "driver/runner.h"
#include "driver/tree_paths.h"
#include "driver/tree_printer.h"
#include "host/addin_interfaces.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/files.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/address.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace driver {
namespace {

// The tree a dump names, or the current tree; its name in `name`.
ui::TreeView& namedTree(Runner& runner, std::optional<std::string>& name) {
    auto& pane = runner.addin().paneWindows();
    // An empty name is filled in from the current tree, so callers can dereference it once this
    // function has returned. A name that was given is left alone.
    if (!name) {
        std::string_view current = nameOfTree(pane, pane.curTree);
        if (current.empty()) throw ScriptError("no tree is shown");
        name = std::string(current);
    }
    auto* tree = treeNamed(pane, *name);
    if (!tree) throw ScriptError("no such tree \"" + *name + "\"");
    return *tree;
}

// The keyword is tried both before and after the name: `dump tree all` takes the current tree,
// `dump tree NAME all` the named one. A tree name that is itself "all" has to be quoted, since
// keyword() passes over quoted words.
void dumpTree(Runner& runner, CommandArgs& args) {
    std::optional<std::string> name;
    bool all = args.keyword("all");
    if (!all && !args.atEnd()) {
        name = args.word("tree name");
        all = args.keyword("all");
    }
    args.end();
    auto& tree = namedTree(runner, name);
    // Reads the name only after namedTree() has run, because that call supplies it when the script
    // gave none.
    printTree(runner.out(), *name, tree, all);
}

// Takes no `all`: a second word is left over and makes end() throw.
void dumpDraw(Runner& runner, CommandArgs& args) {
    std::optional<std::string> name;
    if (!args.atEnd()) name = args.word("tree name");
    args.end();
    auto& tree = namedTree(runner, name);
    printDraw(runner.out(), runner.addin().paneWindows(), tree);
}

// The window's selection: its cells as Address(False, False) gives them, or
// the selected shape or chart; and where the window was scrolled to when it
// is not at the top left.
void printSelection(std::ostream& out, spreadsheet::Workbook& wb) {
    auto selection = wb.selectionInfo();
    using Kind = spreadsheet::SelectionInfo::Kind;
    switch (selection.kind) {
        case Kind::range:
            out << " selection=" << jsonString(selection.text);
            break;
        case Kind::shape:
            out << " selection=shape " << jsonString(selection.text);
            break;
        case Kind::chart:
        case Kind::chartArea:
            out << " selection=chart " << jsonString(selection.text);
            break;
    }
    auto window = wb.window();
    // Row 1, column 1 is the unscrolled position and prints nothing; a window scrolled down to row
    // 20 adds " scroll=20,1". A workbook without a window has no scroll part.
    if (window && (window->scrollRow() != 1 || window->scrollColumn() != 1))
        out << " scroll=" << window->scrollRow() << ',' << window->scrollColumn();
}

// Prints the application's line, then each workbook followed by its sheets. Without an active
// workbook the name is printed as an empty string. Both collections are counted from 1, so the
// loops run up to and including count().
void dumpExcel(Runner& runner) {
    auto& out = runner.out();
    auto& app = runner.application();
    auto active = app.activeWorkbook();
    out << "excel version=" << jsonString(app.version())
        << " active=" << jsonString(active ? active->name() : "") << '\n';
    auto workbooks = app.workbooks();
    for (int i = 1; i <= workbooks->count(); ++i) {
        auto wb = workbooks->item(i);
        out << "workbook " << jsonString(wb->name()) << " fullname=" << jsonString(wb->fullName())
            << " saved=" << (wb->saved() ? 1 : 0)
            << " structure=" << (wb->protectStructure() ? 1 : 0) << '\n';
        auto activeSheet = wb->activeSheet();
        auto sheets = wb->sheets();
        for (int j = 1; j <= sheets->count(); ++j) {
            auto sheet = sheets->item(j);
            // A sheet that is not a worksheet is reported as a chart; the cast tells only these
            // two apart.
            bool isWorksheet =
                static_cast<bool>(std::dynamic_pointer_cast<excel::Worksheet>(sheet));
            out << "  sheet " << jsonString(sheet->name())
                << (isWorksheet ? " worksheet" : " chart") << " visible=" << sheet->visible()
                << " protected=" << (sheet->protectContents() ? 1 : 0);
            // Each workbook marks its own active sheet, so one dump can hold several "active"
            // lines. The active= field of the first line tells which workbook is the active one.
            if (sheet == activeSheet) {
                out << " active";
                // The cast is unchecked: it relies on the application's workbooks being
                // spreadsheet::Workbook objects.
                printSelection(out, static_cast<spreadsheet::Workbook&>(*wb));
            }
            out << '\n';
        }
    }
}

std::string_view answerWord(sys::Answer answer) {
    switch (answer) {
        case sys::Answer::yes:
            return "Yes";
        case sys::Answer::no:
            return "No";
        case sys::Answer::ok:
            return "OK";
        case sys::Answer::cancel:
            return "Cancel";
    }
    // Reached only by a value outside the cases above; it prints as an empty answer.
    return "";
}

// Message boxes, the add-in's dialogs, password prompts and the runner's notes
// (menus shown, sheets printed) in
// the order they happened, then synthesized keystrokes, executed built-in
// controls and shown built-in dialogs, each since the last dump.
void dumpMessages(Runner& runner) {
    auto& out = runner.out();
    // The records come from separate lists, one per kind. Each is turned into its finished line
    // and paired with its sequence number, so that a single sort can merge them all. A new kind of
    // record needs a sequence number from the same count to land in the right place.
    std::vector<std::pair<std::uint64_t, std::string>> lines = runner.takeNotes();
    for (const auto& box : runner.desktop().takeBoxes()) {
        lines.emplace_back(box.sequence, "message caption=" + jsonString(box.caption) +
                                             " text=" + jsonString(box.text) +
                                             " answer=" + std::string(answerWord(box.answer)));
    }
    for (const auto& dialog : runner.desktop().takeFileDialogs()) {
        // A dialog that returned nothing is printed as cancelled; otherwise the line ends with the
        // number it returned.
        lines.emplace_back(dialog.sequence,
                           "files " + jsonString(dialog.title) + " -> " +
                               (dialog.returned ? std::to_string(*dialog.returned) : "cancel"));
    }
    // The desktop's dialog list is read by `dump dialogs` too, so it is not emptied here. The
    // runner keeps one position for each of the two dumps, and advancing one does not hide dialogs
    // from the other.
    const auto& dialogs = runner.desktop().dialogs();
    for (; runner.dialogsInMessages < dialogs.size(); ++runner.dialogsInMessages) {
        const auto& dialog = dialogs[runner.dialogsInMessages];
        lines.emplace_back(dialog.sequence, "modal " + std::to_string(dialog.templateId) + ' ' +
                                                jsonString(dialog.title) + " -> " +
                                                std::to_string(dialog.result));
    }
    for (const auto& open : runner.desktop().takeShellOpenRecords())
        lines.emplace_back(open.sequence, "open " + jsonString(open.path));
    // A prompt's password is never printed.
    for (const auto& prompt : runner.desktop().takePrompts())
        lines.emplace_back(prompt.sequence, "prompt " + jsonString(prompt.title) + " -> " +
                                                (prompt.typed ? "typed" : "cancel"));
    // Pairs compare by sequence number first and by text on a tie, so the order of the output is
    // fixed even if two records share a number.
    std::sort(lines.begin(), lines.end());
    // The strokes sent between two other records make one line.
    auto sent = runner.desktop().takeSentKeys();
    std::size_t nextKeys = 0;
    // Joins the strokes of the entries before the given sequence number. The position only moves
    // forward, so the entries must be in ascending order. With keys at 3, 4 and 7 and a message at
    // 5, the first call prints 3 and 4 as one line, the message follows, and the last call prints
    // 7. Keys with the same number as a record come after it.
    auto printKeysBefore = [&](std::uint64_t sequence) {
        std::vector<sys::KeyStroke> strokes;
        for (; nextKeys < sent.size() && sent[nextKeys].sequence < sequence; ++nextKeys)
            strokes.insert(strokes.end(), sent[nextKeys].strokes.begin(),
                           sent[nextKeys].strokes.end());
        if (!strokes.empty()) out << "keys " << describeKeyStrokes(strokes) << '\n';
    };
    for (const auto& line : lines) {
        printKeysBefore(line.first);
        out << line.second << '\n';
    }
    // Prints the strokes sent after the last record, or all of them when there was no other
    // record.
    printKeysBefore(std::numeric_limits<std::uint64_t>::max());
    runner.application().clearRecords();
}

// A formula's value after its formula: numbers in their shortest exact form,
// texts as JSON strings, TRUE/FALSE and error texts.
std::string valueText(const excel::Variant& value) {
    if (value.isNumber()) {
        // Without a precision, to_chars writes the fewest digits that read back as the same
        // number: 0.1 stays "0.1". A double needs at most 24 characters in this form, so the
        // buffer is large enough. No terminating null is written, hence the string is built from
        // the two pointers.
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value.number()).ptr;
        return std::string(buffer, end);
    }
    // The quotes keep the text "5" apart from the number 5.
    if (value.isText()) return jsonString(value.text());
    return value.toText();
}

// The non-empty cells of a worksheet (or of a range of it), row by row: the
// formula of a formula cell with its value, else the value as text; with
// `text`, what each cell shows (Range.Text); with `format`, its look.
void dumpCells(Runner& runner, CommandArgs& args) {
    std::string bookName = args.word("workbook");
    std::string sheetName = args.word("sheet");
    std::optional<std::string> address;
    // The third word is taken as the range whatever it says, so `text` and `format` need a range
    // before them. Without one, the sheet's used range is dumped.
    if (!args.atEnd()) address = args.word("range");
    bool shown = args.keyword("text");
    // The two forms exclude each other: in `text format` the second word is left over and end()
    // throws.
    bool formats = !shown && args.keyword("format");
    args.end();
    auto book = runner.application().workbook(bookName);
    if (!book) throw ScriptError("no such workbook \"" + bookName + "\"");
    auto sheet = book->worksheet(sheetName);
    if (!sheet) throw ScriptError("no worksheet \"" + sheetName + "\" in \"" + bookName + "\"");
    auto range = address ? sheet->range(*address) : sheet->usedRange();
    const auto& cells = sheet->model().cells;
    auto areas = range->areas();
    // Each area of the range is handled on its own, in the range's order, so a cell that lies in
    // two overlapping areas is printed twice.
    for (int a = 1; a <= areas->count(); ++a) {
        auto area = areas->item(a);
        // The last row and column are inclusive, hence the -1: an area starting at B3 with 2 rows
        // and 4 columns covers rows 3 to 4 and columns 2 to 5.
        spreadsheet::Rect rect{area->row(), area->column(),
                               area->row() + int(area->rows()->count()) - 1,
                               area->column() + int(area->columns()->count()) - 1};
        // Looks are printed for the whole rectangle by a helper, so the walk over the stored cells
        // is skipped for this area.
        if (formats) {
            printCellFormats(runner.out(), *sheet, rect);
            continue;
        }
        cells.forEachIn(rect, [&](int row, const spreadsheet::CellStore::Cell& cell) {
            auto& out = runner.out();
            out << spreadsheet::columnLetters(cell.column) << row << ' ';
            if (shown) {
                // The shown text is asked of the sheet's range object; the other two branches read
                // the cell store directly.
                out << jsonString(sheet->cells()->item(row, cell.column)->text()) << '\n';
            } else if (cell.hasFormula) {
                out << jsonString(cells.formula(cell));
                // A formula cell of kind Empty has no value to show, so its line ends after the
                // formula.
                if (cell.kind != spreadsheet::CellStore::Kind::Empty)
                    out << " = " << valueText(cells.value(cell));
                out << '\n';
            } else {
                // Here numbers are quoted as well, unlike the value that follows a formula, which
                // goes through valueText().
                out << jsonString(cells.value(cell).toText()) << '\n';
            }
        });
    }
}

// `dump columns BOOK SHEET RANGE` and `dump rows BOOK SHEET RANGE`: the width
// of each column or the height of each row of the range, area by area.
void dumpColumnsOrRows(Runner& runner, CommandArgs& args, bool columns) {
    std::string bookName = args.word("workbook");
    std::string sheetName = args.word("sheet");
    // Unlike in `dump cells`, the range is required: word() throws when it is missing.
    std::string address = args.word("range");
    args.end();
    auto book = runner.application().workbook(bookName);
    if (!book) throw ScriptError("no such workbook \"" + bookName + "\"");
    auto sheet = book->worksheet(sheetName);
    if (!sheet) throw ScriptError("no worksheet \"" + sheetName + "\" in \"" + bookName + "\"");
    auto areas = sheet->range(address)->areas();
    for (int a = 1; a <= areas->count(); ++a) {
        auto area = areas->item(a);
        // The same parsing and lookup serve both commands; the flag only picks the printer.
        if (columns)
            printColumnWidths(runner.out(), *area);
        else
            printRowHeights(runner.out(), *area);
    }
}

// Both names are resolved before anything is printed, so an unknown workbook or sheet throws
// without leaving partial output.
void dumpShapes(Runner& runner, CommandArgs& args) {
    std::string bookName = args.word("workbook");
    std::string sheetName = args.word("sheet");
    args.end();
    auto book = runner.application().workbook(bookName);
    if (!book) throw ScriptError("no such workbook \"" + bookName + "\"");
    auto sheet = book->worksheet(sheetName);
    if (!sheet) throw ScriptError("no worksheet \"" + sheetName + "\" in \"" + bookName + "\"");
    printShapes(runner.out(), *sheet);
}

// Goes on from the dialog where the last `dump dialogs` stopped. The position is kept in the
// runner because it has to last from one script command to the next; with no new dialog nothing is
// printed.
void dumpDialogs(Runner& runner) {
    const auto& dialogs = runner.desktop().dialogs();
    for (; runner.dialogsDumped < dialogs.size(); ++runner.dialogsDumped)
        printDialog(runner.out(), dialogs[runner.dialogsDumped]);
}

// A data file's lines, each as a JSON string with its own line end.
void dumpFile(Runner& runner, CommandArgs& args) {
    std::string name = args.word("file name");
    args.end();
    // The name is appended to the data folder's path, where a '/' would lead into another folder.
    if (name.find('/') != std::string::npos)
        throw ScriptError("dump file: \"" + name + "\" is not a file of the data folder");
    auto& out = runner.out();
    // No separator is added between the two parts, so dataFolder has to end with one.
    auto bytes = sys::readFile(runner.addin().hostState().dataFolder + name);
    // A missing file is a result to print, not a script error, so a script can show that a file
    // was not written.
    if (!bytes) {
        out << "file " << jsonString(name) << " missing\n";
        return;
    }
    out << "file " << jsonString(name) << '\n';
    // This is a view into `bytes`, which must stay alive and unchanged while the loop runs.
    std::string_view rest = *bytes;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        // The line feed counts as part of its line, and a last line without one is taken to the
        // end: "a\nb" gives "a\n" and then "b". An empty file prints its header line only.
        std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
        out << jsonString(rest.substr(0, length)) << '\n';
        rest.remove_prefix(length);
    }
}

// The search text, then the expansion of the items the search expands and
// collapses: the current tree's first-level items, the groups in Favorites.
void dumpSearch(Runner& runner) {
    auto& addin = runner.addin();
    runner.out() << "search " << jsonString(addin.searchText()) << '\n';
    const auto& windows = addin.paneWindows();
    auto* tree = windows.curTree;
    // With no current tree the output ends after the search text.
    if (!tree) return;
    // In Favorites the walk starts below the groups item, elsewhere at the tree's root. The loop
    // then follows siblings only, so deeper items are not listed.
    auto* item = tree == windows.hwndTreeFavs ? tree->firstChild(addin.paneItems().itemGroups)
                                              : tree->root();
    for (; item; item = tree->nextSibling(item))
        runner.out() << "  " << jsonString(tree->text(item))
                     << (tree->isExpanded(item) ? " expanded" : " collapsed") << '\n';
}

// Values are printed as they stand, without JSON quotes, in the order optionEntries() gives them.
void dumpOptions(Runner& runner) {
    for (auto [key, value] : runner.addin().optionEntries())
        runner.out() << key << '=' << value << '\n';
}

}  // namespace

// Dumps that take further words come first and check for leftovers themselves. The end() call
// below them does that check once for all the others, so a new dump with words of its own belongs
// above it. An unknown name followed by another word is therefore reported as an unexpected word,
// and only a lone one as unknown.
void commandDump(Runner& runner, CommandArgs& args) {
    std::string what = args.word("what to dump");
    if (what == "tree") return dumpTree(runner, args);
    if (what == "draw") return dumpDraw(runner, args);
    if (what == "cells") return dumpCells(runner, args);
    if (what == "columns") return dumpColumnsOrRows(runner, args, true);
    if (what == "rows") return dumpColumnsOrRows(runner, args, false);
    if (what == "shapes") return dumpShapes(runner, args);
    if (what == "file") return dumpFile(runner, args);
    args.end();
    if (what == "excel") return dumpExcel(runner);
    if (what == "messages") return dumpMessages(runner);
    if (what == "options") return dumpOptions(runner);
    if (what == "search") return dumpSearch(runner);
    if (what == "dialogs") return dumpDialogs(runner);
    if (what == "menu") return dumpMenu(runner);
    if (what == "host") return dumpHost(runner);
    if (what == "ribbon") return dumpRibbon(runner);
    if (what == "bars") return dumpBars(runner);
    if (what == "registry") return dumpRegistry(runner);
    throw ScriptError("dump: unknown \"" + what + "\"");
}

}  // namespace driver
