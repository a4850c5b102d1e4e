#pragma once
// Passwords at rest: salted one-way hashes (Argon2id through libsodium). A stored cell
// that is not in the hash form holds a plain-text password from an earlier file and is
// compared as it stands.
#include <string>
#include <string_view>

namespace corvanel {

// A new salted hash of the password, in the form HashPassword produces ("$argon2id$...").
std::string HashPassword(std::string_view password);
// True when the stored text is in our hash form.
bool IsPasswordHash(std::string_view stored);
// True when typed matches stored: by hash for a hashed cell, by exact text for a plain one.
bool PasswordMatches(std::string_view stored, std::string_view typed);
// Like PasswordMatches, but an empty stored text matches nothing (system and master passwords).
bool SecretMatches(std::string_view stored, std::string_view typed);

}  // namespace corvanel
