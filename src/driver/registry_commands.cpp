#include <algorithm>

#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/runner.h"
#include "platform/sys/registry.h"

namespace driver {

// The registry file holds the dump's lines, ending in CR LF.
void dumpRegistry(Runner& runner) {
    try {
        std::string text = sys::Registry::load(sys::registryFilePath()).text();
        std::erase(text, '\r');
        runner.out() << text;
    } catch (const sys::RegistryError& error) {
        throw ScriptError(std::string("dump registry: ") + error.what());
    }
}

}  // namespace driver
