#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/read_limits.h"
#include "spreadsheet/xlsx/relationships.h"
#include "spreadsheet/xlsx/xml.h"
#include "spreadsheet/xlsx/zip_archive.h"

// What the readers of the parts share while one package is read. Sheets read
// on several threads each have a context of their own, with their own zip
// reader, over the same workbook and lists.
namespace spreadsheet::xlsx {

// Thrown on a thread whose reading was stopped because another one failed.
struct ReadStopped {};

// The shared-string table as read: every entry's text, and the runs of the
// entries that are rich texts, by index.
struct SharedStrings {
    std::vector<std::string> texts;
    std::unordered_map<std::size_t, std::vector<model::CharacterRun>> runs;
};

struct ReadContext {
    ZipReader& zip;
    model::Workbook& book;
    SharedStrings& sharedStrings;
    std::vector<std::string>& smartTagTypes;  // "namespace#name", by index
    const ReadLimits& limits;
    // What the workbook's cells have cost so far, against the limits; one
    // for the workbook, however many threads read its sheets.
    ReadBudgets& budgets;
    // The theme's colours as cells number them (light 1, dark 1, light 2,
    // dark 2, six accents, hyperlink, followed hyperlink); empty without a theme.
    std::vector<model::Rgb> themeColors{};
    // The indexed colours the styles part replaces; empty when it keeps them.
    std::vector<model::Rgb> palette{};
    // Set by another thread when the package cannot be read after all.
    const std::atomic<bool>* stop = nullptr;
    // Valid while another thread reads the shared strings: ready once they
    // are all in sharedStrings (rethrowing the problem when they are not).
    std::shared_future<void> sharedStringsRead{};

    const std::string& file() const { return zip.file(); }
    void throwIfStopped() const {
        if (stop && stop->load(std::memory_order_relaxed)) throw ReadStopped{};
    }
    // Waits, when they are read on another thread, for the shared strings.
    void awaitSharedStrings() const {
        if (sharedStringsRead.valid()) sharedStringsRead.get();
    }
};

// Reads a part as UTF-8 text; throws when it is missing, beyond the limits
// or in an encoding the reader does not know.
inline std::string readPart(ReadContext& ctx, std::string_view part) {
    return asUtf8(ctx.zip.read(part), ctx.file(), part);
}

}  // namespace spreadsheet::xlsx
