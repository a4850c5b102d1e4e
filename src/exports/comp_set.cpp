/*
 * Edits two settings of the current site, held in one company workbook, in a small dialog. The
 * constructor lays out the controls and ends in Load, which fills the boxes. OK checks the typed
 * number first, then passes the gate that compares the workbook with the stamps taken at reading,
 * and only then changes the cells and writes the file. A refusal or error on that path leaves the
 * dialog open with the typed text in place.
 */
#include "exports/comp_set.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <string>

#include "platform/company_lock.h"
#include "platform/dialogs.h"
#include "platform/value.h"
#include "session/picker_lists.h"
#include "session/session_state.h"
#include "workbooks/maparam.h"

namespace corvanel {

namespace {

constexpr const char* kTitle = "Composite Extract Options";

// Besides showing the message, this leaves the reply in the session's Answer.
int Say(const std::string& text) {
    const int answer = TheDialogs().Msg(text, kTitle, Buttons::OK, Icon::Exclamation);
    Session().Answer = AsAnswer(answer);
    return answer;
}

}  // namespace

CompositeExtractOptionsWindow::CompositeExtractOptionsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("CompSet");
    setWindowTitle(kTitle);
    SetPickerFrame(*this, 6555, 2625);
    // Without a screen the layout falls back to 96 dots per inch.
    const double dpi = screen() ? screen()->logicalDotsPerInchX() : 96.0;
    auto place = [dpi](QWidget* w, const char* name, int left, int top, int width, int height) {
        // A twip is 1/1440 inch. Adding 0.5 before the cast rounds to the nearest pixel: at 120
        // dpi, 285 twips give 23.75, then 24.25, so 24.
        auto px = [dpi](int twips) { return static_cast<int>(twips * dpi / 1440.0 + 0.5); };
        w->setObjectName(name);
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    dealerCodeLabel_ = new QLabel("Dealer composite code", this);
    place(dealerCodeLabel_, "Label1", 240, 240, 1935, 255);
    dealerCodeEdit_ = new QLineEdit(this);
    place(dealerCodeEdit_, "Text1", 3960, 240, 1095, 285);
    leadingDigitsLabel_ = new QLabel("No of leading digits to remove from nominal code", this);
    leadingDigitsLabel_->setWordWrap(true);
    place(leadingDigitsLabel_, "Label2", 240, 720, 3615, 375);
    leadingDigitsEdit_ = new QLineEdit(this);
    place(leadingDigitsEdit_, "Text2", 3960, 720, 495, 285);
    okButton_ = new QPushButton("OK", this);
    place(okButton_, "OK", 5160, 1320, 1095, 375);
    cancelButton_ = new QPushButton("Cancel", this);
    place(cancelButton_, "Cancel", 5160, 1920, 1095, 375);
    connect(okButton_, &QPushButton::clicked, this, &CompositeExtractOptionsWindow::OnOkClicked);
    connect(cancelButton_, &QPushButton::clicked, this,
            &CompositeExtractOptionsWindow::OnCancelClicked);
    Load();
}

void CompositeExtractOptionsWindow::Load() {
    const SessionState& s = Session();
    try {
        read_.Read(MaParam, s.CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        // The constructor still completes after a failed read, with both boxes empty and loaded_
        // false, so the caller has to ask Loaded() before showing the window.
        Say(std::string("The composite extract options could not be read: ") + e.what());
        return;
    }
    dealerCodeEdit_->setText(
        QString::fromStdString(CellText(MaParam, maparam::SiteCompositeCode.Of(s.SiteNumber))));
    leadingDigitsEdit_->setText(QString::fromStdString(
        NumberToText(CellNumber(MaParam, maparam::SiteLeadingDigits.Of(s.SiteNumber)))));
    loaded_ = true;
}

void CompositeExtractOptionsWindow::OnOkClicked() {
    const SessionState& s = Session();
    // The extract cuts codes from this position on, so only 0 or more makes sense; an
    // empty box means none, as an empty cell does.
    const std::string typed = leadingDigitsEdit_->text().trimmed().toStdString();
    double digits = 0;
    if (!typed.empty() && (!TextToNumber(typed, digits) || digits < 0)) {
        Say("The number of leading digits to remove must be a number of 0 or more");
        leadingDigitsEdit_->setFocus();
        return;
    }
    // Declared at function level so that it lives until the handler returns, past the file write
    // below.
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, s.CompanyFolder, "Composite Extract Options", kTitle)) return;
    SetCellText(MaParam, maparam::SiteCompositeCode.Of(s.SiteNumber),
                dealerCodeEdit_->text().toStdString());
    SetCellNumber(MaParam, maparam::SiteLeadingDigits.Of(s.SiteNumber), digits);
    try {
        MaParam.WriteFile(s.CompanyFolder + "maparam.vts", FileType::Workbook);
    } catch (const std::exception& e) {
        Say(std::string("The composite extract options could not be saved: ") + e.what());
        // Returning before accept() keeps the window open, so the user can press OK again.
        return;
    }
    accept();
}

void CompositeExtractOptionsWindow::OnCancelClicked() {
    // Escape and the close box also end in reject(), so this flag is what marks the button.
    cancelled_ = true;
    reject();
}

}  // namespace corvanel
