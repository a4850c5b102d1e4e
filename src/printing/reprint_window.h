#pragma once
// RePrint: the choice of an earlier month of the financial year to print again; its OK
// hands the month (ReprintMonth, ReprintMonthText) to the print dialog's re-print of the
// accounts.
namespace corvanel::printing {

// Shows the window modally (and, after its OK, the print dialog).
void ShowReprint();

}  // namespace corvanel::printing
