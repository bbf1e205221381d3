#pragma once
// A job profile (a record of JPLIST in ZULQOX.MDB): what the invoice run needs,
// besides the invoice header, to bill one job site, company and job. The
// record and its reader live in the library (library/JobProfileRow.h), where
// the invoice run reads it too; here are how the profile windows write it, the
// look-ups they share (the profile of a key, the job site's name) and the
// texts they show of it.
//
//     dao::Recordset rs = ...openTable("JPLIST", "JPLIST");
//     rs.setBookmark(bookmark);
//     jobprofiles::JobProfile p = jobprofiles::readProfile(rs);
//     rs.Edit();  jobprofiles::writeProfile(rs, p);  rs.Update();

#include "library/JobProfileRow.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <utility>
#include <vector>

namespace jobprofiles {

inline const QString kTable = QStringLiteral("JPLIST");
inline const QString kKeyIndex = QStringLiteral("JPLIST"); // PATHTAG, CONO, JOBNO
inline const QString kTagIndex = QStringLiteral("JPTAG");

// A profile with every text field blank to its full length (add mode).
JobProfile blankProfile();

// Writes every field but JPTAG, in the form's order, into the record begun by
// AddNew or Edit: PATHTAG, CONO, JOBNO, the text fields up to ESNCOL, the
// client and vendor fields, the four location fields, USELOOKUPTABLE, then
// the per diem, camp cost and bonus codes. The caller saves with Update.
void writeProfile(dao::Recordset& rs, const JobProfile& profile);

// The fields a clone copies from its source, in the order it writes them:
// every text field but ESNCOL and the three bonus codes, with USELOOKUPTABLE
// after the four location fields.
const QStringList& clonedFields();

// Adds the clone of `source` under `tag` and `target` and saves it. ESNCOL
// and the bonus codes hold what the table gives a new record.
void addClone(dao::Recordset& rs, qint32 tag, const ProfileKey& target, const JobProfile& source);

// The bookmark of the first profile of the key in the order of "JPLIST", or
// "" when there is none. Leaves the index "JPLIST" set.
QString findProfile(dao::Recordset& rs, const ProfileKey& key);

// Whether a profile other than the one at `ownBookmark` (blank: none, as in
// add mode) holds the key. Leaves the index "JPLIST" set.
bool keyHeldByAnother(dao::Recordset& rs, const ProfileKey& key, const QString& ownBookmark);

// The message and title of the refusal of a second profile for a key.
inline const QString kDuplicateMessage =
    QStringLiteral("Job Profile exists for Job Site/Company Number/Job Number Group.");

// ---- job sites ----------------------------------------------------------------

// PATHTAG keeps the job site's tag in 16 bits: a larger tag cannot be stored.
inline constexpr qint32 kLargestPathTag = 32767;
bool pathTagFits(qint32 dbTag);
// A tag that does not fit is refused with library::jobSiteTagOutOfRange.

// The PATHNAME of the first DBPATHS row, in stored order, whose DBTAG equals
// the tag; `found` tells whether one did. The recordset is walked from its
// first row. A DBTAG above the 16-bit range matches no profile's tag.
QString findJobSiteName(dao::Recordset& dbPaths, qint16 tag, bool* found);

// The job site as the reports show it: "<None>" for tag 0, the name when
// found, "??????????" when no job site has the tag.
QString reportJobSiteName(dao::Recordset& dbPaths, qint16 tag);

// ---- the list -------------------------------------------------------------------

// The five cells of a profile's row in the list: job site ("(none)" for tag
// 0, " " and the name when found, "??????????" when not), company number,
// job number as stored, " " and the contract, " " and the vendor number.
QStringList listRowCells(const JobProfile& profile, dao::Recordset& dbPaths);

// ---- the location combos -----------------------------------------------------------

// The cost-code field combos' items.
QStringList locationFieldItems();
// The group combos' items for the three group names.
QStringList locationGroupItems(const std::array<QString, 3>& groupNames);
// The group names until a job is found.
std::array<QString, 3> defaultGroupNames();
// The first item whose first character equals the stored value; -1 when none
// does (an empty value matches none).
int locationItemIndex(const QStringList& items, const QString& value);
// The value stored from a combo's text: its first character ("" for none).
QString locationValue(const QString& comboText);
// What a group combo shows after it is filled again for the job it was filled
// for: the item that stands for the text it showed (the first whose first
// character is the text's), else that text as it stood (typed by the user, or
// empty).
QString groupTextAfterRefill(const QStringList& items, const QString& shown);

// ---- field rules ---------------------------------------------------------------------

// The contract line number as stored: the number of the text, rounded half to
// even, right-justified in two characters.
QString contractLineNo(const QString& text);

// ---- the data sheet ----------------------------------------------------------------

// The 38 lines of a profile's data sheet: caption and value as printed
// (values not yet trimmed; the print trims them).
std::vector<std::pair<QString, QString>> dataSheetLines(const JobProfile& profile,
                                                        const QString& jobSiteName);

// The five values of a profile's row in the printed list.
QStringList printedListRow(const JobProfile& profile, const QString& jobSiteName);

} // namespace jobprofiles
