#pragma once
// A temporary folder with small databases built from schema/ (or from schema text
// written in the test), and short ways to read and write their rows.

#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/files/Paths.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace librarytest {

inline QString schemaFolder()
{
    const QString fromEnv = qEnvironmentVariable("TAVRILO_SOURCE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv + QStringLiteral("/schema");
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../../schema"));
}

using Row = std::vector<vb::Variant>;

class LibraryDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousFolder = files::currentFolder();
    }
    void TearDown() override { files::setCurrentFolder(m_previousFolder); }

    // The temporary folder (a native path, which the files layer keeps as it is).
    QString folder() const { return m_dir.path(); }
    QString path(const QString& file) const { return folder() + QStringLiteral("/") + file; }

    // Creates `file` in the folder with the given tables of its schema file.
    void createFromSchema(const QString& file, const QStringList& tables, const QString& subfolder = QString())
    {
        const QString target = subfolder.isEmpty() ? path(file) : path(subfolder + QStringLiteral("/") + file);
        if (!subfolder.isEmpty())
            QDir(folder()).mkpath(subfolder);
        dao::Database db = dao::createDatabase(dao::loadSchema(schemaFolder(), file), target, tables);
        db.Close();
    }

    // Creates `file` in the folder from schema text (its tables only).
    void createFromText(const QString& file, const QString& schemaText)
    {
        dao::Database db = dao::createDatabase(
            dao::parseSchema(QStringLiteral("database ") + file + QStringLiteral("\n") + schemaText), path(file));
        db.Close();
    }

    // Adds rows: each row gives the fields' values in the order of `fields`; an
    // Empty value leaves the field unset (Null).
    void addRows(const QString& file, const QString& table, const QStringList& fields,
                 const std::vector<Row>& rows)
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksTEST"), QStringLiteral("admin"),
                                                           QString());
        dao::Database db = ws.OpenDatabase(path(file));
        dao::Recordset rs = db.OpenRecordset(table);
        for (const Row& row : rows) {
            rs.AddNew();
            for (int i = 0; i < fields.size(); ++i)
                if (!row[static_cast<size_t>(i)].isEmpty())
                    rs.Fields(fields[i]) = row[static_cast<size_t>(i)];
            rs.Update();
        }
        ws.Close();
    }

    // Every row of the table in insertion order (or in the order of `index`), as
    // the raw values of `fields`.
    std::vector<Row> rows(const QString& file, const QString& table, const QStringList& fields,
                          const QString& index = QString())
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksTEST"), QStringLiteral("admin"),
                                                           QString());
        dao::Database db = ws.OpenDatabase(path(file));
        dao::Recordset rs = db.OpenRecordset(table);
        if (!index.isEmpty())
            rs.setIndex(index);
        std::vector<Row> out;
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            while (!rs.EOF_()) {
                Row row;
                for (const QString& f : fields)
                    row.push_back(rs.Fields(f).Value());
                out.push_back(row);
                rs.MoveNext();
            }
        }
        ws.Close();
        return out;
    }

    QTemporaryDir m_dir;
    QString m_previousFolder;
};

// A value's sub-type and value, for comparisons in expectations.
inline bool same(const vb::Variant& a, const vb::Variant& b) { return a.sameAs(b); }

}  // namespace librarytest
