// Following a hyperlink of a cell as the application does: a place in the
// workbook is selected; a web or mail address goes to the desktop; anything
// else (files, programs, other schemes) is refused, since a workbook from
// anywhere must not start things on this machine.
#include <QMessageBox>
#include <QUrl>
#include <iostream>

#include "app/main_window.h"
#include "app/session.h"
#include "platform/excel/application.h"
#include "platform/excel/error.h"
#include "platform/excel/objects.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "spreadsheet/application.h"

namespace app {
namespace {

QString qtText(const std::string& text) { return QString::fromStdString(text); }

// "'My Sheet'!B3" as the sheet's name and the cells; no sheet part for a name or a plain address.
std::pair<std::string, std::string> splitLocation(std::string location) {
    // A leading '#' marks a place in the workbook and is no part of the reference: "#Sheet1!B3"
    // gives Sheet1 and B3, the same as "Sheet1!B3".
    if (!location.empty() && location.front() == '#') location.erase(0, 1);
    // The last '!' separates the parts, so one inside a quoted sheet name stays with the name:
    // "'Hi!'!B3" splits into 'Hi!' and B3.
    const auto bang = location.rfind('!');
    if (bang == std::string::npos) return {{}, location};
    std::string sheet = location.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        sheet = sheet.substr(1, sheet.size() - 2);
        // Inside quotes an apostrophe is written twice. One of the two is erased and the search
        // resumes after the one that stays, so "'It''s'!B3" names the sheet It's.
        for (auto at = sheet.find("''"); at != std::string::npos; at = sheet.find("''", at + 1))
            sheet.erase(at, 1);
    }
    return {sheet, location.substr(bang + 1)};
}

}  // namespace

// Takes the first link whose anchor covers the cell and sends it to followLocation, to the desktop
// or to a refusal. Without an active worksheet or a link on the cell it returns with nothing
// changed.
void MainWindow::followHyperlink(int row, int column) {
    auto wb = session_.application().activeWorkbook();
    auto sheet = wb ? std::dynamic_pointer_cast<excel::Worksheet>(wb->activeSheet()) : nullptr;
    if (!sheet) return;
    excel::HyperlinkPtr link;
    auto links = sheet->hyperlinks();
    // The collection counts from 1. The search ends at the first match, so of overlapping anchors
    // the one with the lowest index wins.
    for (int i = 1; i <= links->count() && !link; ++i) {
        auto candidate = links->item(i);
        auto anchor = candidate->range();
        // The end of the anchor is exclusive: one that starts at row 2 with 3 rows covers rows 2
        // to 4, and row 5 fails the test. A link without a range is passed over.
        if (anchor && row >= anchor->row() && column >= anchor->column() &&
            row < anchor->row() + int(anchor->rows()->count()) &&
            column < anchor->column() + int(anchor->columns()->count()))
            link = candidate;
    }
    if (!link) return;
    const std::string address = link->address();
    // A link into the workbook has either no address, with the place in its subaddress, or an
    // address that starts with '#', which splitLocation strips.
    if (address.empty() || address.front() == '#') {
        followLocation(address.empty() ? link->subAddress() : address);
    } else {
        const QUrl url(qtText(address));
        const QString scheme = url.scheme().toLower();
        // An address without a scheme, such as a bare file name, has an empty scheme here and so
        // ends in the refusal below.
        if (url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto")) {
            if (!session_.desktop().shellOpen(address))
                showRefusal(qtText(address), "the desktop could not open it");
        } else {
            showRefusal(qtText(address),
                        "only web (http, https) and mail (mailto) addresses are opened");
        }
    }
    afterCommand();
}

// Needs an active workbook, which followHyperlink has checked before it calls. Every excel::Error
// raised on the way ends in the one refusal at the bottom.
void MainWindow::followLocation(const std::string& location) {
    auto wb = session_.application().activeWorkbook();
    const auto [sheetName, cells] = splitLocation(location);
    try {
        excel::RangePtr target;
        if (!sheetName.empty()) {
            // A sheet that exists but is not a worksheet has no cells to select; the cast gives
            // null and the reference counts as invalid.
            auto sheet = std::dynamic_pointer_cast<excel::Worksheet>(wb->sheets()->item(sheetName));
            if (!sheet) throw excel::Error(excel::ErrorCode::InvalidReference, location);
            target = sheet->range(cells);
        } else {
            // Without a sheet part the text is tried as a defined name first. Only if that fails
            // is it read as an address on the active sheet, and an error from that second attempt
            // goes to the outer handler.
            try {
                target = wb->names()->item(cells)->refersToRange();
            } catch (const excel::Error&) {
                auto sheet = std::dynamic_pointer_cast<excel::Worksheet>(wb->activeSheet());
                if (sheet) target = sheet->range(cells);
            }
        }
        if (!target) throw excel::Error(excel::ErrorCode::InvalidReference, location);
        // The target may lie on another sheet, so its sheet is brought forward before the cells
        // are selected.
        target->worksheet()->activate();
        target->select();
    } catch (const excel::Error&) {
        showRefusal(qtText(location), "the reference is not valid");
    }
}

void MainWindow::showRefusal(const QString& target, const QString& reason) {
    // Both values go into a single arg() call. Chained calls would search the inserted address for
    // place markers too, and web addresses often hold sequences such as "%20".
    const QString text = QString("Cannot follow the hyperlink to \"%1\": %2.").arg(target, reason);
    if (reportToConsole_) {
        std::cerr << "error: " << text.toStdString() << '\n';
        return;
    }
    QMessageBox::warning(this, "Vellumax", text);
}

}  // namespace app
