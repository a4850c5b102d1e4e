#pragma once
// UTF-8 text as spreadsheet text functions count it: by characters, case folded for
// Latin letters.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvanel::formula {

std::size_t CharCount(std::string_view s);
// Byte offset of character `index` (0-based); s.size() when past the end.
std::size_t ByteOffset(std::string_view s, std::size_t index);
std::string UpperText(std::string_view s);
std::string LowerText(std::string_view s);
// < 0, 0, > 0 comparing case-insensitively.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);
// A hash of the text as CompareNoCase sees it: texts that compare equal hash alike.
std::uint64_t FoldedHash(std::string_view s);
// Spreadsheet wildcards: * any run, ? one character, ~ escapes the next; case-insensitive.
bool WildcardMatch(std::string_view pattern, std::string_view text);
bool HasWildcards(std::string_view pattern);
// Decodes one character at i (advancing); invalid bytes read as themselves.
char32_t NextChar(std::string_view s, std::size_t& i);
void AppendChar(std::string& out, char32_t c);

}  // namespace corvanel::formula
