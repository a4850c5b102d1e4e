/*
 * Builds each book on its first request and returns that same object afterwards.
 */
#include "templates/template_sources.h"

#include "platform/book.h"
#include "templates/session_templates.h"

namespace corvanel::templates {

const Book& TemplateHeadings() {
    static const Book head = [] {
        Book b;
        BuildMahead(b);
        return b;
    }();
    return head;
}

const Book& TemplatePeriods() {
    // If BuildMadate throws, dates stays uninitialized and the next call builds again.
    static const Book dates = [] {
        Book b;
        BuildMadate(b);
        return b;
    }();
    return dates;
}

}  // namespace corvanel::templates
