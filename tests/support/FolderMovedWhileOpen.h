#pragma once
// A folder renamed away while the files layer holds it open, and back at a
// later step: the race of a folder renamed away and back by another process,
// played at one chosen moment.
//
//   testsupport::FolderMovedWhileOpen moved(nativeFolder);
//   lookUp();            // the folder goes the first time the layer holds it
//                        // open (to list it, to examine a name in it, or to
//                        // act in it) and comes back at the layer's next
//                        // step: its next hold of a folder, its next listing,
//                        // or its next open of this folder; or at putBack()
//   moved.putBack();
//   EXPECT_EQ(moved.moves(), 1);
//
// `at` moves it at the layer's Nth hold of this folder instead of the first;
// Back::WhenPutBack keeps it away through every later step, until putBack().
// holds() counts the holds of this folder, so a test can walk every step of
// an act. The seams are removed, and the folder put back, with the object.

#include "platform/files/Testing.h"
#include "support/FolderAside.h"

#include <QDir>
#include <QString>

namespace testsupport {

class FolderMovedWhileOpen
{
public:
    enum class Back { AtNextStep, WhenPutBack };

    explicit FolderMovedWhileOpen(const QString& nativeFolder, int at = 1,
                                  Back back = Back::AtNextStep)
        : m_folder(QDir::cleanPath(nativeFolder)), m_at(at), m_back(back)
    {
        files::testing::setListFault([this](const QString&) {
            stepTaken();
            return 0;
        });
        files::testing::setExamineFault([this](const QString& path) {
            // The folder's own open is the start of the layer's next step.
            if (QDir::cleanPath(path) == m_folder)
                stepTaken();
            return 0;
        });
        files::testing::setFolderOpened([this](const QString& folder, files::testing::FolderStep) {
            stepTaken();
            if (QDir::cleanPath(folder) != m_folder || ++m_holds != m_at)
                return;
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
    // How many times the layer held this folder.
    int holds() const { return m_holds; }

private:
    void stepTaken()
    {
        if (m_back == Back::AtNextStep)
            putBack();
    }

    QString m_folder;
    int m_at;
    Back m_back;
    int m_holds = 0;
    FolderAside m_aside;
    int m_moves = 0;
};

} // namespace testsupport
