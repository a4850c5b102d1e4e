/*
 * Shows the modal print window and turns its controls into a PrintRequest for the caller's `print`
 * function. OK checks the copies, makes the chosen printer current, asks for a PDF name if needed
 * and calls `print`, leaving the window open for another round. The session shares two values with
 * it: Copies, which follows the typing, and PreviousPrinterIndex, which Cancel uses to go back.
 * How the window was left is read from closedByBox after the modal call returns.
 */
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

// Positions are in twips and count from the parent's corner: 240 becomes 16 pixels and 3375
// becomes 225. The parent owns the widget, so nothing here deletes it.
template <typename W>
W* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    W* w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(int(left * kTwip), int(top * kTwip), int(width * kTwip), int(height * kTwip));
    return w;
}

// Keeps its own copies of the spec and of both callbacks, so it does not depend on the caller's
// objects while it is open.
class PrintCopiesWindow : public QDialog {
public:
    PrintCopiesWindow(const PrintDialogSpec& spec,
                      const std::function<void(const PrintRequest&)>& print,
                      const std::function<void()>& pageSetup)
        : spec_(spec), print_(print), pageSetup_(pageSetup) {
        setObjectName("Printcopies");
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setFixedSize(int(6690 * kTwip), int(4455 * kTwip));
        QFont bold = font();
        bold.setBold(true);
        printerLabel_ = Place<QLabel>(this, "Label5", 240, 120, 2295, 255);
        printerLabel_->setText("Select printer:");
        printerLabel_->setFont(bold);
        printerCombo_ = Place<QComboBox>(this, "Combo1", 240, 360, 3375, 315);
        listLabel_ = Place<QLabel>(this, "Label2", 240, 840, 2775, 255);
        listLabel_->setFont(bold);
        entryList_ = Place<QListWidget>(this, "Depts", 240, 1080, 3255, 2400);
        entryList_->setSelectionMode(QAbstractItemView::SingleSelection);
        optionsFrame_ = Place<QGroupBox>(this, "Frame1", 3720, 1080, 2775, 1935);
        optionsFrame_->setTitle("Print Options:");
        copiesLabel_ = Place<QLabel>(optionsFrame_, "Label1", 240, 360, 1935, 255);
        copiesLabel_->setText("Number of copies");
        // A child of the window, not of the frame, so it counts from the window's corner. The
        // label's 240, 360 inside the frame at 3720, 1080 comes to 3960, 1440, level with this
        // box. Being created after the frame, it lies on top of it.
        copiesEdit_ = Place<QLineEdit>(this, "Text1", 5760, 1440, 375, 315);
        copiesEdit_->setText("1");
        printAllCheck_ = Place<QCheckBox>(this, "PrintAll", 3960, 2040, 1935, 255);
        summariesCheck_ = Place<QCheckBox>(this, "PrintSum", 3960, 2400, 2055, 255);
        summariesCheck_->setText("Include summary codes");
        okButton_ = Place<QPushButton>(this, "OK", 5280, 3240, 1095, 375);
        okButton_->setText("OK");
        okButton_->setDefault(true);
        cancelButton_ = Place<QPushButton>(this, "Cancel", 5280, 3720, 1095, 375);
        cancelButton_->setText("Cancel");
        pageSetupButton_ = Place<QPushButton>(this, "Margins", 240, 3720, 1935, 375);
        pageSetupButton_->setText("Page Setup...");
        // Filled before the signals are connected, so setting the first values runs no handler.
        Load();
        connect(okButton_, &QPushButton::clicked, this, [this] { OnOkClicked(); });
        connect(entryList_, &QListWidget::itemDoubleClicked, this, [this] { OnOkClicked(); });
        connect(printAllCheck_, &QCheckBox::toggled, this, [this] { OnPrintAllToggled(); });
        connect(pageSetupButton_, &QPushButton::clicked, this,
                [this] { if (pageSetup_) pageSetup_(); });
        connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancelClicked(); });
        // Text that is no valid number gives -1, which is stored as 0, so the session never holds
        // a negative count from here.
        connect(copiesEdit_, &QLineEdit::textChanged, this,
                [](const QString& t) { Session().Copies = std::max(ParseCopies(t.toStdString()), 0); });
    }

    // Stays false for Cancel and Escape; ShowPrintDialog turns it into its result.
    bool closedByBox = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        // Set before the base class runs, because QDialog::closeEvent calls reject(), which must
        // see that the close box was used and leave the chosen printer alone.
        closedByBox = true;
        QDialog::closeEvent(e);
    }
    void reject() override {  // Escape is Cancel
        if (!closedByBox) OnCancelClicked();
        else QDialog::reject();
    }

private:
    void Load() {
        setWindowTitle(Q(spec_.caption));
        if (spec_.printerSelection) {
            const std::string current = CurrentPrinter();
            int previous = -1;
            for (const std::string& name : InstalledPrinters()) {
                // The count before the item is added is the index it will get. With duplicate
                // names the first match is kept.
                if (previous < 0 && name == current) previous = printerCombo_->count();
                printerCombo_->addItem(Q(name));
            }
            Session().PreviousPrinterIndex = std::max(previous, 0);
            // Qt selects the first item as soon as one is added. If the current printer is not in
            // the list, -1 clears that selection, and OK then leaves the current printer
            // unchanged.
            printerCombo_->setCurrentIndex(previous);
        } else {
            printerLabel_->hide();
            printerCombo_->hide();
        }
        listLabel_->setText(Q(spec_.listLabel));
        printAllCheck_->setText(Q(spec_.allCaption));
        summariesCheck_->setVisible(spec_.showSummaries);
        for (const std::string& e : spec_.entries) entryList_->addItem(Q(e));
        // With an empty list no row is selected, and the request carries index -1 and an empty
        // entry.
        if (entryList_->count() > 0) entryList_->setCurrentRow(0);
        Session().Copies = 1;
    }

    void OnPrintAllToggled() {
        const bool on = !printAllCheck_->isChecked();
        entryList_->setEnabled(on);
        listLabel_->setEnabled(on);
    }

    void OnOkClicked() {
        PrintRequest r;
        r.copies = ParseCopies(copiesEdit_->text().toStdString());
        // Checked first, so a wrong number changes no printer and asks for no file. 0 is accepted
        // and passed on.
        if (r.copies < 0) {
            TheDialogs().Msg("The number of copies must be a whole number from 0 to 99.",
                             spec_.caption, Buttons::OK, Icon::Exclamation);
            return;
        }
        if (spec_.printerSelection && printerCombo_->currentIndex() >= 0)
            SetCurrentPrinter(printerCombo_->currentText().toStdString());
        // Asked after the switch above, so it tests the printer just chosen. Cancelling the file
        // name returns to the open window, with that printer still current.
        if (CurrentPrinter() == kPdfFilePrinter) {
            const std::optional<std::string> path =
                AskPdfPath(spec_.document.empty() ? spec_.caption : spec_.document, spec_.caption);
            if (!path) return;
            r.pdfPath = *path;
        }
        r.all = printAllCheck_->isChecked();
        // The selection is sent even when "print all" is ticked, so `print` has to look at `all`
        // first.
        r.index = entryList_->currentRow();
        if (r.index >= 0 && entryList_->currentItem())
            r.entry = entryList_->currentItem()->text().toStdString();
        else r.index = -1;
        // A box the spec hides counts as not ticked.
        r.summaries = summariesCheck_->isVisible() && summariesCheck_->isChecked();
        if (print_) print_(r);
    }

    void OnCancelClicked() {
        // Without a printer list the window has changed no printer, so there is none to put back.
        if (spec_.printerSelection && printerCombo_->count() > 0) {
            printerCombo_->setCurrentIndex(Session().PreviousPrinterIndex);
            SetCurrentPrinter(printerCombo_->currentText().toStdString());
        }
        // The base version is named outright: the override above calls this method, and calling it
        // from here would go round without end.
        QDialog::reject();
    }

    PrintDialogSpec spec_;
    std::function<void(const PrintRequest&)> print_;
    std::function<void()> pageSetup_;
    QLabel *printerLabel_, *listLabel_, *copiesLabel_;
    QComboBox* printerCombo_;
    QListWidget* entryList_;
    QGroupBox* optionsFrame_;
    QLineEdit* copiesEdit_;
    QCheckBox *printAllCheck_, *summariesCheck_;
    QPushButton *okButton_, *cancelButton_, *pageSetupButton_;
};

}  // namespace

std::optional<std::string> AskPdfPath(const std::string& document, const std::string& title) {
    const QString offered = QDir(Q(PdfPrinterFolder())).filePath(Q(document) + ".pdf");
    std::optional<std::string> path =
        TheDialogs().Input("Save the print as the PDF file:", title, offered.toStdString());
    // A name of nothing but blanks is treated like Cancel.
    if (!path || path->find_first_not_of(' ') == std::string::npos) return std::nullopt;
    // Case is ignored: "Report.PDF" stays as typed, "Report" becomes "Report.pdf".
    if (!Q(*path).endsWith(".pdf", Qt::CaseInsensitive)) *path += ".pdf";
    return path;
}

int ParseCopies(const std::string& text) {
    const QString t = QString::fromStdString(text).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    // " 12 " gives 12; an empty text, "2.5" and "100" give -1.
    return ok && n >= 0 && n <= 99 ? n : -1;
}

PrintDialogEnd ShowPrintDialog(const PrintDialogSpec& spec,
                               const std::function<void(const PrintRequest&)>& print,
                               const std::function<void()>& pageSetup) {
    // The window lives on this stack frame, so closedByBox can still be read after it has closed.
    PrintCopiesWindow dialog(spec, print, pageSetup);
    TheDialogs().ShowModal(dialog);
    return dialog.closedByBox ? PrintDialogEnd::Closed : PrintDialogEnd::Cancel;
}

}  // namespace corvanel::printing
