#pragma once
// StartWindow: the upgrade program's start window. It says what the program does and which
// revision it brings; OK checks the data set's revision and hands over to the main window,
// Cancel ends the program.
#include <QDialog>

class QLabel;
class QPushButton;

namespace corvanel::upgrade {

class StartWindow : public QDialog {
    Q_OBJECT
public:
    explicit StartWindow(QWidget* parent = nullptr);

    // Sets the revision label from the program's state (PrepareState has run).
    void Load();
    void OnOkClicked();
    void OnCancelClicked();

    QLabel* revisionLabel_ = nullptr;
    QLabel* telephoneLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

protected:
    void reject() override;
};

}  // namespace corvanel::upgrade
