/*
 * Supplies the common parts of the entry windows: widgets laid out from twip measurements, amounts
 * read and shown, messages, and the reading and writing of workbooks. MakeLineSlots creates the
 * rows hidden, and Show and Place then bring them into view; TypedAmounts reads the manual boxes
 * back as numbers. Slots and amounts are indexed from 1, with element 0 left unused. Messages go
 * through Tell, which leaves the answer in the session.
 */
#include "entry/entry_support.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <cctype>
#include <cmath>

#include "platform/file_set.h"
#include "platform/book.h"
#include "platform/numformat.h"
#include "platform/window_size.h"
#include "platform/value.h"
#include "session/session_state.h"

namespace corvanel {

std::string NumberText(double n) { return AmountText(n); }

// All books are staged before the single Commit. An exception while staging leaves the function
// before Commit is reached, and callers have to catch it.
void WriteBooksTogether(const std::vector<std::pair<Book*, std::string>>& books) {
    FileSet files;
    for (const auto& [book, path] : books) files.StageBook(*book, path);
    files.Commit();
}

void RecalcReportOn(Book& report, const Book& data, const std::string& siteFolder) {
    report.ReadFile(siteFolder + "mareport.vts");
    // References to madata.vts are answered from the book in memory, so the report can reflect
    // figures not yet saved. The binding is removed after the recalculation because the report
    // must not keep a pointer to a book that may be gone later.
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
}

// One pixel is 15 twips at 96 dpi, and adding 7 rounds sizes of zero or more to the nearest pixel:
// 22 twips give 1 and 23 give 2.
int Px(int twips) { return (twips + 7) / 15; }

// Selects up to twenty characters from the start, so that typing replaces an amount of ordinary
// length.
void SelectFirst20(QLineEdit* box) { box->setSelection(0, 20); }

// Tries shorter formats until the text fits the box: 1234567.89 is tried as 1,234,567.89, then
// 1,234,568, then 1234568. The last form stays even when it is too wide.
void ShowTotal(QLineEdit* box, double amount) {
    for (const char* format : {"#,##0.00", "#,##0", "0"}) {
        box->setText(QString::fromStdString(FormatNumber(amount, format)));
        if (LineEditWidth(*box, box->text()) <= box->width()) return;
    }
}

void LineSlot::Show(bool showCaption, bool showBoxes) {
    caption->setVisible(showCaption);
    ledgerBox->setVisible(showBoxes);
    manualBox->setVisible(showBoxes);
    totalBox->setVisible(showBoxes);
}

// Moves the four widgets vertically and keeps the horizontal positions they were created with.
void LineSlot::Place(int topTwips) {
    const int top = Px(topTwips);
    for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(ledgerBox),
                       static_cast<QWidget*>(manualBox), static_cast<QWidget*>(totalBox)})
        w->move(w->x(), top);
}

namespace {

// Event filter that makes Return and the keypad's Enter move the focus on as Tab does, leaving
// other events to the box.
class ReturnAsTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return true;
        // The next control of the tab order that could take the focus, as Tab would.
        for (QWidget* next = w->nextInFocusChain(); next && next != w;
             next = next->nextInFocusChain()) {
            if (next->window() == w->window() && next->isEnabled() && next->isVisible() &&
                (next->focusPolicy() & Qt::TabFocus)) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        // The key is swallowed even when no next control was found. Otherwise it would travel on
        // to the dialog and press its default button, which MakeEntryPanel makes Cancel.
        return true;
    }
};

QLineEdit* Box(QWidget* parent, const QString& name, int left, bool readOnly, int width = 975) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    // The top is 0 for now; LineSlot::Place sets the real height on the window.
    box->setGeometry(Px(left), 0, Px(width), Px(285));
    if (readOnly) {
        box->setReadOnly(true);
        // A box for display is disabled and refuses the focus, so both Tab and ReturnAsTab pass
        // over it.
        box->setEnabled(false);
        box->setFocusPolicy(Qt::NoFocus);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(224, 224, 224));
        p.setColor(QPalette::Disabled, QPalette::Base, QColor(224, 224, 224));
        box->setPalette(p);
    }
    return box;
}

}  // namespace

std::vector<LineSlot> MakeLineSlots(QWidget* parent, int count, const SlotColumns& cols) {
    // One extra element lets the index equal the line number. The widgets belong to the parent, so
    // the slots are valid only as long as it lives.
    std::vector<LineSlot> lines(count + 1);
    for (int i = 1; i <= count; ++i) {
        const QString n = "(" + QString::number(i) + ")";
        LineSlot& s = lines[i];
        s.caption = new QLabel(parent);
        s.caption->setObjectName("Label4" + n);
        s.caption->setGeometry(Px(cols.label), 0, Px(cols.labelWidth), Px(255));
        QFont narrow("Arial");
        narrow.setPointSizeF(8.25);
        s.caption->setFont(narrow);
        s.ledgerBox = Box(parent, "Text1" + n, cols.ledger, true, cols.boxWidth);
        s.manualBox = Box(parent, "Text2" + n, cols.manual, false, cols.boxWidth);
        s.totalBox = Box(parent, "Text3" + n, cols.total, true, cols.totalWidth);
        QPalette grey = s.totalBox->palette();
        grey.setColor(QPalette::Text, QColor(128, 128, 128));
        grey.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
        s.totalBox->setPalette(grey);
        ReturnMovesOn(s.manualBox);
        s.Show(false, false);
    }
    return lines;
}

// The outer optional is empty when an amount was refused. An inner one is empty for element 0 and
// for a hidden box whose text is no amount.
std::optional<std::vector<std::optional<double>>> TypedAmounts(const std::vector<LineSlot>& lines,
                                                               int count, const std::string& title) {
    std::vector<std::optional<double>> out(count + 1);
    for (int i = 1; i <= count && i < static_cast<int>(lines.size()); ++i) {
        QLineEdit* box = lines[i].manualBox;
        const std::string text = box->text().toStdString();
        out[i] = text.empty() ? std::optional<double>(0) : ParseAmount(text);
        // isHidden tells whether the box itself was hidden, whereas isVisible would also be false
        // while the window is not yet shown. Text in a hidden box must not stop the user, who
        // could not correct it.
        if (out[i] || box->isHidden()) continue;
        Tell(NotAnAmount(text) + " for " + lines[i].caption->text().toStdString(), title);
        box->setFocus();
        SelectFirst20(box);
        return std::nullopt;
    }
    // The zeros are filled in during a second pass, so a refused amount leaves the boxes as they
    // were typed.
    for (int i = 1; i <= count && i < static_cast<int>(lines.size()); ++i)
        if (lines[i].manualBox->text().isEmpty()) lines[i].manualBox->setText("0");
    return out;
}

void MakeBoxHeadings(QWidget* parent, const SlotColumns& cols, int topTwips, int heightTwips) {
    const char* texts[] = {"Cum NL Entry", "Manual Entry/Adj", "Cum Total Entry"};
    const int lefts[] = {cols.ledger, cols.manual, cols.total};
    const int widths[] = {cols.boxWidth, cols.boxWidth, cols.totalWidth};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(texts[i], parent);
        label->setObjectName("Label" + QString::number(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setGeometry(Px(lefts[i]), Px(topTwips), Px(widths[i]), Px(heightTwips));
    }
}

void ReturnMovesOn(QLineEdit* box) {
    // The box is the filter's parent and deletes it.
    box->installEventFilter(new ReturnAsTab(box));
}

void EntryFrame(QDialog& w, const char* name, const std::string& caption, int widthTwips,
                int heightTwips) {
    w.setObjectName(name);
    w.setWindowTitle(QString::fromStdString(caption));
    w.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // A width of 0 or less leaves the size open, and the height is then ignored.
    if (widthTwips > 0) w.setFixedSize(Px(widthTwips), Px(heightTwips));
}

QPushButton* EntryButton(QWidget* parent, const char* name, const char* text, int left, int top,
                         int width, int height) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // A position of 0, 0 means no geometry is set, which leaves the placing to the caller.
    if (left || top) b->setGeometry(Px(left), Px(top), Px(width), Px(height));
    // Push buttons in a dialog are auto-default and would take over Return when focused; turning
    // this off keeps the chosen default button.
    b->setAutoDefault(false);
    return b;
}

void Tell(const std::string& text, const std::string& title, Icon icon) {
    Session().Answer = AsAnswer(TheDialogs().Msg(text, title, Buttons::OK, icon));
}

// On false the user has already been told, so the caller only has to stop.
bool ReadCompanyParam(Book& param, const std::string& title) {
    try {
        param.ReadFile(Session().CompanyFolder + "maparam.vts");
    } catch (const std::exception& e) {
        Tell(std::string("The settings could not be read - ") + e.what(), title);
        return false;
    }
    return true;
}

void SetupError(const std::string& text) { Tell(text, "Setup Error", Icon::Critical); }

EntryPanel MakeEntryPanel(QDialog* parent, const char* saveExitName, const char* cancelName) {
    EntryPanel p;
    p.frame = new QGroupBox("Section", parent);
    p.frame->setObjectName("Frame1");
    p.frame->setGeometry(Px(7560), Px(720), Px(3975), Px(1455));
    p.sectionCombo = new QComboBox(p.frame);
    p.sectionCombo->setObjectName("Combo1");
    // The combo is a child of the frame, so its position counts from the frame's corner, while the
    // buttons below are placed in the dialog.
    p.sectionCombo->setGeometry(Px(240), Px(360), Px(3495), Px(315));
    // Next and Previous lie within the frame's area but belong to the dialog. They are created
    // after the frame so that they stack above it and can be clicked.
    p.nextButton = EntryButton(parent, "NextButton", "Next", 8160, 1560);
    p.previousButton = EntryButton(parent, "Previous", "Previous", 9840, 1560);
    p.enterButton = EntryButton(parent, "Enter", "Enter", 8160, 3000);
    p.updateButton = EntryButton(parent, "Update", "Update", 8160, 3480);
    p.saveButton = EntryButton(parent, "Save", "Save", 8160, 4320);
    p.saveExitButton = EntryButton(parent, saveExitName, "Save/Exit", 8160, 4800);
    p.cancelButton = EntryButton(parent, cancelName, "Cancel", 9840, 4800);
    p.cancelButton->setDefault(true);
    return p;
}

void ConnectEntryPanel(const EntryPanel& panel, QObject* window, EntryPanelHandlers& handlers) {
    // The connections keep this pointer, so the handlers must live as long as the window can send
    // signals. Passing window as context ends the connections when it is destroyed.
    EntryPanelHandlers* h = &handlers;
    // The activated signal comes from a choice by the user, so setting the combo's index in code
    // does not call the handler.
    QObject::connect(panel.sectionCombo, &QComboBox::activated, window,
                     [h](int index) { h->OnSectionChosen(index); });
    const std::pair<QPushButton*, void (EntryPanelHandlers::*)()> buttons[] = {
        {panel.nextButton, &EntryPanelHandlers::OnNextClicked},
        {panel.previousButton, &EntryPanelHandlers::OnPreviousClicked},
        {panel.enterButton, &EntryPanelHandlers::OnEnterClicked},
        {panel.updateButton, &EntryPanelHandlers::OnUpdateClicked},
        {panel.saveButton, &EntryPanelHandlers::OnSaveClicked},
        {panel.saveExitButton, &EntryPanelHandlers::OnSaveExitClicked},
        {panel.cancelButton, &EntryPanelHandlers::OnCancelClicked}};
    for (const auto& [button, handler] : buttons)
        QObject::connect(button, &QPushButton::clicked, window, [h, handler] { (h->*handler)(); });
}

// Update is enabled exactly when the other controls are not, so an entry is finished before
// moving, saving or cancelling. The manual boxes are not switched here.
void EntryPanel::SetBrowse(bool browse) const {
    for (QWidget* w : std::initializer_list<QWidget*>{nextButton, previousButton, enterButton,
                                                      saveButton, saveExitButton, cancelButton,
                                                      sectionCombo})
        w->setEnabled(browse);
    updateButton->setEnabled(!browse);
}

// Focuses the first manual box not hidden, and leaves the focus alone when there is none.
void EntryPanel::FocusFirstShown(const std::vector<LineSlot>& lines, int count) {
    for (int i = 1; i <= count && i < static_cast<int>(lines.size()); ++i) {
        if (!lines[i].manualBox->isHidden()) {
            lines[i].manualBox->setFocus();
            return;
        }
    }
}

}  // namespace corvanel
