#pragma once
// SiteSelectionWindow: the modal window in which the user opens another active site of the open
// company, creates the next site or marks a site as deleted. The site register is the site
// table of the company's maparam.vts.
//
// The caller constructs the window in its mode (its constructor is the load) and shows it
// through TheDialogs().ShowModal.
#include <QDialog>
#include <memory>
#include <string>

#include "platform/read_stamps.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvanel {

class Book;

// Create: New Site's visit, which only creates and then returns to company selection.
enum class SiteSelectionMode { Choose, Create };

class SiteSelectionWindow : public QDialog {
    Q_OBJECT
public:
    explicit SiteSelectionWindow(QWidget* parent = nullptr, SiteSelectionMode mode = SiteSelectionMode::Choose);
    ~SiteSelectionWindow() override;

    // False when maparam.vts could not be read (a message has been shown; only Cancel works).
    bool Loaded() const { return loaded_; }
    bool CreationMode() const { return creationMode_; }

private:
    void Load();
    void OnOpenClicked();
    void OnSiteDoubleClicked(QListWidgetItem* item);
    void OnDeleteClicked();
    void OnCreateClicked();
    void OnCancelClicked();

    void OpenSelectedSite();
    void DeleteSelectedSite(int activeSite);
    bool CreateNextSite();
    void SortSitesBy(int key);
    struct Found {
        std::string folder;
        int number = 0;
    };
    Found LookUpSite(const std::string& name);

    QLabel* companyNameLabel_ = nullptr;
    QLabel* selectPromptLabel_ = nullptr;
    QListWidget* siteList_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    std::unique_ptr<Book> Temp;
    std::unique_ptr<Book> MaDbase;
    ReadStamps read_;  // maparam.vts as read, for the delete's check
    bool loaded_ = false;
    bool creationMode_ = false;
};

}  // namespace corvanel
