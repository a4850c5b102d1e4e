#pragma once
// CoSelect: company selection, the modeless window between logon and the main window.
// Its load acts on the pending action of mafiles.vts, keeps the data revision of
// macomp.vts in step with the installed one and lists the companies the user may open.
#include <QDialog>
#include <memory>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvanel {

class Book;

class CoSelect : public QDialog {
    Q_OBJECT
public:
    explicit CoSelect(QWidget* parent = nullptr);
    ~CoSelect() override;

    // The window's load. Shows the window; may end the program (pending update, no
    // company for the user, unreadable register).
    void Load();

    // Creates the next company of the register from the root folder's templates.
    void NewCompany();

    // Closes the window without ending the program (a company opened, the window reopened).
    void Unload();

private:
    void OpenCompanyClick();
    void CompanyDblClick(QListWidgetItem* item);
    void DeleteClick();
    void NewcoClick();
    void SecurityClick();
    void UpgradeClick();
    void Command1Click();
    void CancelClick();
    // Esc and the close box end the program as Exit does.
    void reject() override;

    void OpenCompany();
    void DeleteCompany();
    void FillCompanyList();
    void ReadRegister();

    QLabel* Label3 = nullptr;
    QLabel* SupportLine = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* Company = nullptr;
    QPushButton* OpenCompanyButton = nullptr;
    QPushButton* Security = nullptr;
    QPushButton* Upgrade = nullptr;
    QPushButton* Newco = nullptr;
    QPushButton* Delete = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Command1 = nullptr;

    std::unique_ptr<Book> CoControl;
    std::unique_ptr<Book> MaFiles;
    std::unique_ptr<Book> Temp;
    bool unloaded_ = false;
    int deleteLine_ = 0;  // the register line (company n) of the entry being deleted
};

// The company selection window while it is open, else nullptr.
CoSelect* CompanySelection();

}  // namespace corvanel
