// The engine's error numbers and descriptions, and the mapping of SQLite's
// result codes onto them.

#include "platform/dao/SqlValues.h"

#include <sqlite3.h>

namespace dao {

// Gives each engine error number its standard text and turns SQLite result codes into engine
// errors. A DaoError holds an engine number and a description, plus the SQLite code when one
// caused it. make builds an error from the number alone through standardDescription. raiseSqlite
// is the path from a failed SQLite call: engineNumberFor picks the engine number,
// standardDescription words it with the caller's context, and the raw code travels with the error
// for logging.
DaoError::DaoError(int number, const QString& description, int sqliteCode)
    : vb::RuntimeError(number, description), m_sqliteCode(sqliteCode)
{
}

// arg fills the %1 of the messages that have one and is ignored by the rest, so callers may always
// pass a name or path. Numbers with no case of their own still get a description, never an empty
// one.
QString DaoError::standardDescription(int number, const QString& arg)
{
    switch (number) {
    case errInvalidArgument:
        return QStringLiteral("Invalid argument.");
    case errTooManyTransactions:
        return QStringLiteral("Could not start transaction; too many transactions already nested.");
    case errTableExists:
        return QStringLiteral("Table '%1' already exists.").arg(arg);
    case errNoCurrentIndex:
        return QStringLiteral("Operation invalid without a current index.");
    case errUpdateWithoutEdit:
        return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case errNoCurrentRecord:
        return QStringLiteral("No current record.");
    case errDuplicateKey:
        return QStringLiteral(
            "The changes you requested to the table were not successful because they would "
            "create duplicate values in the index, primary key, or relationship. Change the "
            "data in the field or fields that contain duplicate data, remove the index, or "
            "redefine the index to permit duplicate entries and try again.");
    case errFileNotFound:
        return QStringLiteral("Could not find file '%1'.").arg(arg);
    case errDiskFull:
        return QStringLiteral("Not enough space on disk.");
    case errReadOnly:
        return QStringLiteral("Cannot update. Database or object is read-only.");
    case errInvalidAccount:
        return QStringLiteral("Not a valid account name or password.");
    case errCommitWithoutBegin:
        return QStringLiteral("You tried to commit or rollback a transaction without first "
                              "beginning a transaction.");
    case errDiskIO:
        return QStringLiteral("Disk or network error.");
    case errInvalidPath:
        return QStringLiteral("'%1' is not a valid path. Make sure that the path name is "
                              "spelled correctly and that you are connected to the server on "
                              "which the file resides.")
            .arg(arg);
    case errFileInUse:
        return QStringLiteral("Could not use '%1'; file already in use.").arg(arg);
    case errCannotOpenDatabase:
        return QStringLiteral("Cannot open database '%1'. It may not be a database that your "
                              "application recognizes, or the file may be corrupt.")
            .arg(arg);
    case errCannotOpenFile:
        return QStringLiteral("The database engine cannot open the file '%1'. It is already "
                              "opened exclusively by another user, or you need permission to "
                              "view its data.")
            .arg(arg);
    case errInvalidFileName:
        return QStringLiteral("Not a valid file name.");
    case errNullInIndex:
        return QStringLiteral("Index or primary key cannot contain a Null value.");
    case errTableNotFound:
        return QStringLiteral("The database engine cannot find the input table or query '%1'. "
                              "Make sure it exists and that its name is spelled correctly.")
            .arg(arg);
    case errInvalidName:
        return QStringLiteral("'%1' is not a valid name. Make sure that it does not include "
                              "invalid characters or punctuation and that it is not too long.")
            .arg(arg);
    case errInvalidBookmark:
        return QStringLiteral("Not a valid bookmark.");
    case errFieldTooSmall:
        return QStringLiteral("The field is too small to accept the amount of data you "
                              "attempted to add. Try inserting or pasting less data.");
    case errRecordDeleted:
        return QStringLiteral("Record is deleted.");
    case errCouldNotSaveLocked:
        return QStringLiteral("Could not save; currently locked by another user.");
    case errFieldDefinedTwice:
        return QStringLiteral("Cannot define field more than once.");
    case errWriteConflict:
        return QStringLiteral("The database engine stopped the process because you and another "
                              "user are attempting to change the same data at the same time.");
    case errDatabaseExists:
        return QStringLiteral("Database already exists.");
    case errTableInUse:
        return QStringLiteral("The database engine could not lock table '%1' because it is "
                              "already in use by another person or process.")
            .arg(arg);
    case errCouldNotUpdateLocked:
        return QStringLiteral("Could not update; currently locked.");
    case errInvalidOperation:
        return QStringLiteral("Invalid operation.");
    case errInvalidFieldType:
        return QStringLiteral("Invalid field data type.");
    case errLockedByUser:
        return QStringLiteral("Could not update; currently locked by another user.");
    case errNoFieldDefined:
        return QStringLiteral("No field defined--cannot append TableDef or Index.");
    case errItemNotFound:
        return QStringLiteral("Item not found in this collection.");
    case errFieldInIndex:
        return QStringLiteral("Cannot delete a field that is part of an index or is needed by "
                              "the system for relationships.");
    case errPrimaryKeyExists:
        return QStringLiteral("Primary key already exists.");
    case errIndexExists:
        return QStringLiteral("Index already exists.");
    case errNullInRequiredField:
        return QStringLiteral("The field '%1' cannot contain a Null value because the Required "
                              "property for this field is set to True. Enter a value in this "
                              "field.")
            .arg(arg);
    case errZeroLengthString:
        return QStringLiteral("Field '%1' cannot be a zero-length string.").arg(arg);
    case errUnrecognizedFormat:
        return QStringLiteral("Unrecognized database format '%1'.").arg(arg);
    case errNumericOverflow:
        return QStringLiteral("Numeric field overflow.");
    case errCannotAppend:
        return QStringLiteral(
            "Cannot append. An object with that name already exists in the collection.");
    case errObjectInvalid:
        return QStringLiteral("Object invalid or no longer set.");
    case errDataConversion:
        return QStringLiteral("Data type conversion error.");
    case errTypeMismatchInCriteria:
        return QStringLiteral("Data type mismatch in criteria expression.");
    case errNotAnIndex:
        return QStringLiteral("'%1' is not an index in this table.").arg(arg);
    // A number with no case, say 9999, yields "Reserved error (9999); there is no message for this
    // error.", with the number put in where the other messages put arg.
    default:
        return QStringLiteral("Reserved error (%1); there is no message for this error.")
            .arg(number);
    }
}

// Only the number and arg are passed on, so the SQLite code is left at the constructor's default:
// errors made here carry no SQLite code.
DaoError DaoError::make(int number, const QString& arg)
{
    return DaoError(number, standardDescription(number, arg));
}

namespace detail {

// SQLite extended codes keep their primary code in the low 8 bits, so masking with 0xff picks the
// case. The extended code is still compared in full inside a case: SQLITE_CONSTRAINT_UNIQUE masks
// to SQLITE_CONSTRAINT, enters that case, and then matches the unique test, giving
// errDuplicateKey.
int engineNumberFor(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
        // Only the snapshot form of busy, where a read transaction's view of the file went stale
        // before it could write, counts as a write conflict. Every other busy code, and
        // SQLITE_LOCKED below, is told as a lock held elsewhere.
        return rc == SQLITE_BUSY_SNAPSHOT ? errWriteConflict : errCouldNotUpdateLocked;
    case SQLITE_LOCKED:
        return errCouldNotUpdateLocked;
    case SQLITE_CORRUPT:
        return errCannotOpenDatabase;
    case SQLITE_NOTADB:
        return errUnrecognizedFormat;
    case SQLITE_FULL:
        return errDiskFull;
    case SQLITE_IOERR:
        return errDiskIO;
    case SQLITE_READONLY:
        return errReadOnly;
    case SQLITE_CANTOPEN:
    // Refusals to open, by permission or by an authorizer, share the "cannot open the file"
    // message with a plain open failure, so a caller cannot tell these three codes apart by
    // number.
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return errCannotOpenFile;
    case SQLITE_MISMATCH:
        return errDataConversion;
    case SQLITE_TOOBIG: // a value longer than the engine takes
        return errFieldTooSmall;
    case SQLITE_CONSTRAINT:
        // Only unique and primary-key violations become errDuplicateKey. Every other constraint
        // kind (not null, check, foreign key and the rest) falls to errReserved, whose text is the
        // generic reserved message.
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return errDuplicateKey;
        return errReserved;
    // Every statement is built from the catalog: one that names a table or
    // column the file lacks means the catalog does not match the file.
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
        return errCannotOpenDatabase;
    // Any primary code not listed here, including SQLITE_NOMEM, maps to errReserved. raiseSqlite
    // catches NOMEM before this function is reached.
    default:
        return errReserved;
    }
}

// Always throws; it never returns. context becomes the %1 of the chosen message: SQLITE_CANTOPEN
// with context "db.mdb" gives errCannotOpenFile, "The database engine cannot open the file
// 'db.mdb'…". If the chosen message has no %1, the context is lost.
void raiseSqlite(sqlite3* db, int rc, const QString& context)
{
    Q_UNUSED(db);
    // Out-of-memory is raised as std::bad_alloc, the standard C++ signal, not as an engine error
    // with a number, so it reaches handlers for bad_alloc like any failed allocation.
    if ((rc & 0xff) == SQLITE_NOMEM)
        throw std::bad_alloc();
    // The number rests on rc alone. The db handle and its error message are not read, so the
    // description is the same for a given code whatever statement failed.
    const int number = engineNumberFor(rc);
    // SQLite's own text names the file's inner tables and columns: it stays
    // out of the description, and the code goes with the error for the log.
    throw DaoError(number, DaoError::standardDescription(number, context), rc);
}

} // namespace detail
} // namespace dao
