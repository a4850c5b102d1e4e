#pragma once
// AboutApp: the About window, and the support telephone number that it and the program's
// error messages give.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace corvanel {

// The number users are told to ring for support, as the installation configured it; empty
// when it cannot be read.
std::string SupportTelephone();

class AboutApp : public QDialog {
    Q_OBJECT
public:
    explicit AboutApp(QWidget* parent = nullptr);

    QLabel* Revision = nullptr;  // "Revision " & RevisionNumber & " - " & RevisionDate
    QPushButton* OK = nullptr;

private:
    void OK_Click();
};

}  // namespace corvanel
