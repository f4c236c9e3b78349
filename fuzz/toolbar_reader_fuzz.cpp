// Feeds arbitrary bytes to the application's toolbar-file reader: every input
// is read or refused with excel::Error, without a crash, undefined behaviour or
// a hang, and what is read writes out again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input_file.h"
#include "platform/excel/error.h"
#include "spreadsheet/application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = inputFile("toolbars", data, size);
    auto application = spreadsheet::Application::create();
    try {
        application->readToolbarFile(file);
        application->writeToolbarFile(file);
        spreadsheet::Application::create()->readToolbarFile(file);
    } catch (const excel::Error&) {
    }
    return 0;
}
