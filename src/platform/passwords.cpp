#include "platform/passwords.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace corvanel {

namespace {

void EnsureSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("The password library cannot start");
    });
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace

// The interactive limits keep a logon, which may test three stored passwords, well under a
// second while still costing an attacker 64 MiB per guess.
std::string HashPassword(std::string_view password) {
    EnsureSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Not enough memory to protect the password");
    return out;
}

bool IsPasswordHash(std::string_view stored) {
    static constexpr std::string_view prefix = crypto_pwhash_argon2id_STRPREFIX "v=";
    return stored.size() < crypto_pwhash_STRBYTES && stored.substr(0, prefix.size()) == prefix;
}

bool PasswordMatches(std::string_view stored, std::string_view typed) {
    if (!IsPasswordHash(stored)) return SameText(stored, typed);
    EnsureSodium();
    const std::string hash(stored);  // the library wants it NUL-terminated
    return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
}

bool SecretMatches(std::string_view stored, std::string_view typed) {
    return !stored.empty() && PasswordMatches(stored, typed);
}

}  // namespace corvanel
