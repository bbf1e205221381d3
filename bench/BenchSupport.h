#pragma once
// What the benchmarks share: the folder their databases live in for the run,
// reading one number off the engine's own catalog with a bare statement, a
// prompter that answers and counts every box of a run, the process's peak
// memory, and their main.

#include "platform/vb/Interaction.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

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

// The peak resident memory of the process so far, in MiB, building the data
// included: what the kernel reports at the end of a run of one size.
inline double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A field of /proc/self/status in MiB ("VmRSS:" now, "VmHWM:" its high-water
// mark), or -1 where the system does not tell it.
inline double statusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field)))
                       .trimmed()
                       .split(' ')
                       .value(0)
                       .toDouble() /
                   1024.0;
    return -1;
}

// The memory of the measured steps alone, apart from what building the data
// left behind: start() sets the kernel's high-water mark back to the memory in
// use (writing 5 to /proc/self/clear_refs) and the engine's count of its own
// heap likewise; report() adds the memory at the start (start_MiB), the
// high-water mark since (steps_MiB), the process's peak (peak_MiB) and the
// most the engine held at once since the start, page caches of every
// connection included (sqlite_MiB), to the benchmark's counters.
class PeakMemory
{
public:
    void start()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        m_start = statusMiB("VmRSS:");
        sqlite3_int64 current = 0, highest = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 1);
    }
    void report(benchmark::State& state) const
    {
        state.counters["start_MiB"] = m_start;
        state.counters["steps_MiB"] = statusMiB("VmHWM:");
        state.counters["peak_MiB"] = peakMiB();
        sqlite3_int64 current = 0, highest = 0;
        if (sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 0) == SQLITE_OK &&
            highest > 0)
            state.counters["sqlite_MiB"] = static_cast<double>(highest) / (1024.0 * 1024.0);
    }

private:
    double m_start = -1;
};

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
// Adds the least and the greatest of the repetitions to their statistics.
inline benchmark::internal::Benchmark* withMinAndMax(benchmark::internal::Benchmark* b)
{
    return b
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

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
