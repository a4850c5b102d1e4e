// PrintMargins: the margins are chosen from the nine entries of the company's margin list
// and stored by their position (entry i is i/4 inch), never by reading the entry's text,
// which the other number format writes with a decimal comma.
#include "printing/print_margins.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "platform/book.h"
#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/read_stamps.h"
#include "printing/page_setup.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel::printing {

namespace {

// The caption does double duty: OnOkClicked takes it back from windowTitle() as the title of the
// save messages.
const char* PageSetupCaption(PrintKind kind) {
    switch (kind) {
    case PrintKind::Accounts: return "Accounts Page Setup";
    case PrintKind::Schedules: return "Schedules Page Setup";
    case PrintKind::Reports: return "Reports Page Setup";
    case PrintKind::AccountsMapping: return "Mapping Page Setup";
    case PrintKind::AccountAnalysis: return "Accounts Analysis Page Setup";
    case PrintKind::Trends: break;  // the window's own title
    }
    return "Set Print Margins";
}

// The constructor builds the widgets and ends with Load, which fills them from maparam.vts by way
// of the session. OnOkClicked goes the other way: widgets to session, session to the column, then
// the whole book to disk. param_ stays in memory between the two, so OK writes back a full
// workbook and not just the page-setup cells.
class PrintMarginsWindow : public QDialog {
public:
    explicit PrintMarginsWindow(PrintKind kind) : column_(PageSetupColumn(kind)) {
        setObjectName("PrintMargins");
        setWindowTitle(PageSetupCaption(kind));
        auto* margins = new QGroupBox("  Margins in inches", this);
        auto* form = new QFormLayout(margins);
        // The order here must match the margin arrays in Load and OnOkClicked, which are tied to
        // the boxes by index alone. Swapping two names in one place would store a margin under the
        // wrong label.
        const char* names[] = {"Top", "Bottom", "Left", "Right", "Footer"};
        for (int i = 0; i < 5; ++i) {
            marginCombos_[i] = new QComboBox(margins);
            marginCombos_[i]->setObjectName(names[i]);
            form->addRow(QString(names[i]) + ":", marginCombos_[i]);
        }
        auto* centre = new QGroupBox("  Centre on page", this);
        auto* centreLayout = new QVBoxLayout(centre);
        centreAcrossCheck_ = new QCheckBox("Horizontally", centre);
        centreAcrossCheck_->setObjectName("Horizontally");
        centreDownCheck_ = new QCheckBox("Vertically", centre);
        centreDownCheck_->setObjectName("Vertically");
        centreLayout->addWidget(centreAcrossCheck_);
        centreLayout->addWidget(centreDownCheck_);
        revisionCheck_ = new QCheckBox("Show software revision number in footer", this);
        revisionCheck_->setObjectName("Revision");
        okButton_ = new QPushButton("OK", this);
        okButton_->setObjectName("OK");
        okButton_->setDefault(true);
        cancelButton_ = new QPushButton("Cancel", this);
        cancelButton_->setObjectName("Cancel");
        auto* layout = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        top->addWidget(margins);
        top->addWidget(centre);
        layout->addLayout(top);
        layout->addWidget(revisionCheck_);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(okButton_);
        buttons->addWidget(cancelButton_);
        layout->addLayout(buttons);
        connect(okButton_, &QPushButton::clicked, this, [this] { OnOkClicked(); });
        connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
        // For the account analysis the box is only greyed: Load still ticks it from the session
        // and OK still stores its state, so the value loaded is the value saved.
        revisionCheck_->setEnabled(kind != PrintKind::AccountAnalysis);
        // Load comes last because it fills the boxes created above.
        Load();
    }

private:
    void Load() {
        SessionState& s = Session();
        read_.Read(param_, s.CompanyFolder + "maparam.vts");
        // The flag changes only how the entries are written. Both lists have the same positions,
        // so the stored margin does not depend on it.
        const bool comma = CellText(param_, maparam::NonUkNumbers) == "Y";
        for (QComboBox* box : marginCombos_)
            for (int p = 0; p < maparam::kMarginEntries; ++p)
                box->addItem(QString::fromStdString(
                    CellEntry(param_, comma ? maparam::MarginComma(p) : maparam::MarginPoint(p))));
        // This puts the column's values into the session, where the lines below pick them up. The
        // entries must already be in the boxes, since an index cannot be selected in an empty box.
        LoadPageSetup(param_, column_);
        const double margins[] = {s.TopMargin, s.BottomMargin, s.LeftMargin, s.RightMargin, s.FooterMargin};
        for (int i = 0; i < 5; ++i) marginCombos_[i]->setCurrentIndex(MarginPosition(margins[i]));
        centreAcrossCheck_->setChecked(s.CentreAcross);
        centreDownCheck_->setChecked(s.CentreDown);
        revisionCheck_->setChecked(s.RevisionInFooter);
    }

    void OnOkClicked() {
        SessionState& s = Session();
        CompanyLock lock;
        // When the save is refused, the window stays open with the user's choices, and the session
        // has not been touched yet.
        if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Page Setup", windowTitle().toStdString()))
            return;
        // StorePageSetup is handed no values, so the session has to change before the save is
        // known to succeed. This copy is what undoes the change if it fails.
        const SessionState before = s;
        double* margins[] = {&s.TopMargin, &s.BottomMargin, &s.LeftMargin, &s.RightMargin, &s.FooterMargin};
        // Position 3 gives 3 / 4.0 = 0.75 inch; dividing by a plain 4 would give 0. A box without
        // a selection has index -1, which std::max turns into 0.
        for (int i = 0; i < 5; ++i) *margins[i] = std::max(marginCombos_[i]->currentIndex(), 0) / 4.0;
        s.CentreAcross = centreAcrossCheck_->isChecked();
        s.CentreDown = centreDownCheck_->isChecked();
        s.RevisionInFooter = revisionCheck_->isChecked();
        try {
            StorePageSetup(param_, column_);
            param_.WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
        } catch (const std::exception& e) {
            s = before;
            TheDialogs().Msg(std::string("The page setup could not be saved - ") + e.what(),
                             windowTitle().toStdString(), Buttons::OK, Icon::Exclamation);
            return;
        }
        // Reached only after the file is written, so an accepted window means that both the
        // session and maparam.vts hold the new values.
        accept();
    }

    const int column_;  // maparam::page
    Book param_;
    ReadStamps read_;  // maparam.vts as read, for the save's check
    std::array<QComboBox*, 5> marginCombos_{};
    QCheckBox *centreAcrossCheck_, *centreDownCheck_, *revisionCheck_;
    QPushButton *okButton_, *cancelButton_;
};

}  // namespace

bool ShowPrintMargins(PrintKind kind) {
    PrintMarginsWindow window(kind);
    return TheDialogs().ShowModal(window) == QDialog::Accepted;
}

}  // namespace corvanel::printing
