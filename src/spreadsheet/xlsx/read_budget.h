#pragma once

#include <atomic>
#include <cstdint>

// What reading one workbook may cost at most of one resource (uncompressed
// bytes, expanded formula text, formula cells), shared by every thread that
// reads its parts: the limit holds for the workbook, however its parts are
// spread over threads.
namespace spreadsheet::xlsx {

class ReadBudget {
public:
    explicit ReadBudget(std::uint64_t limit) : limit_(limit) {}
    ReadBudget(const ReadBudget&) = delete;
    ReadBudget& operator=(const ReadBudget&) = delete;

    // Takes `amount` from the budget; false, taking nothing, when that would
    // pass the limit. Safe to call from several threads at once.
    bool take(std::uint64_t amount) {
        std::uint64_t used = used_.load(std::memory_order_relaxed);
        do {
            if (amount > limit_ || used > limit_ - amount) return false;
        } while (!used_.compare_exchange_weak(used, used + amount, std::memory_order_relaxed));
        return true;
    }
    std::uint64_t limit() const { return limit_; }
    std::uint64_t used() const { return used_.load(std::memory_order_relaxed); }

private:
    const std::uint64_t limit_;
    std::atomic<std::uint64_t> used_{0};
};

}  // namespace spreadsheet::xlsx
