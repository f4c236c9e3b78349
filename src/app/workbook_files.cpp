// Opening, saving and closing workbooks through the engine, with the
// application's own dialogs and messages.
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <iostream>

#include "app/main_window.h"
#include "app/session.h"
#include "platform/excel/application.h"
#include "platform/excel/error.h"
#include "platform/excel/workbook.h"
#include "spreadsheet/application.h"

namespace app {
namespace {

constexpr const char* kWorkbookFilter =
    "Excel Workbook (*.xlsx);;Excel Macro-Enabled Workbook (*.xlsm)";

QString qtText(const std::string& text) { return QString::fromStdString(text); }

// The engine's reason without the file it names first, which the sentence
// names already; its general text when it gives no detail.
QString reasonOf(const excel::Error& error, const QString& file) {
    QString detail = qtText(error.detail());
    for (const QString& name : {file, QFileInfo(file).fileName()}) {
        if (detail.startsWith(name + ": ")) {
            detail.remove(0, name.size() + 2);
            break;
        }
        if (detail == name) detail.clear();
    }
    if (!detail.isEmpty()) return detail;
    QString text = qtText(std::string(error.text()));
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

}  // namespace

void MainWindow::showFailure(const QString& action, const QString& file, QString reason) {
    while (reason.endsWith('.')) reason.chop(1);
    showError(QString("Cannot %1 \"%2\": %3.").arg(action, QFileInfo(file).fileName(), reason));
}

void MainWindow::showError(const QString& text) {
    if (reportToConsole_) {
        std::cerr << "error: " << text.simplified().toStdString() << '\n';
        return;
    }
    QMessageBox::warning(this, "Vellumax", text);
}

void MainWindow::newWorkbook() {
    try {
        session_.application().workbooks()->add();
    } catch (const excel::Error& error) {
        showError("Cannot create a new workbook: " + reasonOf(error, QString()) + ".");
    }
    afterCommand();
}

bool MainWindow::openWorkbook(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    try {
        session_.application().workbooks()->open(absolute.toStdString());
    } catch (const excel::Error& error) {
        showFailure("open", absolute, reasonOf(error, absolute));
        afterCommand();
        return false;
    }
    afterCommand();
    return true;
}

void MainWindow::openWithDialog() {
    QFileDialog dialog(this, "Open", QString(), QString(kWorkbookFilter) + ";;All Files (*)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted) return;
    for (const QString& file : dialog.selectedFiles()) openWorkbook(file);
}

bool MainWindow::save(const excel::WorkbookPtr& wb, spreadsheet::SaveCommand command) {
    // The engine raises the save event and asks askSaveAsPath where the application would.
    lastSavePath_.reset();
    try {
        return session_.application().saveFromUser(wb, command);
    } catch (const excel::Error& error) {
        const QString file = lastSavePath_.value_or(qtText(wb->fullName()));
        showFailure("save", file, reasonOf(error, file));
        return false;
    }
}

std::optional<std::string> MainWindow::askSaveAsPath(const QString& suggestedName) {
    // Titled as the application's dialog, which the add-in waits for to close.
    QString start = suggestedName;
    if (QFileInfo(start).suffix().isEmpty()) start += ".xlsx";
    QFileDialog dialog(this, "Save As", start, kWorkbookFilter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("xlsx");
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The application's window is in front again once its dialog has gone,
    // which the add-in waits for to finish the save; no window manager need give it back.
    activateWindow();
    if (!accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    lastSavePath_ = dialog.selectedFiles().front();
    return lastSavePath_->toStdString();
}

bool MainWindow::settleChanges(const excel::WorkbookPtr& wb) {
    if (wb->saved()) return true;
    wb->activate();
    afterCommand();
    const auto answer = QMessageBox::warning(
        this, "Vellumax",
        QString("Do you want to save the changes you made to \"%1\"?").arg(qtText(wb->name())),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel) return false;
    // A save that fails or is cancelled keeps the workbook open with its changes.
    return answer == QMessageBox::Discard || save(wb, spreadsheet::SaveCommand::save);
}

void MainWindow::closeActiveWorkbook() {
    auto wb = session_.application().activeWorkbook();
    if (!wb || !settleChanges(wb)) return;
    try {
        wb->close(false);
    } catch (const excel::Error& error) {
        showFailure("close", qtText(wb->fullName()), reasonOf(error, qtText(wb->fullName())));
    }
    afterCommand();
}

}  // namespace app
