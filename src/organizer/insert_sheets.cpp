// Inserting many worksheets into the active workbook at once, with default
// names or one per line of a remembered list.
#include <array>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "organizer/organizer.h"
#include "platform/excel/application.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// Runs the dialog that adds up to 99 worksheets after a chosen anchor sheet of the active
// workbook. insertMultipleSheets opens it and hands its messages to insertProc, which fills the
// controls from the options store and the list file and then acts on the buttons. On OK the name
// list and the mode are saved first, the anchor and the count are checked next, and only then are
// sheets added. The explorer's sheetOpInProgress flag is set while sheets are being added and
// cleared before the tree is refreshed.
constexpr int defaultNames = 28757, numberEdit = 28756, fromList = 28758, listEdit = 28759,
              anchorCombo = 28740, okButton = 28741, cancelButton = 28742;
constexpr std::array<const char*, 3> kAnchors{"Active sheet", "First sheet", "Last sheet"};
constexpr std::size_t kMaxLines = 99;
constexpr std::size_t kMaxLineChars = 32;
constexpr std::size_t kMaxFileBytes = 6999;

// The lines of a multi-line edit: CR LF between them (a lone LF is taken as
// a break too); an empty edit holds one empty line.
std::vector<std::string> editLines(std::string_view text) {
    // A break at the very end yields one more empty line: "a\r\nb\r\n" gives "a", "b" and "". In
    // list mode that line counts too, since insertProc adds one sheet per line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        auto end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

void Organizer::insertMultipleSheets() {
    addin_.desktop().modalDialog(31679, addin_.desktop().foreground().window,
                                 [this](ui::Dialog& dialog, const ui::DialogMessage& message) {
                                     atHandlerEdge([&] { insertProc(dialog, message); });
                                 });
}

void Organizer::insertProc(ui::Dialog& dialog, const ui::DialogMessage& message) {
    auto& options = addin_.options();
    auto& host = addin_.host();
    // Reads the mode back from the dialog, so the check marks must be set before this is called.
    auto enableEdits = [&] {
        bool listMode = dialog.isChecked(fromList);
        dialog.setEnabled(listEdit, listMode);
        dialog.setEnabled(numberEdit, !listMode);
    };
    if (std::holds_alternative<ui::DialogInit>(message)) {
        // Without a reachable workbook the controls are left unfilled.
        auto wb = absentOnError([&] { return host.wordAppSW->activeWorkbook(); });
        if (!wb || !absentOnError([&] { return wb->sheets(); })) return;
        dialog.clearItems(anchorCombo);
        for (const char* anchor : kAnchors) dialog.addItem(anchorCombo, anchor);
        dialog.setSelection(anchorCombo, 0);
        bool listMode = options.option(OptionKey::insertFromList) == 1;
        dialog.setChecked(fromList, listMode);
        dialog.setChecked(defaultNames, !listMode);
        dialog.setText(numberEdit, std::to_string(options.option(OptionKey::insertSheetCount)));
        // A list file that cannot be read leaves the edit empty.
        dialog.setText(listEdit, sys::readFile(host.fileInsert, kMaxFileBytes).value_or(""));
        enableEdits();
        return;
    }
    const auto& command = std::get<ui::DialogCommand>(message);
    if (command.controlId == defaultNames || command.controlId == fromList) {
        enableEdits();
        return;
    }
    if (command.controlId == cancelButton || command.controlId == ui::idCancel) {
        dialog.end(ui::idCancel);
        return;
    }
    if (command.controlId != okButton) return;

    auto& desktop = addin_.desktop();
    auto lines = editLines(dialog.text(listEdit));
    // Lines past the 99th are dropped here, so they reach neither the file nor the workbook. The
    // file is written even when a check below then rejects the input, and also when default names
    // are chosen.
    if (lines.size() > kMaxLines) lines.resize(kMaxLines);
    std::string file;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] = sys::truncateChars(lines[i], kMaxLineChars);
        // Breaks go between lines and not after the last one, so that editLines finds the same
        // number of lines when the text is loaded again.
        if (i > 0) file += "\r\n";
        file += lines[i];
    }
    sys::writeFileAtomically(host.fileInsert, file);
    const bool listMode = dialog.isChecked(fromList);
    options.option(OptionKey::insertFromList) = listMode ? 1 : 0;

    // Typed text names an anchor only when it is one of the entries.
    int anchor = dialog.selection(anchorCombo);
    // Runs only when no entry is selected, and stops at the first match. Case is ignored, so a
    // typed "last sheet" gives 2.
    for (int i = 0; anchor < 0 && i < int(kAnchors.size()); ++i)
        if (sys::equalNoCase(dialog.text(anchorCombo), kAnchors[std::size_t(i)])) anchor = i;
    if (anchor < 0) {
        desktop.messageBox(nullptr, "Please choose where to insert the sheets.", "Korvanta",
                           sys::Buttons::ok, sys::Icon::none);
        return;
    }
    // Nine characters hold at most 999999999, which fits an int, so the cast cannot overflow.
    int count =
        static_cast<int>(sys::parseLeadingInt(sys::truncateChars(dialog.text(numberEdit), 9)));
    if (!listMode && (count < 1 || count > 99)) {
        desktop.messageBox(nullptr,
                           "Please specify a valid number of sheets, greater than 0 and less "
                           "than 100",
                           "Korvanta", sys::Buttons::ok, sys::Icon::none);
        return;
    }
    // The number field's value is what gets remembered; in list mode the line count replaces it
    // only afterwards, for this run.
    options.option(OptionKey::insertSheetCount) = count;
    if (listMode) count = int(lines.size());

    auto wb = absentOnError([&] { return host.wordAppSW->activeWorkbook(); });
    auto sheets = wb ? absentOnError([&] { return wb->sheets(); }) : nullptr;
    if (sheets) {
        auto& explorer = addin_.explorer();
        try {
            // Resolved once before the loop, because in Excel an added sheet becomes the active
            // one and raises the count. Sheet indexes start at 1.
            excel::SheetPtr anchorSheet = anchor == 0   ? wb->activeSheet()
                                          : anchor == 1 ? sheets->item(1)
                                                        : sheets->item(sheets->count());
            // The tree follows once at the end rather than at every new sheet's activation.
            explorer.sheetOpInProgress = true;
            // Each sheet goes directly after the same anchor and pushes the earlier additions to
            // the right, so counting down keeps the list's order. With lines A, B and C, C is
            // added first, then B, then A, which leaves anchor, A, B, C.
            for (int i = count; i >= 1; --i) {
                auto added = sheets->add(std::nullopt, anchorSheet, 1);
                // A name the application refuses leaves the sheet its default name.
                if (listMode)
                    absentOnError([&] {
                        added->setName(lines[std::size_t(i - 1)]);
                        return 0;
                    });
            }
            explorer.sheetOpInProgress = false;
        } catch (const excel::Error&) {
            // Sheets added before the failure stay in the workbook, so the tree is refreshed on
            // this path as well. The dialog remains open, since end is not called.
            explorer.sheetOpInProgress = false;
            refreshSheetsTree();
            desktop.messageBox(desktop.foreground().window, "There was an unknown error!",
                               "Korvanta", sys::Buttons::ok, sys::Icon::none);
            return;
        }
    }
    refreshSheetsTree();
    dialog.end(ui::idOk);
}

}  // namespace vellumax
