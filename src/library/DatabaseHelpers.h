#pragma once
// The library's general database procedures and the way every window and
// procedure opens a database:
//
//     DatabaseSession s("wksQOX", folder + "\\ZULQOX.MDB");   // user "admin", no password
//     dao::Recordset rs = s.openTable("INVLIST", "INVLIST");   // table-type, index set by name
//     QString bm = vqSeek(rs, "INVLIST", {{vb::Variant(tag), rs.Fields("INVTAG")}});
//     vb::Variant name = vqNullCheck(rs.Fields("INVNAME"));
//
// Key lists: a run of (key value, field) pairs; the list ends at the first pair
// whose key is not given (`KeyPair{}` or `vqMissing`), and the pairs after it are
// ignored.
//
// The procedures that trap their errors show a critical message box through
// vb::MsgBox and answer a neutral value; `vqNextBookmark` lets its errors go to
// the caller. A caller that writes or removes from what the look-ups answer
// opens a LookupErrorsRaise scope (below): an engine error is then never taken
// for "found nothing".

#include "platform/dao/Dao.h"
#include "platform/dao/Session.h"
#include "platform/files/LookupFailures.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <optional>
#include <vector>

// One pair of a key list.
struct KeyPair
{
    std::optional<vb::Variant> key; // nullopt: not given (ends the list)
    dao::Field field;               // the field of the same recordset compared with the key
};
using KeyList = std::vector<KeyPair>;

// A pair whose key is not given.
inline const KeyPair vqMissing{};

// While one lives on this thread, vqSeek, vqInbounds and vqNullCheck show no box
// and let an error go to their caller instead of answering "", False or the typed
// empty value, and vqDir lets the files layer's error go (files::FileSystemError,
// with its number) instead of answering " ": their callers read each of these as
// "found nothing". The files layer's own look-ups raise too: a folder that is not
// there is 76, one that cannot be read 75, wherever a path is looked up
// (fileExists, a database's name), so "not there" means a folder read whole that
// holds no such file.
//
// Opened by the runs that write a client's file or change definitions, so that a
// failed look-up ends them as any other engine error does instead of billing or
// removing less, or taking a file they could not see for one that is not there.
// The event loop entered during a run (a yield, a window the run opens) belongs
// to the user's other windows, which trap as they always do: open a Pause there.
//
// One scope serves both layers (the files layer's, LookupFailures.h), so the
// library's look-ups and the files layer's raise and trap together.
using LookupErrorsRaise = files::LookupFailuresRaise;

// The null-safe value of a field: a Null reads as the typed empty value of the
// field's DAO type (False; 0 as Integer, Long, Currency, Single or Double; the date
// 1 January 1900; blanks of a text field's size; " " for a memo, long binary or GUID
// field; Empty for the rest). A Nothing field is an error for the caller.
vb::Variant vqNullCheck(const dao::Field& field);

// A field of the record the recordset stands on, null-safe (vqNullCheck), as
// text, as a 16-bit integer and as a Single.
QString fieldText(const dao::Recordset& rs, const QString& field);
QString fieldText(const dao::Field& field);
qint16 fieldInteger(const dao::Recordset& rs, const QString& field);
qint16 fieldInteger(const dao::Field& field);
float fieldSingle(const dao::Recordset& rs, const QString& field);
float fieldSingle(const dao::Field& field);

// Walks the job sites (DBPATHS) from the recordset's first row, in its order, to
// the first row whose DBTAG, taken as a 16-bit integer, equals `tag` and leaves
// the recordset there: true. False when no row has it (the recordset then
// stands past the last row). A row whose DBTAG is Null, or does not fit in 16
// bits, names no job site a record can hold. The tags are read as they are, so
// an engine error goes to the caller instead of being taken for "not found".
bool findJobSiteRow(dao::Recordset& dbpaths, qint16 tag);

// The typed empty value of a DAO field type (`size` counts for Text only).
vb::Variant vqTypedEmptyValue(int daoType, int size);

// Seeks ">=" on the index named with the keys given (up to six, key1 required)
// and answers the record's bookmark text when every field equals its key exactly
// (case and trailing blanks count, a Null field equals nothing), else "".
// The recordset stays where the Seek put it.
QString vqSeek(dao::Recordset& rs, const QString& indexName, const KeyList& keys);

// True when the recordset stands on a record whose null-safe fields equal the keys
// given (up to nine); with no key given, whenever it stands on a record.
bool vqInbounds(dao::Recordset& rs, const KeyList& keys = {});

// The bookmark text of the record after `bookmark`, else of the one before it,
// among those that pass vqInbounds with the keys (up to five); " " when neither
// does. Called before the record of `bookmark` is deleted. Errors go to the caller.
QString vqNextBookmark(dao::Recordset& rs, const QString& bookmark, const KeyList& keys = {});

// Empties the table of `rs` by dropping it and creating it again from its own
// definition (fields with their names, types and sizes, Text and Memo accepting
// empty texts; indexes with their names and fields, all plain and ascending).
// A table already empty is left alone and `rs` stays open; otherwise `rs` is
// closed, and the rebuild runs in one transaction of its own workspace, so a
// failure leaves the table as it was. True when done.
bool vqZap(const QString& folder, const QString& databaseFile, dao::Recordset& rs);

// The name of the first normal file matching `path`, "" when its folder was read
// and holds none, " " when the look-up itself fails (a bad drive or name, a folder
// that is not there or cannot be read); inside a LookupErrorsRaise scope that
// failure raises instead (files::FileSystemError: 76 for the folder not there, 75
// for one that cannot be read, 52, 68).
QString vqDir(const QString& path);

// ---- the opening convention ---------------------------------------------------------

// The database path of the library procedures: the folder trimmed of blanks, "\"
// and the file name, or the file name alone when the folder is blank;
// `defaultFile` stands for an empty file name.
QString vqDatabasePath(const QString& folder, const QString& databaseFile,
                       const QString& defaultFile = QStringLiteral("MAIN.mdb"));

// Whether a database path names its file under a blank folder ("\ZULQOX.MDB",
// "  \MAIN.mdb"): the folder it was built from was not set.
bool vqBlankFolderPath(const QString& databasePath);

// The error a session raises for such a path, after the start-up's message for
// a missing database has told the user; the load trap of a window then shows
// no second box.
inline constexpr int errDataFolderNotSet = 3044;
QString vqDataFolderNotSetText();

// A workspace of the engine under `workspaceName` (user "admin", empty password)
// with one database opened in it, shared for reading and writing. Closing, or
// leaving scope, closes the database and the workspace; a transaction still open
// is rolled back. A path under a blank folder opens nothing (no file at the
// root of the drive): the user is told the database cannot be found and the
// error errDataFolderNotSet is raised.
class DatabaseSession : public dao::Session
{
public:
    DatabaseSession(const QString& workspaceName, const QString& databasePath);

    // The table as a table-type recordset; with an index name, that index is set.
    dao::Recordset openTable(const QString& table, const QString& indexName = QString(),
                             int options = 0, int lockEdit = 0);
};

// The number and description of the exception being handled (to be called inside
// a catch block): the engine's and the run time's errors keep their numbers.
struct CaughtError
{
    int number = 0;
    QString description;
};
CaughtError vqCaughtError();
