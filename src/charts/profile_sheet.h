#pragma once
// One sheet of the profile workbook maprofile.vts as a profile editor holds it: the whole
// workbook in memory, this editor's sheet to change, and the lookups of source companies
// and sites that the editors' line lists use. No widgets.
#include <memory>
#include <string>
#include <vector>

namespace corvanel {

class Book;

namespace charts {

class ProfileSheet {
public:
    explicit ProfileSheet(int sheet);
    ~ProfileSheet();

    // Reads maprofile.vts of the root folder; the count is I1 of this sheet.
    void Load(const std::string& rootFolder);
    // Writes the workbook to maprofile.vts of the root folder, through a staged file. The
    // other sheet is taken from the file on disk as it stands, so that a save of the other
    // editor made while this one was open is kept.
    void Save(const std::string& rootFolder);

    Book& Workbook() { return *book_; }
    const Book& Workbook() const { return *book_; }
    int Sheet() const { return sheet_; }
    int Count() const;
    // The names in row 5 of columns 3 to count + 2, in column order.
    std::vector<std::string> Names() const;

    // A new profile after the last: count + 1 into I1, the name as text in row 5 of its
    // column. Returns the column. Throws std::runtime_error when the sheet is full.
    int Add(const std::string& name);
    // Deletes the profile in column col: rows 5 to the sheet's last profile row move one
    // column left from col on; the count drops by 1 into I1.
    void Remove(int col);

    // Field `field` of line `line` in column col.
    std::string Entry(int col, int line, int field) const;
    std::string Text(int col, int line, int field) const;
    double Number(int col, int line, int field) const;
    void SetEntry(int col, int line, int field, const std::string& entry);
    void SetText(int col, int line, int field, const std::string& text);
    void SetNumber(int col, int line, int field, double n);

private:
    int sheet_;
    std::unique_ptr<Book> book_;
};

// The companies that a line's company list offers: every active company of macomp.vts
// (rows 9 to 8 + B4, in row order) that company selection offers the logged-on user.
std::vector<std::string> OfferedCompanies(const Book& comp);
// The folder text of a company ("co3\"), looked up by name through E3/E4 after sorting the
// company rows by name in the loaded copy; "" when the name is not in the register.
std::string CompanyFolderOf(Book& comp, const std::string& name);
// The names of the active sites of a company's maparam.vts, rows 96 to 95 + B91.
std::vector<std::string> ActiveSites(const Book& param);
// The folder text of a site ("site2\") through E90/E91 after sorting the site rows by name;
// "" when the name is not in the table.
std::string SiteFolderOf(Book& param, const std::string& name);

// The mahist.vts that a line's source path names: the root folder's own (the template)
// for an empty path. Throws PathError when the stored path leads outside the root.
std::string SourceHistoryPath(const std::string& rootFolder, const std::string& sourcePath);

}  // namespace charts
}  // namespace corvanel
