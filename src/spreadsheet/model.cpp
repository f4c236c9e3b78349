/*
 * Computes the legacy 16-bit hash of a protection password, the value PasswordHash::legacy holds.
 */
#include "spreadsheet/model.h"

namespace spreadsheet::model {

std::uint16_t passwordHash(std::string_view password) {
    if (password.empty()) return 0;
    std::uint16_t hash = 0;
    for (auto it = password.rbegin(); it != password.rend(); ++it) {
        // Rotates the low 15 bits left by one. For "a", 0x61 becomes 0xC2 after the loop; the
        // length makes it 0xC3 and the constant 0xCE88.
        hash = static_cast<std::uint16_t>(((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff));
        hash ^= static_cast<unsigned char>(*it);
    }
    hash = static_cast<std::uint16_t>(((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff));
    hash ^= static_cast<std::uint16_t>(password.size());
    hash ^= 0xCE4B;
    return hash;
}

}  // namespace spreadsheet::model
