// maplan.vts: seven input sheets that each take one block of the budgeting product's extra
// schedule figures, and a result sheet whose formulas lay them out by SH row: input sheet s
// carries six schedule sections of 25 lines, which land on the lines of sections 58-99.
#include "templates/maplan.h"

#include <string>

#include "platform/book.h"
#include "templates/session_templates.h"
#include "workbooks/maplan.h"

namespace corvanel::templates {

void BuildMaplan(Book& book) {
    namespace mp = corvanel::maplan;
    book.NewBook();
    book.SetSheetCount(mp::kSheetCount);
    book.SetSheetName(mp::kResultSheet, "Schedules");
    book.SetAutoRecalc(false);
    book.SetCellText(mp::kResultSheet, 1, 1, "Last year's schedule months from the budget");
    for (int m = 1; m <= 12; ++m)
        book.SetCellText(mp::kResultSheet, 3, mp::ResultCol(m), "Month " + std::to_string(m));
    for (int s = mp::kFirstBlockSheet; s <= mp::kLastBlockSheet; ++s) {
        const std::string name = "Extra" + std::to_string(s - 1);
        book.SetSheetName(s, name);
        book.SetCellText(s, 1, 1, "Input block AJ1:AU152");
        for (int k = 0; k < mp::kSectionsPerSheet; ++k)
            for (int j = 1; j <= mp::kLinesPerSection; ++j)
                for (int m = 1; m <= 12; ++m) {
                    const workbooks::Cell in = mp::BlockCell(s, k, j, m);
                    SetCellFormula(book, mp::ResultCell(mp::ShRowOf(s, k, j), m),
                                   name + "!" + cells::Ref(in.row, in.col));
                }
    }
    book.SetAutoRecalc(true);
    book.Recalc();
    book.SetActiveSheet(mp::kResultSheet);
}

}  // namespace corvanel::templates
