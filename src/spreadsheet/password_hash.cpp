/*
 * Turns protection passwords into hashes and checks typed passwords against them, in a salted,
 * repeated digest form and in a 16-bit legacy form. Both forms start from the same UTF-16LE bytes.
 * For the digest form the base64 salt is decoded, digested with the password and spun, and the
 * result is encoded as base64 again. A check repeats that work with the algorithm, salt and spin
 * count kept beside the hash, while an empty hashValue sends it to the legacy form.
 */
#include "spreadsheet/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/excel/error.h"

namespace spreadsheet {

namespace {

// Each hash carries its own spin count, so changing this leaves existing hashes checkable, as long
// as it does not exceed kMostSpins.
constexpr std::uint32_t kSpinCount = 100000;
// The most spins a file may ask for, so that a hostile file cannot make a
// password check run for hours.
constexpr std::uint32_t kMostSpins = 10000000;
constexpr int kSaltBytes = 16;

using Bytes = std::vector<unsigned char>;

// The password as UTF-16LE code units; invalid UTF-8 bytes stand for themselves.
Bytes utf16le(std::string_view text) {
    Bytes out;
    auto unit = [&](unsigned u) {
        out.push_back(static_cast<unsigned char>(u & 0xFF));
        out.push_back(static_cast<unsigned char>(u >> 8));
    };
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, and 0x3F >> extra keeps its payload bits. For
        // E2 82 AC extra is 2, and cp goes 0x02, 0x82, 0x20AC, written as AC 20.
        std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        bool valid = i + extra < text.size();
        char32_t cp = extra ? c & (0x3F >> extra) : c;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // A cut-off or malformed sequence falls back to its first byte alone, so decoding resumes
        // at the very next byte.
        if (!valid) {
            cp = c;
            extra = 0;
        }
        i += extra + 1;
        // Code points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + unsigned(cp >> 10));
            unit(0xDC00 + unsigned(cp & 0x3FF));
        } else {
            unit(unsigned(cp));
        }
    }
    return out;
}

std::string base64(const Bytes& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock also writes a NUL after the text, which lands on the string's own
    // terminator. Its return value leaves that NUL out: 16 bytes give 24.
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            int(bytes.size()));
    out.resize(std::size_t(n));
    return out;
}

// Empty for text that is not base64.
Bytes unbase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return {};
    Bytes out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            int(text.size()));
    if (n < 0) return {};
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are taken off here: 24
    // characters ending in "==" decode to 18 bytes, of which 16 are data.
    std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    out.resize(std::size_t(n) - padding);
    return out;
}

// The digests files name, as the library knows them.
const EVP_MD* digestNamed(std::string_view algorithmName) {
    if (algorithmName == "SHA-512") return EVP_sha512();
    if (algorithmName == "SHA-384") return EVP_sha384();
    if (algorithmName == "SHA-256") return EVP_sha256();
    if (algorithmName == "SHA-1") return EVP_sha1();
    return nullptr;
}

// H0 = digest(salt + password), then H(n+1) = digest(H(n) + n as 4 bytes, little-endian).
Bytes spunDigest(const EVP_MD* md, const Bytes& salt, std::string_view password,
                 std::uint32_t spinCount) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Bytes text = utf16le(password);
    std::array<unsigned char, EVP_MAX_MD_SIZE> hash{};
    unsigned size = 0;
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), md, nullptr) &&
              EVP_DigestUpdate(ctx.get(), salt.data(), salt.size()) &&
              EVP_DigestUpdate(ctx.get(), text.data(), text.size()) &&
              EVP_DigestFinal_ex(ctx.get(), hash.data(), &size);
    // This buffer is overwritten before the spins and before the throw below, since from here on
    // only the digest is needed. OPENSSL_cleanse is used because a plain memset on memory about to
    // be freed may be optimised away.
    OPENSSL_cleanse(text.data(), text.size());
    for (std::uint32_t i = 0; ok && i < spinCount; ++i) {
        // Shifting fixes the byte order whatever the host's: round 258 appends 02 01 00 00.
        const unsigned char counter[4] = {
            static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8),
            static_cast<unsigned char>(i >> 16), static_cast<unsigned char>(i >> 24)};
        ok = EVP_DigestInit_ex(ctx.get(), md, nullptr) &&
             EVP_DigestUpdate(ctx.get(), hash.data(), size) &&
             EVP_DigestUpdate(ctx.get(), counter, sizeof counter) &&
             EVP_DigestFinal_ex(ctx.get(), hash.data(), &size);
    }
    if (!ok) throw excel::Error(excel::ErrorCode::NotAvailable, "the password hash failed");
    return Bytes(hash.begin(), hash.begin() + size);
}

}  // namespace

// Keep spinCount within kMostSpins, because passwordMatches refuses a hash with a higher count.
model::PasswordHash hashPassword(std::string_view password, std::string_view saltValue,
                                 std::uint32_t spinCount) {
    model::PasswordHash hash;
    if (password.empty()) return hash;
    hash.algorithmName = "SHA-512";
    hash.saltValue = std::string(saltValue);
    hash.spinCount = spinCount;
    hash.hashValue = base64(spunDigest(EVP_sha512(), unbase64(saltValue), password, spinCount));
    return hash;
}

model::PasswordHash hashPassword(std::string_view password) {
    if (password.empty()) return {};
    Bytes salt(kSaltBytes);
    if (RAND_bytes(salt.data(), kSaltBytes) != 1)
        throw excel::Error(excel::ErrorCode::NotAvailable, "no random salt for the password");
    return hashPassword(password, base64(salt), kSpinCount);
}

bool passwordMatches(const model::PasswordHash& hash, std::string_view password) {
    if (hash.hashValue.empty()) return hash.legacy == legacyPasswordHash(password);
    const EVP_MD* md = digestNamed(hash.algorithmName);
    Bytes salt = unbase64(hash.saltValue);
    Bytes expected = unbase64(hash.hashValue);
    // These refusals come before any spinning, so an excessive count costs no time. A hashValue
    // that does not decode arrives here as empty.
    if (!md || expected.empty() || hash.spinCount > kMostSpins) return false;
    Bytes actual = spunDigest(md, salt, password, hash.spinCount);
    // The sizes must agree first, as CRYPTO_memcmp reads the same length from both. Its running
    // time does not depend on where the bytes differ.
    return actual.size() == expected.size() &&
           CRYPTO_memcmp(actual.data(), expected.data(), actual.size()) == 0;
}

std::uint16_t legacyPasswordHash(std::string_view password) {
    if (password.empty()) return 0;
    // One byte per character: the low byte of its UTF-16 unit, or the high
    // byte when the low one is zero; at most 15 characters count.
    Bytes units = utf16le(password);
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < units.size() && bytes.size() < 15; i += 2)
        bytes.push_back(units[i] != 0 ? units[i] : units[i + 1]);
    OPENSSL_cleanse(units.data(), units.size());
    std::uint16_t hash = 0;
    // Going from the last character to the first, each step rotates the low 15 bits left by one
    // and mixes in a byte. For "A" the loop leaves 0x41, the last rotation gives 0x82, the length
    // makes it 0x83, and the constant makes it 0xCEC8.
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        hash = static_cast<std::uint16_t>(((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff));
        hash ^= *it;
    }
    hash = static_cast<std::uint16_t>(((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff));
    hash ^= static_cast<std::uint16_t>(bytes.size());
    hash ^= 0xCE4B;
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return hash;
}

void forgetPassword(std::string& password) {
    // The overwrite has to precede clear(), which sets the size to zero.
    if (!password.empty()) OPENSSL_cleanse(password.data(), password.size());
    password.clear();
}

}  // namespace spreadsheet
