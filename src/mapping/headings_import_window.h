#pragma once
// ImportHeads: the headings import window. SubMode "ConsHeads" imports the company's
// consolidation headings, anything else the site's headings. The caller asks its question
// first, then shows the window modally when Loaded().
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvanel {

class ImportHeads : public QDialog {
    Q_OBJECT
public:
    explicit ImportHeads(QWidget* parent = nullptr);
    ~ImportHeads() override;

    // False when the company settings could not be read; the message has been shown and
    // the window must not be shown.
    bool Loaded() const { return loaded_; }

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Find = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;

    void reject() override;  // the close box and Escape do what Cancel does

private:
    void Build();
    void Load();
    void Find_Click();
    void OK_Click();
    void Cancel_Click();
    void Close();

    bool consolidation_ = false;
    bool loaded_ = false;
};

}  // namespace corvanel
