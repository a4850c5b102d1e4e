// The print areas the report templates store on their sheets, for the company settings
// template, whose print-area texts must cover what the report sheets hold.
#include <array>
#include <memory>
#include <string>

#include "platform/book.h"
#include "templates/report_internal.h"
#include "templates/session_templates.h"

namespace corvanel::templates::report {

namespace {

const Book& TemplateOf(Style style) {
    static std::array<std::unique_ptr<Book>, 3> books;
    std::unique_ptr<Book>& book = books[int(style)];
    if (!book) {
        book = std::make_unique<Book>();
        if (style == Style::Standard1) BuildMareport1(*book);
        else if (style == Style::Standard2) BuildMareport2(*book);
        else BuildMareport(*book);
    }
    return *book;
}

}  // namespace

std::string TemplatePrintArea(Style style, int sheet) {
    return TemplateOf(style).PrintOf(sheet).printArea;
}

// The codes stand in AK:AP on the Standard styles (AK, AL, then AN:AP past the tall-row
// marker) and in AI:AM elsewhere, rows 3 to 45. The Standard print removes column AM and
// then T:AJ, which brings them to T:X; the other groups only hide columns.
std::string SummaryCodesArea(Style style, int k) {
    (void)k;
    return IsStandard(style) ? "T1:X45" : "AI1:AM45";
}

}  // namespace corvanel::templates::report
