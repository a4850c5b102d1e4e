#pragma once
// AnalSet: the company's account analysis headings and the current site's choice of
// reports. Save writes maparam.vts, mahead.vts and madata.vts together and closes, under the
// company lock and only when maparam.vts is as the window read it; Cancel writes nothing.
#include <QDialog>

#include <array>

#include "platform/read_stamps.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace corvanel {

class AnalysisSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit AnalysisSettingsWindow(QWidget* parent = nullptr);
    ~AnalysisSettingsWindow() override;

    // Fills the boxes from the company's maparam.vts. False, after a message, when it
    // cannot be read; the window must not be shown then.
    bool Load();
    static void Open(QWidget* parent);

    QTabWidget* tabs_ = nullptr;
    std::array<QCheckBox*, 30> reportChecks_{};
    std::array<QLineEdit*, 30> headingEdits_{};
    QPushButton *saveButton_ = nullptr, *cancelButton_ = nullptr;

private:
    void Build();
    void OnSaveClicked();
    void OnCancelClicked();

    ReadStamps read_;  // maparam.vts as read, for the save's check
};

}  // namespace corvanel
