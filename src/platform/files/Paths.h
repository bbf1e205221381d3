#pragma once

#include <QChar>
#include <QString>

// Windows-style paths on a Linux disk.
//
// Paths keep their Windows form in data, settings and messages
// (C:\ZULUSER\ZULUSER.MDB, folder + "\ZULQOX.MDB"); this layer turns them into
// disk paths only where a file is touched:
//
// - "\" and "/" both separate folders.
// - A drive letter "X:" (either case) stands for the drive's folder: the one set
//   in-process with setDriveFolder(), else the environment variable
//   ORVANTA_DRIVE_X (upper-case letter), else ~/.local/share/orvanta/drive_x.
//   A drive whose folder does not exist is unavailable (error 68).
// - "X:name" without a separator after the colon is taken from the current
//   folder when that folder lies on drive X, else from the root of drive X.
// - A path that starts with a single "\" is on the current folder's drive. When
//   the current folder lies on no drive, it is on drive C: the suite keeps its
//   shared folders there, and a bare "\" must never reach the Linux root.
// - A path that starts with "/" is a native path and is kept.
// - Any other path is taken from the current folder.
// - "." is dropped and ".." goes up one folder, but never above the root the
//   path starts from: "C:\..\x" is C:\x, as on Windows, so a drive path never
//   leaves its drive's folder.
// - A name containing < > : " | * ? or a control character, and a network path
//   ("\\server\share"), is refused with error 52 ("Bad file name or number").
//   A native Linux path therefore cannot name a file with those characters.
// - Each component that does not exist with its exact spelling is looked up
//   without regard to case (MAIN.mdb and MAIN.MDB are one file). Where a folder
//   holds several spellings of one name, the exact one wins, else the first in
//   plain character order. A component found under no spelling, and everything
//   after it, keeps the spelling given: a new file is created as named.
// - A backslash in a Linux file or folder name cannot be expressed, and
//   Windows' dropping of trailing blanks and dots from a name is not copied:
//   callers trim what they join.
namespace files {

// The disk folder of drive `letter` (absolute and clean), whether or not it
// exists; an empty text when `letter` is not A-Z or a-z.
QString driveFolder(QChar letter);

// Sets, for this process, the folder of a drive, over the environment variable.
// An empty folder removes the setting. Used by tests and by start-up code.
void setDriveFolder(QChar letter, const QString& nativeFolder);
// Removes every in-process drive setting.
void clearDriveFolders();

// The drive letters (upper case) whose folders exist, in order.
QList<QChar> availableDrives();

// The folder the program was started in, as a disk path. It is captured once,
// at the first call (main() calls it first thing), and never follows a later
// change of the process's working directory: no code of the program changes
// it.
QString currentFolder();

// Fixes the current folder (a disk path, made absolute). For start-up code and
// tests; the program itself never moves it.
void setCurrentFolder(const QString& nativeFolder);

// The current folder the way the program shows and stores it: in Windows form
// when it lies on a drive ("C:\ORVANTA", "C:\" at a drive's root), else the
// disk path.
QString CurDir();

// The disk path for a path in Windows (or native) form, after the case-
// insensitive look-up. Throws FileSystemError 52 for a refused name and 68 for
// an unavailable drive. Does not require the file to exist. A folder on the
// way that cannot be listed holds no other spelling, except inside a
// LookupFailuresRaise scope (LookupFailures.h): there it throws 75 (76 when
// the folder went while it was looked in).
QString toNativePath(const QString& path);

// The Windows form of a disk path that lies on a drive ("C:\ZULDATA");
// a path on no drive comes back cleaned but otherwise unchanged.
QString toWindowsPath(const QString& nativePath);

} // namespace files
