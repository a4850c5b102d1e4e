// The headings editor's displays of a block and the editing of its selected line. Every
// change is written into the loaded book at once; nothing reaches the file before Save.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <string>

#include "mapping/heading_blocks.h"
#include "mapping/headings_editor.h"
#include "session/session_state.h"
#include "workbooks/mahead.h"

namespace corvanel {

namespace {
using namespace mahead::line_col;
using mahead::list_col::AnalysisNumber, mahead::list_col::AnalysisUsed,
    mahead::list_col::DepartmentUsed, mahead::list_col::Number, mahead::list_col::ScheduleUsed;
using mahead::ListTable;
}  // namespace

std::string Headings::Cell(int row, int col) const { return MaHead.CellText(sheet_, row, col); }

void Headings::Put(int row, int col, const QString& text) {
    if (row < 1) return;  // no line selected
    MaHead.SetCellText(sheet_, row, col, text.toStdString());
}

void Headings::Display() {
    switch (mode_) {
        case Mode::Schedules: SchedDisplay(); break;
        case Mode::Analysis: AnalDisplay(); break;
        default: HeadsDisplay(); break;
    }
}

void Headings::HeadsDisplay() {
    const SessionState& s = Session();
    const HeadingBlock block =
        DepartmentBlock(std::clamp(s.HeadingNumber, 1, mahead::kDepartments), wideBlocks_);
    ShowBlock(DepartmentUsed, Number, ListTable.Row(mahead::kDepartments), block.first,
              block.last, true);
    const int row = SelectedRow();
    Text2[1]->setText(row > 0 ? QString::fromStdString(Cell(row, ExpenseCode)) : QString());
    Text2[2]->setText(row > 0 ? QString::fromStdString(Cell(row, TradingCode)) : QString());
}

void Headings::SchedDisplay() {
    const HeadingBlock block =
        ScheduleBlock(std::clamp(Session().HeadingNumber, 1, mahead::kHeadingSchedules));
    ShowBlock(ScheduleUsed, Number, mahead::kLastListRow, block.first, block.last, false);
}

void Headings::AnalDisplay() {
    const HeadingBlock block =
        AnalysisBlock(std::clamp(Session().HeadingNumber, 1, mahead::kAnalysisReports));
    ShowBlock(AnalysisUsed, AnalysisNumber, mahead::kLastListRow, block.first, block.last, true);
}

// The shared display: the last entry number, the step buttons, the block's title and its
// listed lines, then the remembered line selected. Each line is paired with its own sheet
// row, also for analysis reports, whose column D holds an SH code rather than the row.
void Headings::ShowBlock(int flagCol, int numberCol, int lastListRow, int firstRow,
                         int lastRow, bool codeFirst) {
    SessionState& s = Session();
    for (int r = ListTable.Row(1); r <= lastListRow; ++r)
        if (Cell(r, flagCol) != "N") s.LastHeadingNumber = static_cast<int>(MaHead.CellNumber(sheet_, r, numberCol));
    NextButton->setEnabled(s.HeadingNumber != s.LastHeadingNumber);
    Previous->setEnabled(s.HeadingNumber != 1);
    s.FirstRow = firstRow;
    s.LastRow = lastRow;
    Department->setText(QString::fromStdString(Cell(firstRow - 1, Text)));

    const int choice = std::max(0, QString::fromStdString(s.ListChoice).toInt());
    {
        const QSignalBlocker block(List1);
        List1->clear();
        List2->clear();
        for (int r = firstRow; r <= lastRow; ++r) {
            if (Cell(r, Listed) == "N") continue;
            const std::string text = codeFirst ? Cell(r, Code) + " - " + Cell(r, Text)
                                               : Cell(r, Text);
            List1->addItem(QString::fromStdString(text));
            List2->addItem(QString::number(r));
        }
        List1->setCurrentRow(-1);
    }
    // No line of this block is chosen yet: the Hide box and the code boxes must not write
    // into the line of the block shown before (a block may list no line at all).
    s.CurrentRow = 0;
    // A remembered position beyond this block's list falls back to its last line.
    if (List1->count() > 0) List1->setCurrentRow(std::min(choice, List1->count() - 1));
}

int Headings::SelectedRow() const {
    const int i = List2->currentRow();
    return i >= 0 && i < List2->count() ? List2->item(i)->text().toInt() : 0;
}

void Headings::List1_Click() {
    const int i = List1->currentRow();
    if (i < 0 || i >= List2->count()) return;
    SessionState& s = Session();
    List2->setCurrentRow(i);
    s.CurrentRow = SelectedRow();
    s.ListChoice = std::to_string(i);
    // Loading the boxes runs their change handlers, which write the line back in the
    // stored form (upper case, "H" or empty).
    Text1->setText(QString::fromStdString(Cell(s.CurrentRow, Text)));
    Text2[1]->setText(QString::fromStdString(Cell(s.CurrentRow, ExpenseCode)));
    Text2[2]->setText(QString::fromStdString(Cell(s.CurrentRow, TradingCode)));
    Check1->setChecked(Cell(s.CurrentRow, Hide) == "H");
}

void Headings::Text1_Change() {
    SessionState& s = Session();
    s.CurrentRow = SelectedRow();
    Put(s.CurrentRow, Text, Text1->text().toUpper());
}

void Headings::Text2_Change(int index) {
    Put(Session().CurrentRow, index == 1 ? ExpenseCode : TradingCode, Text2[index]->text().toUpper());
}

void Headings::Check1_Click() {
    const int row = Session().CurrentRow;
    if (Check1->checkState() == Qt::Checked) Put(row, Hide, "H");
    else if (Check1->checkState() == Qt::Unchecked) Put(row, Hide, "");
}

}  // namespace corvanel
