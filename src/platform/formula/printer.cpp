// Tree -> formula text, without spaces, function names in upper case.
#include <charconv>
#include <cmath>

#include "platform/formula/lexer.h"

namespace corvanel::formula {

namespace {

// Covers the binary kinds, which are the ones Print's default case sends here.
std::string_view OperatorText(NodeKind k) {
    switch (k) {
    case NodeKind::Add: return "+";
    case NodeKind::Sub: return "-";
    case NodeKind::Mul: return "*";
    case NodeKind::Div: return "/";
    case NodeKind::Pow: return "^";
    case NodeKind::Concat: return "&";
    case NodeKind::Eq: return "=";
    case NodeKind::Ne: return "<>";
    case NodeKind::Lt: return "<";
    case NodeKind::Le: return "<=";
    case NodeKind::Gt: return ">";
    case NodeKind::Ge: return ">=";
    default: return "";
    }
}

// Shortest text that reads back as the same double.
void PrintNumber(double v, std::string& out) {
    // Ample for both forms: plain digits are limited to 21 before the point, or about 28
    // characters in all near 1e-9.
    char buf[64];
    double a = std::fabs(v);
    // Plain digits as users type them; an exponent only for very large or small numbers.
    bool plain = a == 0 || (a >= 1e-9 && a < 1e21);
    // Without a precision, to_chars writes the fewest digits that read back exactly. 1e20 is
    // written out in full, while 1e21 gives 1e+21, printed as 1E+21.
    auto r = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + sizeof buf, v);
    for (char* p = buf; p < r.ptr; ++p) out += *p == 'e' ? 'E' : *p;
}

// A quote inside is doubled: the text a"b prints as "a""b", and the sheet It's as 'It''s'.
void PrintQuoted(std::string_view s, char quote, std::string& out) {
    out += quote;
    for (char c : s) {
        out += c;
        if (c == quote) out += c;
    }
    out += quote;
}

void PrintCorner(int row, int col, bool absRow, bool absCol, std::string& out) {
    if (absCol) out += '$';
    out += ColumnLetters(col);
    if (absRow) out += '$';
    out += std::to_string(row);
}

// Walks the tree, appending to one string. Operators get no brackets beyond the Paren nodes
// present: a Mul over a bare Add of 1 and 2, and 3, would print 1+2*3, which reads back as 7
// rather than 9. It holds references to the names and the cell, so both must outlive it.
class Printer {
public:
    Printer(const SheetNames& names, const CellPos& at) : names_(names), at_(at) {}

    void Print(const Node& n, std::string& out) {
        switch (n.kind) {
        case NodeKind::Number: PrintNumber(n.Number(), out); return;
        case NodeKind::Text: PrintQuoted(n.Text(), '"', out); return;
        case NodeKind::Bool: out += n.boolean ? "TRUE" : "FALSE"; return;
        case NodeKind::Error: out += ErrorText(n.error); return;
        case NodeKind::Ref: PrintRef(AbsoluteAt(n.Ref(), at_), out); return;
        // The comma is written by the call, so F(1,) keeps its empty second argument.
        case NodeKind::Missing: return;
        case NodeKind::Negate: out += '-'; Print(n.args[0], out); return;
        case NodeKind::Plus: out += '+'; Print(n.args[0], out); return;
        case NodeKind::Percent: Print(n.args[0], out); out += '%'; return;
        case NodeKind::Paren: out += '('; Print(n.args[0], out); out += ')'; return;
        case NodeKind::Function:
            out += FunctionName(n);
            out += '(';
            for (std::size_t i = 0; i < n.args.size(); ++i) {
                if (i) out += ',';
                Print(n.args[i], out);
            }
            out += ')';
            return;
        default:
            Print(n.args[0], out);
            out += OperatorText(n.kind);
            Print(n.args[1], out);
            return;
        }
    }

private:
    void PrintSheet(const Reference& r, std::string& out) {
        // Tested before the sheet number, so a reference into another book gets its prefix
        // whatever r.sheet holds. The brackets around the book name are always written within
        // quotes.
        if (r.book > 0) {
            PrintQuoted("[" + names_.ExternalName(r.book) + "]" + r.sheetText.str(), '\'', out);
        } else if (r.sheet == 0) {
            return;
        } else {
            // A negative sheet has no entry to look up and keeps its text as written; otherwise
            // the name is the one names_ gives at printing time.
            std::string name = r.sheet < 0 ? r.sheetText.str() : names_.SheetNameOf(r.sheet);
            if (SheetNameNeedsNoQuotes(name)) out += name;
            else PrintQuoted(name, '\'', out);
        }
        out += '!';
    }

    void PrintRef(const Reference& r, std::string& out) {
        // An invalid reference loses its sheet prefix too and prints as the error alone.
        if (r.invalid) {
            out += ErrorText(ErrorCode::Ref);
            return;
        }
        PrintSheet(r, out);
        // Both ends are printed even when equal, as in A:A, since a lone A would not be a column
        // reference. The rows are left out.
        if (r.wholeColumns) {
            if (r.absCol1) out += '$';
            out += ColumnLetters(r.col1);
            out += ':';
            if (r.absCol2) out += '$';
            out += ColumnLetters(r.col2);
        } else if (r.wholeRows) {
            if (r.absRow1) out += '$';
            out += std::to_string(r.row1);
            out += ':';
            if (r.absRow2) out += '$';
            out += std::to_string(r.row2);
        } else {
            PrintCorner(r.row1, r.col1, r.absRow1, r.absCol1, out);
            if (r.isArea) {
                out += ':';
                PrintCorner(r.row2, r.col2, r.absRow2, r.absCol2, out);
            }
        }
    }

    const SheetNames& names_;
    const CellPos& at_;
};

}  // namespace

// The text has no leading '='; Parse accepts it either way. `at` decides the addresses: the same
// tree printed for another cell shows its relative references moved.
std::string ToText(const Formula& f, const CellPos& at, const SheetNames& names) {
    std::string out;
    Printer p(names, at);
    p.Print(f.root, out);
    return out;
}

}  // namespace corvanel::formula
