#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "spreadsheet/model.h"

// Protection passwords as files keep them. A password is never kept: it is
// turned into a hash at once, and a typed one is only compared with a hash.
namespace spreadsheet {

// The hash a new password is kept as: SHA-512 over a fresh random 16-byte salt
// and the password in UTF-16LE, spun 100,000 times. Empty for an empty password.
model::PasswordHash hashPassword(std::string_view password);
// The same, with the salt given (base64) instead of a fresh one.
model::PasswordHash hashPassword(std::string_view password, std::string_view saltValue,
                                 std::uint32_t spinCount);
// True when password is the one hash was made from, in either form. False for
// an algorithm the engine cannot compute, so that such a sheet stays protected.
bool passwordMatches(const model::PasswordHash& hash, std::string_view password);
// The legacy 16-bit hash of older files; 0 for an empty password.
std::uint16_t legacyPasswordHash(std::string_view password);
// Overwrites a password's characters before its memory is given back.
void forgetPassword(std::string& password);

}  // namespace spreadsheet
