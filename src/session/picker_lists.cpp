/*
 * Turns file-system roots and folders into the rows of two list widgets, with paths normalised by
 * one helper so that entries can be compared as plain strings. DriveList uses the path itself as
 * the entry text; FolderList shows an indented name and keeps the full path under Qt::UserRole,
 * which selection, lookup and double click read back. Opening a folder rebuilds the whole list
 * before FolderOpened is emitted, so a receiver already sees the new rows.
 */
#include "session/picker_lists.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStorageInfo>

#include "platform/dialogs.h"
#include "platform/paths.h"
#include "session/session_state.h"

namespace corvanel {

namespace {
int TwipsToPixels(int twips, const QScreen* screen) {
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(twips * dpi / 1440.0 + 0.5);
}

// Absolute path without "." or ".." steps or a trailing separator, except on a root: "/mnt/disk/"
// becomes "/mnt/disk". Symbolic links are not resolved.
QString Clean(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}
}  // namespace

void SetPickerFrame(QDialog& dialog, int widthTwips, int heightTwips) {
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const QSize size(TwipsToPixels(widthTwips, screen), TwipsToPixels(heightTwips, screen));
    dialog.setFixedSize(size);
    if (screen) {
        const QRect area = screen->availableGeometry();
        dialog.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

QString JoinFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty()) return name;
    if (folder.endsWith('/') || folder.endsWith('\\')) return folder + name;
    return folder + '/' + name;
}

bool DriveReadable(const QString& root) {
    const QFileInfo info(root);
    if (!info.exists() || !info.isDir() || !info.isReadable()) return false;
    const QStorageInfo storage(root);
    // A root for which no valid volume is found still counts as readable, since the folder checks
    // above have passed; only a valid volume that is not ready is refused.
    return !storage.isValid() || storage.isReady();
}

// Override cursors stack, so they are popped until none is left. The answer also stays in the
// session for later readers.
bool AskDriveRetry() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    const int answer = TheDialogs().Msg(
        "The drive selected is not accessible!  There may be no media in the drive - insert "
        "media and re-try",
        "Drive Error", Buttons::RetryCancel, Icon::Exclamation);
    Session().Answer = AsAnswer(answer);
    return answer == AnswerRetry;
}

// ---- DriveList ---------------------------------------------------------------------------

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives()) roots << Clean(drive.absoluteFilePath());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString root = Clean(volume.rootPath());
        // Virtual file systems are no place for a user's files.
        if (root.startsWith("/proc") || root.startsWith("/sys") || root.startsWith("/dev") ||
            root.startsWith("/run"))
            continue;
        roots << root;
    }
    roots << Clean(QString::fromStdString(RemovableMediaFolder()));
    // The same root can come from more than one source; cleaned paths make such entries equal
    // strings, and the first one keeps its place.
    roots.removeDuplicates();
    addItems(roots);
}

void DriveList::SelectDriveOf(const QString& folder) {
    const QString path = Clean(folder);
    int best = -1, bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemText(i);
        // For "/media/disk/work" both "/" and "/media/disk" match and the longer root wins. The
        // added separator keeps "/media/disk2" from matching "/media/disk".
        const bool holds = path == root || root == "/" || path.startsWith(root + '/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = static_cast<int>(root.size());
        }
    }
    if (best < 0) return;
    // The earlier blocking state is restored afterwards, so a caller that had already blocked
    // signals keeps them blocked.
    const bool was = blockSignals(true);
    setCurrentIndex(best);
    blockSignals(was);
}

QString DriveList::Drive() const { return currentText(); }

// ---- FolderList --------------------------------------------------------------------------

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderList::OnDoubleClick);
}

void FolderList::Open(const QString& folder) {
    open_ = Clean(folder);
    clear();
    // The chain of parents from the root down to the open folder, indented by depth.
    QStringList chain;
    // Climbs from the open folder, putting each parent in front: "/srv/data" gives "/", "/srv",
    // "/srv/data" at depths 0 to 2, and its subfolders follow at depth 3. A failed cdUp also ends
    // the climb, leaving a shorter chain.
    for (QDir dir(open_);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        // The file name of a root is empty, so a root is shown by its path.
        const QString name = QDir(path).isRoot() ? path : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, this);
        item->setData(Qt::UserRole, path);
        ++depth;
    }
    const QStringList subs =
        QDir(open_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + sub, this);
        item->setData(Qt::UserRole, JoinFolder(open_, sub));
    }
    // The chain fills the first rows, so its last entry, the open folder, is at size - 1.
    setCurrentRow(static_cast<int>(chain.size()) - 1);
    emit FolderOpened(open_);
}

QString FolderList::SelectedFolder() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->data(Qt::UserRole).toString() : open_;
}

int FolderList::IndexOf(const QString& folder) const {
    const QString path = Clean(folder);
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(Qt::UserRole).toString() == path) return i;
    return -1;
}

void FolderList::OnDoubleClick(QListWidgetItem* item) {
    // The path is taken out of the item first, because Open clears the list and deletes that item.
    if (item) Open(item->data(Qt::UserRole).toString());
}

}  // namespace corvanel
