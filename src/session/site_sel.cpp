/*
 * Lists the active sites from the company's maparam.vts and opens the selected one or marks it as
 * deleted. The constructor reads the workbook into Temp, which then serves as working copy for the
 * list, the lookup and the delete. Open and Delete both start from the name in the list and find
 * its number and folder through LookUpSite(), which leaves the table in name order. Open moves the
 * session to the site found; Delete sorts the table back by number before it saves. Exceptions end
 * in the click handlers as messages.
 */
#include "session/site_sel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/paths.h"
#include "platform/value.h"
#include "session/coselect_support.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"
#include "workbooks/madbase.h"

namespace corvanel {

namespace {
using maparam::SiteTable;
constexpr int kFirstSiteRow = SiteTable.Row(1);
// These two columns bound the block that SortSitesBy() sorts. Its key counts from the name column:
// 1 is the name, 4 the number.
constexpr int kColName = maparam::site_col::Name, kColNumber = maparam::site_col::Number;
// The rows left below the heading when the sheet ends at row 16384; site counts read from the
// workbook are capped to it.
constexpr int kMaxSiteRows = 16384 - SiteTable.headRow;
// The nominal database holds about 15,000 records before its accuracy suffers.
constexpr double kRecordWarning = 14950;
}  // namespace

SiteSelectionWindow::SiteSelectionWindow(QWidget* parent, SiteSelectionMode mode)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      Temp(std::make_unique<Book>()),
      MaDbase(std::make_unique<Book>()) {
    setObjectName("SiteSel");
    setWindowTitle("Corvanel - Site Selection");

    companyNameLabel_ = new QLabel(this);
    companyNameLabel_->setObjectName("Label2");
    selectPromptLabel_ = new QLabel("Select site to process", this);
    selectPromptLabel_->setObjectName("Label1");
    siteList_ = new QListWidget(this);
    siteList_->setObjectName("Site");
    siteList_->setSortingEnabled(false);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    createButton_ = button("CreateSite", "New Site");
    deleteButton_ = button("DeleteSite", "Delete Site");
    openButton_ = button("OpenSite", "Open");
    cancelButton_ = button("Cancel", "Cancel");

    auto* buttons = new QVBoxLayout();
    for (QPushButton* b : {openButton_, createButton_, deleteButton_, cancelButton_})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* middle = new QHBoxLayout();
    middle->addWidget(siteList_, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(companyNameLabel_);
    layout->addWidget(selectPromptLabel_);
    layout->addLayout(middle, 1);

    connect(openButton_, &QPushButton::clicked, this, &SiteSelectionWindow::OnOpenClicked);
    connect(siteList_, &QListWidget::itemDoubleClicked, this,
            &SiteSelectionWindow::OnSiteDoubleClicked);
    connect(deleteButton_, &QPushButton::clicked, this, &SiteSelectionWindow::OnDeleteClicked);
    connect(createButton_, &QPushButton::clicked, this, &SiteSelectionWindow::OnCreateClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &SiteSelectionWindow::OnCancelClicked);

    // Must come before Load(), which sets the buttons by it.
    creationMode_ = mode == SiteSelectionMode::Create;
    Load();
}

// Defined here because the header only declares Book, and the unique_ptr members need the complete
// type to delete it.
SiteSelectionWindow::~SiteSelectionWindow() = default;

void SiteSelectionWindow::Load() {
    SessionState& s = Session();
    companyNameLabel_->setText(QString::fromStdString("Company - " + s.CompanyName));
    deleteButton_->setEnabled(!creationMode_);
    openButton_->setEnabled(!creationMode_);
    // Read-only access still allows opening a site, so openButton_ is left as the mode set it.
    if (s.CompanyAccess == AccessLevel::ReadOnly) {
        createButton_->setEnabled(false);
        deleteButton_->setEnabled(false);
    }
    const std::string path = s.CompanyFolder + "maparam.vts";
    try {
        // Reading through read_ keeps a record of the file as it was read, which
        // DeleteSelectedSite() hands to BeginWindowSave() before it writes.
        read_.Read(*Temp, path);
        s.SiteRowCount = static_cast<int>(CellNumber(*Temp, maparam::SiteRows));
        s.SiteMenuCount = static_cast<int>(CellNumber(*Temp, maparam::ActiveSites));
        // A negative count lists nothing, and one that is too large stops at the last row of the
        // sheet.
        const int last = std::clamp(s.SiteRowCount, 0, kMaxSiteRows);
        // The position in the list is not the site number: with sites 1 to 3 and site 2 marked
        // "N", the second line is site 3. That is why the other methods look a site up by its
        // name.
        for (int n = 1; n <= last; ++n)
            if (CellEntry(*Temp, SiteTable.Active(n)) == "Y")
                siteList_->addItem(QString::fromStdString(CellText(*Temp, SiteTable.Name(n))));
        if (siteList_->count() > 0) siteList_->setCurrentRow(0);
        // Set only once everything has been read; Open and Delete return at once while it is
        // false.
        loaded_ = true;
    } catch (const std::exception& e) {
        for (QPushButton* b : {createButton_, deleteButton_, openButton_}) b->setEnabled(false);
        Ask(std::string("The sites of this company cannot be listed: ") + e.what(), "File Error",
            Buttons::OK, Icon::Critical);
    }
}

// Sorts the site rows in memory only; nothing reaches the file until Delete saves. With no sites
// there is no range to sort, as it would end above its first row.
void SiteSelectionWindow::SortSitesBy(int key) {
    const int rows = std::clamp(Session().SiteRowCount, 0, kMaxSiteRows);
    if (rows > 0)
        Temp->SortRange(kFirstSiteRow, kColName, SiteTable.Row(rows), kColNumber, true, {{key, true}});
}

SiteSelectionWindow::Found SiteSelectionWindow::LookUpSite(const std::string& name) {
    // The workbook's lookup needs the rows in name order; only Delete saves afterwards, and
    // it sorts them back by number first.
    SortSitesBy(1);
    double number = 0;
    // A name is written as typed, but never as a formula.
    if (TextToNumber(name, number))
        SetCellNumber(*Temp, maparam::SiteLookupName, number);
    else
        SetCellText(*Temp, maparam::SiteLookupName, name);
    Found found;
    found.folder = CellText(*Temp, maparam::SiteLookupFolder);
    found.number = static_cast<int>(CellNumber(*Temp, maparam::SiteLookupNumber));
    // A workbook made before the lookup escaped its wildcards can match another site ("Nort~h"
    // finds "North"): the row found must carry the name asked for.
    const int rows = std::clamp(Session().SiteRowCount, 0, kMaxSiteRows);
    bool same = false;
    // Name and number must agree on the same row, so a number that belongs to another site does
    // not pass.
    for (int n = 1; n <= rows && !same; ++n)
        same = CellText(*Temp, SiteTable.Name(n)) == name &&
               static_cast<int>(CellNumber(*Temp, SiteTable.Number(n))) == found.number;
    // An empty Found has number 0, which both callers refuse with their test for less than 1.
    if (!same) found = Found{};
    return found;
}

void SiteSelectionWindow::OnOpenClicked() {
    try {
        OpenSelectedSite();
    } catch (const std::exception& e) {
        Ask(std::string("The site cannot be opened: ") + e.what(), "Site Selection", Buttons::OK,
            Icon::Critical);
    }
}

void SiteSelectionWindow::OnSiteDoubleClicked(QListWidgetItem*) {
    // A double click must obey the same limits as the button, which is disabled in creation mode
    // and after a failed load.
    if (openButton_->isEnabled()) OnOpenClicked();
}

void SiteSelectionWindow::OpenSelectedSite() {
    QListWidgetItem* item = siteList_->currentItem();
    if (!item || !loaded_) return;
    SessionState& s = Session();
    const std::string name = item->text().toStdString();
    const Found found = LookUpSite(name);
    if (found.number < 1 || found.number > s.SiteRowCount || found.folder.empty()) {
        Ask("The site " + name + " cannot be found in the site table of maparam.vts.",
            "Site Selection", Buttons::OK, Icon::Critical);
        return;
    }
    std::string folder;
    try {
        folder = JoinStored(s.CompanyFolder, found.folder);
    } catch (const PathError&) {
        Ask("The folder \"" + found.folder + "\" of the site " + name +
                " leads outside the company folder - the site cannot be opened.",
            "Site Selection", Buttons::OK, Icon::Critical);
        return;
    }
    // The session changes only from here on, after the number, the folder and its path have
    // passed, so a refused open leaves the current site in place.
    s.SiteName = name;
    s.SiteFolder = folder;
    s.SiteNumber = found.number;

    try {
        MaDbase->ReadFile(s.SiteFolder + "madbase.vts");
        // A warning only: 14950 records pass silently, 14951 bring the message, and the site opens
        // in both cases.
        if (CellNumber(*MaDbase, madbase::RecordCount) > kRecordWarning)
            Ask("The number of records in the " + s.SiteName +
                    " database is approaching or has exceeded it's limit - the accuracy of the "
                    "accounts cannot be guaranteed - please contact support for advice",
                "Database Warning", Buttons::OK, Icon::Critical);
    } catch (const std::exception& e) {
        // The site opens all the same, as it does when the main window loads.
        Ask(std::string("The nominal database of the site cannot be checked: ") + e.what(),
            "File Error", Buttons::OK, Icon::Exclamation);
    }
    accept();
}

void SiteSelectionWindow::OnDeleteClicked() {
    // Delete uses the site variables as scratch; they name the open site again afterwards,
    // whatever happened.
    SessionState& s = Session();
    const std::string keptFolder = s.SiteFolder;
    const std::string keptName = s.SiteName;
    const int keptNumber = s.SiteNumber;
    try {
        // The number is passed along because DeleteSelectedSite() overwrites SiteNumber before
        // comparing with the active site.
        DeleteSelectedSite(keptNumber);
    } catch (const std::exception& e) {
        Ask(std::string("The site cannot be deleted: ") + e.what(), "Delete Site", Buttons::OK,
            Icon::Critical);
    }
    s.SiteFolder = keptFolder;
    s.SiteName = keptName;
    s.SiteNumber = keptNumber;
}

// Deleting sets the site's active flag to "N"; its row stays in the table, so the numbers of the
// other sites do not change.
void SiteSelectionWindow::DeleteSelectedSite(int activeSite) {
    QListWidgetItem* item = siteList_->currentItem();
    if (!item || !loaded_) return;
    SessionState& s = Session();
    const std::string name = item->text().toStdString();
    s.SiteName = name;
    if (Ask("Are you sure you want to delete " + name + "?", "Delete Site", Buttons::YesNo,
            Icon::Critical, 2) == AnswerYes) {
        const Found found = LookUpSite(name);
        s.SiteFolder = found.folder;
        s.SiteNumber = found.number;
        if (found.number == activeSite) {
            Ask("You cannot delete the active site - change to another site and try again",
                "Delete Site", Buttons::OK, Icon::Critical);
            return;
        }
        // In number order site n stands in table row n, so found.number can be used as the row
        // below. If site 3 comes first by name, it is in row 1 until this sort and in row 3 after
        // it. The file must also be saved in this order.
        SortSitesBy(4);
        // A failed lookup must not mark some other row.
        if (found.number < 1 || found.number > s.SiteRowCount ||
            CellText(*Temp, SiteTable.Name(found.number)) != name) {
            Ask("The site " + name +
                    " cannot be found in the site table of maparam.vts - nothing has been "
                    "deleted.",
                "Delete Site", Buttons::OK, Icon::Critical);
            return;
        }
        // Declared in this block so that it lives until the file is written.
        CompanyLock lock;
        // On false nothing has been marked or written, and the window stays open.
        if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Delete Site", "Delete Site")) return;
        SetCellText(*Temp, SiteTable.Active(found.number), "N");
        // Brings formulas that depend on the flag up to date before the workbook is saved.
        Temp->Recalc();
        Temp->WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
    }
    // Reached after a delete and also after a "No", so both close the window; the refusals above
    // return earlier and leave it open.
    accept();
}

void SiteSelectionWindow::OnCreateClicked() {
    try {
        // The result is not needed: on success the method has closed the window itself, and on
        // false the user declined or has seen the reason.
        CreateNextSite();
    } catch (const std::exception& e) {
        Ask(std::string("The new site could not be created: ") + e.what(), "Create New Site",
            Buttons::OK, Icon::Critical);
    }
}

void SiteSelectionWindow::OnCancelClicked() {
    reject();
}

}  // namespace corvanel
