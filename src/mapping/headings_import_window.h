#pragma once
// HeadingsImportWindow: the headings import window, for the site's headings or the company's
// consolidation headings. The caller asks its question first, then shows the window modally
// when Loaded().
#include <QDialog>

#include "session/find_file.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvanel {

// Which headings the import replaces.
enum class HeadingsImportMode { Site, Consolidation };

class HeadingsImportWindow : public QDialog {
    Q_OBJECT
public:
    HeadingsImportWindow(QWidget* parent, HeadingsImportMode mode);
    ~HeadingsImportWindow() override;

    // False when the company settings could not be read; the message has been shown and
    // the window must not be shown.
    bool Loaded() const { return loaded_; }

    QLabel* fileLabel_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QGroupBox* optionsFrame_ = nullptr;
    QRadioButton* allHeadingsOption_ = nullptr;
    QRadioButton* expenseHeadingsOption_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* noteTitleLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QLabel* corvanelFileLabel_ = nullptr;
    QLabel* pelgraveFileLabel_ = nullptr;

    void reject() override;  // the close box and Escape do what Cancel does

private:
    void Build();
    void Load();
    void OnBrowseClicked();
    void OnOkClicked();
    void OnCancelClicked();
    void Close();

    bool consolidation_ = false;
    bool loaded_ = false;
    // Headings workbooks, or every file right after a browse picked one.
    FilePickerMode browseMode_ = FilePickerMode::ImportHeadings;
};

}  // namespace corvanel
