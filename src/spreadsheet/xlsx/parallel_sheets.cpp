#include "spreadsheet/xlsx/parallel_sheets.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "spreadsheet/xlsx/shared_strings.h"
#include "spreadsheet/xlsx/worksheet_part.h"

namespace spreadsheet::xlsx {

namespace {

void readSheet(ReadContext& ctx, const SheetEntry& entry) {
    if (entry.sheet->kind == model::SheetKind::Chart)
        readChartSheet(ctx, entry.part, *entry.sheet);
    else
        readWorksheet(ctx, entry.part, *entry.sheet);
}

}  // namespace

unsigned sheetThreads(std::size_t sheets) {
    // A process pinned to a few processors (taskset, a container) gains
    // nothing from more threads than it may run at once.
    unsigned processors = std::thread::hardware_concurrency();
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) processors = unsigned(CPU_COUNT(&set));
    return unsigned(std::clamp<std::size_t>(sheets, 1, std::max(processors, 1u)));
}

void readSheets(ReadContext& ctx, const std::vector<SheetEntry>& sheets, unsigned threads,
                std::string_view sharedStringsPart) {
    std::vector<const SheetEntry*> modelled;
    for (const auto& entry : sheets)
        if (entry.sheet) modelled.push_back(&entry);
    threads = std::min<unsigned>(threads, unsigned(modelled.size()));
    if (threads <= 1) {
        if (!sharedStringsPart.empty()) readSharedStrings(ctx, sharedStringsPart);
        for (const auto* entry : modelled) readSheet(ctx, *entry);
        return;
    }

    for (const auto* entry : modelled)
        entry->sheet->cells.moveToPool(std::make_shared<StringPool>());
    std::vector<std::unique_ptr<ZipReader>> zips;
    for (unsigned t = 0; t < threads; ++t) zips.push_back(ctx.zip.reopen());

    // The shared strings are the first task, so that they are being read
    // before any sheet waits for them.
    std::promise<void> stringsDone;
    std::shared_future<void> stringsRead = stringsDone.get_future().share();
    if (sharedStringsPart.empty()) stringsDone.set_value();
    const std::size_t first = sharedStringsPart.empty() ? 1 : 0;
    std::atomic<std::size_t> next{first};
    std::atomic<bool> stop{false};
    std::mutex problemLock;
    std::exception_ptr problem;
    auto work = [&](ZipReader& zip) {
        ReadContext local{zip,        ctx.book,    ctx.sharedStrings, ctx.smartTagTypes,
                          ctx.limits, ctx.budgets, ctx.themeColors,   ctx.palette,
                          &stop,      stringsRead};
        try {
            for (std::size_t i = next++; i <= modelled.size(); i = next++) {
                if (i > 0) {
                    if (stop) break;
                    readSheet(local, *modelled[i - 1]);
                    continue;
                }
                // Read even when stopped: sheets may be waiting for them.
                try {
                    readSharedStrings(local, sharedStringsPart);
                    stringsDone.set_value();
                } catch (...) {
                    stringsDone.set_exception(std::current_exception());
                    throw;
                }
            }
        } catch (const ReadStopped&) {
        } catch (...) {
            std::lock_guard<std::mutex> lock(problemLock);
            if (!problem) problem = std::current_exception();
            stop = true;
        }
    };
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, std::ref(*zips[t]));
        work(*zips[0]);
    }
    if (problem) std::rethrow_exception(problem);

    // The first sheet's pool becomes the workbook's while that holds nothing
    // else; the others' texts join it in tab order, as one thread would have
    // interned them.
    auto& book = ctx.book;
    if (book.strings->size() == 1) book.strings = modelled.front()->sheet->cells.sharedPool();
    for (const auto* entry : modelled) entry->sheet->cells.moveToPool(book.strings);
}

}  // namespace spreadsheet::xlsx
