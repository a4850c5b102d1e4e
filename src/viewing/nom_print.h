#pragma once
// NominalBalancesWindow: "Print Nominal Balances". Prints the current site's nominal balances by nominal
// code or by a range of MA codes, or exports them as an Excel workbook; keeps "Show Month
// Balances" and "Print Landscape" in maparam.vts for the next time. madbase.vts is never
// written.
#include <QDialog>

#include <string>

#include "platform/book.h"
#include "platform/read_stamps.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvanel {

class NominalBalancesWindow : public QDialog {
    Q_OBJECT
public:
    explicit NominalBalancesWindow(QWidget* parent = nullptr);

    // Reads maparam.vts and sets the options. False, after a message, when it cannot.
    bool Load();

    QRadioButton* byMaCodeOption_ = nullptr;
    QRadioButton* byNominalCodeOption_ = nullptr;
    QLabel* startCodeLabel_ = nullptr;
    QLabel* finishCodeLabel_ = nullptr;
    QLineEdit* startCodeEdit_ = nullptr;   // start MA code
    QLineEdit* finishCodeEdit_ = nullptr;  // finish MA code
    QPushButton* pickStartButton_ = nullptr;
    QPushButton* pickFinishButton_ = nullptr;
    QCheckBox* zeroBalancesCheck_ = nullptr;  // "Include Zero Balances"
    QCheckBox* monthBalancesCheck_ = nullptr;
    QCheckBox* landscapeCheck_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // madbase.vts reshaped into the report, maparam.vts, madate.vts and the export workbook.
    Book database_, params_, dates_, exportBook_;
    ReadStamps read_;  // maparam.vts as read, for the options' save

    // An export that ended before writing anything leaves the window loaded but hidden: the
    // next Nominal > Print shows it again as it was left.
    bool StaysLoaded() const { return staysLoaded_; }
    void Reopened() { staysLoaded_ = false; }
    bool LoadedFor(const std::string& company, const std::string& site) const {
        return company == companyFolder_ && site == siteFolder_;
    }

private:
    void OnByMaCodeClicked();
    void OnByNominalCodeClicked();
    void OnPickStartClicked();
    void OnPickFinishClicked();
    int LoadBalances();
    void OnPrintClicked();
    void OnExportClicked();
    void OnCancelClicked();

    // The typed codes with their defaults, after the messages; false when the run must stop.
    bool CheckCodes(const char* verb, std::string& start, std::string& finish);
    // Under the company lock, and only over maparam.vts as read; false after a message.
    bool SaveOptions();
    // Ends a run: busy state off, window unloaded.
    void Finish();
    void FailEntry();
    void ExportReport(const std::string& path, const std::string& picked,
                      const std::string& start, const std::string& finish);

    bool staysLoaded_ = false;
    std::string companyFolder_, siteFolder_;
};

// Nominal > Print: the window, modal, loaded afresh unless an unfinished export left it.
void ShowNomPrint(QWidget* parent);

}  // namespace corvanel
