/*
 * Shows the consolidated accounts in a modal dialog. ShowConsolidatedView makes the window on the
 * stack and Load has BuildConsolidatedView fill its five books; the grid gets report_ and the
 * dialog runs only when that succeeds. The grid points at the window's own book, so report_ must
 * last as long as the grid is shown.
 */
#include "consolidation/cons_view_window.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <exception>

#include "consolidation/cons_view.h"
#include "platform/dialogs.h"
#include "platform/grid_view.h"
#include "platform/named.h"
#include "platform/window_size.h"

namespace corvanel {

namespace {

constexpr const char* kCaption = "View Consolidated Accounts";
// Fifteen twips make a pixel and the remainder is dropped: the Close button's 1215 by 375 becomes
// 81 by 25.
constexpr int Px(int twips) { return twips / 15; }

}  // namespace

ConsolidatedViewWindow::ConsolidatedViewWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("ConsView");
    setWindowTitle(kCaption);
    grid_ = Named(new GridView(this), "MaReport");
    closeButton_ = Named(new QPushButton("Close", this), "Cancel");
    closeButton_->setFixedSize(Px(1215), Px(375));
    connect(closeButton_, &QPushButton::clicked, this, &ConsolidatedViewWindow::OnCloseClicked);
    // Sizing comes last because resizeEvent uses grid_ and closeButton_ without a null check.
    OpenLarge(*this);
}

bool ConsolidatedViewWindow::Load() {
    try {
        // Matched by position to the references of ConsolidatedViewBooks. All five are Book, so a
        // wrong order would still compile.
        BuildConsolidatedView({report_, reportTemplate_, data_, consolidationBook_, params_});
    } catch (const std::exception& e) {
        TheDialogs().Msg(e.what(), kCaption, Buttons::OK, Icon::Critical);
        return false;
    }
    grid_->SetBook(&report_);
    grid_->ShowSheet(1);
    return true;
}

// The grid fills the window but for the margins and the button row; never below zero.
void ConsolidatedViewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    // In a window of 800 by 600 the grid starts at 8, 8 and measures 776 by 500, with the button
    // at 700, 520.
    grid_->setGeometry(Px(120), Px(120), std::max(0, w - Px(360)), std::max(0, h - Px(1500)));
    closeButton_->move(std::max(0, w - Px(1500)), std::max(0, h - Px(1200)));
}

void ConsolidatedViewWindow::OnCloseClicked() { reject(); }

void ShowConsolidatedView(QWidget* parent) {
    ConsolidatedViewWindow window(parent);
    if (!window.Load()) return;
    TheDialogs().ShowModal(window);
}

}  // namespace corvanel
