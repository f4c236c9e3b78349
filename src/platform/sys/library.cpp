/*
 * Wraps dlopen in a handle with one owner: a move leaves the source null, so a handle is closed at
 * most once, by the object that holds it last, while modulePathOf() asks the loader which file an
 * address came from.
 */
#include "platform/sys/library.h"

#include <dlfcn.h>

#include <filesystem>
#include <utility>

namespace sys {

std::optional<Library> Library::load(const std::string& path, std::string& error) {
    // Symbols stay local, so that two libraries with the same names do not mix.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        error = reason ? reason : path + ": cannot be loaded";
        return std::nullopt;
    }
    return Library(handle);
}

Library::Library(Library&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Library& Library::operator=(Library&& other) noexcept {
    // Without this test a self-move would close the library and keep its dead handle.
    if (this != &other) {
        if (handle_) ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Library::~Library() {
    if (handle_) ::dlclose(handle_);
}

void* Library::symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

std::string modulePathOf(const void* address) {
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname || !info.dli_fname[0]) return {};
    std::error_code ec;
    auto path = std::filesystem::canonical(info.dli_fname, ec);
    // When the name cannot be resolved, the loader's own spelling is returned.
    return ec ? std::string(info.dli_fname) : path.string();
}

}  // namespace sys
