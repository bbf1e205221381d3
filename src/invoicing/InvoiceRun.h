#pragma once
// The invoice creation run. The builders it dispatches to, the state they share
// with it and their contract: LineBuilder.h; the registry: BuilderRegistry.h.
//
// One run turns one invoice header into its electronic invoice text file:
//
//     InvoiceRun run;                        // lives as long as the window (one shared window)
//     run.load(dataFolder, bookmark);        // the window's load: databases, header, job site
//     run.state.bolContractFromGroupC = ...; // Begin's answer
//     run.CreateInvoice();                   // the whole run, below
//
// The run: the run locks taken (one run at a time per data folder and per user's
// screen copy; another is refused before it touches anything); the screen copy
// emptied; the checks, and the header records and the
// discount's description checked whole (a refusal touches no file and no INVLIST
// row); the file opened beside its target and the header records written; the
// builder; T1/T2, or the marker; then INVLIST's INVTOTAL/DSCAMT written and the file
// put in place in one transaction. CreateInvoice never throws: every error of every
// step is told to the user, and the run ends either with the file and the totals
// both new (complete, or ended by "ERROR. INVOICE INCOMPLETE") or both as they were
// ("no invoice was created", dblINVTOTAL 0) — as they are when an error comes
// before the first line group. One scope guard (RunScope) gives back
// the busy flag, MAIN.MDB, the unfinished file and the screen copy however it ends.

#include "invoicing/BuilderRegistry.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/LineBuilder.h"
#include "invoicing/ScreenCopy.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <memory>
#include <vector>

namespace files {
class RunLock;
class TextWriter;
} // namespace files

namespace invoicing {

// The run over one invoice header, with the databases the window keeps open while it
// is shown. Every message goes through vb::MsgBox.
class InvoiceRun
{
public:
    explicit InvoiceRun(const LineBuilderRegistry& builders = LineBuilderRegistry::standard());
    ~InvoiceRun();

    RunState state;
    ScreenCopy& screen();
    // The builders the run dispatches to (the program's own unless a test says otherwise).
    void setBuilders(const LineBuilderRegistry& builders) { m_builders = &builders; }

    // The window's load: opens ZULQOX.MDB of the data folder (INVLIST, JPLIST),
    // DBPATHS.MDB of the current folder and the user database (INVOICETEXT), moves to
    // the header, reads its values and finds the job site. Errors go to the caller.
    void load(const QString& dataFolder, const QString& bookmark);
    bool isLoaded() const { return m_loaded; }
    // Closes every database and workspace of the window and of the run.
    void unload();

    // The run. It takes the run locks and empties the screen copy first. On return
    // the busy flag is clear, every database the run opened is released, and the
    // continue flag tells whether the invoice is complete; dblINVTOTAL is 0 unless it
    // is. Never throws.
    void CreateInvoice();
    // Whether the last CreateInvoice started: false when it was refused before it
    // touched anything (another run holds the job site or the screen copy, or the
    // screen copy could not be emptied), so the window stays ready for Begin.
    bool started() const { return m_started; }

    // The lock files a run holds while it works: one beside the data folder's
    // ZULQOX.MDB (its scratch table, its invoice files and their totals) and one
    // beside the user's ZULUSER.MDB (the screen copy).
    static QString jobSiteLockPath(const QString& dataFolder);
    static QString screenCopyLockPath();

    // Where the user database lives ("C:\ZULUSER").
    static QString userFolder();

private:
    class RunScope;
    bool takeRunLocks();
    bool clearScreenCopy();
    void reportNotCreated(const QString& why);
    bool checks();
    bool checkFileRecords();
    void readHeaderForFile();
    void writeTotals();
    void endFile();
    void releaseRun() noexcept;
    void reportFailure(const QString& what);
    QString withCurrentItem(const QString& why) const;
    void step(RunStep at);

    const LineBuilderRegistry* m_builders;
    bool m_loaded = false;
    bool m_started = false;
    QString m_bookmark;
    std::unique_ptr<files::RunLock> m_screenLock, m_jobSiteLock;
    dao::Workspace m_wksQOX, m_wksDBPATHS, m_wksUSER, m_wksMAIN;
    dao::Database m_dbDBPATHS, m_dbUSER;
    dao::Recordset m_rsINVLIST, m_rsDBPATHS, m_rsCOLIST, m_rsJOBLIST;
    std::unique_ptr<ScreenCopy> m_screen;
    std::unique_ptr<files::TextWriter> m_file;
    std::unique_ptr<LineBuilder> m_builder; // the run's builder, made fresh for each run
    std::vector<Record> m_headerRecords;    // H1, H2, H2, H3: checked before the file opens
};

} // namespace invoicing
