#pragma once
// ImportDepartmentsWindow: the choice of the departments whose mapping the department-based imports
// ("I", "IR") read for the current site. It edits the site's flags in the import
// department table of its own copy of maparam.vts and saves the whole file on OK; the
// caller then reads the table from disk when Saved(). For new departments it offers only
// the departments not yet imported and marks each one added "New".
#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace corvanel {

class Book;

// Which departments the window offers.
enum class ImportDepartmentsMode { AllDepartments, NewDepartments };

class ImportDepartmentsWindow : public QDialog {
    Q_OBJECT
public:
    ImportDepartmentsWindow(QWidget* parent, ImportDepartmentsMode mode);
    ~ImportDepartmentsWindow() override;

    // False when maparam.vts could not be read: the failure has been shown and the window
    // is not to be shown.
    bool Loaded() const { return loaded_; }

    // True once OK saved the selection.
    bool Saved() const { return saved_; }

    QLabel* promptLabel_ = nullptr;
    QLabel* availableLabel_ = nullptr;
    QListWidget* availableList_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QLabel* selectedLabel_ = nullptr;
    QListWidget* selectedList_ = nullptr;
    QLabel* noteTitleLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // The window's own copy of maparam.vts.
    Book& MaParam() { return *maParam_; }

    // Every way out but OK is Cancel: the close box too, or the import would go on with
    // the selection saved before.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Load();
    void OnAddClicked();
    void OnRemoveClicked();
    void OnOkClicked();
    void OnCancelClicked();
    void OnSelectedChosen();

    // "code - name" of a table row.
    std::string EntryOf(int row) const;
    // Sets the site flag (and for new departments the mark) of every row showing `entry`.
    void Flag(const std::string& entry, bool selected);

    std::unique_ptr<Book> maParam_;
    bool newDept_ = false;
    bool loaded_ = false;
    bool saved_ = false;
};

}  // namespace corvanel
