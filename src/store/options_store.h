#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "store/option_keys.h"

namespace sys {
class Desktop;
}

namespace vellumax {

// The options map: integer keys to integer values in ascending key order,
// with its file "Settings.dat". Reading a missing key inserts it with 0, so
// every key ever used is written back.
class OptionsStore {
public:
    explicit OptionsStore(sys::Desktop& desktop) : desktop_(desktop) {}

    // The file that readOptions and writeOptions use.
    void setFile(std::string path) { fileOptions_ = std::move(path); }
    const std::string& file() const { return fileOptions_; }

    // Sets the keys that have a default to it; other keys are left alone.
    void loadDefaults();
    // Overlays the map with the file; tells the user when it cannot be opened.
    void readOptions();
    // Writes the whole map; tells the user when it cannot be written.
    void writeOptions();

    // The value of key, inserted as 0 when absent; for reading and writing.
    std::int32_t& option(std::int32_t key) { return map_[key]; }
    std::int32_t& option(OptionKey key) { return map_[static_cast<std::int32_t>(key)]; }

    const std::map<std::int32_t, std::int32_t>& entries() const { return map_; }

private:
    sys::Desktop& desktop_;
    std::string fileOptions_;
    std::map<std::int32_t, std::int32_t> map_;
};

}  // namespace vellumax
