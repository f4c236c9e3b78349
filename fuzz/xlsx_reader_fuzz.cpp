// Feeds arbitrary bytes to the .xlsx reader: every input either loads or
// fails with excel::Error, within the limits the reader sets. A package that
// loads is saved and read again, since the engine must read what it writes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/excel/error.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Tighter than the defaults, so that one input stays within the fuzzer's memory limit.
    spreadsheet::xlsx::ReadLimits limits;
    limits.zip.maxEntrySize = 64u << 20;
    limits.zip.maxTotalSize = 256u << 20;
    std::shared_ptr<spreadsheet::model::Workbook> book;
    try {
        book = spreadsheet::xlsx::readWorkbookBytes(
            std::string(reinterpret_cast<const char*>(data), size), "fuzz.xlsx", limits);
    } catch (const excel::Error&) {
        return 0;
    }
    std::string saved;
    try {
        saved = spreadsheet::xlsx::writeWorkbookBytes(*book, "fuzz.xlsx");
    } catch (const excel::Error&) {
        return 0;  // a refused save writes nothing, which is allowed
    }
    spreadsheet::xlsx::readWorkbookBytes(std::move(saved), "fuzz-saved.xlsx");
    return 0;
}
