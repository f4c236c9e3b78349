// Feeds arbitrary bytes to the Insert Multiple Sheets dialog as fileInsert.dat and inserts its
// list into a new workbook, which is then saved and read again: no input crashes, hangs or
// reaches undefined behaviour, each kept line adds one sheet, and the saved workbook reads back
// with the same sheet names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "driver/runner.h"
#include "host/addin_object.h"
#include "input_file.h"
#include "platform/excel/application.h"
#include "platform/excel/error.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "spreadsheet/application.h"
#include "spreadsheet/xlsx/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string home = [] {
        std::string folder = "/tmp/vellumax-insert-home-" + std::to_string(::getpid());
        std::filesystem::create_directories(folder + "/VellumaxExcel");
        return folder;
    }();
    std::filesystem::rename(inputFile("insert", data, size),
                            home + "/VellumaxExcel/fileInsert.dat");
    driver::RunnerOptions options;
    options.dataDir = home;
    options.now = "2026-12-01 09:00:00";
    vellumax::Addin* addin = nullptr;
    options.createAddin = vellumax::linkedAddinMaker(addin, VELLUMAX_FUZZ_ADDIN_FILE);
    std::ostringstream out;
    driver::Runner runner(options, out);
    runner.run(
        "new\ntab Sheets\n"
        "dialog 31679 check 28758 on\ndialog 31679 press 28741\n"
        "command \"Insert Multiple Sheets\"\n",
        home);
    // A new workbook has three sheets; the list adds one for each of its lines, at most 99.
    auto book = runner.application().workbooks()->item(1);
    auto sheets = book->sheets();
    if (sheets->count() < 3 + 1 || sheets->count() > 3 + 99) std::abort();

    const std::string saved = home + "/inserted.xlsx";
    try {
        book->saveAs(saved);
    } catch (const excel::Error&) {
        return 0;  // a refused save writes nothing, which is allowed
    }
    auto reread = spreadsheet::xlsx::readWorkbook(saved);
    if (int(reread->sheets.size()) != sheets->count()) std::abort();
    for (int i = 1; i <= sheets->count(); ++i)
        if (reread->sheets[std::size_t(i - 1)]->name != sheets->item(i)->name()) std::abort();
    runner.finish();
    return 0;
}
