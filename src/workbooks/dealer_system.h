#pragma once
// The company's dealer system, maparam.vts B14 (SystemCode). The code as stored is the key of
// the trial-balance layouts and parser sheets; what else the codes switch is named here, so
// that no code letter is tested anywhere else.
#include <string_view>

#include "workbooks/layout_group.h"

namespace corvanel::dealer {

// "S" (Kerridge Spreadsheet Interface) and "E" (Excel Spreadsheet): the trial balance is a
// spreadsheet of MA lines taken as it stands; there is no nominal database to map.
inline bool DirectTrialBalance(std::string_view code) { return code == "S" || code == "E"; }
// "S": its spreadsheet holds each site's amounts from the first column on.
inline bool SpreadsheetInterface(std::string_view code) { return code == "S"; }

// "I" (Kerridge - IR) and "IR" (Kerridge - IR2012) import the mapping by department.
inline bool MapsByDepartment(std::string_view code) { return code == "I" || code == "IR"; }
// "I": from a workbook with one sheet per department.
inline bool DepartmentSheetMapping(std::string_view code) { return code == "I"; }
// "IR": through a registered mapping workbook, which Generate reads at each run.
inline bool RegisteredMapping(std::string_view code) { return code == "IR"; }

// "B" (BMW) and "M" (Mercedes) sign their balances by the record's section.
inline bool SignsBySection(std::string_view code) { return code == "B" || code == "M"; }
// "EG" (Ego) spreads its trial-balance lines over more columns.
inline bool SpreadLines(std::string_view code) { return code == "EG"; }
// "SA" (Sage): its parser sheet sets its own nominal code length.
inline bool OwnCodeLength(std::string_view code) { return code == "SA"; }
// "D" (Datawork), "C" (Pinnacle) and "P" (Axapta): nominal codes are amended whole.
inline bool WholeCodes(std::string_view code) { return code == "D" || code == "C" || code == "P"; }
// "D", "C" and "SP" (SAP): a Tolverin company may not add or remove their records.
inline bool TolverinLocksRecords(std::string_view code) { return code == "D" || code == "C" || code == "SP"; }
// "D" and "C" in the Tolverin layout and "P" in the Dravel layout import one mapping file
// and no new departments.
inline bool SingleMapOnly(std::string_view code, Layout layout) {
    return ((code == "D" || code == "C") && layout == Layout::Tolverin) || (code == "P" && layout == Layout::Dravel);
}

}  // namespace corvanel::dealer
