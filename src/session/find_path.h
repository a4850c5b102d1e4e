#pragma once
// FindPath: the modal path dialog. It offers a path by FormMode (DefaultFolder and
// DefaultFileName, or LastFolder for a backup) that the user may type over or browse for;
// OK hands it back in PickedPath (and LastFolder); Cancel sets "Abort", or "Abort Mend"
// during a month-end backup.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanel {

class FindPath : public QDialog {
    Q_OBJECT
public:
    explicit FindPath(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Find = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QLabel* Label1 = nullptr;

    void reject() override;  // the close box and Escape cancel

private:
    void Load();
    void Find_Click();
    void OK_Click();
    void Cancel_Click();

    std::string mode_;  // the mode word the window was opened with
};

}  // namespace corvanel
