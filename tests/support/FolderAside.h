#pragma once
// A folder renamed aside (to "<folder>.moved~") and put back: a folder renamed
// away and back by another program, played by a test. Put back when the
// object goes.

#include <QDir>
#include <QString>

namespace testsupport {

class FolderAside
{
public:
    FolderAside() = default;
    ~FolderAside() { putBack(); }
    FolderAside(const FolderAside&) = delete;
    FolderAside& operator=(const FolderAside&) = delete;

    // Renames `folder` aside; false when it cannot be (or one is aside already).
    bool moveAway(const QString& folder)
    {
        if (!m_folder.isEmpty() || !QDir().rename(folder, aside(folder)))
            return false;
        m_folder = folder;
        return true;
    }
    // Puts the folder back where it was; true when one was aside.
    bool putBack()
    {
        if (m_folder.isEmpty())
            return false;
        if (QDir().rename(aside(m_folder), m_folder))
            m_folder.clear();
        return true;
    }

private:
    static QString aside(const QString& folder) { return folder + QStringLiteral(".moved~"); }

    QString m_folder; // the folder aside, until it is put back
};

} // namespace testsupport
