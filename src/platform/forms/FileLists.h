#pragma once
// The drive, folder and file list boxes, over the files layer: drives are the
// mapped drive letters, paths keep their Windows form ("C:\ZULDATA", a drive's
// root "C:\"), names are looked up without regard to case.
//
// As in the run time, the drive list never fails by itself: the folder list
// fails (files::FileSystemError, 68 for a drive with no folder behind it, 75
// for a folder that cannot be read, 76 for one that does not exist) when the
// program moves it to a drive or folder it cannot read, and keeps its place.

#include "platform/forms/Form.h"

#include <QComboBox>
#include <QListWidget>

namespace forms {

class DriveListBox : public QComboBox, public ControlEvents
{
    Q_OBJECT
public:
    DriveListBox(QWidget* parent, const QString& name);
    // The drive shown, as "c:" (lower case, as the run time shows it).
    QString Drive() const;
    // Shows another drive (raising Change). A letter that is not in the list
    // throws 68.
    void setDrive(const QString& drive);
    // Reads the mapped drives again.
    void Refresh();
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }

private:
    bool m_filling = false;
};

// What the folder and file lists share.
class FileListBase : public QListWidget, public ControlEvents
{
    Q_OBJECT
public:
    FileListBase(QWidget* parent, const QString& name);
    // The folder shown, in Windows form.
    QString Path() const { return m_path; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    virtual void activateCurrent() {}
    QString m_path;
    bool m_filling = false;
};

class DirListBox : public FileListBase
{
    Q_OBJECT
public:
    DirListBox(QWidget* parent, const QString& name);
    // Opens a folder ("C:\ZULDATA", or a drive "c:" for its current folder:
    // the program's current folder when it lies on that drive, else the
    // root). Raises Change when the path changed. Throws as said above,
    // leaving the list where it was.
    void setPath(const QString& path);
    // The run time's indexes: the open folder is -1, the folders above it
    // -2, -3 ... up to the root; its subfolders 0 to ListCount() - 1.
    int ListCount() const;
    QString List(int index) const;
    int ListIndex() const;
    void setListIndex(int index);
    // Reads the open folder again.
    void Refresh();

protected:
    void activateCurrent() override;

private:
    void fill(const QString& path, const QStringList& ancestors, const QStringList& subfolders);
    int m_ancestors = 0; // rows above the open folder
};

class FileListBox : public FileListBase
{
    Q_OBJECT
public:
    FileListBox(QWidget* parent, const QString& name);
    // The folder whose files are listed; throws as the folder list does.
    void setPath(const QString& path);
    // The pattern of the names shown ("*.*", "*.txt"; several separated by
    // ";").
    QString Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // The selected file's name ("" when none).
    QString FileName() const;
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }
    // Reads the folder again.
    void Refresh();

private:
    QString m_pattern = QStringLiteral("*.*");
};

} // namespace forms
