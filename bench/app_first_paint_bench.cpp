// The desktop program from start to its first paint with the 1-million-cell
// workbook open: the session (engine and add-in), the main window, opening
// the file through the window, showing it offscreen and painting the grid and
// the pane once. Only the cells and tree items in view are drawn, so the
// paint does not grow with the workbook; opening it does.
//
// The workbook is written by the engine's own writer into /tmp once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "app/bitmap_store.h"
#include "app/main_window.h"
#include "app/pane_widget.h"
#include "app/screenshot.h"
#include "app/session.h"
#include "app/sheet_grid.h"
#include "host/addin_object.h"
#include "offscreen_app.h"
#include "platform/excel/variant.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

constexpr int kCells = 1'000'000;
constexpr int kColumns = 10;
constexpr int kRowsPerSheet = 10'000;

// A hundred sheets of 10,000 rows by 10 columns; column J holds formulas.
std::string generatedWorkbook() {
    auto path = std::filesystem::temp_directory_path() / "vellumax-app-bench-1000000.xlsx";
    if (std::filesystem::exists(path)) return path.string();
    auto app = spreadsheet::Application::create();
    auto book = app->addWorkbook();
    const int sheets = kCells / kColumns / kRowsPerSheet;
    while (book->worksheets()->count() < sheets) book->addWorksheet();
    for (int s = 1; s <= sheets; ++s) {
        auto sheet = book->worksheet(s);
        for (int row = 1; row <= kRowsPerSheet; ++row) {
            for (int column = 1; column < kColumns; ++column)
                sheet->setValue(row, column, excel::Variant(double(row * column)));
            const std::string r = std::to_string(row);
            sheet->setFormula(row, kColumns, "=SUM(A" + r + ":D" + r + ")", double(row * 10));
        }
    }
    book->saveAs(path.string());
    return path.string();
}

// Notes when a widget has been painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void BM_StartToFirstPaint(benchmark::State& state) {
    const std::string path = generatedWorkbook();
    offscreenApplication();
    QTemporaryDir data;
    for (auto _ : state) {
        app::SessionOptions options;
        options.dataDir = data.path().toStdString();
        vellumax::Addin* linked = nullptr;
        options.createAddin = vellumax::linkedAddinMaker(linked);
        auto session = app::makeDesktopSession(options);
        app::BitmapStore bitmaps(app::defaultBitmapFolder());
        auto window = std::make_unique<app::MainWindow>(*session, bitmaps);
        PaintWatch grid(window->grid());
        PaintWatch pane(window->pane());
        if (!window->openWorkbook(QString::fromStdString(path))) {
            state.SkipWithError("the workbook did not open");
            break;
        }
        window->show();
        // A paint event is handled completely before processEvents returns.
        while (!grid.painted || !pane.painted) QApplication::processEvents();

        // Closing down is not part of the start.
        state.PauseTiming();
        session->shutdown();
        window.reset();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
