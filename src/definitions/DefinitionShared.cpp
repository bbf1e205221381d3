/*
 * Matches table, field and index names trimmed and without regard to case, picks out the engine's
 * MSYS tables, names index key slots and builds paths. The has* look-ups scan a definition's
 * collection through sameName and stop at the first match.
 */
#include "definitions/DefinitionShared.h"

#include "library/DatabaseHelpers.h"
#include "platform/files/Paths.h"
#include "platform/vb/Variant.h"

namespace definitions {

QString nameKey(const QString& name)
{
    return name.trimmed().toUpper();
}

bool sameName(const QString& a, const QString& b)
{
    return nameKey(a) == nameKey(b);
}

bool isSystemTable(const QString& trimmedName)
{
    // A name shorter than four characters is compared whole, so it never matches; the caller
    // trims, this does not.
    return trimmedName.left(4).toUpper() == QLatin1String("MSYS");
}

QString keySlotField(int slot)
{
    // Zero-padded to two digits: slot 3 gives "IKEY03", slot 10 gives "IKEY10".
    return QStringLiteral("IKEY%1").arg(slot, 2, 10, QLatin1Char('0'));
}

bool hasTable(dao::Database& db, const QString& name)
{
    dao::TableDefs tables = db.TableDefs();
    for (int t = 0; t < tables.Count(); ++t)
        if (sameName(tables.Item(t).Name(), name))
            return true;
    return false;
}

bool hasField(dao::TableDef& table, const QString& name)
{
    dao::Fields fields = table.Fields();
    for (int f = 0; f < fields.Count(); ++f)
        if (sameName(fields.Item(f).Name(), name))
            return true;
    return false;
}

bool hasIndex(dao::TableDef& table, const QString& name)
{
    dao::Indexes indexes = table.Indexes();
    for (int i = 0; i < indexes.Count(); ++i)
        if (sameName(indexes.Item(i).Name(), name))
            return true;
    return false;
}

dao::Field newField(dao::TableDef& table, const QString& name, int type, int size,
                    bool allowZeroLength)
{
    dao::Field f = table.CreateField(name, type, size);
    if (allowZeroLength)
        f.setAllowZeroLength(true);
    return f;
}

QString joinPath(const QString& folder, const QString& file)
{
    // "C:\" with "x.mdb" gives "C:\x.mdb"; "C:\data" gives "C:\data\x.mdb".
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + file;
    return folder + QLatin1Char('\\') + file;
}

QString inCurrentFolder(const QString& file)
{
    return joinPath(files::CurDir(), file);
}

} // namespace definitions
