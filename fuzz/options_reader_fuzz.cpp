// Feeds arbitrary bytes to the options reader as Settings.dat: every input
// reads into the map without a crash, undefined behaviour or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/sys/scripted_desktop.h"
#include "store/options_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "/tmp/vellumax-options-fuzz-" + std::to_string(::getpid());
    if (!sys::writeFileAtomically(file,
                                  std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    sys::ScriptedDesktop desktop;
    vellumax::OptionsStore options(desktop);
    options.setFile(file);
    options.readOptions();
    return 0;
}
