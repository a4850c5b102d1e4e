/*
 * Works out a new first period from the month being processed and passes the change on through the
 * session. The constructor builds the widgets and ends with Load, which reads madate.vts, derives
 * the new first period and the shift, and writes newmadate.vts before the user has answered
 * anything. OnOkClicked only sets session values and closes the dialog; ChangeYearEnd runs the
 * year end once the modal call returns. Load and OnOkClicked share newFirstPeriod_, shift_ and the
 * altered MaDate in memory.
 */
#include "periodend/change_year_end_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <string>

#include "platform/dialogs.h"
#include "platform/value.h"
#include "session/session_state.h"
#include "workbooks/madate.h"

namespace corvanel {

namespace {

// Disabled, not just read-only, so the box takes no input and its text changes only from code.
QLineEdit* ReadOnlyBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEnabled(false);
    return box;
}

}  // namespace

ChangeYearEndWindow::ChangeYearEndWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("ChangeYEnd");
    setWindowTitle("Change Year End");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Current First Period of Financial Year (1-12)", this), 0, 0);
    currentFirstPeriodEdit_ = ReadOnlyBox(this, "Text1");
    grid->addWidget(currentFirstPeriodEdit_, 0, 1);
    grid->addWidget(new QLabel("New First Period of Financial Year (1-12)", this), 1, 0);
    newFirstPeriodEdit_ = ReadOnlyBox(this, "Text2");
    grid->addWidget(newFirstPeriodEdit_, 1, 1);

    warningLabel_ = new QLabel(
        "WARNING - The periods above cannot be changed - if you continue, the current "
        "processing period will become the first period of the new year and all historical "
        "data will be changed to reflect this",
        this);
    warningLabel_->setObjectName("Label3");
    warningLabel_->setWordWrap(true);
    QFont bold = warningLabel_->font();
    bold.setBold(true);
    warningLabel_->setFont(bold);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("OK");
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Cancel");
    connect(okButton_, &QPushButton::clicked, this, [this] { OnOkClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(warningLabel_);
    layout->addLayout(buttons);

    // Load comes last because it writes to the boxes, the warning label and the OK button created
    // above.
    Load();
}

void ChangeYearEndWindow::Load() {
    SessionState& s = Session();
    // Disabled first, so that both early returns below leave the change impossible to confirm.
    okButton_->setEnabled(false);
    try {
        MaDate.ReadFile(s.CompanyFolder + "madate.vts");
    } catch (const std::exception& e) {
        warningLabel_->setText(
            QString::fromStdString(std::string(e.what()) + " - the year end cannot be changed."));
        return;
    }
    currentFirstPeriodEdit_->setText(
        QString::fromStdString(NumberToText(CellNumber(MaDate, madate::FirstMonth))));
    const std::string month = CellText(MaDate, madate::MonthWord);
    int period = 0;
    // The first match wins. If the month word equals that of period 4 and PeriodMonth(4) holds 7,
    // the new first period is 7 and the shift is 3.
    for (int p = 1; p <= 12 && !period; ++p)
        if (CellText(MaDate, madate::PeriodWord(p)) == month) period = p;
    const double first = period ? CellNumber(MaDate, madate::PeriodMonth(period)) : 0;
    if (!period || first < 1 || first > 12 || first != static_cast<int>(first)) {
        // Nothing to change to: no file is written and nothing can be handed over.
        warningLabel_->setText(QString::fromStdString(
            "The month of the current processing period (" + month +
            ") is not in the month table of madate.vts - the year end cannot be changed."));
        return;
    }
    newFirstPeriod_ = static_cast<int>(first);
    // The months move by the current period's place in the year.
    shift_ = period - 1;
    newFirstPeriodEdit_->setText(QString::number(newFirstPeriod_));
    // PeriodShift is set here even if the user then cancels; ChangingYearEnd alone decides whether
    // the year end runs.
    s.PeriodShift = shift_;

    // From here MaDate differs from madate.vts, which stays as it was. A first month of 1 keeps
    // FirstYear; 2 to 12 take one off, so 2024 with first month 7 becomes 2023.
    SetCellNumber(MaDate, madate::FirstMonth, newFirstPeriod_);
    if (newFirstPeriod_ > 1)
        SetCellNumber(MaDate, madate::FirstYear, CellNumber(MaDate, madate::FirstYear) - 1);
    MaDate.Recalc();
    // An exception from this write leaves the constructor and reaches ChangeYearEnd, which removes
    // newmadate.vts and throws it on.
    MaDate.WriteFile(s.CompanyFolder + "newmadate.vts", FileType::Workbook);
    okButton_->setEnabled(true);
}

void ChangeYearEndWindow::OnOkClicked() {
    SessionState& s = Session();
    // The question defaults to No: Yes rewrites the whole history of every site.
    const int answer = TheDialogs().Msg(
        "This option will run the year end for " + CellText(MaDate, madate::FinancialYear) +
            " - are you sure that you want to continue with this option to change the year end?",
        "Change Year End", Buttons::YesNo, Icon::Critical, 2);
    s.Answer = AsAnswer(answer);
    // Any answer but Yes leaves the window open with the change not handed over.
    if (answer != AnswerYes) return;
    s.ColumnNumber = newFirstPeriod_;
    s.PeriodShift = shift_;
    // ChangeYearEnd tests this flag, not the dialog's result.
    s.ChangingYearEnd = true;
    accept();
}

// ChangingYearEnd is not set on this path, so ChangeYearEnd skips the year end and just deletes
// newmadate.vts.
void ChangeYearEndWindow::OnCancelClicked() { reject(); }

}  // namespace corvanel
