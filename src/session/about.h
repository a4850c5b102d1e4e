#pragma once
// AboutWindow: the About window, and the support telephone number that it and the program's
// error messages give.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace corvanel {

// The number users are told to ring for support, as the installation configured it; empty
// when it cannot be read.
std::string SupportTelephone();

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    QLabel* revisionLabel_ = nullptr;  // "Revision " & RevisionNumber & " - " & RevisionDate
    QPushButton* okButton_ = nullptr;

private:
    void OnOkClicked();
};

}  // namespace corvanel
