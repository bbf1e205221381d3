#pragma once
// A folder renamed away while a look-up of the files layer holds it open, and
// back at the look-up's next step: the race of a folder renamed away and back
// by another process, played at one chosen moment.
//
//   testsupport::FolderMovedWhileOpen moved(nativeFolder);
//   lookUp();            // the folder goes the first time the layer holds it
//                        // open (to list it, or to examine a name in it) and
//                        // comes back at the layer's next listing or folder
//                        // open, or at putBack()
//   moved.putBack();
//   EXPECT_EQ(moved.moves(), 1);
//
// The seams are removed, and the folder put back, with the object.

#include "platform/files/Testing.h"
#include "support/FolderAside.h"

#include <QDir>
#include <QString>

namespace testsupport {

class FolderMovedWhileOpen
{
public:
    explicit FolderMovedWhileOpen(const QString& nativeFolder)
        : m_folder(QDir::cleanPath(nativeFolder))
    {
        files::testing::setListFault([this](const QString&) {
            putBack();
            return 0;
        });
        files::testing::setFolderOpened([this](const QString& folder, files::testing::FolderStep) {
            if (putBack() || !m_armed || QDir::cleanPath(folder) != m_folder)
                return;
            m_armed = false;
            if (m_aside.moveAway(m_folder))
                ++m_moves;
        });
    }
    ~FolderMovedWhileOpen() { files::testing::clearFaults(); }
    FolderMovedWhileOpen(const FolderMovedWhileOpen&) = delete;
    FolderMovedWhileOpen& operator=(const FolderMovedWhileOpen&) = delete;

    // Puts the folder back where it was; true when it was away.
    bool putBack() { return m_aside.putBack(); }
    // How many times it was moved away.
    int moves() const { return m_moves; }

private:
    QString m_folder;
    bool m_armed = true;
    FolderAside m_aside;
    int m_moves = 0;
};

} // namespace testsupport
