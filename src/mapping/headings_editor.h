#pragma once
// HeadingsEditorWindow: the headings editor. Changes the heading texts, print-hide marks and
// summary codes of a site's departments, schedules or account-analysis reports, or of the company's
// consolidation headings, in its own copy of the workbook; Save writes it back and, for site
// headings, applies them to the site's other workbooks. The caller sets HeadingNumber and
// passes the mode, then shows it modally when Loaded().
#include <QDialog>

#include "platform/book.h"
#include "platform/read_stamps.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace corvanel {

// Which headings the editor changes.
enum class HeadingsEditorMode { Accounts, Schedules, Analysis, Consolidation };

class HeadingsEditorWindow : public QDialog {
    Q_OBJECT
public:
    HeadingsEditorWindow(QWidget* parent, HeadingsEditorMode mode);
    ~HeadingsEditorWindow() override;

    // False when the workbook could not be read; the message has been shown and the
    // window must not be shown.
    bool Loaded() const { return loaded_; }

    // The display of the analysis mode.
    void AnalysisDisplay();

    QLabel* departmentLabel_ = nullptr;
    QGroupBox* departmentFrame_ = nullptr;
    QComboBox* departmentCombo_ = nullptr;
    QListWidget* entryNumberList_ = nullptr;  // hidden: entry numbers beside departmentCombo_
    QLabel* selectPromptLabel_ = nullptr;
    QListWidget* headingList_ = nullptr;
    QListWidget* headingRowList_ = nullptr;  // hidden: sheet rows beside headingList_
    QPushButton* nextButton_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QGroupBox* changeFrame_ = nullptr;
    QLineEdit* headingEdit_ = nullptr;
    QCheckBox* hideInPrintCheck_ = nullptr;
    QPushButton* updateDisplayButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* moreButton_ = nullptr;
    QLabel* expenseCodeLabel_ = nullptr;
    QLabel* tradingCodeLabel_ = nullptr;
    QLineEdit* summaryCodeEdits_[3] = {};  // 1 expense, 2 trading summary code

    Book MaHead;  // mahead.vts, or macons.vts in the consolidation mode

private:
    using Mode = HeadingsEditorMode;

    void Build();
    void Load();
    void FillEntries();
    void SetHeightTwips(int twips);

    // headings_editor_display.cpp
    void Display();  // the mode's display
    void HeadingsDisplay();
    void ScheduleDisplay();
    void ShowBlock(int flagCol, int numberCol, int lastListRow, int firstRow, int lastRow,
                   bool codeFirst);
    int SelectedRow() const;
    std::string Cell(int row, int col) const;
    void Put(int row, int col, const QString& text);

    // One handler per control event.
    void OnDepartmentChosen();
    void OnHeadingChosen();
    void OnHeadingEdited();
    void OnSummaryCodeEdited(int index);
    void OnHideInPrintClicked();
    void OnNextClicked();
    void OnPreviousClicked();
    void OnUpdateDisplayClicked();
    void OnMoreClicked();
    void OnSaveClicked();
    void OnCancelClicked();

    Mode mode_;
    int sheet_ = 1;
    bool wideBlocks_ = false;  // the department blocks of the loaded headings are 95 rows apart
    bool loaded_ = false;
    ReadStamps read_;  // the headings as read, for the save's check
    QWidget* lower_ = nullptr;  // the summary-code boxes, below the normal height
};

}  // namespace corvanel
