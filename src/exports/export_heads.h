#pragma once
// The set-up exports: the site's headings workbook as it stands, the site's nominal mapping
// as an Excel list (the layout the mapping import reads back), and the company's
// consolidation headings as a workbook of their own.
namespace corvanel {
class Corvanel;
}

namespace corvanel::exports {

void ExportHeadings(Corvanel& window);        // File > Export Files > Headings
void ExportMapping(Corvanel& window);         // File > Export Files > Mapping
void ExportConsHeadings(Corvanel& window);    // Consolidation > Export Consolidation Headings

}  // namespace corvanel::exports
