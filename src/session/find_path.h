#pragma once
// PathPickerWindow: the modal path dialog. Its mode gives the caption, the note and the path
// offered (DefaultFolder and DefaultFileName, or LastFolder for the backup), which the user
// may type over or browse for. OK hands the path back in PickedPath (and LastFolder) and
// Picked() is true; Cancel and the close box change nothing.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

// What the path is for.
enum class PathPickerMode {
    ExportTextFile,
    ExportExcelFile,
    ExportNominalBalances,
    ExportWeeklyControls,
    ExportUnmappedCodes,
    ExportConsolidationFile,  // the site's file for a consolidation elsewhere
    ExportConsolidatedFile,   // the consolidated company's file
    ExportMapping,
    ExportComposite,
    ExportHeadings,
    ExportChartData,
    ExportScheduleHistoryCurrentYear,
    ExportScheduleHistoryLastYear,
    ExportHistory,
    ExportBudget,
    ExportCompositeExtract,
    ImportBudgetsFromPelgrave,
    ImportBudgetsFromExcel,
    Backup,  // the folder the backup writes to
};

class PathPickerWindow : public QDialog {
    Q_OBJECT
public:
    PathPickerWindow(QWidget* parent, PathPickerMode mode);

    QLabel* promptLabel_ = nullptr;
    QLineEdit* pathEdit_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* noteLabel_ = nullptr;

    // True once OK handed a path back.
    bool Picked() const { return picked_; }

private:
    void Load();
    void OnBrowseClicked();
    void OnOkClicked();

    PathPickerMode mode_;
    bool picked_ = false;
};

}  // namespace corvanel
