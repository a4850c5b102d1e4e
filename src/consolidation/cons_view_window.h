#pragma once
// ConsolidatedViewWindow: "View Consolidated Accounts". Each opening builds the consolidated accounts
// afresh in the window's own books and shows them as a locked grid with sheet tabs; there
// is nothing to edit, save or print here.
#include <QDialog>

#include "platform/book.h"

class QPushButton;

namespace corvanel {

class GridView;

class ConsolidatedViewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ConsolidatedViewWindow(QWidget* parent = nullptr);

    // The build. False, after a message, when a workbook cannot be read; the window must
    // not open then.
    bool Load();

    GridView* grid_ = nullptr;  // shows report_
    QPushButton* closeButton_ = nullptr;

    // The grid's report and the build's other books, as ConsolidatedViewBooks holds them.
    Book report_, reportTemplate_, data_, consolidationBook_, params_;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnCloseClicked();
};

// Consolidation > View Consolidation: the window, modal.
void ShowConsolidatedView(QWidget* parent);

}  // namespace corvanel
