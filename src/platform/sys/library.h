#pragma once

#include <optional>
#include <string>

namespace sys {

// A shared library loaded into the process; unloaded when its handle goes.
class Library {
public:
    // The library at the path, or nullopt with the loader's reason in error.
    static std::optional<Library> load(const std::string& path, std::string& error);

    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    ~Library();

    // The address of an exported symbol; null when the library has none of that name.
    void* symbol(const char* name) const;
    // Leaves the library loaded when this handle goes, for code of it that is still in use.
    void keepLoaded() { handle_ = nullptr; }

private:
    explicit Library(void* handle) : handle_(handle) {}

    void* handle_ = nullptr;
};

// The full path of the shared library or program whose code holds the address; empty when
// none does.
std::string modulePathOf(const void* address);

}  // namespace sys
