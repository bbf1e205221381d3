#pragma once
// The refresh of the wanted definitions, apart from its window: for every
// row of DATABASES the master copy it names (FILLLOC, ALTDBNAME or DBNAME) is
// read, every field into NEWDEF and every index into NEWINDEXES; then the
// network database's MODULES and USERACCESSITEMS are copied into ZULDEF.mdb.
//
// The wanted definition is replaced only as a whole: the rows are rebuilt in
// one transaction that is committed when every master has been read, so a
// missing master, a Cancel or an error leaves the previous definition as it
// was. The network lists are replaced the same way, in a transaction of
// their own.

#include "platform/dao/Dao.h"

#include <QString>

namespace definitions {

class RefreshHost
{
public:
    virtual ~RefreshHost() = default;
    virtual void showDatabase(const QString& name, const QString& description) = 0;
    virtual void showTable(const QString& name) = 0;
    virtual void showField(const QString& name) = 0;
    virtual void showIndex(const QString& name) = 0;
    virtual void yield() = 0;
    // The network database's full path; blank when it cannot be found (the
    // user has been told), and the lists are then not copied.
    virtual QString networkDatabase() = 0;
    // An error that ends the refresh.
    virtual void errorMessage(const QString& procedure, int number, const QString& description) = 0;
};

// The rows of one master: NEWDEF (names in upper case) and NEWINDEXES (names as
// the master spells them), the engine's own tables left out.
void FillTableDef(dao::Database& master, dao::Recordset& newDef, const QString& dbName,
                  RefreshHost* host);
void FillIndexDef(dao::Database& master, dao::Recordset& newIndexes, const QString& dbName,
                  RefreshHost* host);

class DefinitionRefresh
{
public:
    explicit DefinitionRefresh(RefreshHost& host) : m_host(host) {}

    QString strDATAPATH;
    bool bolRefresh = false;

    // Runs the refresh; returns when it has ended, finished or stopped.
    void Refresh();
    void cancel() { bolRefresh = false; }
    bool running() const { return m_running; }
    // "Finished" or "Process Canceled" and its line; empty when the refresh
    // ended on an error before them.
    QString endText1, endText2;
    // Whether the wanted definition was replaced.
    bool replaced() const { return m_replaced; }

    static inline const QString kWindowName = QStringLiteral("frmDBURefresh");

private:
    void copyNetworkLists(dao::Workspace& wksDBU, dao::Database& zuldef);

    RefreshHost& m_host;
    bool m_running = false;
    bool m_replaced = false;
};

} // namespace definitions
