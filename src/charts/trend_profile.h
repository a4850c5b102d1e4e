#pragma once
// TrendProfileEditor: the modal editor of the trend profiles ("Annual Trend Profiles"), from which
// the trend report of the selected profile is printed.
#include <vector>

#include "charts/profile_editor.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace corvanel::charts {

class TrendProfileEditor : public ProfileEditor {
    Q_OBJECT
public:
    explicit TrendProfileEditor(QWidget* parent = nullptr);

    // The window's load; false when it cannot open (a message was shown).
    bool Load();

    std::vector<QRadioButton*> useHeadingsOptions_;  // one line at most
    std::vector<QLineEdit*> headingEdits_;           // the report's column headings
    Book dates_;                                     // the open company's madate.vts

protected:
    void ShowOwnFields(int line) override;
    void StoreOwnFields(int line) override;
    void EmptyOwnFields(int line) override;
    void EnableOwnFields(int line, bool on) override;
    bool DeleteIsUnsavedChange() const override { return false; }
    bool NewEmptiesAll() const override { return false; }
    bool ReadOnly() const override;

private:
    void SetUseHeadings(int line, bool on);
    void OnFindDataClicked();
    QButtonGroup* useHeadingsGroup_ = nullptr;
};

// Opens the window modally (the menu's "&Trend Profiles...").
void ShowTrendProfiles();

}  // namespace corvanel::charts
