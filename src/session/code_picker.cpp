#include "session/code_picker.h"

#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <exception>

#include "platform/dialogs.h"
#include "platform/value.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"

namespace corvanel {

namespace {

namespace ma_col = mahead::ma_col;
namespace sh_col = mahead::sh_col;
constexpr int kSheetRows = 16384;
// The vehicle schedules' sections.
constexpr int kFirstVehicleSection = 64, kLastVehicleSection = 84;
static_assert(ma_col::Text == sh_col::Text && ma_col::Second == sh_col::Second);

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A code cell in its plain shortest form: 1895, not " 1895" or "1895.00".
std::string CodeText(double code) { return NumberToText(code); }

// The description of a line: its column A (or the row above's, when empty), a blank and its
// column B. Rows above 1 have no line above them.
std::string LineText(const Book& b, int sheet, int row) {
    std::string first = b.CellText(sheet, row, ma_col::Text);
    if (first.empty() && row > 1) first = b.CellText(sheet, row - 1, ma_col::Text);
    return first + " " + b.CellText(sheet, row, ma_col::Second);
}

// The title of the section a line belongs to: column A of the row the line names.
std::string SectionTitle(const Book& b, int sheet, double sectionRow) {
    if (sectionRow < 1 || sectionRow > kSheetRows) return {};
    return b.CellText(sheet, static_cast<int>(sectionRow), ma_col::Text);
}

int TwipsToPixels(int twips, const QScreen* screen) {
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(twips * dpi / 1440.0 + 0.5);
}

}  // namespace

CodePickerWindow::CodePickerWindow(QWidget* parent, CodeList list) : QDialog(parent), list_(list) {
    setObjectName("SelCode");
    setWindowTitle("Select MA Code");
    promptLabel_ = new QLabel("Select Code:", this);
    promptLabel_->setObjectName("Label1");
    QFont bold = promptLabel_->font();
    bold.setBold(true);
    promptLabel_->setFont(bold);
    entryList_ = new QListWidget(this);
    entryList_->setObjectName("List1");
    codeList_ = new QListWidget(this);
    codeList_->setObjectName("List2");
    codeList_->hide();
    descriptionList_ = new QListWidget(this);
    descriptionList_->setObjectName("List3");
    descriptionList_->hide();
    addButton_ = new QPushButton("<< Add", this);
    addButton_->setObjectName("AddCode");
    cancelButton_ = new QPushButton("Cancel", this);
    cancelButton_->setObjectName("Command1");

    auto* grid = new QGridLayout(this);
    grid->addWidget(promptLabel_, 0, 0, 1, 2);
    grid->addWidget(entryList_, 1, 0, 1, 2);
    grid->addWidget(addButton_, 2, 0);
    grid->addWidget(cancelButton_, 2, 1);

    SetPickerFrame(*this, 6135, 5235);
    Place(3960, 1995);

    connect(entryList_, &QListWidget::currentRowChanged, this, [this] { OnEntryChosen(); });
    connect(entryList_, &QListWidget::itemDoubleClicked, this, [this] { OnEntryDoubleClicked(); });
    connect(addButton_, &QPushButton::clicked, this, [this] { OnAddClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
    Load();
}

void CodePickerWindow::Place(int leftTwips, int topTwips) {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    move(origin + QPoint(TwipsToPixels(leftTwips, screen), TwipsToPixels(topTwips, screen)));
}

void CodePickerWindow::Load() {
    const SessionState& s = Session();
    // The site holds both workbooks while it is open; should one be unreadable all the same,
    // the list stays empty and says why, and the user can only cancel.
    try {
        MaHead.ReadFile(s.SiteFolder + "mahead.vts");
        if (list_ == CodeList::ShCodes || list_ == CodeList::VehicleSchedules) {
            setWindowTitle("Select SH Code");
            LoadShCodes(list_ == CodeList::VehicleSchedules);
        } else if (list_ == CodeList::BmCodes) {
            setWindowTitle("Select BM Composite Code");
            MaDbase.ReadFile(s.SiteFolder + "madbase.vts");
            LoadBmCodes();
        } else {
            LoadMaCodes();
        }
    } catch (const std::exception& e) {
        entryList_->clear();
        codeList_->clear();
        descriptionList_->clear();
        Session().Answer = AsAnswer(TheDialogs().Msg(
            std::string("The codes could not be read - ") + e.what(), "File Error", Buttons::OK,
            Icon::Critical));
    }
}

void CodePickerWindow::AddEntry(const std::string& shown, const std::string& code,
                                const std::string& text) {
    entryList_->addItem(Q(shown));
    codeList_->addItem(Q(code));
    descriptionList_->addItem(Q(text));
}

// Marker texts compare exactly: "hidden" is not "Hidden".
void CodePickerWindow::LoadMaCodes() {
    const Book& b = MaHead;
    using mahead::MaLines;
    // From department 1's first line, the first MA code.
    for (int row = mahead::DepartmentFirstRow(1); row <= mahead::kLastMaRow; ++row) {
        if (CellText(b, MaLines.At(row, ma_col::Flag)) == "Hidden" ||
            CellText(b, MaLines.At(row, ma_col::Used)) == "Not Used")
            continue;
        const double code = CellNumber(b, MaLines.At(row, ma_col::Code));
        if (code == 0) continue;
        const std::string title =
            SectionTitle(b, mahead::kLines, CellNumber(b, MaLines.At(row, ma_col::Section)));
        const std::string text = LineText(b, mahead::kLines, row);
        AddEntry(CodeText(code) + " - " + title + " - " + text, CodeText(code), text);
    }
}

// Sections 1 to 120, or only the vehicle schedule sections 64 to 84. No "Hidden" test here.
void CodePickerWindow::LoadShCodes(bool vehicleSchedules) {
    const Book& b = MaHead;
    using mahead::ShLines;
    using mahead::SectionLineRow;
    // The whole list runs to the row after section 120's last line.
    const int lines = mahead::kScheduleLines;
    const int first = SectionLineRow(vehicleSchedules ? kFirstVehicleSection : 1, 0);
    const int last = vehicleSchedules ? SectionLineRow(kLastVehicleSection, lines - 1)
                                      : SectionLineRow(mahead::kShSections, lines);
    for (int row = first; row <= last; ++row) {
        if (CellText(b, ShLines.At(row, sh_col::Used)) == "Not Used") continue;
        const double code = CellNumber(b, ShLines.At(row, sh_col::Code));
        if (code == 0) continue;
        const std::string title =
            SectionTitle(b, mahead::kSchedules, CellNumber(b, ShLines.At(row, sh_col::Section)));
        const std::string text = LineText(b, mahead::kSchedules, row);
        AddEntry(CodeText(code) + " - " + title + " - " + text, CodeText(code), text);
    }
}

// Every composite, unfiltered; codes keep their text exactly (leading zeros included).
void CodePickerWindow::LoadBmCodes() {
    const Book& b = MaDbase;
    const int before = madbase::kFirstListRow - 1;
    const double count = CellNumber(b, madbase::CompositeCount);
    const int last = count < 0 ? before : static_cast<int>(std::min<double>(count + before, kSheetRows));
    for (int row = madbase::kFirstListRow; row <= last; ++row) {
        const std::string code = b.CellText(madbase::kLists, row, madbase::kBmCodeCol);
        const std::string text = b.CellText(madbase::kLists, row, madbase::kBmDescCol);
        AddEntry(code + " - " + text, code, text);
    }
}

void CodePickerWindow::OnEntryChosen() {
    const int row = entryList_->currentRow();
    codeList_->setCurrentRow(row);
    descriptionList_->setCurrentRow(row);
}

void CodePickerWindow::OnEntryDoubleClicked() {
    OnEntryChosen();
    OnAddClicked();
}

// Nothing is checked: with no entry selected the code and text handed back are empty.
void CodePickerWindow::OnAddClicked() {
    SessionState& s = Session();
    const int row = entryList_->currentRow();
    const bool chosen = row >= 0 && row < entryList_->count();
    s.PickedCode = chosen ? codeList_->item(row)->text().toStdString() : std::string();
    if (!chosen) {
        s.PickedCodeText.clear();
    } else if (list_ == CodeList::VehicleSchedules) {
        // The shown entry after its "code - ": the section title and the description.
        s.PickedCodeText = entryList_->item(row)->text().mid(7, 100).toStdString();
    } else {
        s.PickedCodeText = descriptionList_->item(row)->text().toStdString();
    }
    picked_ = true;
    accept();
}

void CodePickerWindow::OnCancelClicked() {
    picked_ = false;
    QDialog::reject();
}

// Without this the close box would bypass Cancel.
void CodePickerWindow::reject() { OnCancelClicked(); }

}  // namespace corvanel
