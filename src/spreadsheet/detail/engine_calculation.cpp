// The engine's side of calculation: each workbook's Calculation and the
// application's calculation mode.
#include "platform/sys/clock.h"
#include "spreadsheet/calc/calculation.h"
#include "spreadsheet/calc/date_serial.h"
#include "spreadsheet/detail/engine.h"

namespace spreadsheet::detail {

// The calculation is made on the first call and kept on the workbook, so later calls return the
// same object.
calc::Calculation& Engine::calculation(model::Workbook& book) {
    if (!book.calculation) {
        // The callbacks below hold the engine weakly; a strong pointer stored in the book's
        // calculation would keep the engine alive along with it.
        std::weak_ptr<Engine> engine = weak_from_this();
        // Captured by value, so a later change of the book's flag does not reach this callback.
        const bool date1904 = book.date1904;
        book.calculation = std::make_shared<calc::Calculation>(book, [engine, date1904] {
            auto self = engine.lock();
            sys::LocalTime t = self && self->clock ? self->clock->now() : sys::SystemClock().now();
            double day = calc::serialFromDate(t.year, t.month, t.day, date1904).value_or(0);
            // The time of day is a fraction of 86400 seconds: 18:00:00 adds 64800 / 86400 = 0.75.
            return day + (t.hour * 3600 + t.minute * 60 + t.second) / 86400.0;
        });
        book.calculation->setApplicationState([engine] {
            calc::ApplicationState state;
            auto self = engine.lock();
            if (!self) return state;
            state.release = self->version;
            state.automatic = self->automaticCalculation;
            // The count runs over all open books, not just this one; sheets of other kinds add 0.
            for (const auto& open : self->books)
                for (const auto& sheet : open->sheets)
                    state.worksheets += sheet->kind == model::SheetKind::Worksheet ? 1 : 0;
            return state;
        });
    }
    return *book.calculation;
}

void Engine::cellsChanged(model::Workbook& book, const model::Sheet& sheet,
                          const std::vector<Rect>& areas) {
    calculation(book).cellsChanged(sheet, areas, automaticCalculation);
}

void Engine::structureChanged(model::Workbook& book) {
    // Before the first change nothing has been calculated that could differ.
    if (book.calculation) book.calculation->structureChanged(automaticCalculation);
}

}  // namespace spreadsheet::detail
