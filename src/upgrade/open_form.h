#pragma once
// OpenForm: the upgrade program's start window. It says what the program does and which
// revision it brings; OK checks the data set's revision and hands over to Main, Cancel
// ends the program.
#include <QDialog>

class QLabel;
class QPushButton;

namespace corvanel::upgrade {

class OpenForm : public QDialog {
    Q_OBJECT
public:
    explicit OpenForm(QWidget* parent = nullptr);

    // Sets the revision label from the program's state (PrepareState has run).
    void Load();
    void OK_Click();
    void Cancel_Click();

    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    void reject() override;
};

}  // namespace corvanel::upgrade
