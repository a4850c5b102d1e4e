#pragma once
// ChartProfileEditor: the modeless editor of the chart profiles ("Chart Profiles"), which hands
// the selected profile to the chart data window.
#include <vector>

#include "charts/profile_editor.h"

class QCheckBox;
class QLineEdit;

namespace corvanel::charts {

class ChartProfileEditor : public ProfileEditor {
    Q_OBJECT
public:
    explicit ChartProfileEditor(QWidget* parent = nullptr);

    // The window's load; false when maprofile.vts cannot be read (a message was shown).
    bool Load();

    // One of each per line; the ranges hold MA codes.
    std::vector<QLineEdit*> range1FromEdits_, range1ToEdits_;
    std::vector<QComboBox*> operatorCombos_;
    std::vector<QLineEdit*> range2FromEdits_, range2ToEdits_;
    std::vector<QLineEdit*> axisLabelEdits_;
    std::vector<QCheckBox*> reverseSignChecks_;

protected:
    void ShowOwnFields(int line) override;
    void StoreOwnFields(int line) override;
    void EmptyOwnFields(int line) override;
    void EnableOwnFields(int line, bool on) override;
    bool DeleteIsUnsavedChange() const override { return true; }
    bool NewEmptiesAll() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PickCode(QLineEdit* box);
    void OnFindDataClicked();
};

// Opens the window modeless (the menu's "&Chart Profiles...").
void ShowChartProfiles();

}  // namespace corvanel::charts
