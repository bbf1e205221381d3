#pragma once
// A job profile as JPLIST (ZULQOX.MDB) stores it: every field read once,
// null-safely, as stored. The job profile windows and the invoice run both
// read a profile through it; the run trims what its file needs.
//
// Text fields keep their text exactly, blanks included: a box never typed
// into in add mode stores blanks to its full length. A Null reads as blanks
// of the field's size, a Null number as 0.
//
//     rs.setBookmark(bookmark);
//     const jobprofiles::JobProfile p = jobprofiles::readProfile(rs);
//     const QString contract = p.text("CONTRACT").trimmed();

#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace jobprofiles {

// The key the invoice run finds a profile by.
struct ProfileKey
{
    qint16 pathTag = 0;
    qint16 cono = 0;
    QString jobNo;

    bool operator==(const ProfileKey&) const = default;
};

// The text fields of a profile, in the order the profile form writes them;
// each with the most the form lets the user type.
struct TextFieldInfo
{
    QString name;
    int length;
};
const std::vector<TextFieldInfo>& textFields(); // RUVVENDORNO ... BPNACODE, JOBNO excluded
int textFieldLength(const QString& name);       // 0 for a name that is not one

struct JobProfile
{
    qint32 JPTAG = 0;
    qint16 PATHTAG = 0;
    qint16 CONO = 0;
    QString JOBNO;
    qint16 USELOOKUPTABLE = 0;
    // Every text field of textFields(), by name.
    QString text(const QString& field) const;
    void setText(const QString& field, const QString& value);

    ProfileKey key() const { return {PATHTAG, CONO, JOBNO}; }

    std::vector<std::pair<QString, QString>> texts; // in textFields() order
};

// The record the recordset stands on, read null-safely.
JobProfile readProfile(const dao::Recordset& rs);

} // namespace jobprofiles
