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

std::string HeadingsEditorWindow::Cell(int row, int col) const {
    return MaHead.CellText(sheet_, row, col);
}

void HeadingsEditorWindow::Put(int row, int col, const QString& text) {
    if (row < 1) return;  // no line selected
    MaHead.SetCellText(sheet_, row, col, text.toStdString());
}

void HeadingsEditorWindow::Display() {
    switch (mode_) {
        case Mode::Schedules:
            ScheduleDisplay();
            break;
        case Mode::Analysis:
            AnalysisDisplay();
            break;
        default:
            HeadingsDisplay();
            break;
    }
}

void HeadingsEditorWindow::HeadingsDisplay() {
    const SessionState& s = Session();
    const HeadingBlock block =
        DepartmentBlock(std::clamp(s.HeadingNumber, 1, mahead::kDepartments), wideBlocks_);
    ShowBlock(DepartmentUsed, Number, ListTable.Row(mahead::kDepartments), block.first,
              block.last, true);
    const int row = SelectedRow();
    summaryCodeEdits_[1]->setText(row > 0 ? QString::fromStdString(Cell(row, ExpenseCode))
                                          : QString());
    summaryCodeEdits_[2]->setText(row > 0 ? QString::fromStdString(Cell(row, TradingCode))
                                          : QString());
}

void HeadingsEditorWindow::ScheduleDisplay() {
    const HeadingBlock block =
        ScheduleBlock(std::clamp(Session().HeadingNumber, 1, mahead::kHeadingSchedules));
    ShowBlock(ScheduleUsed, Number, mahead::kLastListRow, block.first, block.last, false);
}

void HeadingsEditorWindow::AnalysisDisplay() {
    const HeadingBlock block =
        AnalysisBlock(std::clamp(Session().HeadingNumber, 1, mahead::kAnalysisReports));
    ShowBlock(AnalysisUsed, AnalysisNumber, mahead::kLastListRow, block.first, block.last, true);
}

// The shared display: the last entry number, the step buttons, the block's title and its
// listed lines, then the remembered line selected. Each line is paired with its own sheet
// row, also for analysis reports, whose column D holds an SH code rather than the row.
void HeadingsEditorWindow::ShowBlock(int flagCol, int numberCol, int lastListRow, int firstRow,
                                     int lastRow, bool codeFirst) {
    SessionState& s = Session();
    for (int r = ListTable.Row(1); r <= lastListRow; ++r)
        if (Cell(r, flagCol) != "N") s.LastHeadingNumber = static_cast<int>(MaHead.CellNumber(sheet_, r, numberCol));
    nextButton_->setEnabled(s.HeadingNumber != s.LastHeadingNumber);
    previousButton_->setEnabled(s.HeadingNumber != 1);
    s.FirstRow = firstRow;
    s.LastRow = lastRow;
    departmentLabel_->setText(QString::fromStdString(Cell(firstRow - 1, Text)));

    const int choice = std::max(0, s.ListChoice);
    {
        const QSignalBlocker block(headingList_);
        headingList_->clear();
        headingRowList_->clear();
        for (int r = firstRow; r <= lastRow; ++r) {
            if (Cell(r, Listed) == "N") continue;
            const std::string text = codeFirst ? Cell(r, Code) + " - " + Cell(r, Text)
                                               : Cell(r, Text);
            headingList_->addItem(QString::fromStdString(text));
            headingRowList_->addItem(QString::number(r));
        }
        headingList_->setCurrentRow(-1);
    }
    // No line of this block is chosen yet: the Hide box and the code boxes must not write
    // into the line of the block shown before (a block may list no line at all).
    s.CurrentRow = 0;
    // A remembered position beyond this block's list falls back to its last line.
    if (headingList_->count() > 0)
        headingList_->setCurrentRow(std::min(choice, headingList_->count() - 1));
}

int HeadingsEditorWindow::SelectedRow() const {
    const int i = headingRowList_->currentRow();
    return i >= 0 && i < headingRowList_->count() ? headingRowList_->item(i)->text().toInt() : 0;
}

void HeadingsEditorWindow::OnHeadingChosen() {
    const int i = headingList_->currentRow();
    if (i < 0 || i >= headingRowList_->count()) return;
    SessionState& s = Session();
    headingRowList_->setCurrentRow(i);
    s.CurrentRow = SelectedRow();
    s.ListChoice = i;
    // Loading the boxes runs their change handlers, which write the line back in the
    // stored form (upper case, "H" or empty).
    headingEdit_->setText(QString::fromStdString(Cell(s.CurrentRow, Text)));
    summaryCodeEdits_[1]->setText(QString::fromStdString(Cell(s.CurrentRow, ExpenseCode)));
    summaryCodeEdits_[2]->setText(QString::fromStdString(Cell(s.CurrentRow, TradingCode)));
    hideInPrintCheck_->setChecked(Cell(s.CurrentRow, Hide) == "H");
}

void HeadingsEditorWindow::OnHeadingEdited() {
    SessionState& s = Session();
    s.CurrentRow = SelectedRow();
    Put(s.CurrentRow, Text, headingEdit_->text().toUpper());
}

void HeadingsEditorWindow::OnSummaryCodeEdited(int index) {
    Put(Session().CurrentRow, index == 1 ? ExpenseCode : TradingCode,
        summaryCodeEdits_[index]->text().toUpper());
}

void HeadingsEditorWindow::OnHideInPrintClicked() {
    const int row = Session().CurrentRow;
    if (hideInPrintCheck_->checkState() == Qt::Checked)
        Put(row, Hide, "H");
    else if (hideInPrintCheck_->checkState() == Qt::Unchecked)
        Put(row, Hide, "");
}

}  // namespace corvanel
