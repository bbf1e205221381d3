/*
 * Turns a line-based schema text into Schema, SchemaTable, SchemaField and SchemaIndex values, and
 * turns those values into engine table definitions. tokenize splits each line into words.
 * parseSchema walks the lines, keeping the latest table as the target of the field and index
 * statements that follow, and throws SchemaError labelled source:line at the first fault.
 * loadSchemaFile and loadSchema read the text from disk first. buildTableDef, createTables and
 * createDatabase append parsed tables to a database. Every lookup by name goes through
 * detail::sameName, so names keep their case but match without regard to it.
 */
#include "platform/dao/Schema.h"

#include "platform/dao/SqlValues.h"

#include <QDir>
#include <QFile>

namespace dao {

SchemaError::SchemaError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

struct TypeName
{
    const char* name;
    int type;
};

// One table serves both directions: typeFromName returns the code of the first name that matches
// without regard to case, and typeName returns the name of the first entry whose code matches.
constexpr TypeName kTypes[] = {
    {"Boolean", dbBoolean},   {"Byte", dbByte},     {"Integer", dbInteger},       {"Long", dbLong},
    {"Currency", dbCurrency}, {"Single", dbSingle}, {"Double", dbDouble},         {"Date", dbDate},
    {"Binary", dbBinary},     {"Text", dbText},     {"LongBinary", dbLongBinary}, {"Memo", dbMemo},
    {"GUID", dbGUID},
};

// Splits a line into words: blanks separate, "," and ":" are words of their
// own, double quotes keep a text together ("" inside for a quote), and "#"
// outside quotes starts a comment.
QStringList tokenize(const QString& line, bool* unterminated)
{
    // Example: field NAME Text 30 default="A""B" # note gives the words field, NAME, Text, 30 and
    // default="A""B". The comment is cut off, and the quoted part stays in the word exactly as
    // written.
    QStringList words;
    QString word;
    bool inQuotes = false;
    *unterminated = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            word += c;
            // The quotes stay in the word and a doubled quote stays doubled, because a default
            // keeps the source form of the engine's expression text.
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    word += QLatin1Char('"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            }
            continue;
        }
        // A '#' only starts a comment outside quotes; inside quotes it was already added to the
        // word above.
        if (c == QLatin1Char('#'))
            break;
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            word += c;
        } else if (c.isSpace()) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else if (c == QLatin1Char(',') || c == QLatin1Char(':')) {
            if (!word.isEmpty())
                words << word;
            word.clear();
            words << QString(c);
        } else {
            word += c;
        }
    }
    // The partial word is still returned, but parseSchema fails the line as soon as the flag is
    // set.
    if (inQuotes)
        *unterminated = true;
    if (!word.isEmpty())
        words << word;
    return words;
}

bool isNumber(const QString& s)
{
    bool ok = false;
    s.toDouble(&ok);
    return ok;
}

} // namespace

// Returns 0 for an unknown name; parseSchema reports 0 as an unknown type.
int typeFromName(const QString& name)
{
    for (const TypeName& t : kTypes)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t.type;
    return 0;
}

QString typeName(int type)
{
    for (const TypeName& t : kTypes)
        if (t.type == type)
            return QString::fromLatin1(t.name);
    return QString();
}

// Passes a declared size of 0, so a Text field's real size must come from the schema text.
int typeSize(int type)
{
    return detail::sizeOfType(type, 0);
}

// A linear search where the first match wins. The pointer points into the vector and is only good
// until the vector grows.
const SchemaField* SchemaTable::field(const QString& n) const
{
    for (const SchemaField& f : fields)
        if (detail::sameName(f.name, n))
            return &f;
    return nullptr;
}

const SchemaIndex* SchemaTable::index(const QString& n) const
{
    for (const SchemaIndex& i : indexes)
        if (detail::sameName(i.name, n))
            return &i;
    return nullptr;
}

const SchemaTable* Schema::table(const QString& n) const
{
    for (const SchemaTable& t : tables)
        if (detail::sameName(t.name, n))
            return &t;
    return nullptr;
}

QStringList Schema::tableNames() const
{
    QStringList names;
    for (const SchemaTable& t : tables)
        names << t.name;
    return names;
}

Schema parseSchema(const QString& text, const QString& sourceName)
{
    Schema schema;
    const QString source = sourceName.isEmpty() ? QStringLiteral("schema") : sourceName;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int lineNo = 0;
    // Captures lineNo by reference, so each message names the line being parsed. It always throws.
    auto fail = [&](const QString& message) -> void {
        throw SchemaError(QStringLiteral("%1:%2: %3").arg(source).arg(lineNo).arg(message));
    };
    SchemaTable* table = nullptr;
    for (const QString& raw : lines) {
        ++lineNo;
        bool unterminated = false;
        const QStringList w = tokenize(raw, &unterminated);
        if (unterminated)
            fail(QStringLiteral("unterminated quoted text"));
        // Blank lines and comment-only lines are skipped but still counted, so line numbers match
        // the file.
        if (w.isEmpty())
            continue;
        const QString keyword = w.at(0).toLower();
        // Until a database statement has been seen, any other keyword fails. A second database
        // statement is caught just below.
        if (schema.databaseName.isEmpty() && keyword != QLatin1String("database"))
            fail(QStringLiteral("the first statement must be 'database'"));
        if (keyword == QLatin1String("database")) {
            if (!schema.databaseName.isEmpty())
                fail(QStringLiteral("a second 'database' statement"));
            if (w.size() != 2)
                fail(QStringLiteral("'database' takes one file name"));
            schema.databaseName = w.at(1);
        } else if (keyword == QLatin1String("table")) {
            if (w.size() != 2)
                fail(QStringLiteral("'table' takes one name"));
            // Duplicate table names are found without regard to case: TAGS and tags clash.
            if (schema.table(w.at(1)))
                fail(QStringLiteral("table %1 defined twice").arg(w.at(1)));
            schema.tables.push_back(SchemaTable{w.at(1), {}, {}});
            // table points into schema.tables. It is set again right after each push_back, so a
            // reallocation never leaves it dangling.
            table = &schema.tables.back();
        } else if (keyword == QLatin1String("field")) {
            if (!table)
                fail(QStringLiteral("'field' outside a table"));
            if (w.size() < 3)
                fail(QStringLiteral("'field' takes a name and a type"));
            SchemaField f;
            f.name = w.at(1);
            if (table->field(f.name))
                fail(QStringLiteral("field %1 defined twice").arg(f.name));
            f.type = typeFromName(w.at(2));
            if (f.type == 0)
                fail(QStringLiteral("unknown type %1").arg(w.at(2)));
            qsizetype i = 3;
            // Text must give a size from 1 to 255. Example: Text 30 gives size 30; a bare Text
            // leaves ok false and fails.
            if (f.type == dbText) {
                bool ok = false;
                const int size = i < w.size() ? w.at(i).toInt(&ok) : 0;
                if (!ok || size < 1 || size > 255)
                    fail(QStringLiteral("a Text field takes a size from 1 to 255"));
                f.size = size;
                ++i;
            } else {
                // Other types take the engine's size. A number after them is refused here with a
                // clear message instead of failing later as an unknown option.
                f.size = typeSize(f.type);
                bool isSize = false;
                if (i < w.size())
                    w.at(i).toInt(&isSize);
                if (isSize)
                    fail(QStringLiteral("only Text fields take a size"));
            }
            // Options may come in any order, and a repeated option is simply applied again.
            for (; i < w.size(); ++i) {
                const QString opt = w.at(i);
                if (opt.compare(QLatin1String("zerolength"), Qt::CaseInsensitive) == 0) {
                    f.allowZeroLength = true;
                } else if (opt.compare(QLatin1String("required"), Qt::CaseInsensitive) == 0) {
                    f.required = true;
                } else if (opt.compare(QLatin1String("autoincr"), Qt::CaseInsensitive) == 0) {
                    // autoincr is only accepted on Long fields.
                    if (f.type != dbLong)
                        fail(QStringLiteral("only a Long field counts by itself"));
                    f.autoIncrement = true;
                } else if (opt.startsWith(QLatin1String("default="), Qt::CaseInsensitive)) {
                    // Example: default=true is stored as True, default=0.5 as 0.5, and
                    // default="ABC" with its quotes. The empty quoted text "" is also kept, so it
                    // still sets a default.
                    const QString v = opt.mid(8);
                    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) &&
                        v.endsWith(QLatin1Char('"'))) {
                        f.defaultValue = v;
                    } else if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
                        f.defaultValue = QStringLiteral("True");
                    } else if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
                        f.defaultValue = QStringLiteral("False");
                    } else if (isNumber(v)) {
                        f.defaultValue = v;
                    } else {
                        fail(QStringLiteral("a default is a number, True, False or a quoted text"));
                    }
                } else {
                    fail(QStringLiteral("unknown field option %1").arg(opt));
                }
            }
            table->fields.push_back(f);
        } else if (keyword == QLatin1String("index")) {
            if (!table)
                fail(QStringLiteral("'index' outside a table"));
            // The name must be a real word, so an index CONOJOB line without a name before ':' is
            // refused.
            if (w.size() < 2 || w.at(1) == QLatin1String(":"))
                fail(QStringLiteral("'index' takes a name"));
            SchemaIndex idx;
            idx.name = w.at(1);
            if (table->index(idx.name))
                fail(QStringLiteral("index %1 defined twice in table %2")
                         .arg(idx.name, table->name));
            qsizetype i = 2;
            // Flags come between the name and ':'. Unknown flags fail.
            for (; i < w.size() && w.at(i) != QLatin1String(":"); ++i) {
                const QString flag = w.at(i).toLower();
                if (flag == QLatin1String("primary"))
                    idx.primary = true;
                else if (flag == QLatin1String("unique"))
                    idx.unique = true;
                else if (flag == QLatin1String("ignorenulls"))
                    idx.ignoreNulls = true;
                else
                    fail(QStringLiteral("unknown index flag %1").arg(w.at(i)));
            }
            if (i >= w.size())
                fail(QStringLiteral("'index' needs ':' and its fields"));
            ++i;
            // Fields must alternate with commas. Example: ": CONO, JOBNO, LDATE desc" gives three
            // fields with LDATE descending. ": CONO JOBNO" fails as a missing ','.
            bool expectField = true;
            for (; i < w.size(); ++i) {
                const QString word = w.at(i);
                if (word == QLatin1String(",")) {
                    if (expectField)
                        fail(QStringLiteral("an empty index field"));
                    expectField = true;
                } else if (expectField) {
                    // Only fields declared earlier in the same table are visible, so an index must
                    // come after the fields it names.
                    if (!table->field(word))
                        fail(QStringLiteral("index %1 names field %2, which table %3 lacks")
                                 .arg(idx.name, word, table->name));
                    idx.fields.push_back({word, false});
                    expectField = false;
                } else if (word.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0) {
                    idx.fields.back().descending = true;
                } else if (word.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0) {
                } else {
                    fail(QStringLiteral("a ',' is missing before %1").arg(word));
                }
            }
            // Catches an empty field list and a trailing ','.
            if (idx.fields.empty() || expectField)
                fail(QStringLiteral("index %1 has no field after a ','").arg(idx.name));
            // A table has at most one primary index.
            if (idx.primary)
                for (const SchemaIndex& other : table->indexes)
                    if (other.primary)
                        fail(QStringLiteral("table %1 has two primary indexes").arg(table->name));
            table->indexes.push_back(idx);
        } else {
            fail(QStringLiteral("unknown statement %1").arg(w.at(0)));
        }
    }
    // Empty text, or text holding only comments, ends here; the message has no line number.
    if (schema.databaseName.isEmpty())
        throw SchemaError(QStringLiteral("%1: no 'database' statement").arg(source));
    return schema;
}

Schema loadSchemaFile(const QString& nativePath)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw SchemaError(QStringLiteral("%1: cannot be read").arg(nativePath));
    // The text is read as UTF-8, and only the file name labels messages, not the full path.
    return parseSchema(QString::fromUtf8(file.readAll()), QFileInfo(nativePath).fileName());
}

Schema loadSchema(const QString& schemaFolder, const QString& databaseFileName)
{
    const QString wanted = databaseFileName + QStringLiteral(".schema");
    const QDir dir(schemaFolder);
    // Entries are compared one by one so that the match ignores case on any file system. A missing
    // folder lists nothing and ends in the error below.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return loadSchemaFile(dir.filePath(entry));
    throw SchemaError(QStringLiteral("%1: no schema file %2").arg(schemaFolder, wanted));
}

TableDef buildTableDef(Database& db, const SchemaTable& table)
{
    TableDef td = db.CreateTableDef(table.name);
    // Ordinal positions count from 0 in the order the fields were written.
    int ordinal = 0;
    for (const SchemaField& sf : table.fields) {
        // Only Text passes a size; 0 leaves the other types at the engine's size.
        Field f = td.CreateField(sf.name, sf.type, sf.type == dbText ? sf.size : 0);
        f.setAllowZeroLength(sf.allowZeroLength);
        f.setRequired(sf.required);
        // An empty default means none, so no DefaultValue is set.
        if (!sf.defaultValue.isEmpty())
            f.setDefaultValue(sf.defaultValue);
        if (sf.autoIncrement)
            f.setAttributes(dbAutoIncrField);
        f.setOrdinalPosition(ordinal++);
        td.Fields().Append(f);
    }
    for (const SchemaIndex& si : table.indexes) {
        Index idx = td.CreateIndex(si.name);
        idx.setPrimary(si.primary);
        idx.setUnique(si.unique);
        idx.setIgnoreNulls(si.ignoreNulls);
        for (const SchemaIndexField& sf : si.fields) {
            Field f = idx.CreateField(sf.name);
            if (sf.descending)
                f.setAttributes(dbDescending);
            idx.Fields().Append(f);
        }
        td.Indexes().Append(idx);
    }
    return td;
}

void createTables(Database& db, const Schema& schema, const QStringList& tables)
{
    // Every requested name is checked first, so an unknown name throws before any table is
    // appended.
    for (const QString& name : tables)
        if (!schema.table(name))
            throw SchemaError(QStringLiteral("%1: no table %2").arg(schema.databaseName, name));
    // Tables are appended in schema order, not in the order of the list, and a name listed twice
    // is still appended once.
    for (const SchemaTable& t : schema.tables) {
        if (!tables.isEmpty() && std::none_of(tables.begin(), tables.end(), [&](const QString& n) {
                return detail::sameName(n, t.name);
            }))
            continue;
        db.TableDefs().Append(buildTableDef(db, t));
    }
}

Database createDatabase(const Schema& schema, const QString& path, const QStringList& tables,
                        Workspace workspace)
{
    // A Nothing workspace falls back to the engine's first workspace.
    Workspace ws = workspace.isNothing() ? DBEngine::Workspaces(0) : workspace;
    Database db = ws.CreateDatabase(path, dbLangGeneral);
    createTables(db, schema, tables);
    return db;
}

} // namespace dao
