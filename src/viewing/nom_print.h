#pragma once
// NomPrint: "Print Nominal Balances". Prints the current site's nominal balances by nominal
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

class NomPrint : public QDialog {
    Q_OBJECT
public:
    explicit NomPrint(QWidget* parent = nullptr);

    // Reads maparam.vts and sets the options. False, after a message, when it cannot.
    bool Load();

    QRadioButton* Option1 = nullptr;  // "Print by MA Code"
    QRadioButton* Option2 = nullptr;  // "Print by Nominal Code"
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;       // start MA code
    QLineEdit* Text2 = nullptr;       // finish MA code
    QPushButton* StartMA = nullptr;
    QPushButton* EndMA = nullptr;
    QCheckBox* Check1 = nullptr;      // "Include Zero Balances"
    QCheckBox* Check2 = nullptr;      // "Show Month Balances"
    QCheckBox* Check3 = nullptr;      // "Print Landscape"
    QPushButton* PrintBal = nullptr;
    QPushButton* ExportBal = nullptr;
    QPushButton* Cancel = nullptr;

    Book MaDbase, MaParam, MaDate, Temp;
    ReadStamps read_;  // maparam.vts as read, for the options' save

    // An export that ended before writing anything leaves the window loaded but hidden: the
    // next Nominal > Print shows it again as it was left.
    bool StaysLoaded() const { return staysLoaded_; }
    void Reopened() { staysLoaded_ = false; }
    bool LoadedFor(const std::string& company, const std::string& site) const {
        return company == companyFolder_ && site == siteFolder_;
    }

private:
    void Option1_Click();
    void Option2_Click();
    void StartMA_Click();
    void EndMA_Click();
    int LoadBalances();
    void PrintBal_Click();
    void ExportBal_Click();
    void Cancel_Click();

    // The typed codes with their defaults, after the messages; false when the run must stop.
    bool CheckCodes(const char* verb, std::string& start, std::string& finish);
    // Under the company lock, and only over maparam.vts as read; false after a message.
    bool SaveOptions();
    // Ends a run: busy state off, window unloaded, FormMode cleared.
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
