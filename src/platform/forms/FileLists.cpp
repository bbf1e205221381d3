/*
 * Implements the drive, folder and file lists, which show and hand back drive-letter paths in
 * Windows form only. Every path given to a list passes through resolveFolder, which turns a bare
 * drive into that drive's current folder or its root and throws a files error for a folder that is
 * missing. Each list sets m_filling while it rebuilds, so the signals Qt sends during a refill
 * raise no Change or Click. The folder list shows the open folder's ancestors above its subfolders
 * and offsets its indexes so that 0 is the first subfolder.
 */
#include "platform/forms/FileLists.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <algorithm>

namespace forms {

namespace {

// "c:", "C:" or "c: [label]": a drive alone.
bool isDriveOnly(const QString& text, QChar* letter)
{
    // Allows spaces around the letter and colon and an optional bracketed label, so " d: [DATA] "
    // yields D, while "d:\x" does not match.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z]):\\s*(\\[.*\\])?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    *letter = m.captured(1).at(0).toUpper();
    return true;
}

bool isDrivePath(const QString& path)
{
    // Needs a letter, a colon and a backslash: "C:\" and "C:\A" pass, while "C:" and
    // "\\server\share" do not.
    return path.size() >= 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':') &&
           path.at(2) == QLatin1Char('\\');
}

// A folder the lists can open, in its Windows form. Throws 52, 68, 76 as the
// files layer does.
QString resolveFolder(const QString& path)
{
    QString p = path.trimmed();
    QChar letter;
    // A bare drive opens the current folder when it is on that drive, and the drive's root
    // otherwise: "c:" with current folder "C:\Work" gives "C:\Work".
    if (isDriveOnly(p, &letter)) {
        const QString cur = files::CurDir();
        if (isDrivePath(cur) && cur.at(0).toUpper() == letter)
            p = cur;
        else
            p = QString(letter) + QStringLiteral(":\\");
    }
    const QString native = files::toNativePath(p);
    // The error carries the path as it was given, not the trimmed or converted form.
    if (!QFileInfo(native).isDir())
        throw files::FileSystemError(files::PathNotFound, path);
    // The lists show and hand back drive paths only: a disk folder on no
    // mapped drive has no name the user could see or store.
    const QString windows = files::toWindowsPath(native);
    if (!isDrivePath(windows))
        throw files::FileSystemError(files::PathNotFound, path);
    return windows;
}

QString join(const QString& folder, const QString& name)
{
    // Avoids a doubled separator at a root: "C:\" with "A" gives "C:\A", and "C:\A" with "B" gives
    // "C:\A\B".
    return folder.endsWith(QLatin1Char('\\')) ? folder + name : folder + QLatin1Char('\\') + name;
}

// "C:\A\B" -> "C:\", "C:\A", "C:\A\B".
QStringList chain(const QString& windowsPath)
{
    QStringList out;
    QString acc;
    for (const QString& part : windowsPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        // The first part is the drive and gets its backslash; each later part is joined to the
        // previous entry. Empty parts from doubled or trailing backslashes are skipped.
        acc = out.isEmpty() ? part + QLatin1Char('\\') : join(acc, part);
        out << acc;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------

DriveListBox::DriveListBox(QWidget* parent, const QString& name) : QComboBox(parent)
{
    registerControl(this, name);
    setEditable(false);
    Refresh();
    // Selections made during Refresh raise nothing, and neither does the -1 index that clearing
    // produces.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            raiseChange();
    });
}

void DriveListBox::Refresh()
{
    m_filling = true;
    // Read before clearing, so the same drive can be selected again after the refill.
    const QString before = Drive();
    QList<QChar> drives = files::availableDrives();
    // A drive set up for the machine whose folder is missing (a removable
    // drive without its medium) is listed too: choosing it reports it.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QChar l = QLatin1Char(c);
        // A letter that is not reported available is still listed when a non-empty environment
        // variable named after that letter exists.
        if (!drives.contains(l) &&
            !qEnvironmentVariable(qPrintable(QStringLiteral("ORVANTA_DRIVE_") + l)).isEmpty())
            drives << l;
    }
    // Sorting also puts the added letters in order among the available ones.
    std::sort(drives.begin(), drives.end());
    clear();
    // Items are lower case with a colon, e.g. "c:".
    for (QChar d : drives)
        addItem(QString(d.toLower()) + QLatin1Char(':'));
    QString want = before;
    if (want.isEmpty()) {
        const QString cur = files::CurDir();
        // On the first fill, the drive of the current folder is chosen: "C:\Work" gives "c:".
        if (cur.size() >= 2 && cur.at(1) == QLatin1Char(':'))
            want = cur.left(2).toLower();
    }
    const int i = findText(want, Qt::MatchFixedString);
    // With no match the first drive is selected, or -1 for an empty list. m_filling is still set
    // here, so this selection raises no Change.
    setCurrentIndex(i >= 0 ? i : (count() > 0 ? 0 : -1));
    m_filling = false;
}

QString DriveListBox::Drive() const
{
    return currentText();
}

void DriveListBox::setDrive(const QString& drive)
{
    QChar letter;
    // Anything other than a bare drive uses its first character, so "e:\data" selects e:. A blank
    // string leaves the letter null, which leads to the error below.
    if (!isDriveOnly(drive, &letter) && !drive.trimmed().isEmpty())
        letter = drive.trimmed().at(0).toUpper();
    const int i = letter.isNull() ? -1
                                  : findText(QString(letter.toLower()) + QLatin1Char(':'),
                                             Qt::MatchFixedString);
    // A letter not in the list raises DeviceUnavailable. Selecting a different drive raises Change
    // through the index signal, because m_filling is clear here.
    if (i < 0)
        throw files::FileSystemError(files::DeviceUnavailable, drive);
    setCurrentIndex(i);
}

// ---------------------------------------------------------------------------

FileListBase::FileListBase(QWidget* parent, const QString& name) : QListWidget(parent)
{
    registerControl(this, name);
    // Click follows the selection (the mouse, the arrow keys, ListIndex set by
    // code), not the current row Qt gives a list when it gets the focus.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // Refills are ignored, and so is a change that leaves nothing selected.
        if (!m_filling && !selectedItems().isEmpty())
            raiseClick();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        // DblClick is raised before the item is opened.
        raiseDblClick();
        activateCurrent();
    });
}

void FileListBase::keyPressEvent(QKeyEvent* e)
{
    // Enter and Return open the current item instead of reaching Qt's handling; every other key
    // goes to QListWidget.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        activateCurrent();
        return;
    }
    QListWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

DirListBox::DirListBox(QWidget* parent, const QString& name) : FileListBase(parent, name)
{
    try {
        setPath(files::CurDir());
    } catch (const files::FileSystemError&) {
        // An unreadable current folder leaves the list empty.
    }
}

void DirListBox::setPath(const QString& path)
{
    const QString folder = resolveFolder(path);
    QStringList subfolders = files::folderNames(folder);
    QStringList full;
    for (const QString& s : subfolders)
        full << join(folder, s);
    // Compared without case, so reopening the same folder spelled with other case raises no
    // Change.
    const bool changed = folder.compare(m_path, Qt::CaseInsensitive) != 0;
    // The list is filled before Change fires, so handlers read the new path and items.
    fill(folder, chain(folder), full);
    if (changed)
        raiseChange();
}

void DirListBox::fill(const QString& path, const QStringList& ancestors,
                      const QStringList& subfolders)
{
    m_filling = true;
    clear();
    m_path = path;
    // The chain includes the open folder itself. For "C:\A\B" it has 3 entries and m_ancestors is
    // 2, so the open folder is row 2 and subfolders start at row 3.
    m_ancestors = static_cast<int>(ancestors.size()) - 1;
    int depth = 0;
    for (const QString& a : ancestors) {
        // The root as every path spells it ("C:\"), the others by their names.
        const QString shown = depth > 0 ? a.section(QLatin1Char('\\'), -1) : a;
        // Each level is indented two spaces more, and subfolders sit one level below the open
        // folder.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + shown, this);
        // The full path is kept in UserRole; the shown text is only the indentation and the name.
        item->setData(Qt::UserRole, a);
        ++depth;
    }
    for (const QString& s : subfolders) {
        auto* item = new QListWidgetItem(
            QString(depth * 2, QLatin1Char(' ')) + s.section(QLatin1Char('\\'), -1), this);
        item->setData(Qt::UserRole, s);
    }
    // The open folder becomes the current row, which ListIndex reports as -1 (its ancestors as -2,
    // -3 and so on upward).
    setCurrentRow(m_ancestors);
    m_filling = false;
}

int DirListBox::ListCount() const
{
    // Counts subfolders only.
    return count() - m_ancestors - 1;
}

QString DirListBox::List(int index) const
{
    const QListWidgetItem* it = item(index + m_ancestors + 1);
    // Returns the full path, not the shown name. Index -1 is the open folder and lower indexes are
    // its ancestors.
    return it ? it->data(Qt::UserRole).toString() : QString();
}

int DirListBox::ListIndex() const
{
    return currentRow() - m_ancestors - 1;
}

void DirListBox::setListIndex(int index)
{
    setCurrentRow(index + m_ancestors + 1);
}

void DirListBox::Refresh()
{
    // There is nothing to reload before a path has been set.
    if (m_path.isEmpty())
        return;
    try {
        setPath(m_path);
    } catch (const files::FileSystemError&) {
        // The open folder went away: the list keeps what it showed.
    }
}

void DirListBox::activateCurrent()
{
    // The current item may be an ancestor, the open folder or a subfolder; each one opens the path
    // stored with it.
    const QListWidgetItem* it = currentItem();
    if (!it)
        return;
    try {
        setPath(it->data(Qt::UserRole).toString());
    } catch (const files::FileSystemError&) {
        Refresh(); // the folder went away since it was listed
    }
}

// ---------------------------------------------------------------------------

FileListBox::FileListBox(QWidget* parent, const QString& name) : FileListBase(parent, name)
{
    try {
        setPath(files::CurDir());
    } catch (const files::FileSystemError&) {
    }
}

void FileListBox::setPath(const QString& path)
{
    const QString folder = resolveFolder(path);
    QStringList names;
    // Each pattern separated by ";" is listed in turn and a name found before is skipped, so
    // "*.txt;*.*" lists each text file once. The check is case-sensitive.
    for (const QString& part : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const QString& n : files::DirList(join(folder, part.trimmed()))) {
            if (!names.contains(n, Qt::CaseSensitive))
                names << n;
        }
    }
    // The database engine's log and index files of a database beside them
    // are not the user's files.
    const QStringList all = names;
    // Searches the unfiltered copy, so "data.db-wal" is dropped only when "data.db" is also
    // listed; a lone "-wal" file stays.
    names.removeIf([&all](const QString& n) {
        for (const QLatin1String side :
             {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")}) {
            if (n.endsWith(side, Qt::CaseInsensitive) &&
                all.contains(n.left(n.size() - side.size()), Qt::CaseInsensitive))
                return true;
        }
        return false;
    });
    // Sorted without regard to case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_filling = true;
    clear();
    addItems(names);
    // The path changes only after resolving and listing succeed; if either throws, the old items
    // and path stay.
    m_path = folder;
    m_filling = false;
}

void FileListBox::setPattern(const QString& pattern)
{
    // A blank pattern becomes "*.*". The list reloads at once, which does nothing until a path has
    // been set.
    m_pattern = pattern.trimmed().isEmpty() ? QStringLiteral("*.*") : pattern.trimmed();
    Refresh();
}

QString FileListBox::FileName() const
{
    const QList<QListWidgetItem*> sel = selectedItems();
    // Reports the first selected item, not the current row, and an empty string when nothing is
    // selected.
    return sel.isEmpty() ? QString() : sel.first()->text();
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void FileListBox::Refresh()
{
    if (m_path.isEmpty())
        return;
    try {
        setPath(m_path);
    } catch (const files::FileSystemError&) {
        // A folder that can no longer be read empties the list, unlike the folder list, which
        // keeps its items. The path is kept, so a later Refresh tries again.
        m_filling = true;
        clear();
        m_filling = false;
    }
}

} // namespace forms
