#include "session/logon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/passwords.h"
#include "platform/paths.h"
#include "session/password_box.h"
#include "session/program_end.h"
#include "session/register_update.h"
#include "session/session_state.h"
#include "workbooks/macomp.h"

namespace corvanel {

namespace {

// The installation's master password (macomp::MasterPassword, a salted hash; empty: none)
// and the banner's support telephone number are provisioned by the installation step;
// nothing of either is built into the program.

const char* const kStars = "*****";

const MessageInfo kNoUserId{"A User ID most be entered!", "User ID Error", Buttons::RetryCancel,
                            Icon::Exclamation, 1};
const MessageInfo kUnknownUserId{"Incorrect User ID entered!", "User ID Error",
                                 Buttons::RetryCancel, Icon::Exclamation, 1};
const MessageInfo kClockSetBack{
    "The system date has been changed to an earlier date in order to access the system option!",
    "Password Error", Buttons::OK, Icon::Critical, 1};
const MessageInfo kWrongPassword{"Incorrect password entered!", "Password Error",
                                 Buttons::RetryCancel, Icon::Exclamation, 1};

int TwipsToPixels(int twips, int dpi) { return (twips * dpi + 720) / 1440; }

void SelectFirst20(QLineEdit* box) {
    box->setSelection(0, std::min<int>(20, static_cast<int>(box->text().size())));
}

}  // namespace

Logon::Logon(std::function<void()> onSuccess, QWidget* parent)
    : QDialog(parent), onSuccess_(std::move(onSuccess)) {
    Build();
}

Logon::~Logon() = default;

void Logon::Build() {
    setObjectName("Logon");
    setWindowTitle("Logon");
    // A tool window stays out of the task bar; fixed border, close box only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const int dpi = logicalDpiX();
    setFixedSize(TwipsToPixels(5490, dpi), TwipsToPixels(3660, dpi));

    Picture1 = new QFrame(this);
    Picture1->setObjectName("Picture1");
    Picture1->setAutoFillBackground(true);
    QPalette banner = Picture1->palette();
    banner.setColor(QPalette::Window, QColor(192, 255, 255));
    Picture1->setPalette(banner);
    auto* icon = new QLabel(Picture1);
    icon->setObjectName("Icon");
    if (!QApplication::windowIcon().isNull())
        icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* product = new QLabel("CORVANEL", Picture1);
    product->setObjectName("ProductName");
    QFont productFont = product->font();
    productFont.setPointSizeF(13.5);
    productFont.setBold(true);
    product->setFont(productFont);
    QPalette red = product->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    product->setPalette(red);
    auto* subtitle = new QLabel("Management Accounts Application", Picture1);
    subtitle->setObjectName("Subtitle");
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPointSizeF(9.75);
    subtitleFont.setBold(true);
    subtitle->setFont(subtitleFont);
    SupportLine = new QLabel(Picture1);
    SupportLine->setObjectName("SupportLine");
    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(subtitle);
    texts->addWidget(SupportLine);
    auto* bannerLayout = new QHBoxLayout(Picture1);
    bannerLayout->addWidget(icon, 0, Qt::AlignTop);
    bannerLayout->addLayout(texts, 1);

    Label1 = new QLabel("User ID", this);
    Label1->setObjectName("Label1");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Label2 = new QLabel("Password", this);
    Label2->setObjectName("Label2");
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    MaskWithStars(Text2);
    Text2->setText(kStars);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    Cancel = new QPushButton("Cancel", this);
    Cancel->setObjectName("Cancel");

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, OK);
    setTabOrder(OK, Cancel);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
}

std::string Logon::RegisterPath() const { return Session().RootFolder + "macomp.vts"; }

bool Logon::Load() {
    SessionState& s = Session();
    s.RootFolder = CurrentFolder();
    try {
        Temp.ReadFile(RegisterPath());
        Temp.Recalc();
    } catch (const std::exception& e) {
        RegisterFailure("Unable to open ", e.what());
        return false;
    }
    s.SystemAccess = "";
    const std::string phone = CellText(Temp, macomp::SupportPhone);
    SupportLine->setText(phone.empty() ? QString()
                                       : QString::fromStdString("Telephone Support: " + phone));
    SupportLine->setVisible(!phone.empty());

    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    Text1->setText(QString::fromStdString(CellText(Temp, macomp::LastUserId)));
    Text2->setFocus(Qt::OtherFocusReason);
    SelectFirst20(Text1);
    SelectFirst20(Text2);
    return true;
}

bool Logon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (watched == Text1) return Text1_KeyPress(static_cast<QKeyEvent*>(event));
        if (watched == Text2) return Text2_KeyPress(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool Logon::Text1_KeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Text2->setFocus(Qt::TabFocusReason);
        return true;
    }
    // IDs are stored in lower case: every typed character reaches the box lower-cased.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && typed.toLower() != typed) {
        Text1->insert(typed.toLower());
        return true;
    }
    return false;
}

bool Logon::Text2_KeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OK_Click();
        return true;
    }
    return false;
}

void Logon::Cancel_Click() { EndRun(0); }

// The close box and Escape end the program as Cancel does: there is nothing to go back to.
void Logon::closeEvent(QCloseEvent* event) {
    if (!finished_) EndRun(0);
    event->accept();
}

void Logon::reject() {
    if (!finished_) EndRun(0);
}

void Logon::EndRun(int exitCode) {
    finished_ = true;
    hide();
    EndProgram(exitCode);
}

void Logon::Succeed() {
    finished_ = true;
    hide();
    if (onSuccess_) onSuccess_();
}

int Logon::Ask(const MessageInfo& info) {
    // The register and the installation's files are named from its folder down.
    MessageInfo shown = info;
    shown.text = ShownPaths(info.text);
    const int answer = TheDialogs().Message(shown);
    Session().Answer = std::to_string(answer);
    return answer;
}

void Logon::RegisterFailure(const std::string& what, const std::string& reason) {
    Ask(MessageInfo{what + RegisterPath() + "\n\n" + reason +
                        "\n\nThe program cannot continue without the company register.",
                    "Logon", Buttons::OK, Icon::Critical, 1});
}

bool Logon::SaveRegister(const std::function<void(Book&)>& change) {
    try {
        // The copy read when the window opened is only for showing: another program may have
        // changed the register since.
        UpdateRegister(Session().RootFolder, Temp, change);
        return true;
    } catch (const std::exception& e) {
        RegisterFailure("Unable to save ", e.what());
        EndRun(1);
        return false;
    }
}

bool Logon::SetLastLogonToday() {
    return SaveRegister(
        [](Book& reg) { SetCellNumber(reg, macomp::LastSystemLogon, CellNumber(reg, macomp::Today)); });
}

void Logon::OK_Click() {
    try {
        RunOK();
    } catch (const std::exception& e) {
        Ask(MessageInfo{std::string("Logon failed: ") + e.what(), "Logon", Buttons::OK,
                        Icon::Critical, 1});
    }
}

void Logon::RunOK() {
    SessionState& s = Session();
    const std::string typedId = Text1->text().toStdString();

    // E2 keeps the last typed ID even when it proves wrong.
    if (!SaveRegister([&](Book& reg) {
            SetCellText(reg, macomp::FindUserId, typedId);
            SetCellText(reg, macomp::LastUserId, typedId);
        }))
        return;

    if (typedId == "kvx" || typedId == "kvy") {
        s.UserId = "kvx";
        s.UserColumn = macomp::kBuiltInCol;
        s.UserLevel = typedId == "kvy" ? "S" : "";
        s.UserDisplayName = typedId == "kvy" ? "logged on as supervisor" : "Logged on as system";
    } else {
        const std::string input = CellText(Temp, macomp::FindUserId);
        const double column = CellNumber(Temp, macomp::FoundUserColumn);
        const bool known = !typedId.empty() && CellText(Temp, macomp::FoundUserId) == input &&
                           column >= macomp::kFirstUserCol && column <= macomp::kLastCol;
        if (!known) {
            const int answer = Ask(typedId.empty() ? kNoUserId : kUnknownUserId);
            Text1->setFocus(Qt::OtherFocusReason);
            SelectFirst20(Text1);
            if (answer != AnswerRetry) EndRun(0);
            return;
        }
        s.UserId = input;
        s.UserColumn = static_cast<int>(column);
        s.UserLevel = CellText(Temp, macomp::UserLevel(s.UserColumn));
        s.UserDisplayName = CellText(Temp, macomp::UserName(s.UserColumn));
    }

    // The system password is refused for the run once its last use is dated after today.
    if (CellNumber(Temp, macomp::LastSystemLogon) > CellNumber(Temp, macomp::Today))
        s.ClockSetBack = "N";

    const std::string typedPassword = Text2->text().toStdString();
    const std::string systemPassword = CellText(Temp, macomp::SystemPassword);
    if (s.ClockSetBack == "N" && SecretMatches(systemPassword, typedPassword)) {
        Ask(kClockSetBack);
        EndRun(0);
        return;
    }

    // An empty own password cell (a user not yet given one, or D7 never set) opens nothing.
    const std::string ownPassword = CellText(Temp, macomp::UserPassword(s.UserColumn));
    if (!SecretMatches(ownPassword, typedPassword)) {
        const bool isSystem = SecretMatches(systemPassword, typedPassword);
        const bool isMaster =
            SecretMatches(CellText(Temp, macomp::MasterPassword), typedPassword);
        if (!isSystem && !isMaster) {
            const int answer = Ask(kWrongPassword);
            Text2->setText(kStars);
            Text2->setFocus(Qt::OtherFocusReason);
            SelectFirst20(Text2);
            s.WrongPasswordCount += 1;
            if (answer != AnswerRetry) EndRun(0);
            return;
        }
        if (isSystem) {
            if (!SetLastLogonToday()) return;
        }
        if (isMaster) {
            s.UserLevel = "S";
            s.MasterPasswordUsed = "Y";
        }
        s.SystemAccess = "Y";
    } else if (CellNumber(Temp, macomp::LastSystemLogon) == 0 ||
               CellText(Temp, macomp::LastSystemLogon).empty()) {
        if (!SetLastLogonToday()) return;
    }
    Succeed();
}

}  // namespace corvanel
