#include "store/options_store.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/sys/desktop.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"

namespace vellumax {
namespace {

// Defaults in the order they are loaded.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 32> kDefaults{{
    {9008, 0},  {8001, 0},  {9001, 1},  {9003, 0},  {9009, 0},  {9004, 0},  {9005, 100}, {9012, 0},
    {28705, 1}, {28706, 1}, {28707, 1}, {28708, 1}, {16713, 1}, {28713, 0}, {28714, 1},  {28715, 1},
    {14705, 0}, {28704, 1}, {28716, 1}, {28701, 0}, {28700, 1}, {28699, 0}, {28718, 1},  {28719, 1},
    {28703, 1}, {28727, 0}, {29760, 1}, {28762, 1}, {29764, 1}, {29766, 1}, {29763, 0},  {29761, 0},
}};

// The file is read with a 360-byte buffer: a longer line arrives in pieces,
// each handled as a line of its own.
constexpr std::size_t kLineChars = 359;

constexpr std::string_view kErrorCaption = "Vellumax Error";

}  // namespace

void OptionsStore::loadDefaults() {
    for (auto [key, value] : kDefaults) map_[key] = value;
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
