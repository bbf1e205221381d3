#pragma once
// A field changed in place under its indexes: the rebuild of a type or size
// change through TEMPFIELD (ConvertFieldType, ChangeFieldSize), the recovery of
// a TEMPFIELD that an interrupted update left in a table, and the copies of the
// indexes that a field's change drops and makes again with their own flags.
// Each change is one transaction of the target's workspace: a stop, an error
// or the end of the process leaves the table as it was.

#include "platform/dao/Dao.h"

#include <QString>
#include <utility>
#include <vector>

namespace definitions {

class RunHost;
class UpdateState;

inline const QString kTempField = QStringLiteral("TEMPFIELD");

// An index as it is: dropped to change or remove a field, and made again
// with its own flags and key order when the field is rebuilt.
struct IndexCopy
{
    QString name;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    std::vector<std::pair<QString, int>> keys; // name, attributes (dbDescending)
};

// The indexes of `table` from the first that has `field` among its keys on,
// as they are, so that they can be made again in their order.
std::vector<IndexCopy> coveringIndexes(dao::TableDef& table, const QString& field);
void dropIndexes(dao::TableDef& table, const std::vector<IndexCopy>& indexes);
void restoreIndexes(dao::TableDef& table, const std::vector<IndexCopy>& indexes);

// Commits the target's changes when asked, rolls them back otherwise.
class TargetTransaction
{
public:
    explicit TargetTransaction(dao::Workspace& ws);
    ~TargetTransaction();
    TargetTransaction(const TargetTransaction&) = delete;
    TargetTransaction& operator=(const TargetTransaction&) = delete;
    void commit();
    void rollback();

private:
    dao::Workspace& m_ws;
    bool m_open = true;
};

// What a field rebuild needs: the field as it is and as it is wanted.
struct Rebuild
{
    QString table;
    QString field;
    int presentType = 0;
    int presentSize = 0;
    int wantedType = 0;
    int wantedSize = 0;
};

// The field changes of one target table, for the run's ModifyTable. Errors
// are asked through the run's error question; one answered Yes skips the rest
// of the table (UpdateState::SkipTable), one answered No stops the run.
class FieldRebuild
{
public:
    FieldRebuild(UpdateState& run, dao::Workspace& wksTarget, dao::Database& target);

    // The field rebuilt with the wanted type, each value converted by
    // convertValue; values that cannot be converted are asked about.
    void ConvertFieldType(const Rebuild& r);
    // The field rebuilt with the wanted size, values cut when it shrinks.
    void ChangeFieldSize(const Rebuild& r);
    // A TEMPFIELD in `table`: dropped when no value would go with it, its
    // values given back to the one field that is surely their owner, else
    // kept and the table skipped (the database is marked incomplete).
    void recoverTempField(dao::TableDef& table);

private:
    void rebuildField(const Rebuild& r, bool convert);

    UpdateState& m_run;
    RunHost& m_host;
    dao::Workspace& m_wksTarget;
    dao::Database& m_target;
};

} // namespace definitions
