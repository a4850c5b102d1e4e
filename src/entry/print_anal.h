#pragma once
// PrintAnal: prints the account analysis reports the site uses (by maparam.vts), one chosen
// report or all of them, in the monthly form, the cumulative form or both, in whole copies.
#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace corvanel {

class PrintAnal : public QDialog {
    Q_OBJECT
public:
    explicit PrintAnal(QWidget* parent = nullptr);
    ~PrintAnal() override;

    // Reads maparam.vts: the page setup of the account-analysis kind and the reports of the
    // site. False, after a message, when it cannot be read or the site uses no report.
    bool Load();
    static void Open(QWidget* parent);

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QListWidget* Depts = nullptr;
    QCheckBox* PrintAll = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton *OK = nullptr, *Cancel = nullptr, *Margins = nullptr;

private:
    void Build();
    void PrintAll_Click();
    void OK_Click();
    void Margins_Click();
    void Cancel_Click();

    std::vector<int> reports_;  // report number of each entry of Depts
};

}  // namespace corvanel
