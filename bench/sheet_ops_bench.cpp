// The engine's sheet operations at the sizes the Sheets organizer works on:
// reordering a workbook of 1,000 sheets with one move per sheet, changing the
// visibility and protection of 1,000 sheets across 10 workbooks (protection
// with one password hashed once for the whole operation), inserting 99 named
// sheets into a workbook of 1,000, and deleting sheets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"

namespace {

constexpr int kSheets = 1000;
constexpr int kBooks = 10;

// A workbook with `count` worksheets named Sheet1 ... Sheet<count>.
excel::WorkbookPtr bookWith(excel::Application& app, int count) {
    auto wb = app.workbooks()->add();
    auto sheets = wb->sheets();
    if (count > sheets->count())
        sheets->add(std::nullopt, sheets->item(sheets->count()), count - sheets->count());
    return wb;
}

std::vector<excel::SheetPtr> allSheets(const std::vector<excel::WorkbookPtr>& books) {
    std::vector<excel::SheetPtr> all;
    for (const auto& wb : books)
        for (int i = 1; i <= wb->sheets()->count(); ++i) all.push_back(wb->sheets()->item(i));
    return all;
}

// Reverses the tab order: each sheet in turn moves to the front, as a sort
// moves every sheet once.
void BM_MoveEverySheetOnce(benchmark::State& state) {
    auto app = spreadsheet::Application::create();
    auto wb = bookWith(*app, kSheets);
    app->setScreenUpdating(false);
    for (auto _ : state) {
        auto sheets = wb->sheets();
        std::vector<excel::SheetPtr> order;
        for (int i = 1; i <= kSheets; ++i) order.push_back(sheets->item(i));
        for (const auto& sheet : order) sheet->move(sheets->item(1));
    }
    app->setScreenUpdating(true);
}
BENCHMARK(BM_MoveEverySheetOnce)->Unit(benchmark::kMillisecond);

// Hides all but one sheet of each of 10 workbooks, then shows them again.
void BM_HideAndShow1000Sheets(benchmark::State& state) {
    auto app = spreadsheet::Application::create();
    std::vector<excel::WorkbookPtr> books;
    for (int b = 0; b < kBooks; ++b) books.push_back(bookWith(*app, kSheets / kBooks));
    auto sheets = allSheets(books);
    app->setScreenUpdating(false);
    for (auto _ : state) {
        for (std::size_t i = 0; i < sheets.size(); ++i)
            if (i % (kSheets / kBooks) != 0) sheets[i]->setVisible(excel::visibility::hidden);
        for (const auto& sheet : sheets) sheet->setVisible(excel::visibility::visible);
    }
    app->setScreenUpdating(true);
}
BENCHMARK(BM_HideAndShow1000Sheets)->Unit(benchmark::kMillisecond);

// Protects 1,000 sheets of 10 workbooks with one password and unprotects
// them with it, in one long operation each (screen updating off).
void BM_ProtectAndUnprotect1000SheetsWithAPassword(benchmark::State& state) {
    auto app = spreadsheet::Application::create();
    std::vector<excel::WorkbookPtr> books;
    for (int b = 0; b < kBooks; ++b) books.push_back(bookWith(*app, kSheets / kBooks));
    auto sheets = allSheets(books);
    excel::ProtectArgs args;
    args.password = "organizer";
    for (auto _ : state) {
        app->setScreenUpdating(false);
        for (const auto& sheet : sheets) sheet->protect(args);
        app->setScreenUpdating(true);
        app->setScreenUpdating(false);
        for (const auto& sheet : sheets) sheet->unprotect(std::string("organizer"));
        app->setScreenUpdating(true);
    }
}
BENCHMARK(BM_ProtectAndUnprotect1000SheetsWithAPassword)->Unit(benchmark::kMillisecond);

// Inserts 99 sheets after the last of 1,000, from the last name to the first
// so that they end up in list order, and names them.
void BM_Insert99NamedSheetsInto1000(benchmark::State& state) {
    auto app = spreadsheet::Application::create();
    auto wb = bookWith(*app, kSheets);
    app->setDisplayAlerts(false);
    for (auto _ : state) {
        auto sheets = wb->sheets();
        auto anchor = sheets->item(sheets->count());
        for (int i = 99; i >= 1; --i)
            sheets->add(std::nullopt, anchor, 1)->setName("Month " + std::to_string(i));
        state.PauseTiming();
        while (sheets->count() > kSheets) sheets->item(kSheets + 1)->remove();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Insert99NamedSheetsInto1000)->Unit(benchmark::kMillisecond);

// Deletes 999 of 1,000 sheets, as "Delete Selected Sheets" does with alerts off.
void BM_Delete999Of1000Sheets(benchmark::State& state) {
    auto app = spreadsheet::Application::create();
    app->setDisplayAlerts(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto wb = bookWith(*app, kSheets);
        auto sheets = allSheets({wb});
        state.ResumeTiming();
        for (std::size_t i = 1; i < sheets.size(); ++i) sheets[i]->remove();
        state.PauseTiming();
        wb->close(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Delete999Of1000Sheets)->Unit(benchmark::kMillisecond);

}  // namespace
