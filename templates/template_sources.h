#pragma once
// The template headings and periods, built once per process: the site templates copy
// their line definitions and month names from them.
namespace corvanel {
class Book;

namespace templates {

const Book& TemplateHeadings();  // as BuildMahead leaves mahead.vts
const Book& TemplatePeriods();   // as BuildMadate leaves madate.vts

}  // namespace templates
}  // namespace corvanel
