/*
 * Loads and saves the options map, with one key=value line of decimal numbers per option.
 * loadDefaults has to run before readOptions, since each overwrites what the map holds for a key.
 * When the file cannot be opened or written, a message box says so and the map stays as it was.
 */
#include "store/options_store.h"

#include <string_view>

#include "platform/sys/desktop.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"

namespace vellumax {
namespace {

// The file is read with a 360-byte buffer: a longer line arrives in pieces,
// each handled as a line of its own.
constexpr std::size_t kLineChars = 359;

constexpr std::string_view kErrorCaption = "Vellumax Error";

}  // namespace

void OptionsStore::loadDefaults() {
    // Keys without a default must not reach option(), which would insert them as 0.
    for (const auto& definition : optionDefinitions)
        if (definition.defaultValue) option(definition.key) = *definition.defaultValue;
}

void OptionsStore::readOptions() {
    auto reader = sys::LineReader::open(fileOptions_);
    if (!reader) {
        desktop_.messageBox(nullptr, "fileOptions could not be found.", kErrorCaption,
                            sys::Buttons::ok, sys::Icon::none);
        return;
    }
    while (auto line = reader->next(kLineChars)) {
        auto equals = line->find('=');
        if (equals == std::string::npos) continue;
        auto key = static_cast<std::int32_t>(
            sys::parseLeadingInt(std::string_view(*line).substr(0, equals)));
        auto value = static_cast<std::int32_t>(
            sys::parseLeadingInt(std::string_view(*line).substr(equals + 1)));
        // Numbers that are no OptionKey are stored too and so written back; of two lines with the
        // same key the later wins. "9005=240" sets paneWidth to 240.
        map_[key] = value;
    }
}

void OptionsStore::writeOptions() {
    std::string text;
    for (auto [key, value] : map_) {
        text += std::to_string(key);
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    if (!sys::writeFileAtomically(fileOptions_, sys::toDiskText(text))) {
        desktop_.messageBox(nullptr, "Could not write options file.", kErrorCaption,
                            sys::Buttons::ok, sys::Icon::none);
    }
}

}  // namespace vellumax
