#pragma once
// A temporary folder for the data procedures' tests, with short ways (by file
// name in that folder) to build databases from schema/ or from schema text and
// to write and read their rows. The current folder is put back after each test.

#include "platform/dao/Dao.h"
#include "platform/files/Paths.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace librarytest {

using Row = testdb::Row;

// The buttons and icon of the procedures' error boxes.
inline const int kCritical = vb::vbOKOnly + vb::vbCritical;

class LibraryDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_current = std::make_unique<testdb::ScopedCurrentFolder>(files::currentFolder());
    }
    void TearDown() override { m_current.reset(); }

    // The temporary folder (a native path, which the files layer keeps as it is).
    QString folder() const { return m_dir.path(); }
    QString path(const QString& file) const { return m_dir.filePath(file); }

    // Creates `file` (in `subfolder` when given) with the given tables of its schema file.
    void createFromSchema(const QString& file, const QStringList& tables,
                          const QString& subfolder = QString())
    {
        m_dir.create(file, tables, subfolder);
    }
    // Creates `file` from schema text (its tables only).
    void createFromText(const QString& file, const QString& schemaText)
    {
        m_dir.createFromText(file, schemaText);
    }

    // Adds rows to `file` of the folder; an Empty value leaves its field Null.
    void addRows(const QString& file, const QString& table, const QStringList& fields,
                 const std::vector<Row>& rows)
    {
        testdb::addRows(path(file), table, fields, rows);
    }
    // The raw values of `fields` of every row, in insertion order or that of `index`.
    std::vector<Row> rows(const QString& file, const QString& table, const QStringList& fields,
                          const QString& index = QString())
    {
        return testdb::readRows(path(file), table, fields, index);
    }

private:
    testdb::TempFolder m_dir;
    std::unique_ptr<testdb::ScopedCurrentFolder> m_current;
};

} // namespace librarytest
