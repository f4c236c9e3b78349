// Feeds arbitrary bytes to the options reader as Settings.dat: every input
// reads into the map without a crash, undefined behaviour or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "input_file.h"
#include "platform/sys/scripted_desktop.h"
#include "store/options_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = inputFile("options", data, size);
    sys::ScriptedDesktop desktop;
    vellumax::OptionsStore options(desktop);
    options.setFile(file);
    options.readOptions();
    return 0;
}
