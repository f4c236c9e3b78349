#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "spreadsheet/model.h"

namespace spreadsheet::detail {

// Spares the slow password hash while one long operation protects or
// unprotects many sheets with one password, so that 500 sheets cost one hash.
// It holds a keyed fingerprint of the last password (under a random key of
// its own, never written anywhere) with the hash that password gave, and
// forgets both when the operation ends.
class PasswordCache {
public:
    PasswordCache();
    ~PasswordCache();

    // Caching is on only between begin and end.
    void begin();
    void end();

    // The hash to keep for a new password: the one made for the same password
    // earlier in the operation, else a fresh one.
    model::PasswordHash hash(std::string_view password);
    // True when password is the one `stored` was made from.
    bool matches(const model::PasswordHash& stored, std::string_view password);

private:
    using Fingerprint = std::array<unsigned char, 32>;
    Fingerprint fingerprint(std::string_view password) const;

    bool active_ = false;
    std::array<unsigned char, 32> key_{};
    struct Entry {
        Fingerprint fingerprint;
        model::PasswordHash hash;
    };
    std::optional<Entry> last_;
};

}  // namespace spreadsheet::detail
