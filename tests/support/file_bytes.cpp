/*
 * Reads through stream buffer iterators, which skip no whitespace; an unopened file gives an empty
 * range.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>

namespace corvanel::test {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace corvanel::test
