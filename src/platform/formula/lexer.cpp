/*
 * Cuts formula text into tokens and decides whether a sheet name can be written without quotes.
 * Lexer walks the text with one cursor, i_, chooses a reader by the current character and moves
 * the cursor past what was read; the first failure ends the run with a message and a 1-based
 * position. The free functions that read parts of a reference advance their index only on success,
 * so a caller can try several readings from one starting point. Sheet and book names are looked up
 * through SheetNames during the walk. LexRefBody serves both tasks, which keeps them agreed on
 * what reads as a reference.
 */
#include "platform/formula/lexer.h"

#include <charconv>
#include <cmath>

namespace corvanel::formula {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Characters of an unquoted name (sheet or function); bytes of UTF-8 letters included.
bool IsWordChar(char c) {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// "$AB" -> column; advances i only on success.
bool LexCol(std::string_view t, std::size_t& i, int& col, bool& abs) {
    std::size_t j = i;
    abs = j < t.size() && t[j] == '$';
    if (abs) ++j;
    std::size_t b = j;
    while (j < t.size() && IsLetter(t[j]) && j - b < 3) ++j;
    // A fourth letter refuses the whole word, so "ABCD1" is not taken as column ABC with something
    // behind it.
    if (j == b || (j < t.size() && IsLetter(t[j]))) return false;
    col = ColumnNumber(t.substr(b, j - b));
    if (col < 1 || col > kMaxCols) return false;
    i = j;
    return true;
}

bool LexRow(std::string_view t, std::size_t& i, int& row, bool& abs) {
    std::size_t j = i;
    abs = j < t.size() && t[j] == '$';
    if (abs) ++j;
    std::size_t b = j;
    long r = 0;
    while (j < t.size() && IsDigit(t[j]) && j - b < 6) r = r * 10 + (t[j++] - '0');
    // The loop takes at most six digits, so r cannot overflow; a seventh digit is refused here, as
    // is row 0.
    if (j == b || (j < t.size() && IsDigit(t[j])) || r < 1 || r > kMaxRows) return false;
    row = int(r);
    i = j;
    return true;
}

bool LexCell(std::string_view t, std::size_t& i, int& row, int& col, bool& absRow, bool& absCol) {
    std::size_t j = i;
    if (!LexCol(t, j, col, absCol) || !LexRow(t, j, row, absRow)) return false;
    i = j;
    return true;
}

// The end of a reference: nothing that would make it part of a longer name.
bool RefEnds(std::string_view t, std::size_t i) {
    if (i >= t.size()) return true;
    char c = t[i];
    // '(' leaves "LOG10(" to be read as a function, and '!' leaves "Q1!A1" to be read as a sheet
    // name followed by a cell. A ':' here would mean an area that was not completed.
    return !(IsWordChar(c) || c == '(' || c == '!' || c == '$' || c == ':');
}

// A cell, area, whole columns or whole rows at i; the sheet fields of r are left as they are.
bool LexRefBody(std::string_view t, std::size_t& i, Reference& r) {
    // r is written only after a complete reference has been recognised. Its flags are set but not
    // cleared, so callers must pass a fresh Reference.
    std::size_t j = i;
    int row1, col1, row2, col2;
    bool ar1, ac1, ar2, ac2;
    if (LexCell(t, j, row1, col1, ar1, ac1)) {
        std::size_t k = j;
        if (k < t.size() && t[k] == ':' && LexCell(t, ++k, row2, col2, ar2, ac2) && RefEnds(t, k)) {
            r.isArea = true;
            j = k;
        } else {
            // Also refuses "A1:" followed by something that is no cell: j still stands on the ':',
            // where RefEnds lets no reference stop. The text is thus not cut down to a plain A1.
            if (!RefEnds(t, j)) return false;
            row2 = row1, col2 = col1, ar2 = ar1, ac2 = ac1;
        }
    } else if (j = i; LexCol(t, j, col1, ac1) && j < t.size() && t[j] == ':' &&
               LexCol(t, ++j, col2, ac2) && RefEnds(t, j)) {
        // "B:D" becomes rows 1 to kMaxRows of those columns; the filled-in rows carry no $ flag.
        r.isArea = r.wholeColumns = true;
        row1 = 1, row2 = kMaxRows, ar1 = ar2 = false;
    } else if (j = i; LexRow(t, j, row1, ar1) && j < t.size() && t[j] == ':' &&
               LexRow(t, ++j, row2, ar2) && RefEnds(t, j)) {
        r.isArea = r.wholeRows = true;
        col1 = 1, col2 = kMaxCols, ac1 = ac2 = false;
    } else {
        return false;
    }
    // Top-left first; each corner keeps its own $ flags.
    if (row1 > row2) std::swap(row1, row2), std::swap(ar1, ar2);
    // Rows and columns are ordered separately, each number taking its flag along: "$B1:A$5"
    // becomes A1:$B$5.
    if (col1 > col2) std::swap(col1, col2), std::swap(ac1, ac2);
    r.row1 = row1, r.col1 = col1, r.row2 = row2, r.col2 = col2;
    r.absRow1 = ar1, r.absCol1 = ac1, r.absRow2 = ar2, r.absCol2 = ac2;
    i = j;
    return true;
}

// LexError takes the first entry that matches the start of the text. No entry is the beginning of
// another, so their order does not matter; a new one must keep it that way. They are in capitals
// because the input is raised with Upper before comparing.
constexpr std::string_view kErrorLiterals[] = {"#DIV/0!", "#N/A",  "#NAME?", "#NULL!",
                                               "#NUM!",   "#REF!", "#VALUE!"};

// Changes ASCII letters only, so bytes of UTF-8 characters pass through and the length stays the
// same.
std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

// Keeps a view and references to the caller's objects, so it must not outlive them. A reader that
// succeeds leaves i_ just behind its token; one that fails leaves it where the message should
// point.
class Lexer {
public:
    Lexer(std::string_view t, SheetNames& names, std::vector<Token>& out, std::string& error)
        : t_(t), names_(names), out_(out), error_(error) {}

    bool Run() {
        while (true) {
            while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\r' || t_[i_] == '\n')) ++i_;
            Token tok;
            tok.pos = int(i_);
            if (i_ >= t_.size()) {
                // The untouched token closes the list, with the size of the text as its position;
                // even empty text yields this one token.
                out_.push_back(std::move(tok));
                return true;
            }
            if (!Next(tok)) return false;
            out_.push_back(std::move(tok));
        }
    }

private:
    bool Fail(const std::string& what) {
        error_ = what + " at position " + std::to_string(i_ + 1);
        return false;
    }

    bool Next(Token& tok) {
        char c = t_[i_];
        if (IsDigit(c) || c == '.') {
            std::size_t j = i_;
            // Whole rows such as "2:5" begin with a digit and have to be tried before numbers. A
            // plain "12" fails in LexRefBody for want of a ':' and goes on to LexNumber.
            if (IsDigit(c) && LexRefBody(t_, j, tok.ref) && tok.ref.wholeRows) {
                tok.kind = TokenKind::Ref;
                i_ = j;
                return true;
            }
            tok.ref = Reference{};
            return LexNumber(tok);
        }
        if (c == '"') return LexString(tok);
        if (c == '#') return LexError(tok);
        if (c == '\'' || c == '[') return LexQualifiedRef(tok);
        if (IsLetter(c) || c == '$' || c == '_' || static_cast<unsigned char>(c) >= 0x80) return LexWord(tok);
        tok.kind = TokenKind::Operator;
        switch (c) {
        case '(': tok.kind = TokenKind::LParen; ++i_; return true;
        case ')': tok.kind = TokenKind::RParen; ++i_; return true;
        case ',': tok.kind = TokenKind::Comma; ++i_; return true;
        // The two-character operators are tested first; otherwise "<=" would come out as "<" and
        // "=". A lone "<" leaves the switch and is stored below as a single character.
        case '<':
            if (i_ + 1 < t_.size() && (t_[i_ + 1] == '>' || t_[i_ + 1] == '=')) {
                tok.text = std::string(t_.substr(i_, 2));
                i_ += 2;
                return true;
            }
            break;
        case '>':
            if (i_ + 1 < t_.size() && t_[i_ + 1] == '=') {
                tok.text = ">=";
                i_ += 2;
                return true;
            }
            break;
        case '+': case '-': case '*': case '/': case '^': case '&': case '=': case '%':
            break;
        default:
            return Fail(std::string("Unexpected character '") + c + "'");
        }
        tok.text = std::string(1, c);
        ++i_;
        return true;
    }

    bool LexNumber(Token& tok) {
        std::size_t b = i_, j = i_;
        while (j < t_.size() && IsDigit(t_[j])) ++j;
        if (j < t_.size() && t_[j] == '.') {
            ++j;
            while (j < t_.size() && IsDigit(t_[j])) ++j;
        }
        // A lone '.' has no digits; "5." and ".5" both pass.
        if (j == b + 1 && t_[b] == '.') return Fail("Misplaced '.'");
        if (j < t_.size() && (t_[j] == 'e' || t_[j] == 'E')) {
            std::size_t k = j + 1;
            if (k < t_.size() && (t_[k] == '+' || t_[k] == '-')) ++k;
            std::size_t d = k;
            while (k < t_.size() && IsDigit(t_[k])) ++k;
            // "1E" or "1E+" is an error, not the number 1 followed by a name.
            if (k == d) return Fail("Incomplete exponent");
            j = k;
        }
        double v = 0;
        // from_chars does not depend on the locale, so '.' is the decimal point everywhere. A
        // value such as 1e999 is reported as out of range.
        auto r = std::from_chars(t_.data() + b, t_.data() + j, v);
        if (r.ec != std::errc() || !std::isfinite(v)) return Fail("Number out of range");
        tok.kind = TokenKind::Number;
        tok.number = v;
        i_ = j;
        return true;
    }

    bool LexString(Token& tok) {
        std::size_t j = i_ + 1;
        std::string s;
        while (true) {
            // i_ has not moved yet, so the message points at the opening quote.
            if (j >= t_.size()) return Fail("Text without its closing quote");
            if (t_[j] == '"') {
                // A doubled quote stands for one quote inside the text: "a""b" is read as a"b.
                if (j + 1 < t_.size() && t_[j + 1] == '"') {
                    s += '"';
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            s += t_[j++];
        }
        tok.kind = TokenKind::String;
        tok.text = std::move(s);
        i_ = j;
        return true;
    }

    bool LexError(Token& tok) {
        for (std::string_view e : kErrorLiterals) {
            if (t_.size() - i_ >= e.size() && Upper(t_.substr(i_, e.size())) == e) {
                tok.kind = TokenKind::Error;
                tok.error = ParseErrorText(e);
                i_ += e.size();
                return true;
            }
        }
        return Fail("Unknown error value");
    }

    // '[book.vts]Sheet'!A1, 'My Sheet'!A1, [book.vts]Sheet!A1
    bool LexQualifiedRef(Token& tok) {
        std::string book, sheet;
        std::size_t j = i_;
        if (t_[j] == '\'') {
            std::string inner;
            ++j;
            while (true) {
                if (j >= t_.size()) return Fail("Sheet name without its closing quote");
                if (t_[j] == '\'') {
                    if (j + 1 < t_.size() && t_[j + 1] == '\'') {
                        inner += '\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                inner += t_[j++];
            }
            if (!inner.empty() && inner[0] == '[') {
                auto close = inner.find(']');
                if (close == std::string::npos) return Fail("Book name without its closing ']'");
                // For '[b.vts]My Sheet' the bracket closes at index 6, so the book is the 5
                // characters from index 1 and the sheet is all that follows.
                book = inner.substr(1, close - 1);
                sheet = inner.substr(close + 1);
            } else {
                sheet = std::move(inner);
            }
        } else {
            auto close = t_.find(']', j);
            if (close == std::string_view::npos) return Fail("Book name without its closing ']'");
            book = std::string(t_.substr(j + 1, close - j - 1));
            j = close + 1;
            // Without quotes the sheet name ends at the first character that is no word character,
            // so a name with a space fails the test for '!' below.
            std::size_t b = j;
            while (j < t_.size() && IsWordChar(t_[j])) ++j;
            sheet = std::string(t_.substr(b, j - b));
        }
        if (j >= t_.size() || t_[j] != '!') return Fail("Expected '!' after the sheet name");
        ++j;
        if ((book.empty() && t_[i_] == '[') || sheet.empty()) return Fail("Missing book or sheet name");
        return FinishQualified(tok, j, book, sheet, t_[i_] == '[' || !book.empty());
    }

    bool FinishQualified(Token& tok, std::size_t j, const std::string& book, const std::string& sheet,
                         bool external) {
        // Moved past the '!' before reading on, so that a failure points at the reference and not
        // at the sheet name.
        i_ = j;
        if (!LexRefBody(t_, j, tok.ref)) return Fail("Expected a cell reference");
        if (external) {
            if (book.empty()) return Fail("Missing book name");
            // An external reference keeps its sheet as text, with sheet set to 0; only the book is
            // turned into a number.
            tok.ref.book = names_.ExternalIndex(book);
            tok.ref.sheet = 0;
            tok.ref.sheetText = sheet;
        } else {
            int idx = names_.FindSheet(sheet);
            // Known sheets are numbered from 1. An unknown sheet is no error here: it gets -1 and
            // keeps the written name, so the token still says what was meant.
            tok.ref.sheet = idx > 0 ? idx : -1;
            if (idx <= 0) tok.ref.sheetText = sheet;
        }
        tok.kind = TokenKind::Ref;
        i_ = j;
        return true;
    }

    bool LexWord(Token& tok) {
        std::size_t j = i_;
        // References are tried first; RefEnds makes this attempt fail when the same letters and
        // digits go on as a sheet or function name.
        if (LexRefBody(t_, j, tok.ref)) {
            tok.kind = TokenKind::Ref;
            i_ = j;
            return true;
        }
        tok.ref = Reference{};
        j = i_;
        if (j < t_.size() && t_[j] == '$') return Fail("Misplaced '$'");
        while (j < t_.size() && IsWordChar(t_[j])) ++j;
        std::string_view word = t_.substr(i_, j - i_);
        if (j < t_.size() && t_[j] == '!') return FinishQualified(tok, j + 1, {}, std::string(word), false);
        std::size_t k = j;
        while (k < t_.size() && (t_[k] == ' ' || t_[k] == '\t')) ++k;
        std::string upper = Upper(word);
        // Blanks may stand before the '(', but i_ stops behind the word, so the parenthesis
        // becomes a token of its own. This test precedes the one for booleans, so "TRUE()" is a
        // function call and a bare "TRUE" a constant.
        if (k < t_.size() && t_[k] == '(') {
            tok.kind = TokenKind::Function;
            tok.text = std::move(upper);
            i_ = j;
            return true;
        }
        if (upper == "TRUE" || upper == "FALSE") {
            tok.kind = TokenKind::Bool;
            tok.boolean = upper == "TRUE";
            i_ = j;
            return true;
        }
        return Fail("Unknown name '" + std::string(word) + "'");
    }

    std::string_view t_;
    SheetNames& names_;
    std::vector<Token>& out_;
    std::string& error_;
    std::size_t i_ = 0;
};

}  // namespace

// Tokens are appended to out without clearing it, and those read before a failure stay there. The
// reserve is only a guess at the number of tokens.
bool Tokenize(std::string_view text, SheetNames& names, std::vector<Token>& out, std::string& error) {
    out.reserve(text.size() / 2 + 2);
    Lexer lx(text, names, out, error);
    return lx.Run();
}

bool SheetNameNeedsNoQuotes(std::string_view name) {
    if (name.empty()) return false;
    // A name starting with a digit or '.' needs quotes, because Next would begin reading a number
    // or whole rows there.
    if (!(IsLetter(name[0]) || name[0] == '_' || static_cast<unsigned char>(name[0]) >= 0x80)) return false;
    for (char c : name)
        if (!IsWordChar(c)) return false;
    // A name that reads as a cell reference or a boolean must be quoted.
    Reference r;
    std::size_t i = 0;
    if (LexRefBody(name, i, r) && i == name.size()) return false;
    std::string u = Upper(name);
    return u != "TRUE" && u != "FALSE";
}

}  // namespace corvanel::formula
