#pragma once
// The lines the headings template gives a schedule in use (the first lines of its heading
// block): the balance brought forward, the month's movements, and the balance carried
// forward, which the headings editor does not list and the schedule controls compare with
// the ledger.
namespace corvanel::mahead {

inline constexpr const char* kScheduleMovementLines[] = {"BALANCE BROUGHT FORWARD", "ADDITIONS", "DEDUCTIONS",
                                                        "ADJUSTMENTS", "BALANCE CARRIED FORWARD"};
inline constexpr int kClosingScheduleLine = 4;  // the carried-forward line's index

}  // namespace corvanel::mahead
