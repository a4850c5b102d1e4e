#pragma once
// StatsEntry: the month's statistics of the current site, section by section. Updates go
// into the window's own madata.vts; Save writes madata.vts and the recalculated mareport.vts
// together, under the company lock and only when the files read at opening are unchanged;
// Cancel writes nothing.
#include <QDialog>

#include <vector>

#include "entry/entry_support.h"
#include "entry/statistics_sections.h"
#include "platform/book.h"
#include "platform/read_stamps.h"

class QLabel;
class QListWidget;

namespace corvanel {

class StatisticsEntryWindow : public QDialog, private EntryPanelHandlers {
    Q_OBJECT
public:
    explicit StatisticsEntryWindow(QWidget* parent = nullptr);
    ~StatisticsEntryWindow() override;

    // The window load: reads mahead.vts and madata.vts of SiteFolder and shows the first
    // listed section. False, after a message, when a workbook cannot be read or nothing can
    // be listed; the window must not be shown then.
    bool Load();

    // Opens the window modally over the current site (after the Statistics command's check).
    static void Open(QWidget* parent);

    QLabel* sectionLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QListWidget* sectionNumberList_ = nullptr;
    EntryPanel panel_;  // its save-and-close button is StatsOK, its Cancel StatCancel
    std::vector<LineSlot> lines_;  // 1..25

    Book MaHead, MaData, MaReport;

    void reject() override;

private:
    void Build();
    void ShowSection();
    void OnSectionChosen(int index) override;
    void OnNextClicked() override;
    void OnPreviousClicked() override;
    void OnEnterClicked() override;
    void OnUpdateClicked() override;
    void OnSaveClicked() override;
    void OnSaveExitClicked() override;
    void OnCancelClicked() override;
    bool WriteSection();
    bool SaveFiles();

    std::vector<StatisticsListEntry> entries_;
    ReadStamps read_;  // the files the window read, for the save's check
};

}  // namespace corvanel
