#pragma once
// ConsSet: "Consolidation Settings". Three tabs: the departments and summaries to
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

class ConsSet : public QDialog {
    Q_OBJECT
public:
    explicit ConsSet(QWidget* parent = nullptr);

    // Reads the two workbooks and fills the controls. False, after a message, when one
    // cannot be read; the window must not open then.
    bool Load();

    QTabWidget* SSTab1 = nullptr;
    std::array<QCheckBox*, 25> Check{};   // [d - 1]: department d consolidated
    std::array<QCheckBox*, 25> Check2{};  // [d - 1]: prints on two pages
    std::array<QCheckBox*, 12> Check1{};  // [s - 1]: schedule s consolidated
    std::array<QLabel*, 25> Label1{};
    std::array<QLineEdit*, 25> Text1{};
    QLabel* Label10 = nullptr;  // the two "Print on 2 Pages" headings
    QLabel* Label2 = nullptr;
    QLabel* Label15 = nullptr;  // the footnote
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    Book Param, MaCons;

private:
    void OK_Click();
    void Cancel_Click();

    ReadStamps read_;  // maparam.vts and macons.vts as read, for the save's check
};

// Consolidation > Consolidation Settings...: the window, modal.
void ShowConsolidationSettings(QWidget* parent);

}  // namespace corvanel
