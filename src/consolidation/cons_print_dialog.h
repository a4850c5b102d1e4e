#pragma once
// ConsPrin: the choice between the consolidated reports alone and the consolidated reports
// followed by every active site's. OK hands the choice back in ListChoice ("PrintCons" for
// the consolidated reports only, "" for all); Cancel, Esc and the close box leave
// "ConsQuit" in FormMode, so that nothing prints without a choice.
#include <QDialog>

class QLabel;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace corvanel {

class ConsPrin : public QDialog {
    Q_OBJECT
public:
    explicit ConsPrin(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    void reject() override;

private:
    void OK_Click();
    void Cancel_Click();
};

}  // namespace corvanel
