#pragma once
// A file on disk byte for byte, for tests that check what a run wrote and what it left alone
// (a whole folder: FilesUnder, support/other_program.h).
#include <string>

namespace corvanel::test {

// The whole file; "" when it cannot be read.
std::string FileBytes(const std::string& path);

}  // namespace corvanel::test
