// Header and footer codes: which section each piece of text lands in, in which type, and
// what the date, time and page codes print.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/header_footer.h"

namespace corvanel::headerfooter {

void PrintTo(const Run& r, std::ostream* os) {
    *os << '"' << r.text << "\" " << r.size << (r.bold ? " bold" : "") << (r.italic ? " italic" : "")
        << (r.underline ? " underline" : "") << (r.font.empty() ? "" : " " + r.font);
}

namespace {

Run R(std::string text, double size = 10, bool bold = false, bool italic = false,
      std::string font = "") {
    Run r;
    r.text = std::move(text);
    r.size = size;
    r.bold = bold;
    r.italic = italic;
    r.font = std::move(font);
    return r;
}

TEST(HeaderFooterCodes, SectionsTypeAndFields) {
    struct Case {
        std::string codes;
        std::vector<headerfooter::Run> left, centre, right;
    };
    const Context ctx{"14/12/2026", "09:05", "Validation", 2, 5};
    const Case cases[] = {
        {"&L&09          Printed - &D @ &T", {R("          Printed - 14/12/2026 @ 09:05", 9)}, {}, {}},
        {"&L&08 Printed - &D&R&08  Page - &P", {R(" Printed - 14/12/2026", 8)}, {}, {R("  Page - 2", 8)}},
        {"Plain text", {}, {R("Plain text")}, {}},
        {"&LA&CB&RC", {R("A")}, {R("B")}, {R("C")}},
        {"&RPage &P of &N", {}, {}, {R("Page 2 of 5")}},
        {"&C&A && Co", {}, {R("Validation & Co")}, {}},
        // Type changes start a new run; each section starts in the default type.
        {"&L&12&BBold&B plain&C centre", {R("Bold", 12, true), R(" plain", 12)}, {R(" centre")}, {}},
        {"&L&\"Courier New,Bold Italic\"x&Iy", {R("x", 10, true, true, "Courier New"), R("y", 10, true, false, "Courier New")}, {}, {}},
        // Codes that print nothing, and a lone '&' at the end.
        {"&L&Xa&Zb&", {R("ab")}, {}, {}},
        // Two digits at most make the size: "&100" is 10-point "0".
        {"&L&100", {R("0", 10)}, {}, {}},
        {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        const Sections s = Parse(c.codes, ctx);
        EXPECT_EQ(s.left, c.left);
        EXPECT_EQ(s.centre, c.centre);
        EXPECT_EQ(s.right, c.right);
    }
}

}  // namespace
}  // namespace corvanel::headerfooter
