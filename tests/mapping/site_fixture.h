#pragma once
// A company folder and a site folder made from the templates that the record windows read
// (maparam.vts, madbase.vts, mahead.vts), and helpers that put nominal records and
// composites into the site's madbase.vts before a window opens. The templates are built
// once per test program and copied for each test.
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"
#include "workbooks/cell.h"

namespace corvanel::test {

struct NominalRecord {
    std::string code;  // a code beginning with "0" is stored as text, others as entries
    std::string description;
    std::string ma, sh, bm;
    double balance = 0, journal = 0;
};

class SiteTest : public ::testing::Test {
protected:
    SiteTest();
    ~SiteTest() override;

    std::string Madbase() const;
    std::string Maparam() const;
    // Rows 5 onwards, S1 their number, columns 12 and 13 from the record templates.
    void PutRecords(const std::vector<NominalRecord>& records);
    // Composites AA/AB from row 5, AI1 their number as text.
    void PutComposites(const std::vector<std::pair<std::string, std::string>>& composites);
    // A maparam.vts setting.
    void SetParam(workbooks::Cell cell, const std::string& text);
    // The file's bytes, to show that nothing was written.
    static std::string Bytes(const std::string& path);

    TempDir dir{"site"};
    std::string folder = dir.Path() + "/";
    ScriptedDialogs dialogs;
};

// The user leaves a text box (LostFocus).
void Leave(QWidget& window, const std::string& name);
// The user picks entry `index` of the drop-down `name`.
void Choose(QWidget& window, const std::string& name, int index);
// Whether a control is enabled and not hidden.
bool Usable(QWidget& window, const std::string& name);
// The entries of a drop-down or list.
std::vector<std::string> Entries(QWidget& window, const std::string& name);

}  // namespace corvanel::test
