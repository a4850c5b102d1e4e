#pragma once
// ConsolidationSettingsWindow: "Consolidation Settings". Three tabs: the departments and summaries to
// consolidate (with their two-page boxes), the schedules to consolidate, and the names of
// the consolidated department reports. Save writes maparam.vts and macons.vts and closes.
#include <QDialog>

#include <array>

#include "platform/book.h"
#include "platform/read_stamps.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace corvanel {

class ConsolidationSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ConsolidationSettingsWindow(QWidget* parent = nullptr);

    // Reads the two workbooks and fills the controls. False, after a message, when one
    // cannot be read; the window must not open then.
    bool Load();

    QTabWidget* tabs_ = nullptr;
    std::array<QCheckBox*, 25> consolidateChecks_{};  // [d - 1]: department d consolidated
    std::array<QCheckBox*, 25> twoPageChecks_{};      // [d - 1]: prints on two pages
    std::array<QCheckBox*, 12> scheduleChecks_{};     // [s - 1]: schedule s consolidated
    std::array<QLabel*, 25> departmentLabels_{};      // [d - 1] on the names tab
    std::array<QLineEdit*, 25> nameEdits_{};          // [d - 1]: the consolidated report's name
    QLabel* leftTwoPagesLabel_ = nullptr;             // the two "Print on 2 Pages" headings
    QLabel* rightTwoPagesLabel_ = nullptr;
    QLabel* footnoteLabel_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    Book params_, consolidationBook_;  // maparam.vts and macons.vts

private:
    void OnSaveClicked();
    void OnCancelClicked();

    ReadStamps read_;  // maparam.vts and macons.vts as read, for the save's check
};

// Consolidation > Consolidation Settings...: the window, modal.
void ShowConsolidationSettings(QWidget* parent);

}  // namespace corvanel
