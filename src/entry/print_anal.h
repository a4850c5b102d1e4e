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

class PrintAnalysisWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintAnalysisWindow(QWidget* parent = nullptr);
    ~PrintAnalysisWindow() override;

    // Reads maparam.vts: the page setup of the account-analysis kind and the reports of the
    // site. False, after a message, when it cannot be read or the site uses no report.
    bool Load();
    static void Open(QWidget* parent);

    QLabel *reportListLabel_ = nullptr, *copiesLabel_ = nullptr;
    QListWidget* reportList_ = nullptr;
    QCheckBox* printAllCheck_ = nullptr;
    QGroupBox* formsFrame_ = nullptr;
    QRadioButton *monthlyOption_ = nullptr, *cumulativeOption_ = nullptr, *bothOption_ = nullptr;
    QLineEdit* copiesEdit_ = nullptr;
    QPushButton *okButton_ = nullptr, *cancelButton_ = nullptr, *pageSetupButton_ = nullptr;

private:
    void Build();
    void OnPrintAllClicked();
    void OnOkClicked();
    void OnPageSetupClicked();
    void OnCancelClicked();

    std::vector<int> reports_;  // report number of each entry of reportList_
};

}  // namespace corvanel
