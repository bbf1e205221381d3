#pragma once
// What the parts of the definition update and the refresh share: how names of
// tables, fields and indexes are matched, which tables are the engine's own,
// the key slots of an index row, the null-safe reads of a definition row, the
// look-ups by name in a target's definition and the paths of the current
// folder.

#include "library/DatabaseHelpers.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>

namespace definitions {

inline const QString kBlank = QStringLiteral(" ");
// The definitions database, by its bare name: the one of the current folder.
inline const QString kDefinitionsFile = QStringLiteral("ZULDEF.mdb");

// Names match trimmed and without regard to case, as the engine matches them,
// so a name that differs from a wanted one only in case is never taken for an
// unwanted one.
QString nameKey(const QString& name);
bool sameName(const QString& a, const QString& b);

// The engine's own tables: the name, trimmed, begins with MSYS in any case.
bool isSystemTable(const QString& trimmedName);

// An index row keeps the names of its first ten key fields in IKEY01 ..
// IKEY10; a slot without a field holds 20 blanks.
inline constexpr int kKeySlots = 10;
inline constexpr int kKeySlotWidth = 20;
// The field of slot 1 .. 10 ("IKEY01").
QString keySlotField(int slot);

// A target's table, field or index of that name (sameName).
bool hasTable(dao::Database& db, const QString& name);
bool hasField(dao::TableDef& table, const QString& name);
bool hasIndex(dao::TableDef& table, const QString& name);

// A field for `table`, accepting zero-length values when asked.
dao::Field newField(dao::TableDef& table, const QString& name, int type, int size,
                    bool allowZeroLength);

// A folder and a file name joined by one backslash (a folder at a drive's
// root keeps its own); a file of the current folder.
QString joinPath(const QString& folder, const QString& file);
QString inCurrentFolder(const QString& file);

} // namespace definitions
