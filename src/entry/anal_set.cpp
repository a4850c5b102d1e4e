#include "entry/anal_set.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

#include "entry/anal_settings.h"
#include "entry/entry_support.h"
#include "platform/company_lock.h"
#include "platform/book.h"
#include "platform/dialogs.h"
#include "platform/ui_text.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
constexpr const char* kTitle = "Account Analysis Settings";

}  // namespace

AnalSet::AnalSet(QWidget* parent) : QDialog(parent) { Build(); }
AnalSet::~AnalSet() = default;

void AnalSet::Build() {
    EntryFrame(*this, "AnalSet", kTitle);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");

    auto* print = new QWidget;
    auto* printGrid = new QGridLayout(print);
    auto* label1 = new QLabel("Select account analysis reports to print", print);
    label1->setObjectName("Label1");
    printGrid->addWidget(label1, 0, 0, 1, 2);
    auto* heads = new QWidget;
    auto* headGrid = new QGridLayout(heads);
    auto* label2 = new QLabel("Enter account analysis headings in appropriate boxes", heads);
    label2->setObjectName("Label2");
    headGrid->addWidget(label2, 0, 0, 1, 4);
    for (int i = 0; i < 30; ++i) {
        const QString n = "(" + QString::number(i) + ")";
        Check1[i] = new QCheckBox(print);
        Check1[i]->setObjectName("Check1" + n);
        printGrid->addWidget(Check1[i], 1 + i % 15, i / 15);
        auto* sheet = new QLabel("Sheet " + QString::number(i + 1), heads);
        sheet->setObjectName("Label3" + n);
        Text1[i] = new QLineEdit(heads);
        Text1[i]->setObjectName("Text1" + n);
        headGrid->addWidget(sheet, 1 + i % 15, 2 * (i / 15));
        headGrid->addWidget(Text1[i], 1 + i % 15, 2 * (i / 15) + 1);
    }
    SSTab1->addTab(print, "Report Print Selection");
    SSTab1->addTab(heads, "Report Headings");

    Save = EntryButton(this, "Save", "Save");
    Cancel = EntryButton(this, "Cancel", "Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Save);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    connect(Save, &QPushButton::clicked, this, &AnalSet::Save_Click);
    connect(Cancel, &QPushButton::clicked, this, &AnalSet::Cancel_Click);
}

bool AnalSet::Load() {
    Book param;
    read_.Note(Session().CompanyFolder + "maparam.vts");
    if (!ReadCompanyParam(param, kTitle)) return false;
    const AnalysisSettings settings = ReadAnalysisSettings(param, Session().SiteNumber);
    for (int i = 0; i < 30; ++i) {
        const QString heading = QString::fromStdString(settings.headings[i]);
        Text1[i]->setText(heading);
        Check1[i]->setText(LiteralText(heading));
        Check1[i]->setChecked(settings.used[i]);
    }
    SSTab1->setCurrentIndex(0);
    return true;
}

void AnalSet::Open(QWidget* parent) { OpenLoaded<AnalSet>(parent); }

void AnalSet::Save_Click() {
    AnalysisSettings settings;
    for (int i = 0; i < 30; ++i) {
        settings.headings[i] = Text1[i]->text().toStdString();
        settings.used[i] = Check1[i]->isChecked();
    }
    CompanyLock lock;
    if (!BeginWindowSave(lock, read_, Session().CompanyFolder, "Analysis Settings", kTitle)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SaveAnalysisSettings(settings, Session());
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        Tell(std::string("The settings could not be saved - ") + e.what(), kTitle);
        return;
    }
    QApplication::restoreOverrideCursor();
    accept();
}

void AnalSet::Cancel_Click() { reject(); }

}  // namespace corvanel
