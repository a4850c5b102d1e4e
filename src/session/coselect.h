#pragma once
// CompanySelectionWindow: the modeless window between logon and the main window.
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

class CompanySelectionWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompanySelectionWindow(QWidget* parent = nullptr);
    ~CompanySelectionWindow() override;

    // The window's load. Shows the window; may end the program (pending update, no
    // company for the user, unreadable register).
    void Load();

    // Creates the next company of the register from the root folder's templates.
    void NewCompany();

    // Closes the window without ending the program (a company opened, the window reopened).
    void Unload();

private:
    void OnOpenClicked();
    void OnCompanyDoubleClicked(QListWidgetItem* item);
    void OnDeleteClicked();
    void OnNewCompanyClicked();
    void OnSecurityClicked();
    void OnUpgradeClicked();
    void OnRootFolderClicked();
    void OnExitClicked();
    // Esc and the close box end the program as Exit does.
    void reject() override;

    void OpenCompany();
    void DeleteCompany();
    void FillCompanyList();
    void ReadRegister();

    QLabel* revisionLabel_ = nullptr;
    QLabel* supportLineLabel_ = nullptr;
    QLabel* selectPromptLabel_ = nullptr;
    QListWidget* companyList_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* securityButton_ = nullptr;
    QPushButton* upgradeButton_ = nullptr;
    QPushButton* newCompanyButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QPushButton* rootFolderButton_ = nullptr;

    std::unique_ptr<Book> CoControl;
    std::unique_ptr<Book> MaFiles;
    std::unique_ptr<Book> Temp;
    bool unloaded_ = false;
    int deleteLine_ = 0;  // the register line (company n) of the entry being deleted
};

// The company selection window while it is open, else nullptr.
CompanySelectionWindow* CompanySelection();

}  // namespace corvanel
