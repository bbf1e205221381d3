#pragma once
// Inside the database layer: a prepared statement and its use.

#include "platform/dao/SqlValues.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// ---- statements ---------------------------------------------------------------------

// A prepared statement owned by a connection's cache; reset after every use.
class Stmt
{
public:
    explicit Stmt(sqlite3_stmt* s) : m_stmt(s) {}
    sqlite3_stmt* get() const { return m_stmt; }
    void bind(int index, const SqlValue& v);
    void bindInt(int index, qint64 v);
    void bindText(int index, const QString& v);
    void bindNull(int index);
    // Steps once: true for a row, false when done. Errors raise DaoError.
    bool step();
    void reset();
    SqlValue column(int index) const;
    qint64 columnInt(int index) const;
    QString columnText(int index) const;
    bool columnIsNull(int index) const;

    sqlite3* db() const;

private:
    void check(int rc) const; // raises the engine error of a failed bind
    sqlite3_stmt* m_stmt;
};

// Resets a statement when leaving scope, so no read stays open between calls.
class StmtUse
{
public:
    explicit StmtUse(Stmt& s) : m_s(s) {}
    ~StmtUse() { m_s.reset(); }
    Stmt& operator*() { return m_s; }
    Stmt* operator->() { return &m_s; }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

private:
    Stmt& m_s;
};

} // namespace dao::detail
