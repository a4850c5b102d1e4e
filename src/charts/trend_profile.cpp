// The trend profile editor: the shared frame plus each line's column heading and the one
// line whose source gives the report its line texts.
#include "charts/trend_profile.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "charts/trend_report.h"
#include "platform/dialogs.h"
#include "session/session_state.h"
#include "workbooks/madate.h"
#include "workbooks/maprofile.h"

namespace corvanel::charts {

namespace mp = corvanel::maprofile;

namespace {
QString Indexed(const char* name, int i) { return QString("%1(%2)").arg(name).arg(i); }
// Converts while the text is still a QString, so accented letters are raised too, not only ASCII
// ones.
std::string Upper(const QString& s) { return s.toUpper().toStdString(); }
}  // namespace

// BuildFrame has to run first, because LineGrid and the company, site and year boxes are empty
// until then. No file is read here; Load does that.
TrendProfileEditor::TrendProfileEditor(QWidget* parent) : ProfileEditor(mp::kTrendSheet, parent) {
    setObjectName("TrendProfile");
    setWindowTitle("Annual Trend Profiles");
    BuildFrame("Trend Profiles",
               {"Source Company", "Source Site", "Use Headings", "Source Year", "Enter Column Heading"});
    QGridLayout* grid = LineGrid();
    // One group spans all lines and is exclusive by default, so by clicking the user can mark one
    // line at most.
    useHeadingsGroup_ = new QButtonGroup(this);
    for (int i = 0; i < Lines(); ++i) {
        auto* option = new QRadioButton(this);
        option->setObjectName(Indexed("Option1", i));
        useHeadingsGroup_->addButton(option);
        useHeadingsOptions_.push_back(option);
        auto* text = new QLineEdit(this);
        text->setObjectName(Indexed("Text1", i));
        // QLineEdit applies this limit to setText as well, so a longer stored heading is cut to 18
        // characters when shown.
        text->setMaxLength(18);
        headingEdits_.push_back(text);
        // The column numbers must follow the order of the captions given to BuildFrame, where "Use
        // Headings" stands between site and year.
        grid->addWidget(companyCombos_[i], i + 1, 1);
        grid->addWidget(siteCombos_[i], i + 1, 2);
        grid->addWidget(option, i + 1, 3);
        grid->addWidget(yearCombos_[i], i + 1, 4);
        grid->addWidget(text, i + 1, 5);
    }
    findDataButton_->setText("Print Trend...");
    connect(findDataButton_, &QPushButton::clicked, this, [this] { OnFindDataClicked(); });
}

bool TrendProfileEditor::ReadOnly() const { return Session().CompanyAccess == AccessLevel::ReadOnly; }

// Must succeed before the window is shown. Unreadable profiles or dates end it with false after a
// message. Unreadable companies do not: the profiles are still listed, and only New is switched
// off again.
bool TrendProfileEditor::Load() {
    SessionState& s = Session();
    if (!LoadProfiles()) return false;
    try {
        dates_.ReadFile(s.CompanyFolder + "madate.vts");
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("Unable to open madate.vts: ") + e.what(), "Unable to Open File",
                         Buttons::OK, Icon::Critical);
        return false;
    }
    s.PeriodNumber = static_cast<int>(workbooks::CellNumber(dates_, madate::CurrentPeriod));
    newButton_->setEnabled(!ReadOnly());
    cancelButton_->setEnabled(true);
    SetButtons({deleteButton_, updateButton_, saveButton_, saveExitButton_, editButton_, findDataButton_}, false);
    if (!LoadCompanies()) {
        TheDialogs().Msg("Unable to open macomp.vts file - cancel form and check path to Corvanel Root "
                         "Folder in options",
                         "Unable to Open File", Buttons::OK, Icon::None);
        newButton_->setEnabled(false);
    }
    FillList();
    for (int i = 0; i < Lines(); ++i) {
        for (int k = 0; k < mp::kYearWordCount; ++k) yearCombos_[i]->addItem(mp::kYearWords[k]);
        headingEdits_[i]->clear();
    }
    // Has to come after the lists are filled, because the first item added to an empty box becomes
    // its text. Without it each line would open showing a company and a year word that no profile
    // gave it.
    EmptySources();
    useHeadingsGroup_->setExclusive(false);
    for (QRadioButton* o : useHeadingsOptions_) o->setChecked(false);
    useHeadingsGroup_->setExclusive(true);
    EnableLines(false);
    return true;
}

// While the group is not exclusive, checking one button does not clear the others. DisplayRecord
// goes through every line, so each button ends up as its own cell says.
void TrendProfileEditor::SetUseHeadings(int line, bool on) {
    // An exclusive group cannot clear its checked button; the profile may have none.
    useHeadingsGroup_->setExclusive(false);
    useHeadingsOptions_[line - 1]->setChecked(on);
    useHeadingsGroup_->setExclusive(true);
}

void TrendProfileEditor::ShowOwnFields(int line) {
    const int col = ProfileColumn();
    headingEdits_[line - 1]->setText(QString::fromStdString(profile_.Entry(col, line, mp::field::Heading)));
    SetUseHeadings(line, profile_.Text(col, line, mp::field::UseHeadings) == "Y");
}

void TrendProfileEditor::StoreOwnFields(int line) {
    const int col = ProfileColumn();
    profile_.SetEntry(col, line, mp::field::Heading, Upper(headingEdits_[line - 1]->text()));
    // Read back so that the box shows what was stored: "last year" turns into "LAST YEAR".
    // Printing takes its headings from the boxes, so the two must agree.
    headingEdits_[line - 1]->setText(QString::fromStdString(profile_.Entry(col, line, mp::field::Heading)));
    profile_.SetText(col, line, mp::field::UseHeadings, useHeadingsOptions_[line - 1]->isChecked() ? "Y" : "");
}

void TrendProfileEditor::EmptyOwnFields(int line) {
    headingEdits_[line - 1]->clear();
    SetUseHeadings(line, false);
}

void TrendProfileEditor::EnableOwnFields(int line, bool on) {
    useHeadingsOptions_[line - 1]->setEnabled(on);
    headingEdits_[line - 1]->setEnabled(on);
}

// Prints from the held workbook, not from the file, and refuses while updated changes are unsaved.
void TrendProfileEditor::OnFindDataClicked() {
    if (UnsavedChanges()) {
        Session().Answer = AsAnswer(
            TheDialogs().Msg("You must save any changes made to the profiles before 'printing trends'!",
                             "Unsaved Changes", Buttons::OK, Icon::Exclamation));
        return;
    }
    TrendRequest request;
    // Points at the workbook this dialog owns; no copy is made.
    request.profile = &profile_.Workbook();
    request.column = ProfileColumn();
    request.name = ProfileName();
    for (QLineEdit* t : headingEdits_) request.headings.push_back(t->text().toStdString());
    try {
        // Caught here because this runs as a Qt slot, and an exception must not escape into the
        // event loop.
        PrintTrend(request);
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The trend report could not be printed: ") + e.what(), "Trend Report",
                         Buttons::OK, Icon::Critical);
    }
}

// The editor lives on the stack for as long as the modal window is open, so each opening reads the
// files anew and unsaved changes go with it. When Load fails, its message has already been shown.
void ShowTrendProfiles() {
    TrendProfileEditor window;
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel::charts
