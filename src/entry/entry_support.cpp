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

void WriteBooksTogether(const std::vector<std::pair<Book*, std::string>>& books) {
    FileSet files;
    for (const auto& [book, path] : books) files.StageBook(*book, path);
    files.Commit();
}

void RecalcReportOn(Book& report, const Book& data, const std::string& siteFolder) {
    report.ReadFile(siteFolder + "mareport.vts");
    report.BindExternal("madata.vts", &data);
    report.Recalc();
    report.BindExternal("madata.vts", nullptr);
}

int Px(int twips) { return (twips + 7) / 15; }

void SelectFirst20(QLineEdit* box) { box->setSelection(0, 20); }

void ShowTotal(QLineEdit* box, double amount) {
    for (const char* format : {"#,##0.00", "#,##0", "0"}) {
        box->setText(QString::fromStdString(FormatNumber(amount, format)));
        if (LineEditWidth(*box, box->text()) <= box->width()) return;
    }
}

void LineSlot::Show(bool label, bool boxes) {
    Label4->setVisible(label);
    Text1->setVisible(boxes);
    Text2->setVisible(boxes);
    Text3->setVisible(boxes);
}

void LineSlot::Place(int topTwips) {
    const int top = Px(topTwips);
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Text1),
                       static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text3)})
        w->move(w->x(), top);
}

namespace {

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
        return true;
    }
};

QLineEdit* Box(QWidget* parent, const QString& name, int left, bool readOnly, int width = 975) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setGeometry(Px(left), 0, Px(width), Px(285));
    if (readOnly) {
        box->setReadOnly(true);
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
    std::vector<LineSlot> lines(count + 1);
    for (int i = 1; i <= count; ++i) {
        const QString n = "(" + QString::number(i) + ")";
        LineSlot& s = lines[i];
        s.Label4 = new QLabel(parent);
        s.Label4->setObjectName("Label4" + n);
        s.Label4->setGeometry(Px(cols.label), 0, Px(cols.labelWidth), Px(255));
        QFont narrow("Arial");
        narrow.setPointSizeF(8.25);
        s.Label4->setFont(narrow);
        s.Text1 = Box(parent, "Text1" + n, cols.text1, true, cols.boxWidth);
        s.Text2 = Box(parent, "Text2" + n, cols.text2, false, cols.boxWidth);
        s.Text3 = Box(parent, "Text3" + n, cols.text3, true, cols.text3Width);
        QPalette grey = s.Text3->palette();
        grey.setColor(QPalette::Text, QColor(128, 128, 128));
        grey.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
        s.Text3->setPalette(grey);
        ReturnMovesOn(s.Text2);
        s.Show(false, false);
    }
    return lines;
}

std::optional<std::vector<std::optional<double>>> TypedAmounts(const std::vector<LineSlot>& lines,
                                                               int count, const std::string& title) {
    std::vector<std::optional<double>> out(count + 1);
    for (int i = 1; i <= count && i < static_cast<int>(lines.size()); ++i) {
        QLineEdit* box = lines[i].Text2;
        const std::string text = box->text().toStdString();
        out[i] = text.empty() ? std::optional<double>(0) : ParseAmount(text);
        if (out[i] || box->isHidden()) continue;
        Tell(NotAnAmount(text) + " for " + lines[i].Label4->text().toStdString(), title);
        box->setFocus();
        SelectFirst20(box);
        return std::nullopt;
    }
    for (int i = 1; i <= count && i < static_cast<int>(lines.size()); ++i)
        if (lines[i].Text2->text().isEmpty()) lines[i].Text2->setText("0");
    return out;
}

void MakeBoxHeadings(QWidget* parent, const SlotColumns& cols, int topTwips, int heightTwips) {
    const char* texts[] = {"Cum NL Entry", "Manual Entry/Adj", "Cum Total Entry"};
    const int lefts[] = {cols.text1, cols.text2, cols.text3};
    const int widths[] = {cols.boxWidth, cols.boxWidth, cols.text3Width};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(texts[i], parent);
        label->setObjectName("Label" + QString::number(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setGeometry(Px(lefts[i]), Px(topTwips), Px(widths[i]), Px(heightTwips));
    }
}

void ReturnMovesOn(QLineEdit* box) {
    box->installEventFilter(new ReturnAsTab(box));
}

void EntryFrame(QDialog& w, const char* name, const std::string& caption, int widthTwips,
                int heightTwips) {
    w.setObjectName(name);
    w.setWindowTitle(QString::fromStdString(caption));
    w.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    if (widthTwips > 0) w.setFixedSize(Px(widthTwips), Px(heightTwips));
}

QPushButton* EntryButton(QWidget* parent, const char* name, const char* text, int left, int top,
                         int width, int height) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (left || top) b->setGeometry(Px(left), Px(top), Px(width), Px(height));
    b->setAutoDefault(false);
    return b;
}

void Tell(const std::string& text, const std::string& title, Icon icon) {
    Session().Answer = std::to_string(TheDialogs().Msg(text, title, Buttons::OK, icon));
}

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
    p.Frame1 = new QGroupBox("Section", parent);
    p.Frame1->setObjectName("Frame1");
    p.Frame1->setGeometry(Px(7560), Px(720), Px(3975), Px(1455));
    p.Combo1 = new QComboBox(p.Frame1);
    p.Combo1->setObjectName("Combo1");
    p.Combo1->setGeometry(Px(240), Px(360), Px(3495), Px(315));
    p.NextButton = EntryButton(parent, "NextButton", "Next", 8160, 1560);
    p.Previous = EntryButton(parent, "Previous", "Previous", 9840, 1560);
    p.Enter = EntryButton(parent, "Enter", "Enter", 8160, 3000);
    p.Update = EntryButton(parent, "Update", "Update", 8160, 3480);
    p.Save = EntryButton(parent, "Save", "Save", 8160, 4320);
    p.SaveExit = EntryButton(parent, saveExitName, "Save/Exit", 8160, 4800);
    p.Cancel = EntryButton(parent, cancelName, "Cancel", 9840, 4800);
    p.Cancel->setDefault(true);
    return p;
}

void EntryPanel::SetBrowse(bool browse) const {
    for (QWidget* w : std::initializer_list<QWidget*>{NextButton, Previous, Enter, Save, SaveExit,
                                                      Cancel, Combo1})
        w->setEnabled(browse);
    Update->setEnabled(!browse);
}

void EntryPanel::FocusFirstShown(const std::vector<LineSlot>& lines, int count) {
    for (int i = 1; i <= count && i < static_cast<int>(lines.size()); ++i) {
        if (!lines[i].Text2->isHidden()) {
            lines[i].Text2->setFocus();
            return;
        }
    }
}

}  // namespace corvanel
