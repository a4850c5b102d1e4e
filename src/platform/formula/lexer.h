#pragma once
// Formula text -> tokens. References are recognised here, with their sheet prefix resolved.
#include <string>
#include <string_view>
#include <vector>

#include "platform/formula/formula.h"

namespace corvanel::formula {

enum class TokenKind : unsigned char {
    End, Number, String, Bool, Error, Ref, Function, LParen, RParen, Comma, Operator
};

struct Token {
    TokenKind kind = TokenKind::End;
    int pos = 0;            // offset in the text, for messages
    double number = 0.0;
    bool boolean = false;
    ErrorCode error = ErrorCode::None;
    std::string text;       // string literal, upper-case function name, or operator
    Reference ref;
};

// False with a message in `error` on text that is no formula.
bool Tokenize(std::string_view text, SheetNames& names, std::vector<Token>& out, std::string& error);

// True when a sheet name can be written without quotes.
bool SheetNameNeedsNoQuotes(std::string_view name);

}  // namespace corvanel::formula
