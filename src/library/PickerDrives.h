#pragma once
// What the file selection dialog and the folder picker share: their drive and
// folder lists open on the current drive and folder, and a drive the folder
// list cannot open is told and put back, the folder list staying where it was.

#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/forms/FileLists.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

#include <QScopedValueRollback>
#include <QString>

namespace library {

// The state a picker keeps for its drive list: the last drive the folder list
// could open, and whether that drive is being put back.
class PickerDrives
{
public:
    // Both lists on the current drive and folder, at every opening. A current
    // folder on no mapped drive (the program started outside them) has no name
    // the user could see or hand on: the lists then open at the root of drive
    // C, or of the drive the list shows when C is not mapped.
    void openOnCurrentFolder(forms::DriveListBox* drive, forms::DirListBox* folder)
    {
        const QString current = files::CurDir();
        const bool onDrive = current.size() >= 3 && current.at(1) == QLatin1Char(':');
        drive->Refresh();
        m_lastGoodDrive = drive->Drive();
        try {
            drive->setDrive(onDrive ? current.left(2) : QStringLiteral("c:"));
        } catch (const files::FileSystemError&) {
            // The drive is not listed: the list keeps its drive.
        }
        m_lastGoodDrive = drive->Drive();
        try {
            folder->setPath(onDrive ? current : drive->Drive());
        } catch (const files::FileSystemError&) {
            // An unreadable current folder leaves the folder list as it was.
        }
    }

    // The drive list's Change: the folder list moves to the chosen drive, or
    // the drive is told unavailable and the last good one shown again.
    void driveChanged(forms::DriveListBox* drive, forms::DirListBox* folder)
    {
        // Putting the last good drive back: the folder list never left the folder
        // it showed, and stays there.
        if (m_restoring)
            return;
        const QString chosen = drive->Drive();
        try {
            folder->setPath(chosen);
            m_lastGoodDrive = chosen;
        } catch (const files::FileSystemError&) {
            vb::MsgBox(QStringLiteral("Cannot access drive: ") + vb::Trim(chosen) +
                           QStringLiteral(" at this time."),
                       vb::vbCritical + vb::vbOKOnly, QStringLiteral("Drive Unavailable."));
            const QScopedValueRollback<bool> restoring(m_restoring, true);
            try {
                drive->setDrive(m_lastGoodDrive);
            } catch (const files::FileSystemError&) {
                // The last good drive left the list: the list shows the chosen one.
            }
        }
    }

private:
    QString m_lastGoodDrive;
    bool m_restoring = false;
};

} // namespace library
