#pragma once
// The frame that the trend and chart profile editors share: the profile list and its
// buttons, the source company, site and year boxes of each line with the folders that the
// picks give, and the states from browsing to editing. Each editor adds its own fields.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "charts/profile_sheet.h"
#include "platform/book.h"

class QComboBox;
class QGridLayout;
class QListWidget;
class QPushButton;

namespace corvanel::charts {

class ProfileEditor : public QDialog {
    Q_OBJECT
public:
    // sheet: which profile sheet of maprofile.vts the editor keeps.
    ProfileEditor(int sheet, QWidget* parent);
    ~ProfileEditor() override;

    // Shows the current profile in the lines and sets the buttons.
    void DisplayRecord();

    int ProfileCount() const { return profile_.Count(); }
    int ProfileColumn() const { return column_; }
    const std::string& ProfileName() const { return profileName_; }
    const ProfileSheet& Profiles() const { return profile_; }
    // Changes updated into the profiles and not yet saved.
    bool UnsavedChanges() const { return unsavedChanges_; }
    // The folders a line's Update stores (line from 1).
    const std::string& LineCompanyFolder(int line) const { return companyFolders_[line - 1]; }
    const std::string& LineSiteFolder(int line) const { return siteFolders_[line - 1]; }

    QListWidget* profileList_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* saveExitButton_ = nullptr;
    QPushButton* findDataButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::vector<QComboBox*> companyCombos_, siteCombos_, yearCombos_;  // one of each per line

protected:
    int Lines() const { return lines_; }
    // Builds the frame; `lineHeaders` are the captions over the line columns after "Line No".
    // Called by the editor's constructor once its own columns are known.
    void BuildFrame(const QString& title, const std::vector<QString>& lineHeaders);
    QGridLayout* LineGrid() { return grid_; }
    // The load: maprofile.vts, then macomp.vts and the lists. False when maprofile.vts cannot
    // be read (a message was shown).
    bool LoadProfiles();
    // Fills the company lists from `comp`; false (nothing filled) when macomp.vts cannot be
    // read.
    bool LoadCompanies();

    // The editor's own fields of line i (from 1).
    virtual void ShowOwnFields(int line) = 0;
    virtual void StoreOwnFields(int line) = 0;
    virtual void EmptyOwnFields(int line) = 0;
    virtual void EnableOwnFields(int line, bool on) = 0;
    // The profile was deleted: the trend editor leaves the mark alone, the chart editor sets it.
    virtual bool DeleteIsUnsavedChange() const = 0;
    // New empties every box (chart editor) or only the company, site and year (trend editor).
    virtual bool NewEmptiesAll() const = 0;
    // Read-only access to the open company (the trend editor's test).
    virtual bool ReadOnly() const { return false; }
    // Whether the editor's FindData has the window it hands over to.
    virtual bool CanFindData() const { return true; }

    bool ChartEditor() const;
    void EnableLines(bool on);
    void EmptySources();
    void SetButtons(std::initializer_list<QWidget*> widgets, bool on);
    void FillList();
    void SelectProfile(int row);

    ProfileSheet profile_;
    Book companies_;
    Book companyParams_;

private:
    void OnNewClicked();
    void OnEditClicked();
    void OnDeleteClicked();
    void OnUpdateClicked();
    void OnSaveClicked();
    void OnSaveExitClicked();
    void OnCancelClicked();
    void CompanyPicked(int line, int index);
    void SitePicked(int line, int index);
    bool WriteProfiles();
    void reject() override;

    int lines_;
    int column_ = 0;  // 0 = no current profile
    std::string profileName_;
    bool unsavedChanges_ = false;
    std::vector<std::string> companyFolders_, siteFolders_;
    std::vector<std::string> listedCompany_;  // the company folder whose sites a line lists
    QGridLayout* grid_ = nullptr;
};

}  // namespace corvanel::charts
