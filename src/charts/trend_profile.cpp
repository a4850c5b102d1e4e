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
std::string Upper(const QString& s) { return s.toUpper().toStdString(); }
}  // namespace

TrendProfile::TrendProfile(QWidget* parent) : ProfileEditor(mp::kTrendSheet, parent) {
    setObjectName("TrendProfile");
    setWindowTitle("Annual Trend Profiles");
    BuildFrame("Trend Profiles",
               {"Source Company", "Source Site", "Use Headings", "Source Year", "Enter Column Heading"});
    QGridLayout* grid = LineGrid();
    group_ = new QButtonGroup(this);
    for (int i = 0; i < Lines(); ++i) {
        auto* option = new QRadioButton(this);
        option->setObjectName(Indexed("Option1", i));
        group_->addButton(option);
        Option1.push_back(option);
        auto* text = new QLineEdit(this);
        text->setObjectName(Indexed("Text1", i));
        text->setMaxLength(18);
        Text1.push_back(text);
        grid->addWidget(companyCombos_[i], i + 1, 1);
        grid->addWidget(siteCombos_[i], i + 1, 2);
        grid->addWidget(option, i + 1, 3);
        grid->addWidget(yearCombos_[i], i + 1, 4);
        grid->addWidget(text, i + 1, 5);
    }
    findDataButton_->setText("Print Trend...");
    connect(findDataButton_, &QPushButton::clicked, this, [this] { OnFindDataClicked(); });
}

bool TrendProfile::ReadOnly() const { return Session().CompanyAccess == "R"; }

bool TrendProfile::Load() {
    SessionState& s = Session();
    if (!LoadProfiles()) return false;
    try {
        Temp.ReadFile(s.CompanyFolder + "madate.vts");
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("Unable to open madate.vts: ") + e.what(), "Unable to Open File",
                         Buttons::OK, Icon::Critical);
        return false;
    }
    s.PeriodNumber = static_cast<int>(workbooks::CellNumber(Temp, madate::CurrentPeriod));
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
        Text1[i]->clear();
    }
    EmptySources();
    group_->setExclusive(false);
    for (QRadioButton* o : Option1) o->setChecked(false);
    group_->setExclusive(true);
    EnableLines(false);
    return true;
}

void TrendProfile::SetUseHeadings(int line, bool on) {
    // An exclusive group cannot clear its checked button; the profile may have none.
    group_->setExclusive(false);
    Option1[line - 1]->setChecked(on);
    group_->setExclusive(true);
}

void TrendProfile::ShowOwnFields(int line) {
    const int col = ProfileColumn();
    Text1[line - 1]->setText(QString::fromStdString(profile_.Entry(col, line, mp::field::Heading)));
    SetUseHeadings(line, profile_.Text(col, line, mp::field::UseHeadings) == "Y");
}

void TrendProfile::StoreOwnFields(int line) {
    const int col = ProfileColumn();
    profile_.SetEntry(col, line, mp::field::Heading, Upper(Text1[line - 1]->text()));
    Text1[line - 1]->setText(QString::fromStdString(profile_.Entry(col, line, mp::field::Heading)));
    profile_.SetText(col, line, mp::field::UseHeadings, Option1[line - 1]->isChecked() ? "Y" : "");
}

void TrendProfile::EmptyOwnFields(int line) {
    Text1[line - 1]->clear();
    SetUseHeadings(line, false);
}

void TrendProfile::EnableOwnFields(int line, bool on) {
    Option1[line - 1]->setEnabled(on);
    Text1[line - 1]->setEnabled(on);
}

void TrendProfile::OnFindDataClicked() {
    TrendRequest request;
    request.profile = &profile_.Workbook();
    request.column = ProfileColumn();
    request.name = ProfileName();
    for (QLineEdit* t : Text1) request.headings.push_back(t->text().toStdString());
    try {
        PrintTrend(request);
    } catch (const std::exception& e) {
        TheDialogs().Msg(std::string("The trend report could not be printed: ") + e.what(), "Trend Report",
                         Buttons::OK, Icon::Critical);
    }
}

void ShowTrendProfiles() {
    TrendProfile window;
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel::charts
