/*
 * Answers hash and matches from the single entry last_ when the HMAC-SHA256 fingerprint of the
 * password equals the stored one, and otherwise does the full work and replaces the entry. Outside
 * begin and end both go straight to hashPassword and passwordMatches.
 */
#include "spreadsheet/detail/password_cache.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "platform/excel/error.h"
#include "spreadsheet/password_hash.h"

namespace spreadsheet::detail {

PasswordCache::PasswordCache() = default;

PasswordCache::~PasswordCache() { OPENSSL_cleanse(key_.data(), key_.size()); }

void PasswordCache::begin() {
    // A repeated begin keeps the key; a new one would make the entry's fingerprint useless.
    if (active_) return;
    // Without a random key the cache stays off, so calls are slower but give the same answers.
    if (RAND_bytes(key_.data(), int(key_.size())) != 1) return;
    active_ = true;
}

void PasswordCache::end() {
    active_ = false;
    last_.reset();
    OPENSSL_cleanse(key_.data(), key_.size());
}

PasswordCache::Fingerprint PasswordCache::fingerprint(std::string_view password) const {
    Fingerprint out{};
    unsigned size = 0;
    if (!HMAC(EVP_sha256(), key_.data(), int(key_.size()),
              reinterpret_cast<const unsigned char*>(password.data()), password.size(), out.data(),
              &size))
        throw excel::Error(excel::ErrorCode::NotAvailable, "the password check failed");
    return out;
}

model::PasswordHash PasswordCache::hash(std::string_view password) {
    if (!active_ || password.empty()) return hashPassword(password);
    Fingerprint print = fingerprint(password);
    // matches may have stored an entry with another algorithm; such a hash is not reused for a new
    // password.
    if (last_ && CRYPTO_memcmp(last_->fingerprint.data(), print.data(), print.size()) == 0 &&
        last_->hash.algorithmName == "SHA-512")
        return last_->hash;
    last_ = Entry{print, hashPassword(password)};
    return last_->hash;
}

bool PasswordCache::matches(const model::PasswordHash& stored, std::string_view password) {
    // The legacy hash is cheap, and its matches say little about the password.
    if (!active_ || stored.hashValue.empty()) return passwordMatches(stored, password);
    Fingerprint print = fingerprint(password);
    // The whole stored hash must agree, since the fingerprint vouches only for the hash it was
    // cached with.
    if (last_ && last_->hash == stored &&
        CRYPTO_memcmp(last_->fingerprint.data(), print.data(), print.size()) == 0)
        return true;
    // A wrong password is not cached, so the last correct entry survives.
    if (!passwordMatches(stored, password)) return false;
    last_ = Entry{print, stored};
    return true;
}

}  // namespace spreadsheet::detail
