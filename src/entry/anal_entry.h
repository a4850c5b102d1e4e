#pragma once
// AnalEntry: the lines of the site's account analysis reports, four pages of 15 per report.
// Update applies a page's entries to the window's own madata.vts; Save and Save/Exit freeze
// the month's analysis totals and write madata.vts whole, under the company lock and only when
// the files read at opening are unchanged; Cancel writes nothing.
#include <QDialog>

#include <vector>

#include "entry/anal_sections.h"
#include "entry/entry_support.h"
#include "platform/book.h"
#include "platform/read_stamps.h"

class QLabel;

namespace corvanel {

class AnalysisEntryWindow : public QDialog, private EntryPanelHandlers {
    Q_OBJECT
public:
    explicit AnalysisEntryWindow(QWidget* parent = nullptr);
    ~AnalysisEntryWindow() override;

    // The load. False, after a message, when a workbook cannot be read or the site uses no
    // report; the window must not be shown then.
    bool Load();
    static void Open(QWidget* parent);

    QLabel *headingLabel_ = nullptr, *pageLabel_ = nullptr;
    EntryPanel panel_;  // its save-and-close button is AnalOK
    std::vector<LineSlot> lines_;  // 1..15

    Book MaHead, MaDate, MaData;

    void reject() override;

private:
    void Build();
    void ShowSectionPage();
    void OnSectionChosen(int index) override;
    void OnNextClicked() override;
    void OnPreviousClicked() override;
    void OnEnterClicked() override;
    void OnUpdateClicked() override;
    void OnSaveClicked() override;
    void OnSaveExitClicked() override;
    void OnCancelClicked() override;
    bool WritePage();
    bool SaveData(bool busy);

    std::vector<AnalysisListEntry> sections_;
    int lastReport_ = 0;
    int page_ = 0;  // 0..3
    ReadStamps read_;   // the files the window read, for the save's check
};

}  // namespace corvanel
