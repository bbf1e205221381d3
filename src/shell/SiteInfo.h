#pragma once
// The site information of an installation: the first record of SITEINFO in the
// program's own database of the data folder, as the About box shows it and the
// site information editor changes it. No window is needed here.

#include "library/DatabaseHelpers.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace shell {

// The database of the site information: "MAIN.mdb" when `strDBNAME` is blank,
// else `strDBNAME` trimmed and in upper case.
QString siteInfoDatabaseFile(const QString& strDBNAME);

// The fields of the record, each read null-safely (a Null text reads as blanks
// of the field's size, a Null LOCATIONNO as 0).
struct SiteInfo
{
    QString CONAME;
    QString ADDRESS1;
    QString ADDRESS2;
    QString CITY;
    QString State;
    QString ZIP;
    QString PLUS4;
    QString SITELICENSENO;
    qint16 LOCATIONNO = 0;
};

// The lines of the About box, top to bottom.
struct SiteInfoLines
{
    QString company;
    QString address1;
    QString address2; // ADDRESS2, or the city line when ADDRESS2 is blank
    QString address3; // the city line, or empty when it moved up
    QString serialNumber;
    QString jobSiteNumber;
};

// CITY, ", ", State, " ", ZIP and, when PLUS4 is not blank, "-" and PLUS4;
// nothing is trimmed.
QString siteInfoCityLine(const SiteInfo& info);
SiteInfoLines siteInfoLines(const SiteInfo& info);

// The Location Number as the editor saves it: the leading number of the text
// (0 when there is none) rounded to the nearest whole number, a half to the
// even neighbour. nullopt when that does not fit a 16-bit integer.
std::optional<qint16> locationNumberFromText(const QString& text);

// The table open in a workspace "wksMAIN" of its own, kept until close() or
// destruction. Opening throws the engine's error (a missing database or table).
class SiteInfoTable
{
public:
    // What an empty table receives before it is read.
    enum class WhenEmpty {
        AddEmptyRecord, // the About box: a record with no field set
        AddNamedRecord, // the editor: a record with CONAME " "
    };

    SiteInfoTable(const QString& dataPath, const QString& strDBNAME);
    ~SiteInfoTable();
    SiteInfoTable(const SiteInfoTable&) = delete;
    SiteInfoTable& operator=(const SiteInfoTable&) = delete;

    // Adds the record an empty table needs, then reads the first record.
    SiteInfo read(WhenEmpty whenEmpty);
    // Writes every field into the first record, texts exactly as given.
    void write(const SiteInfo& info);
    void close();

private:
    std::unique_ptr<DatabaseSession> m_session;
    dao::Recordset m_rs;
};

} // namespace shell
