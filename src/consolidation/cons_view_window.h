#pragma once
// ConsView: "View Consolidated Accounts". Each opening builds the consolidated accounts
// afresh in the window's own books and shows them as a locked grid with sheet tabs; there
// is nothing to edit, save or print here.
#include <QDialog>

#include "platform/book.h"

class QPushButton;

namespace corvanel {

class GridView;

class ConsView : public QDialog {
    Q_OBJECT
public:
    explicit ConsView(QWidget* parent = nullptr);

    // The build. False, after a message, when a workbook cannot be read; the window must
    // not open then.
    bool Load();

    GridView* Grid = nullptr;  // shows MaReport
    QPushButton* Cancel = nullptr;

    Book MaReport, Temp, MaData, MaCons, MaParam;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Cancel_Click();
};

// Consolidation > View Consolidation: the window, modal.
void ShowConsolidatedView(QWidget* parent);

}  // namespace corvanel
