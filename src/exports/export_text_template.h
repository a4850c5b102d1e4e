#pragma once
// The group text file of the group Tolverin, laid out by the root's template matext.vts.
#include <string>

namespace corvanel {
class Book;
}

namespace corvanel::exports {

// Reads the template into text, pastes data (the site's madata.vts as loaded) into it and
// leaves on sheet 1 the lines to write, each naming its department from the headings' (the
// site's mahead.vts as loaded) group text file table. False when the template counts unmapped codes: the
// user has been warned, the template saved as textexporterror.xlsx in the root folder for
// support, and the busy state ended; nothing is to be written then.
bool BuildTemplateText(Book& text, Book& data, const Book& heads, const std::string& siteNo,
                       const std::string& monthText);

}  // namespace corvanel::exports
