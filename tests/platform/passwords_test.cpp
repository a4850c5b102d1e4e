/*
 * Checks how passwords are stored and compared. Hashing one password twice gives different text,
 * so a stored hash can only be checked through the matching functions, not by comparing strings.
 * Those functions accept a stored value that is either a hash or plain text, and IsPasswordHash
 * tells the two forms apart. PasswordMatches and SecretMatches differ in one case of the table: an
 * empty stored value.
 */
#include "platform/passwords.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_root.h"

namespace corvanel {
namespace {

TEST(Passwords, HashIsSaltedAndVerifies) {
    const std::string a = HashPassword("Secret1");
    const std::string b = HashPassword("Secret1");
    EXPECT_TRUE(IsPasswordHash(a)) << a;
    EXPECT_NE(a, b) << "two hashes of one password must differ by their salt";
    EXPECT_EQ(a.find("Secret1"), std::string::npos);
    EXPECT_TRUE(PasswordMatches(a, "Secret1"));
    // Both hashes verify although they differ, and the call receives nothing but the stored text,
    // so the salt has to be carried in it.
    EXPECT_TRUE(PasswordMatches(b, "Secret1"));
}

TEST(Passwords, MatchesByHashOrPlainText) {
    // Cheap hashes of the same form keep the table fast; HashIsSaltedAndVerifies covers ours.
    const std::string hashed = test::CheapHash("Secret1");
    // A hash of the empty password is not the same as an empty cell: typing nothing matches this
    // hash in both functions, but matches an empty cell only in PasswordMatches.
    const std::string hashedEmpty = test::CheapHash("");
    const struct {
        const char* label;
        std::string stored;
        // The last row points into hashed, so that string must stay alive and unchanged while the
        // table is used. That row also shows that a stored hash is not compared as plain text:
        // typing it back does not match.
        const char* typed;
        bool password;  // PasswordMatches
        bool secret;    // SecretMatches
    } cases[] = {
        {"hash, right", hashed, "Secret1", true, true},
        {"hash, case differs", hashed, "secret1", false, false},
        {"hash, prefix", hashed, "Secret", false, false},
        {"hash, longer", hashed, "Secret11", false, false},
        {"hash, empty typed", hashed, "", false, false},
        {"hash of empty, empty typed", hashedEmpty, "", true, true},
        {"plain, right", "letmein", "letmein", true, true},
        {"plain, case differs", "letmein", "LetMeIn", false, false},
        {"plain, untouched box", "*****", "*****", true, true},
        {"plain, empty typed", "letmein", "", false, false},
        {"empty cell, empty typed", "", "", true, false},
        {"empty cell, typed", "", "letmein", false, false},
        {"damaged hash", hashed.substr(0, hashed.size() - 4), "Secret1", false, false},
        {"hash text typed as the password", hashed, hashed.c_str(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PasswordMatches(c.stored, c.typed), c.password);
        EXPECT_EQ(SecretMatches(c.stored, c.typed), c.secret);
    }
}

TEST(Passwords, TellsHashFromPlainText) {
    // Near misses: the bare "$argon2id$" prefix with nothing after it, and hashes of other
    // schemes, argon2i and bcrypt, do not count as hashes here.
    const struct { const char* stored; bool hash; } cases[] = {
        {"", false},
        {"password", false},
        {"$argon2id$", false},
        {"$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$aGFzaA", false},
        {"$2y$10$abcdefghijklmnopqrstuv", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(IsPasswordHash(c.stored), c.hash);
    }
    EXPECT_TRUE(IsPasswordHash(HashPassword("x")));
}

}  // namespace
}  // namespace corvanel
