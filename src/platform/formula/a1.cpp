// Column letters and "A1" text.
#include "platform/formula/formula.h"

namespace corvanel::formula {

// Letters count from 1 with no zero digit, hence the col - 1 in both steps, and come out last
// first. For 28: 27 % 26 = 1 gives B, 27 / 26 = 1 gives A, so "AB". Zero or less gives an empty
// string.
std::string ColumnLetters(int col) {
    std::string s;
    while (col > 0) {
        int r = (col - 1) % 26;
        s.insert(s.begin(), char('A' + r));
        col = (col - 1) / 26;
    }
    return s;
}

int ColumnNumber(std::string_view letters) {
    // Four letters reach at most 475254 (ZZZZ), so n cannot overflow. 0 means no column, which
    // ParseCell refuses.
    if (letters.empty() || letters.size() > 4) return 0;
    int n = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (c < 'A' || c > 'Z') return 0;
        n = n * 26 + (c - 'A' + 1);
    }
    return n;
}

std::string A1(int row, int col) { return ColumnLetters(col) + std::to_string(row); }

namespace {
// One "$B$7" cell; advances i. False when the text there is no cell within the sheet.
bool ParseCell(std::string_view t, std::size_t& i, int& row, int& col) {
    if (i < t.size() && t[i] == '$') ++i;
    std::size_t b = i;
    while (i < t.size() && ((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) ++i;
    col = ColumnNumber(t.substr(b, i - b));
    if (col < 1 || col > kMaxCols) return false;
    if (i < t.size() && t[i] == '$') ++i;
    b = i;
    long r = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - b < 6) r = r * 10 + (t[i++] - '0');
    // A row number is required, so "B" alone is refused here.
    if (i == b || r < 1 || r > kMaxRows) return false;
    row = int(r);
    return true;
}
}  // namespace

bool ParseA1Range(std::string_view text, int& row1, int& col1, int& row2, int& col2) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t i = 0;
    // Parsed into locals, so the caller's values stay untouched when the text is refused.
    int r1, c1, r2, c2;
    if (!ParseCell(text, i, r1, c1)) return false;
    r2 = r1;
    c2 = c1;
    if (i < text.size() && text[i] == ':') {
        ++i;
        if (!ParseCell(text, i, r2, c2)) return false;
    }
    if (i != text.size()) return false;
    // Corners may come in either order: "B7:A2" gives rows 2 to 7 and columns 1 to 2.
    row1 = std::min(r1, r2);
    row2 = std::max(r1, r2);
    col1 = std::min(c1, c2);
    col2 = std::max(c1, c2);
    return true;
}

}  // namespace corvanel::formula
