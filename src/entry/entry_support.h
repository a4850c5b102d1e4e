#pragma once
// What the entry windows share: number texts, amount parsing, writing a window's workbooks
// together, the report recalculation after a data save, and the row of line slots
// (label, ledger box, manual box, total box) that statistics, schedule and analysis entry
// show.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "session/amounts.h"  // ParseAmount, NotAnAmount: the amount reader of every entry window

class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace corvanel {

class Book;

// A stored figure as the windows show it: plain decimal, no thousands separator, up to 15
// significant digits ("12.5", "-300", "0"), in the company's number format (AmountText).
std::string NumberText(double n);

// Writes the books all or none (each is staged beside its target, then all are renamed
// into place; a failure puts back what was replaced). Paths are whole file paths.
void WriteBooksTogether(const std::vector<std::pair<Book*, std::string>>& books);

// Reads the site's mareport.vts into report and recalculates it against data (the madata.vts
// about to be written, or just written), leaving the computed values in report.
void RecalcReportOn(Book& report, const Book& data, const std::string& siteFolder);

// Twips of the window layouts to pixels (15 twips a pixel at the usual 96 dpi).
int Px(int twips);

// Selects the first 20 characters of a box, so that typing replaces what it shows.
void SelectFirst20(QLineEdit* box);

// One line of an entry window: its label and three boxes, named as control arrays
// ("Label4(3)", "Text1(3)", ...). The manual box turns Return into a Tab.
struct LineSlot {
    QLabel* caption = nullptr;
    QLineEdit* ledgerBox = nullptr;  // ledger figure, never editable
    QLineEdit* manualBox = nullptr;  // manual entry
    QLineEdit* totalBox = nullptr;   // total, never editable
    void Show(bool showCaption, bool showBoxes);
    void Place(int topTwips);
};

struct SlotColumns {
    int label, labelWidth, ledger, manual, total;  // lefts and the label's width, twips
    int totalWidth = 975;                          // the total's box, twips
    int boxWidth = 975;                            // the other two boxes, twips
};

// An amount in a total's box in the finest form the box shows whole: pence with thousands,
// whole pounds with thousands, then bare whole pounds.
void ShowTotal(QLineEdit* box, double amount);

// Builds count slots (numbered from 1) on parent.
std::vector<LineSlot> MakeLineSlots(QWidget* parent, int count, const SlotColumns& cols);

// The amounts typed in the manual boxes of slots 1..count, by slot (index 0 unused). An
// empty box counts 0 and then shows "0". A shown box whose text is no amount is refused:
// the message, titled `title`, names the text and the line, the box gets the focus, and
// nullopt comes back, so that nothing is written. A hidden box holds nothing the user
// typed: one that is no amount gives no value, and its cell is left as it is.
std::optional<std::vector<std::optional<double>>> TypedAmounts(const std::vector<LineSlot>& lines,
                                                               int count, const std::string& title);

// The column headings over the three boxes: "Cum NL Entry", "Manual Entry/Adj",
// "Cum Total Entry", named Label1 to Label3.
void MakeBoxHeadings(QWidget* parent, const SlotColumns& cols, int topTwips, int heightTwips);

// Makes Return (or Enter) in the box move the focus on as Tab does.
void ReturnMovesOn(QLineEdit* box);

// The frame of an entry window: named, captioned, a title with a close box and no minimise
// or maximise box; of fixed size when one is given (twips).
void EntryFrame(QDialog& w, const char* name, const std::string& caption, int widthTwips = 0,
                int heightTwips = 0);

// A button of an entry window, placed in twips, never a default button by itself.
QPushButton* EntryButton(QWidget* parent, const char* name, const char* text, int left = 0,
                         int top = 0, int width = 1095, int height = 375);

// A message of an entry window; its answer goes to Answer.
void Tell(const std::string& text, const std::string& title, Icon icon = Icon::Exclamation);
// The "Setup Error" refusal when there is nothing to show.
void SetupError(const std::string& text);

// Reads the company's maparam.vts; false, after telling the user why, when it cannot.
bool ReadCompanyParam(Book& param, const std::string& title);

// Loads a window and, when its Load succeeded, shows it modally.
template <class Window>
void OpenLoaded(QWidget* parent) {
    Window window(parent);
    if (window.Load()) TheDialogs().ShowModal(window);
}

// The section list and buttons that statistics and account analysis entry share, in their
// places: Next, Previous, Enter, Update, Save, the save-and-close button and Cancel (the
// window's default).
struct EntryPanel {
    QGroupBox* frame = nullptr;
    QComboBox* sectionCombo = nullptr;
    QPushButton *nextButton = nullptr, *previousButton = nullptr, *enterButton = nullptr,
                *updateButton = nullptr, *saveButton = nullptr, *saveExitButton = nullptr,
                *cancelButton = nullptr;
    // Browsing: the list, navigation, Enter and the saves; entering: Update only.
    void SetBrowse(bool browse) const;
    // The first shown manual box of slots 1..count gets the focus.
    static void FocusFirstShown(const std::vector<LineSlot>& lines, int count);
};
EntryPanel MakeEntryPanel(QDialog* parent, const char* saveExitName, const char* cancelName);

// What the panel's list and buttons run in the window that shows it.
class EntryPanelHandlers {
public:
    virtual ~EntryPanelHandlers() = default;
    virtual void OnSectionChosen(int index) = 0;
    virtual void OnNextClicked() = 0;
    virtual void OnPreviousClicked() = 0;
    virtual void OnEnterClicked() = 0;
    virtual void OnUpdateClicked() = 0;
    virtual void OnSaveClicked() = 0;
    virtual void OnSaveExitClicked() = 0;
    virtual void OnCancelClicked() = 0;
};
// Connects the panel's list and buttons to handlers for as long as window lives.
void ConnectEntryPanel(const EntryPanel& panel, QObject* window, EntryPanelHandlers& handlers);

}  // namespace corvanel
