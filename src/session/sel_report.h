#pragma once
// ReportStyleWindow: the choice of report style 1 or 2 for a new company of the "Standard"
// layout group. OK hands the style back in Style(); Cancel, Esc and the close box leave it
// empty.
#include <QDialog>

#include <optional>

class QPushButton;
class QRadioButton;

namespace corvanel {

class ReportStyleWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportStyleWindow(QWidget* parent = nullptr);

    // 1 or 2 once OK was pressed.
    std::optional<int> Style() const { return style_; }

private:
    void OnOkClicked();
    void OnCancelClicked();
    void reject() override;

    QRadioButton* style1Option_ = nullptr;
    QRadioButton* style2Option_ = nullptr;
    QPushButton* style1SampleButton_ = nullptr;
    QPushButton* style2SampleButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::optional<int> style_;
};

}  // namespace corvanel
