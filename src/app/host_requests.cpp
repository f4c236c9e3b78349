// What the add-in asks the application to show or do besides the object
// model: built-in dialogs and controls, and printing.
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>

#include "app/main_window.h"
#include "app/session.h"
#include "platform/excel/application.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "spreadsheet/application.h"

namespace app {
namespace {

// A column is thus about 1.17 inches wide and a row about 0.22 inches high.
constexpr int kPdfColumnWidth = 1400;  // in the writer's units (1200 per inch)
constexpr int kPdfRowHeight = 260;

}  // namespace

void MainWindow::serveHostRequests() {
    auto& application = session_.application();
    const auto controls = application.executedControls();
    const auto dialogs = application.shownDialogs();
    const auto printed = application.printedSheets();
    if (controls.empty() && dialogs.empty() && printed.empty()) return;
    // The lists above are copies, so the records can be cleared before the first box opens. The
    // boxes run their own event loop; a call arriving during it finds no old requests and does not
    // show them twice.
    application.clearRecords();
    for (int id : controls)
        QMessageBox::information(
            this, "Built-in control",
            QString("The application carries out its built-in control %1 here.").arg(id));
    for (int id : dialogs)
        QMessageBox::information(
            this, "Built-in dialog",
            QString("The application shows its built-in dialog %1 here.").arg(id));
    for (const std::string& sheet : printed) printToPdf(QString::fromStdString(sheet));
}

// Expects the name as "Book!Sheet": the part before the first "!" finds the workbook, and the rest
// finds the sheet and suggests the file name. Cancelling the dialog prints nothing.
void MainWindow::printToPdf(const QString& sheetName) {
    const QString path = QFileDialog::getSaveFileName(
        this, "Print " + sheetName + " to PDF", sheetName.section('!', 1) + ".pdf", "PDF (*.pdf)",
        nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    auto wb = session_.application().workbooks()->item(sheetName.section('!', 0, 0).toStdString());
    auto sheet = std::dynamic_pointer_cast<excel::Worksheet>(
        wb->sheets()->item(sheetName.section('!', 1).toStdString()));
    QPdfWriter writer(path);
    writer.setTitle(sheetName);
    QPainter painter(&writer);
    // The painter fails to start when the writer cannot open its file, so this is where a bad path
    // shows up.
    if (!painter.isActive()) {
        showFailure("print to", path, "the file cannot be written");
        return;
    }
    painter.drawText(0, kPdfRowHeight, sheetName);
    // A sheet that is not a worksheet has no cells to print, and its page carries the name alone.
    if (!sheet) return;
    auto used = sheet->usedRange();
    const int rows = static_cast<int>(used->rows()->count());
    const int columns = static_cast<int>(used->columns()->count());
    int y = 2 * kPdfRowHeight;
    for (int r = 1; r <= rows; ++r) {
        // A row that would cross the bottom edge starts a new page. Rows begin at 520 on the first
        // page, below the name, and at 260 on later ones.
        if (y + kPdfRowHeight > painter.viewport().height()) {
            writer.newPage();
            y = kPdfRowHeight;
        }
        for (int c = 1; c <= columns; ++c) {
            // Indexes count from 1 within the used range, so its first cell lands at the left edge
            // even when the range starts further in.
            const QString text = QString::fromStdString(used->item(r, c)->value().toText());
            painter.drawText(QRect((c - 1) * kPdfColumnWidth, y, kPdfColumnWidth, kPdfRowHeight),
                             Qt::AlignVCenter, text);
        }
        y += kPdfRowHeight;
    }
}

}  // namespace app
