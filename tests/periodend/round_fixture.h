#pragma once
// A company made by the installer's company creation from the templates (the demo's kind:
// two or three sites, a Sage trial balance mapped across them), taken through real runs of
// Generate, the month end, the year end, the backup and the restore, with every message
// answered by its first button. Cells of the site workbooks are compared by value.
#include <QDialog>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "periodend/month_end_context.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "support/answer_first.h"
#include "support/harness.h"
#include "workbooks/cell.h"

namespace corvanel::test {

// Every stored cell value of a set of workbooks: "site1/madbase.vts 2!R5C14" -> value.
using CellValues = std::map<std::string, std::string>;

class RoundTest : public RootTest {
protected:
    RoundTest();
    ~RoundTest() override;

    // The company in layoutGroup with `sites` sites, standing in period.
    void MakeCompany(const std::string& layoutGroup, int sites = 2, int period = 6);
    void SetPeriod(int period);
    void SetParamEntry(workbooks::Cell cell, const std::string& entry);
    void SetParamText(workbooks::Cell cell, const std::string& text);
    std::string SiteFile(int site, const std::string& name) const;

    void Generate();   // must succeed
    void MonthEnd();   // with its backup; must roll
    void YearEnd();
    void Backup();     // from the Backup menu, into a folder of its own; must complete
    void Restore();    // every archive of that folder

    // Every cell value of madbase, madata, mahist and mareport of every site.
    CellValues SiteValues() const;
    // The same without one file ("site2/mareport.vts").
    CellValues SiteValuesExcept(const std::string& label) const;
    static CellValues ValuesOf(const std::string& path, const std::string& label);
    // The cells that differ (the first few, with both values) and their count.
    static std::string Compare(const CellValues& want, const CellValues& got, int* count = nullptr);

    PeriodEndBooks PeriodBooks() { return {MaDate, MaParam, MaData, MaHist, MaReport, MaDbase}; }
    PeriodEndServices PeriodServices();

    AnswerFirst answers{true};  // windows accepted as offered
    std::string co, archives;
    int siteCount = 0;
    Book MaParam, MaDate, MaDbase, MaHead, MaHist, MaData, MaBackup, Temp, Temp2, MaReport;
};

}  // namespace corvanel::test
