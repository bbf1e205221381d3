#pragma once
// What the benchmarks share: the folder their databases live in for the run,
// reading one number off the engine's own catalog with a bare statement, a
// prompter that answers and counts every box of a run, and their main.

#include "platform/vb/Interaction.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

inline QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

inline QByteArray physical(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QByteArray out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QByteArray::number(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return out;
}

// Answers every box with its default and counts them: the generated site must
// raise none.
class CountingPrompter : public vb::Prompter
{
public:
    CountingPrompter() : m_previous(vb::setPrompter(this)) {}
    ~CountingPrompter() override { vb::setPrompter(m_previous); }
    int msgBox(const QString&, int buttons, const QString&) override
    {
        ++count;
        return (buttons & 7) == vb::vbYesNo ? vb::vbNo : vb::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    int count = 0;

private:
    vb::Prompter* m_previous;
};

// Runs the benchmarks the command line asks for, inside the Qt application the
// layers expect; an argument the library does not know is refused.
inline int runBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
