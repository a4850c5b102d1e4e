#pragma once
// The two department chart windows that View Charts opens after the build:
// DepartmentChartSelectWindow ("Chart Selection") shows a chosen department's chart in the
// Chart window; DepartmentChartPrintWindow ("Print Charts") prints one department's chart, or
// every used department's, in a chosen type.
#include <QDialog>

#include <memory>

#include "platform/book.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace corvanel {

class Chart;

class DepartmentChartSelectWindow : public QDialog {
    Q_OBJECT
public:
    explicit DepartmentChartSelectWindow(QWidget* parent = nullptr);
    // Reads maparam.vts, lists the site's departments and picks the first.
    void Load();

    Book params_;
    QLabel* departmentLabel_ = nullptr;
    QListWidget* departmentList_ = nullptr;
    QRadioButton* profitOption_ = nullptr;          // "Department Profit v Budget"
    QRadioButton* unitsOption_ = nullptr;           // "Units Sold v Budget"
    QRadioButton* workingCapitalOption_ = nullptr;  // "Working Capital v Budget"
    QRadioButton* cumulativeOption_ = nullptr;
    QRadioButton* monthlyOption_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

private:
    void OnDepartmentPicked();
    void OnOkClicked();
};

class DepartmentChartPrintWindow : public QDialog {
    Q_OBJECT
public:
    explicit DepartmentChartPrintWindow(QWidget* parent = nullptr);
    ~DepartmentChartPrintWindow() override;
    // Reads maparam.vts, madate.vts, mahist.vts and machart.vts, lists the site's departments
    // and picks the first.
    void Load();

    Book params_, dates_, history_, chartBook_;
    std::unique_ptr<Chart> printChart_;  // hidden; its data book is chartBook_
    QLabel* departmentLabel_ = nullptr;
    QListWidget* departmentList_ = nullptr;
    QCheckBox* allDepartmentsCheck_ = nullptr;
    QRadioButton* cumulativeOption_ = nullptr;
    QRadioButton* monthlyOption_ = nullptr;
    QRadioButton* valuesOption_ = nullptr;  // "Values (£)"
    QRadioButton* unitsOption_ = nullptr;   // "Units/Hours"
    QRadioButton* bar2dOption_ = nullptr;
    QRadioButton* bar3dOption_ = nullptr;
    QRadioButton* lineOption_ = nullptr;
    QRadioButton* line3dOption_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

private:
    void OnAllDepartmentsToggled();
    void OnDepartmentPicked();
    void OnOkClicked();
    // Prints department d under the name; the PDF file written, or "" for a real printer.
    std::string PrintDepartment(int d, const std::string& name);
};

}  // namespace corvanel
