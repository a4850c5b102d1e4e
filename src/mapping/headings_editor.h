#pragma once
// Headings: the headings editor. Changes the heading texts, print-hide marks and summary
// codes of a site's departments, schedules or account-analysis reports, or of the company's
// consolidation headings, in its own copy of the workbook; Save writes it back and, for site
// headings, applies them to the site's other workbooks. The caller sets FormMode
// ("AccountsHeads", "SchedHeads", "AcctAnalHeads", "ConsHeads") and HeadingNumber, then
// shows it modally when Loaded().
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

class Headings : public QDialog {
    Q_OBJECT
public:
    explicit Headings(QWidget* parent = nullptr);
    ~Headings() override;

    // False when the workbook could not be read; the message has been shown and the
    // window must not be shown.
    bool Loaded() const { return loaded_; }

    // The display of the analysis mode.
    void AnalDisplay();

    QLabel* Department = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QListWidget* List3 = nullptr;  // hidden: entry numbers beside Combo1
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;  // hidden: sheet rows beside List1
    QPushButton* NextButton = nullptr;
    QPushButton* Previous = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Update = nullptr;
    QPushButton* Save = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* More = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text2[3] = {nullptr, nullptr, nullptr};  // 1 expense, 2 trading summary code

    Book MaHead;  // mahead.vts, or macons.vts in the consolidation mode

private:
    enum class Mode { Accounts, Schedules, Analysis, Consolidation };

    void Build();
    void Load();
    void FillEntries();
    void SetHeightTwips(int twips);

    // headings_editor_display.cpp
    void Display();  // the mode's display
    void HeadsDisplay();
    void SchedDisplay();
    void ShowBlock(int flagCol, int numberCol, int lastListRow, int firstRow, int lastRow,
                   bool codeFirst);
    int SelectedRow() const;
    std::string Cell(int row, int col) const;
    void Put(int row, int col, const QString& text);

    // One handler per control event.
    void Combo1_Click();
    void List1_Click();
    void Text1_Change();
    void Text2_Change(int index);
    void Check1_Click();
    void NextButton_Click();
    void Previous_Click();
    void Update_Click();
    void More_Click();
    void Save_Click();
    void Cancel_Click();

    Mode mode_ = Mode::Accounts;
    int sheet_ = 1;
    bool wideBlocks_ = false;  // the department blocks of the loaded headings are 95 rows apart
    bool loaded_ = false;
    ReadStamps read_;  // the headings as read, for the save's check
    QWidget* lower_ = nullptr;  // the summary-code boxes, below the normal height
};

}  // namespace corvanel
