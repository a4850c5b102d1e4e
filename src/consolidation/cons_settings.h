#pragma once
// The company's consolidation settings: which department, summary and schedule reports are
// consolidated, which consolidated department reports print on two pages, and the names of
// the consolidated department reports. They live in maparam.vts (the flags) and macons.vts
// sheet 22 (the names, and a copy of the department flags).
#include <array>
#include <string>

namespace corvanel {

class Book;

struct ConsolidatedDepartment {
    bool consolidated = false;  // maparam C at row 44 + d
    bool twoPages = false;      // maparam F at row 124 + d
    bool choosable = false;     // maparam G at row 124 + d not empty
    bool enabled = false;       // maparam G at row 44 + d "ENABLED": the name may change
    std::string label;          // maparam A at row 44 + d
    std::string caption;        // the stored name, macons sheet 22 G at row 4 + d
    std::string name;           // the name Save stores: empty for a department not enabled
};

struct ConsolidatedSchedule {
    std::string name;           // maparam A at row 74 + s; empty: no such schedule
    bool consolidated = false;  // maparam C at row 74 + s
};

struct ConsolidationSettings {
    std::array<ConsolidatedDepartment, 25> departments;  // [d - 1]: departments 1-21, summaries 22-25
    std::array<ConsolidatedSchedule, 12> schedules;      // [s - 1]
    bool twoPagePrinting = true;                         // maparam B38 not "N"
};

// The settings as stored.
ConsolidationSettings ReadConsolidationSettings(const Book& param, const Book& cons);

// The settings into the two books in memory: the flags as "Y"/"N" texts, the department
// flags 1-21 copied into macons.vts, each name entered as typed (digits become a number);
// macons.vts is recalculated.
void ApplyConsolidationSettings(const ConsolidationSettings& settings, Book& param, Book& cons);

// macons.vts and maparam.vts written back to the company folder together: both or neither.
// Throws std::runtime_error naming the file that could not be written.
void SaveConsolidationBooks(Book& param, Book& cons, const std::string& companyFolder);

}  // namespace corvanel
