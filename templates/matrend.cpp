// matrend.vts: the trend template of the root folder. Sheet 1 row 3 carries the month
// headers of the financial year (AP3:BA3), which the configuration save writes from the
// company's periods.
#include "platform/book.h"
#include "templates/session_templates.h"
#include "workbooks/matrend.h"

namespace corvanel::templates {

void BuildMatrend(Book& b) {
    b.NewBook();
    b.SetSheetName(matrend::MonthSheet, "Trend");
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int i = 0; i < 12; ++i)
        b.SetCellText(matrend::MonthSheet, matrend::MonthRow, matrend::MonthFirstCol + i, months[i]);
}

}  // namespace corvanel::templates
