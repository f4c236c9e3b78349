// vellumax-register: registers or unregisters an in-process server library, as the system's
// registration tool does: it loads the library and calls its registration entry point.
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/com/server.h"
#include "platform/sys/library.h"
#include "platform/sys/registry.h"

namespace {

constexpr const char* kUsage = "usage: vellumax-register [-u] LIBRARY\n";

// Each stage that can fail has its own code, so a calling script can tell them apart; 1 is not
// used.
enum Exit : int { success = 0, usage = 2, notLoaded = 3, noEntryPoint = 4, callFailed = 5 };

// Why the registry could not be changed, as far as the registry file tells.
std::string registryProblem() {
    const std::string path = sys::registryFilePath();
    if (path.empty()) return "there is no config folder: neither XDG_CONFIG_HOME nor HOME is set";
    // Loading the registry again is a probe: an error explains the failure, and if the file reads
    // well, writing it is taken to be the problem.
    try {
        sys::Registry::load(path);
    } catch (const sys::RegistryError& error) {
        return error.what();
    }
    return path + " could not be written";
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The option may stand before or after the library.
        if (arg == "-u") {
            unregister = true;
        } else if (arg == "--help") {
            // Ends at once, so arguments after it are not checked.
            std::cout << kUsage;
            return success;
        } else if (arg.starts_with("-") || !library.empty()) {
            // Reached by an unknown option and also by a second library name.
            std::cerr << "error: unexpected argument \"" << arg << "\"\n" << kUsage;
            return usage;
        } else {
            library = arg;
        }
    }
    if (library.empty()) {
        std::cerr << "error: a library is missing\n" << kUsage;
        return usage;
    }
    std::error_code ec;
    // Makes a bare name mean the file in the current folder. With ec passed, a failure gives an
    // empty path instead of an exception, and the load below then reports it.
    const std::string path = std::filesystem::absolute(library, ec).string();

    std::string error;
    // loaded has to stay alive until the entry point has returned, as the function's code lies in
    // the library.
    auto loaded = sys::Library::load(path, error);
    if (!loaded) {
        std::cerr << "error: cannot load \"" << path << "\": " << error << '\n';
        return notLoaded;
    }
    const char* name =
        unregister ? com::entryPoint::unregisterServer : com::entryPoint::registerServer;
    // The symbol is an untyped address, so nothing checks its signature. Both entry points take no
    // arguments and return an HResult, so one function type serves for either name.
    auto* entry = reinterpret_cast<com::RegisterServerFunction*>(loaded->symbol(name));
    if (!entry) {
        std::cerr << "error: \"" << path << "\" has no entry point " << name << '\n';
        return noEntryPoint;
    }
    const com::HResult result = entry();
    // Success is any result of 0 or more, so falseResult (1) passes too, while 0x80040201 is
    // negative as a signed number and fails.
    if (!com::succeeded(result)) {
        std::cerr << "error: " << name << " in \"" << path << "\" failed with "
                  << com::resultText(result) << ": " << registryProblem() << '\n';
        return callFailed;
    }
    std::cout << name << " in \"" << path << "\" succeeded.\n";
    return success;
}
