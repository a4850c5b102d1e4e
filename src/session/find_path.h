#pragma once
// PathPickerWindow: the modal path dialog. It offers a path by FormMode (DefaultFolder and
// DefaultFileName, or LastFolder for a backup) that the user may type over or browse for;
// OK hands it back in PickedPath (and LastFolder); Cancel sets "Abort", or "Abort Mend"
// during a month-end backup.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class PathPickerWindow : public QDialog {
    Q_OBJECT
public:
    explicit PathPickerWindow(QWidget* parent = nullptr);

    QLabel* promptLabel_ = nullptr;
    QLineEdit* pathEdit_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* noteLabel_ = nullptr;

    void reject() override;  // the close box and Escape cancel

private:
    void Load();
    void OnBrowseClicked();
    void OnOkClicked();
    void OnCancelClicked();

    std::string mode_;  // the mode word the window was opened with
};

}  // namespace corvanel
