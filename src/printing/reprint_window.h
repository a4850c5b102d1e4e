#pragma once
// RePrint: the choice of an earlier month of the financial year to print again; its OK
// hands the month to the print dialog (ReprintMonth, ReprintMonthText, FormMode "Accounts",
// SubMode "Reprint Accounts").
namespace corvanel::printing {

// Shows the window modally (and, after its OK, the print dialog).
void ShowReprint();

}  // namespace corvanel::printing
