#pragma once
// Inside the database layer: how a new database file comes to be, among
// processes that may make the same name at once, and what a creation that was
// killed leaves behind.
//
// Creations of one name, in any spelling and in any process, take turns by a
// lock of their own in the folder. Under it a creation removes what killed
// creations of that name left, has the engine make the empty catalog in
// memory, writes its image under a hidden name of its own, looks for the name
// in any spelling (3204 when one is there), removes the engine's stale
// companions of the name and gives the file its name in one step that refuses
// a name already there; the caller then opens it, the lock still held. A kill
// at any instant leaves no file of that name, or a whole database.

#include "platform/dao/Dao.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderLock.h"
#include "platform/files/HeldFolder.h"

#include <QString>
#include <sys/stat.h>

namespace dao::detail {

// The disk path of a new database, as a look-up inside its folder judged the
// name (in any spelling): 3204 when the folder holds it, 3044 when the folder
// is not there, 75 when the disk cannot tell.
QString newDatabasePath(const files::DiskName& name, const QString& givenPath);

// 75 "Path/File access error" for a database path the disk cannot tell about
// (a folder that refuses the search or cannot be listed, an I/O error, a loop
// of links): a database that may well be there is never told as missing.
DaoError diskCannotTell(const QString& givenPath);

// The turn of one creation of `name` in the held folder: the engine's wait
// for a lock at most, then 3045; 3044 when the folder is gone, 3051 when the
// lock cannot be taken (a folder this account may not write).
class CreationLock
{
public:
    CreationLock(const files::HeldFolder& folder, const QString& name, const QString& givenPath);

private:
    files::FolderLock m_lock;
};

// Makes the database `name` whole in the held folder and gives it its name,
// the caller holding its CreationLock. 3204 when the folder holds the name in
// any spelling, 3044 when the folder is gone, 3055 for a name the disk will
// not take, 3026 or 3043 when the disk refuses the file, 3051 when it cannot
// be made or named. A creation that fails leaves nothing and removes no file
// it did not make; the file is closed when its name is given.
void makeDatabaseFile(const files::HeldFolder& folder, const QString& name,
                      const QString& givenPath);

// Removes the hidden names a killed creation left on the database `name`
// examined as `file` (a link given where the disk has no rename that refuses
// a name, and killed before the hidden name went), in its turn. Answers
// whether there was any to remove; a database whose other names are not a
// creation's keeps them.
bool removeKilledCreationNames(const files::HeldFolder& folder, const QString& name,
                               const struct stat& file, const QString& givenPath);

} // namespace dao::detail
