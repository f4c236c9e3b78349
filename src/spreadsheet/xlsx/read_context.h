#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/relationships.h"
#include "spreadsheet/xlsx/zip_archive.h"

// What the readers of the parts share while one package is read. Sheets read
// on several threads each have a context of their own, with their own zip
// reader, over the same workbook and lists.
namespace spreadsheet::xlsx {

// Thrown on a thread whose reading was stopped because another one failed.
struct ReadStopped {};

struct ReadContext {
    ZipReader& zip;
    model::Workbook& book;
    std::vector<std::string>& sharedStrings;
    std::vector<std::string>& smartTagTypes;  // "namespace#name", by index
    // Set by another thread when the package cannot be read after all.
    const std::atomic<bool>* stop = nullptr;

    const std::string& file() const { return zip.file(); }
    void throwIfStopped() const {
        if (stop && stop->load(std::memory_order_relaxed)) throw ReadStopped{};
    }
};

// Reads a part as text; throws when it is missing or beyond the limits.
inline std::string readPart(ReadContext& ctx, std::string_view part) { return ctx.zip.read(part); }

}  // namespace spreadsheet::xlsx
