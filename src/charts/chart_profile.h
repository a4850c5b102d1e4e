#pragma once
// ChartProfile: the modeless editor of the chart profiles ("Chart Profiles"), which hands
// the selected profile to the chart data window.
#include <vector>

#include "charts/profile_editor.h"

class QCheckBox;
class QLineEdit;

namespace corvanel::charts {

class ChartProfile : public ProfileEditor {
    Q_OBJECT
public:
    explicit ChartProfile(QWidget* parent = nullptr);

    // The window's load; false when maprofile.vts cannot be read (a message was shown).
    bool Load();

    std::vector<QLineEdit*> Text1, Text2;  // range 1 from, to (MA codes)
    std::vector<QComboBox*> Combo4;        // operator
    std::vector<QLineEdit*> Text3, Text4;  // range 2 from, to (MA codes)
    std::vector<QLineEdit*> Text5;         // axis label
    std::vector<QCheckBox*> Check1;        // reverse sign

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
