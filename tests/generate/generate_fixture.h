#pragma once
// A company made from the templates, the run's books, and helpers that put a trial-balance
// file, a parser workbook and nominal records where the Generate Accounts run reads them.
#include <string>
#include <vector>

#include "generate/generate_books.h"
#include "generate/generate_phases.h"
#include "platform/book.h"
#include "session/session_state.h"
#include "support/harness.h"
#include "support/template_company.h"
#include "workbooks/cell.h"
#include "workbooks/maimport.h"

namespace corvanel::test {

// The books of the main window that the run uses.
using RunBooks = GenerateBooks;

struct Record {
    std::string code;          // stored as text
    std::string ma;            // MA code entry, "" for none
    double lastMonthEnd = 0;   // column P
};

// The parser sheet PutParsedLines leaves its lines on: Kerridge's.
inline constexpr int kParsedSheet = maimport::ParserSheet("K");

class GenerateTest : public RootTest {
protected:
    GenerateTest();
    // The company with these sites (folders site1, site2 ...), the session pointed at site 1,
    // its trial balance at tb.txt in the company folder.
    void MakeCompany(const std::vector<TemplateSite>& sites);
    std::string SiteFile(int site, const std::string& name) const;
    // The trial-balance file, written as the bytes given.
    void WriteTrialBalance(const std::string& bytes) const;
    // Nominal records of a site's madbase.vts, from row 5, with S1 their number.
    void PutRecords(int site, const std::vector<Record>& records) const;
    // A maparam.vts cell, as an entry.
    void SetParam(workbooks::Cell cell, const std::string& entry) const;
    // A parser workbook at RootFolder/maimport.vts: input sheet 1 "Input"; every parser
    // sheet reads code (A, as text), balance (B), description (C) and a fourth field (D)
    // from the input line of its row; F2 counts the input lines, F3 totals column B to the
    // penny. The "EG" sheet also fills J:N.
    void WriteSimpleParserBook() const;
    // The parsed trial balance as parsing leaves it: codes (text) and balances on sheet 2 of
    // books.MaImport, SheetNumber 2, LastRow the number of lines.
    void PutParsedLines(const std::vector<std::pair<std::string, double>>& lines);

    static std::string Bytes(const std::string& path);

    TemplateCompany company;
    std::string companyFolder;
    std::string tbPath;
    RunBooks books;
};

}  // namespace corvanel::test
