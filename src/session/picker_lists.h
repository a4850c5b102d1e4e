#pragma once
// The drive and folder lists shared by FilePickerWindow and FolderPickerWindow, and the frame every
// picker shares. A "drive" here is a file-system root the user can browse from: "/", the mounted
// volumes, and the removable-media folder that stands in for the floppy drive.
#include <QComboBox>
#include <QListWidget>
#include <QString>

class QDialog;

namespace corvanel {

// Fixed dialog border, no minimise or maximise box, sized in twips, centred on the screen.
void SetPickerFrame(QDialog& dialog, int widthTwips, int heightTwips);

// Joins a folder and a file name with exactly one separator: a folder that already ends in
// one (a drive root) is followed directly by the name.
QString JoinFolder(const QString& folder, const QString& name);

// Whether a drive (root folder) can be read now.
bool DriveReadable(const QString& root);

// After a picker closed on a drive that cannot be read: normal pointer, the "Drive Error"
// question. True for Retry, false for Cancel.
bool AskDriveRetry();

// The pickers' drive list: the roots to browse from; the entry's text is the root path.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);
    // Selects the drive holding folder without emitting a change.
    void SelectDriveOf(const QString& folder);
    QString Drive() const;
};

// The pickers' folder list: the open folder with its parents above it and its subfolders below it,
// as a folder list box shows them. A double click opens an entry; a single click only selects it.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);
    // Opens folder: lists it and selects its own entry. Emits FolderOpened.
    void Open(const QString& folder);
    QString OpenFolder() const { return open_; }
    // The selected entry's folder (the open folder when nothing else is selected).
    QString SelectedFolder() const;
    // Index of the entry for folder, -1 when none.
    int IndexOf(const QString& folder) const;

signals:
    void FolderOpened(const QString& folder);

private:
    void OnDoubleClick(QListWidgetItem* item);
    QString open_;
};

}  // namespace corvanel
