/*
 * Supplies shared lookups and settings: module and item-type names, the job number size and type
 * kept in ZULSYS.mdb, pay rates from class codes and dated rate rows, per-job-site user settings
 * in BOQSETTINGS, and the network database path from NETPATH.mdb. The database readers open a
 * DatabaseSession, read or repair the first record, then close it. When a value is missing or
 * zero, they write a default back. Messages are built from CR LF-joined lines by the helpers at
 * the top. Most failures show a critical message box before giving their fallback answer.
 */
#include "library/SuiteLookups.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/TextHelpers.h"
#include "platform/files/Paths.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

int critical()
{
    return vb::vbOKOnly + vb::vbCritical;
}

// Puts CR LF between lines but not after the last one; zulCannotFindDatabase instead ends every
// line with one.
QString joinLines(std::initializer_list<QString> lines)
{
    QString text;
    bool first = true;
    for (const QString& line : lines) {
        if (!first)
            text += kCrLf;
        text += line;
        first = false;
    }
    return text;
}

// These are the shared closing lines of both the size and type messages.
const QString kSettingsHint[] = {
    QStringLiteral("To update the Job Number Settings"),
    QStringLiteral("Select Menu Option: Settings, 1 - Job Site Settings."),
};

void missingSettingsMessage(const QString& path)
{
    vb::MsgBox(joinLines({QStringLiteral("Cannot Find the Database File: "), path,
                          QStringLiteral("Cannot Retreive Job Number Settings")}),
               critical(), QStringLiteral("Error"));
}

void sizeMessage(const QString& firstLine)
{
    vb::MsgBox(
        joinLines({firstLine, QStringLiteral("Job Numbers can be 1 - 8 characters/digits long."),
                   QStringLiteral("The Default Setting of 8 Will be Used."), kSettingsHint[0],
                   kSettingsHint[1]}),
        critical(), QStringLiteral("Error"));
}

void typeMessage(const QString& firstLine)
{
    vb::MsgBox(joinLines({firstLine,
                          QStringLiteral("Job Number Types can be 'C' or 'N' (Character/Number)."),
                          QStringLiteral("The Default Setting of 'C' will be used."),
                          kSettingsHint[0], kSettingsHint[1]}),
               critical(), QStringLiteral("Error"));
}

// This is the first line of both the size and type messages when SYSSETTINGS has no record.
const QString kEmptyTable = QStringLiteral("Job Site Settings Table is Empty. ");

// The job site's record of BOQSETTINGS, added when missing; the recordset is left on it.
void goToUserSettings(dao::Recordset& settings, qint32 dbTag)
{
    // A zero tag only warns; the seek and any new record still use 0.
    if (dbTag == 0)
        vb::MsgBox(QStringLiteral("Warning: Job Site Tag is Zero."), critical(),
                   QStringLiteral("Warning"));
    settings.setIndex(QStringLiteral("BOQSETTINGS"));
    // Seeks DBTAG through index BOQSETTINGS. A miss adds a record with zero company fields and a
    // one-space job pair.
    settings.Seek(QStringLiteral("="), {vb::Variant::fromLong(dbTag)});
    if (settings.NoMatch()) {
        settings.AddNew();
        settings.Fields(QStringLiteral("DBTAG")) = vb::Variant::fromLong(dbTag);
        settings.Fields(QStringLiteral("CONO")) = vb::Variant::fromInteger(0);
        settings.Fields(QStringLiteral("CONOPAIR")) = vb::Variant::fromInteger(0);
        settings.Fields(QStringLiteral("JOBNOPAIR")) = vb::Variant::fromString(QStringLiteral(" "));
        settings.Update();
        // After Update of an AddNew, DAO leaves the current record where it was. The LastModified
        // bookmark moves onto the new record for the caller's read or Edit.
        settings.setBookmark(settings.LastModified());
    }
}

} // namespace

QString zulModuleName(const QString& letter)
{
    // Compares the whole letter case-sensitively. An empty, lower-case or unknown letter gets the
    // last, default name.
    if (letter == u"A")
        return QStringLiteral("All Modules");
    if (letter == u"E")
        return QStringLiteral("JEV Module");
    if (letter == u"M")
        return QStringLiteral("PYX Module");
    if (letter == u"N")
        return QStringLiteral("Kestrun");
    if (letter == u"I")
        return QStringLiteral("Tavrilo");
    if (letter == u"O")
        return QStringLiteral("PLUV Module");
    if (letter == u"Q")
        return QStringLiteral("GRAX Module");
    return QStringLiteral("BOQ Module");
}

const QList<ItemType>& zulItemTypes()
{
    // The list is built once on the first call. The returned reference stays valid for the
    // program's life and keeps this order.
    static const QList<ItemType> types = {
        {QStringLiteral("L"), QStringLiteral("Labor")},
        {QStringLiteral("M"), QStringLiteral("Materials")},
        {QStringLiteral("E"), QStringLiteral("Equipment")},
        {QStringLiteral("P"), QStringLiteral("Per Diem")},
        {QStringLiteral("C"), QStringLiteral("Camp Costs")},
        {QStringLiteral("S"), QStringLiteral("Lump Sum")},
        {QStringLiteral("B"), QStringLiteral("Bonuses")},
        {QStringLiteral("A"), QStringLiteral("Accounts Payable")},
    };
    return types;
}

QString zulItemTypeName(const QString& letter)
{
    // Matches the letter exactly and case-sensitively; "l" or an unlisted letter answers with
    // question marks.
    for (const ItemType& t : zulItemTypes())
        if (t.letter == letter)
            return t.name;
    return QStringLiteral("???????");
}

void zulCannotFindDatabase(const QString& folder, const QString& databaseFile,
                           const QString& description)
{
    // Each line ends with CR LF, the last included, and the blank lines are single spaces.
    const QStringList lines = {
        QStringLiteral("Cannot find the database file: ") + folder + QStringLiteral("\\") +
            databaseFile,
        QStringLiteral(" "),
        QStringLiteral("Verify that ") + databaseFile + QStringLiteral(" is under the Path:"),
        QStringLiteral(" "),
        folder + QStringLiteral("\\"),
        QStringLiteral(" "),
        QStringLiteral("as defined for the database: ") + description,
        QStringLiteral(" "),
        QStringLiteral("To change a path for a database select the option:"),
        QStringLiteral("'Browse List of Databases' under the File menu. "),
        QStringLiteral(" "),
        QStringLiteral("If the path is correct make sure the database"),
        QStringLiteral("file: ") + databaseFile + QStringLiteral(" is located under the path. "),
        QStringLiteral(" "),
    };
    QString text;
    for (const QString& line : lines)
        text += line + kCrLf;
    vb::MsgBox(text, critical(), QStringLiteral("Cannot Find Database"));
}

qint16 zulGetJOBNOSIZE(const QString& folder)
{
    const QString path = folder + QStringLiteral("\\ZULSYS.mdb");
    // A missing file answers 0 after the message. This differs from the 8 given below when the
    // stored size is zero or the table is empty.
    if (vqIsBlank(vqDir(path))) {
        missingSettingsMessage(path);
        return 0;
    }
    DatabaseSession session(QStringLiteral("wksZULSYS"), path);
    dao::Recordset rs = session.openTable(QStringLiteral("SYSSETTINGS"));
    qint16 size = 0;
    // Only the first record is read; any later records are ignored.
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        size = fieldInteger(rs, QStringLiteral("JOBNOSIZE"));
        // A zero size is reported, replaced by 8 and written back, so later calls read 8 without
        // the message.
        if (size == 0) {
            sizeMessage(QStringLiteral("Job Number Size is Zero. "));
            size = 8;
            rs.Edit();
            rs.Fields(QStringLiteral("JOBNOSIZE")) = vb::Variant::fromInteger(size);
            rs.Update();
        }
    } else {
        sizeMessage(kEmptyTable);
        size = 8;
        // An empty table gets a record holding only JOBNOSIZE 8.
        rs.AddNew();
        rs.Fields(QStringLiteral("JOBNOSIZE")) = vb::Variant::fromInteger(size);
        rs.Update();
    }
    // Errors from the table are not caught here and pass to the caller.
    session.close();
    return size;
}

QString zulGetJOBNOTYPE(const QString& folder)
{
    const QString path = folder + QStringLiteral("\\ZULSYS.mdb");
    QString type = QStringLiteral("C");
    // A missing file answers "C" after the message, and nothing is written.
    if (vqIsBlank(vqDir(path))) {
        missingSettingsMessage(path);
        return type;
    }
    DatabaseSession session(QStringLiteral("wksZULSYS"), path);
    dao::Recordset rs = session.openTable(QStringLiteral("SYSSETTINGS"));
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        type = fieldText(rs, QStringLiteral("JOBNOTYPE"));
        // Only a blank type is replaced. Any other text, even one other than "C" or "N", is
        // returned as stored.
        if (vqIsBlank(type)) {
            typeMessage(QStringLiteral("Job Number Type is Empty. "));
            type = QStringLiteral("C");
            rs.Edit();
            rs.Fields(QStringLiteral("JOBNOTYPE")) = vb::Variant::fromString(type);
            rs.Update();
        }
    } else {
        typeMessage(kEmptyTable);
        // type is still "C" here, so the new record holds "C".
        rs.AddNew();
        rs.Fields(QStringLiteral("JOBNOTYPE")) = vb::Variant::fromString(type);
        rs.Update();
    }
    session.close();
    return type;
}

double zulFindPayRate(dao::Recordset& classCodes, dao::Recordset& rates, qint16 ccTag,
                      const QString& date, qint32 itemNumber, bool alternateRates)
{
    const vb::Variant tag = vb::Variant::fromInteger(ccTag);
    classCodes.setIndex(QStringLiteral("CCTAG"));
    classCodes.Seek(QStringLiteral("="), {tag});
    // An unknown tag answers 0 after the message. The alternate-rates line is added only when
    // alternateRates is set.
    if (classCodes.NoMatch()) {
        QString text = QStringLiteral("Cannot Find Class Code Tag: ") + vqRJustify(ccTag, 5) +
                       kCrLf + QStringLiteral("Time Card Item Number: ") +
                       QString::number(itemNumber);
        if (alternateRates)
            text += kCrLf + QStringLiteral("Alternate Rate Structure May Need to Be Synchronized.");
        vb::MsgBox(text, critical(), QStringLiteral("Cannot Find Pay Rate"));
        return 0;
    }
    // The class code's PAYRATE is the answer when no dated row applies.
    double rate = vb::CDbl(vqNullCheck(classCodes.Fields(QStringLiteral("PAYRATE"))));

    const dao::Field rateTag = rates.Fields(QStringLiteral("CCTAG"));
    // Positions on the first CCRATES row of the tag; a blank bookmark means the tag has no rows.
    const QString bookmark = vqSeek(rates, QStringLiteral("CCRATES"), {{tag, rateTag}});
    if (vqNotBlank(bookmark)) {
        rates.setBookmark(bookmark);
        // Every row of the tag is visited: a row dated after the date is skipped,
        // and the last one that qualifies in index order wins.
        while (vqInbounds(rates, {{tag, rateTag}})) {
            // LDATE and date are compared as text, so this holds only for a date format whose text
            // order matches its time order. Example: with base 20 and rows with rates 22 and 24,
            // where only the first is dated on or before the date, the answer is 22.
            if (date >= fieldText(rates, QStringLiteral("LDATE")))
                rate = vb::CDbl(vqNullCheck(rates.Fields(QStringLiteral("PAYRATE"))));
            rates.MoveNext();
        }
    }
    return rate;
}

vb::Variant zulGetUserSetting(dao::Recordset& settings, qint32 dbTag, const QString& fieldName)
{
    // goToUserSettings may add the job site's record before the field is read.
    try {
        goToUserSettings(settings, dbTag);
        return vqNullCheck(settings.Fields(fieldName));
    } catch (...) {
        vb::MsgBox(QStringLiteral("Could not Retreive User Settings."), critical(),
                   QStringLiteral("Error"));
        // The caller reads a number or a text: answer the field's own empty value,
        // or Empty (0 and "" alike) when not even the field can be found.
        try {
            const dao::Field f = settings.Fields(fieldName);
            return vqTypedEmptyValue(f.Type(), f.Size());
        } catch (...) {
            return vb::Variant();
        }
    }
}

void zulSaveUserSetting(dao::Recordset& settings, qint32 dbTag, const QString& fieldName,
                        const vb::Variant& value)
{
    try {
        goToUserSettings(settings, dbTag);
        // Edit follows the seek, so the change goes to the job site's record rather than whichever
        // record the caller left current.
        settings.Edit();
        settings.Fields(fieldName) = value;
        settings.Update();
    } catch (...) {
        // Drop a half-made change so the caller's recordset is left clean.
        try {
            // isNothing is tested before EditMode. Any error from the cancel is swallowed so the
            // message still shows.
            if (!settings.isNothing() && settings.EditMode() != dao::dbEditNone)
                settings.CancelUpdate();
        } catch (...) {
        }
        vb::MsgBox(QStringLiteral("Could not Save User Settings."), critical(),
                   QStringLiteral("Error"));
    }
}

QString vqNetPath(bool quiet)
{
    try {
        // The name has no folder, so it is found relative to the current directory.
        if (vqIsBlank(vqDir(QStringLiteral("NETPATH.mdb")))) {
            vb::MsgBox(
                joinLines({QStringLiteral("The database NETPATH.mdb is missing."), QString(),
                           QStringLiteral("This database must be located in"),
                           QStringLiteral("the same folder as the application file (*.exe).")}),
                critical(), QStringLiteral("ERROR"));
            // A missing NETPATH.mdb answers "ERROR" even when quiet is set; quiet only affects a
            // missing ZULNET.mdb.
            return QStringLiteral("ERROR");
        }
        QString path;
        {
            DatabaseSession session(QStringLiteral("wksNETPATH"), QStringLiteral("NETPATH.mdb"));
            dao::Recordset rs = session.openTable(QStringLiteral("NETPATH"));
            // An empty table is seeded with the default path before it is read.
            if (rs.RecordCount() == 0) {
                rs.AddNew();
                rs.Fields(QStringLiteral("Path")) =
                    vb::Variant::fromString(QStringLiteral("C:\\ZULDATA\\ZULNET"));
                rs.Update();
            }
            rs.MoveFirst();
            path = vb::Trim(fieldText(rs, QStringLiteral("Path")));
            // A blank path is replaced by the current directory and written back.
            if (vqIsBlank(path)) {
                path = files::CurDir();
                rs.Edit();
                rs.Fields(QStringLiteral("Path")) = vb::Variant::fromString(path);
                rs.Update();
            }
            // Adds the separator only when needed: "D:\A" and "D:\A\" both give "D:\A\ZULNET.mdb".
            path += path.endsWith(u'\\') ? QStringLiteral("ZULNET.mdb")
                                         : QStringLiteral("\\ZULNET.mdb");
            // The inner block closes the session before the file check, whichever branch returns
            // afterwards.
            session.close();
        }
        // There are three answers: the full path when ZULNET.mdb exists, " " when quiet, and
        // otherwise "ERROR" after the message.
        if (vqNotBlank(vqDir(path)))
            return path;
        if (quiet)
            return QStringLiteral(" ");
        vb::MsgBox(
            QStringLiteral("Cannot Find the Database: ") + vb::Trim(path) + kCrLf + kCrLf +
                QStringLiteral("Find the correct location for ZULNET.mdb and update your Network "
                               "Database Location setting."),
            critical(), QStringLiteral("Cannot Access"));
        return QStringLiteral("ERROR");
    } catch (...) {
        // Any exception, including a DAO one from the session, is reported with its number and
        // description and answers "ERROR".
        const CaughtError e = vqCaughtError();
        vqErrorMessage(QStringLiteral("vqNetPath "), QString::number(e.number), e.description,
                       false);
        return QStringLiteral("ERROR");
    }
}
