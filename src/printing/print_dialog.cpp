#include "printing/print_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <optional>

#include "platform/dialogs.h"
#include "platform/printers.h"
#include "session/session_state.h"

namespace corvanel::printing {

namespace {

constexpr double kTwip = 1.0 / 15;  // pixels per twip at 96 dpi

QString Q(const std::string& s) { return QString::fromStdString(s); }

template <typename W>
W* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    W* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(int(left * kTwip), int(top * kTwip), int(width * kTwip), int(height * kTwip));
    return w;
}

class Printcopies : public QDialog {
public:
    Printcopies(const PrintDialogSpec& spec, const std::function<void(const PrintRequest&)>& print,
                const std::function<void()>& pageSetup)
        : spec_(spec), print_(print), pageSetup_(pageSetup) {
        setObjectName("Printcopies");
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setFixedSize(int(6690 * kTwip), int(4455 * kTwip));
        QFont bold = font();
        bold.setBold(true);
        Label5 = Place<QLabel>(this, "Label5", 240, 120, 2295, 255);
        Label5->setText("Select printer:");
        Label5->setFont(bold);
        Combo1 = Place<QComboBox>(this, "Combo1", 240, 360, 3375, 315);
        Label2 = Place<QLabel>(this, "Label2", 240, 840, 2775, 255);
        Label2->setFont(bold);
        Depts = Place<QListWidget>(this, "Depts", 240, 1080, 3255, 2400);
        Depts->setSelectionMode(QAbstractItemView::SingleSelection);
        Frame1 = Place<QGroupBox>(this, "Frame1", 3720, 1080, 2775, 1935);
        Frame1->setTitle("Print Options:");
        Label1 = Place<QLabel>(Frame1, "Label1", 240, 360, 1935, 255);
        Label1->setText("Number of copies");
        Text1 = Place<QLineEdit>(this, "Text1", 5760, 1440, 375, 315);
        Text1->setText("1");
        PrintAll = Place<QCheckBox>(this, "PrintAll", 3960, 2040, 1935, 255);
        PrintSum = Place<QCheckBox>(this, "PrintSum", 3960, 2400, 2055, 255);
        PrintSum->setText("Include summary codes");
        OK = Place<QPushButton>(this, "OK", 5280, 3240, 1095, 375);
        OK->setText("OK");
        OK->setDefault(true);
        Cancel = Place<QPushButton>(this, "Cancel", 5280, 3720, 1095, 375);
        Cancel->setText("Cancel");
        Margins = Place<QPushButton>(this, "Margins", 240, 3720, 1935, 375);
        Margins->setText("Page Setup...");
        Load();
        connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
        connect(Depts, &QListWidget::itemDoubleClicked, this, [this] { OK_Click(); });
        connect(PrintAll, &QCheckBox::toggled, this, [this] { PrintAll_Click(); });
        connect(Margins, &QPushButton::clicked, this, [this] { if (pageSetup_) pageSetup_(); });
        connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
        connect(Text1, &QLineEdit::textChanged, this,
                [](const QString& t) { Session().Copies = std::max(ParseCopies(t.toStdString()), 0); });
    }

    bool closedByBox = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        closedByBox = true;
        QDialog::closeEvent(e);
    }
    void reject() override {  // Escape is Cancel
        if (!closedByBox) Cancel_Click();
        else QDialog::reject();
    }

private:
    void Load() {
        setWindowTitle(Q(spec_.caption));
        if (spec_.printerSelection) {
            const std::string current = CurrentPrinter();
            int previous = -1;
            for (const std::string& name : InstalledPrinters()) {
                if (previous < 0 && name == current) previous = Combo1->count();
                Combo1->addItem(Q(name));
            }
            Session().PreviousPrinterIndex = std::max(previous, 0);
            Combo1->setCurrentIndex(previous);
        } else {
            Label5->hide();
            Combo1->hide();
        }
        Label2->setText(Q(spec_.listLabel));
        PrintAll->setText(Q(spec_.allCaption));
        PrintSum->setVisible(spec_.showSummaries);
        for (const std::string& e : spec_.entries) Depts->addItem(Q(e));
        if (Depts->count() > 0) Depts->setCurrentRow(0);
        Session().Copies = 1;
    }

    void PrintAll_Click() {
        const bool on = !PrintAll->isChecked();
        Depts->setEnabled(on);
        Label2->setEnabled(on);
    }

    void OK_Click() {
        PrintRequest r;
        r.copies = ParseCopies(Text1->text().toStdString());
        if (r.copies < 0) {
            TheDialogs().Msg("The number of copies must be a whole number from 0 to 99.",
                             spec_.caption, Buttons::OK, Icon::Exclamation);
            return;
        }
        if (spec_.printerSelection && Combo1->currentIndex() >= 0)
            SetCurrentPrinter(Combo1->currentText().toStdString());
        if (CurrentPrinter() == kPdfFilePrinter) {
            const std::optional<std::string> path =
                AskPdfPath(spec_.document.empty() ? spec_.caption : spec_.document, spec_.caption);
            if (!path) return;
            r.pdfPath = *path;
        }
        r.all = PrintAll->isChecked();
        r.index = Depts->currentRow();
        if (r.index >= 0 && Depts->currentItem()) r.entry = Depts->currentItem()->text().toStdString();
        else r.index = -1;
        r.summaries = PrintSum->isVisible() && PrintSum->isChecked();
        if (print_) print_(r);
    }

    void Cancel_Click() {
        if (spec_.printerSelection && Combo1->count() > 0) {
            Combo1->setCurrentIndex(Session().PreviousPrinterIndex);
            SetCurrentPrinter(Combo1->currentText().toStdString());
        }
        QDialog::reject();
    }

    PrintDialogSpec spec_;
    std::function<void(const PrintRequest&)> print_;
    std::function<void()> pageSetup_;
    QLabel *Label5, *Label2, *Label1;
    QComboBox* Combo1;
    QListWidget* Depts;
    QGroupBox* Frame1;
    QLineEdit* Text1;
    QCheckBox *PrintAll, *PrintSum;
    QPushButton *OK, *Cancel, *Margins;
};

}  // namespace

std::optional<std::string> AskPdfPath(const std::string& document, const std::string& title) {
    const QString offered = QDir(Q(PdfPrinterFolder())).filePath(Q(document) + ".pdf");
    std::optional<std::string> path =
        TheDialogs().Input("Save the print as the PDF file:", title, offered.toStdString());
    if (!path || path->find_first_not_of(' ') == std::string::npos) return std::nullopt;
    if (!Q(*path).endsWith(".pdf", Qt::CaseInsensitive)) *path += ".pdf";
    return path;
}

int ParseCopies(const std::string& text) {
    const QString t = QString::fromStdString(text).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= 0 && n <= 99 ? n : -1;
}

PrintDialogEnd ShowPrintDialog(const PrintDialogSpec& spec,
                               const std::function<void(const PrintRequest&)>& print,
                               const std::function<void()>& pageSetup) {
    Printcopies dialog(spec, print, pageSetup);
    TheDialogs().ShowModal(dialog);
    return dialog.closedByBox ? PrintDialogEnd::Closed : PrintDialogEnd::Cancel;
}

}  // namespace corvanel::printing
