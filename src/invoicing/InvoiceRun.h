#pragma once
// The invoice creation run and the contract every line builder works under.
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
//
// ---- Writing a line builder -----------------------------------------------------------
//
// A builder bills the items of one invoice type. Derive from LineBuilder and add
// one line to addStandardBuilders() (StandardBuilders.cpp):
//
//     class PerDiemLines : public invoicing::LineBuilder {
//     public:
//         // MAIN.MDB is always there; name the other databases the builder opens.
//         QStringList requiredDatabases() const override { return {}; }
//         void build(invoicing::RunState& run) override {
//             dao::Recordset rs = run.dbMAIN.OpenRecordset("PERDIEM");
//             rs.setIndex("PDRNAME");
//             ... for each item:
//                 run.setCurrentItem("Per Diem Item Number: " + QString::number(tag));
//                 invoicing::LineGroup g;
//                 g.reference = ...; g.itemCode = ...;  // D1 fields 7 and 8
//                 g.firstDay = "2024-01-05";            // D2 fields 2, 3 ...
//                 g.costObject = run.profile.PDCOCODE;  // SD fields 3 and 4
//                 run.writeLineGroup(g);  // D1..SD: counter, screen copy, file
//                 run.addToTotal(amount); // the amount as the builder computed it
//                 if (!run.yield())       // a Cancel clears the continue flag
//                     return;
//         }
//     };
//     registry.add(QLatin1Char('P'), [] { return std::make_unique<PerDiemLines>(); });
//
// What a builder may rely on when build() is called:
// - run.dbMAIN: the job site's MAIN.MDB, open in workspace "wksMAIN"; run.dbQOX: the
//   data folder's ZULQOX.MDB (LINVBUFF lives there); run.rsJPLIST stands on the job
//   profile's record (read further fields of it with vqNullCheck).
// - run.header, run.job, run.profile: the values the run read (see the structs below);
//   run.strDBPATH: the job-site folder (trimmed); run.strDATAPATH: the data folder.
// - The file is open with the header records written; run.intLineCount is the number
//   the next D1 carries; run.dblINVTOTAL the total so far; the continue and busy flags set.
// - Every database named by requiredDatabases() exists in the job-site folder
//   (checked before the file was opened; the run refuses otherwise).
//
// What a builder must do:
// - Write every line group through writeLineGroup(): its five records are checked
//   whole before D1 is written, then each goes to the screen copy and to the file. A
//   value holding "|", a control character (NUL, tab, CR, LF ..., DEL, U+0080 to
//   U+009F) or a character Windows-1252 lacks refuses the whole group
//   (UnsafeValueError; the D1 counter does not move): never clean or replace it
//   yourself. "€", "Ÿ" and the other printable characters Windows-1252 keeps at the
//   bytes 0x80 to 0x9F go out as those bytes.
// - Add each billed line's amount with addToTotal().
// - Call yield() after each source record or step and return when it answers false
//   (the lump-sum builder never yields). A "Quit Processing?" question answered Yes
//   calls stop() (askToQuit, below).
// - Let engine and file errors go: the run catches them, ends the file with
//   "ERROR. INVOICE INCOMPLETE", writes 0 and 0 back and names the error and the item
//   last set with setCurrentItem(); an error before the first line group keeps the
//   earlier file and totals instead. Close the databases you opened yourself (RAII:
//   DatabaseSession), so an error releases them too.
// - Never read an error as an answer: during the run vqSeek, vqInbounds and
//   vqNullCheck let their errors go (LookupErrorsRaise), so a blank answer means the
//   record is not there. A step that fails after its own message (vqZap) throws
//   StepFailed.
// - Questions go through vb::MsgBox (the scripted prompter in tests). A modal window
//   (the client-code dialog) is reached through a hook: add a std::function to
//   RunHooks, let frmQOXINV03 fill it, and let tests answer it.
// - Keep per-run values (look-up options, D3 names, the lump-sum values ...) in the
//   builder object: the registry makes a fresh one for every run.
// A type letter without a registered builder is refused before any file is touched,
// like any other letter the run does not know. Builders are registered only for the
// suite's item types (zulItemTypes, the one list of them).

#include "invoicing/InvoiceRecords.h"
#include "invoicing/ScreenCopy.h"
#include "platform/dao/Dao.h"

#include <QChar>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace files {
class RunLock;
class TextWriter;
} // namespace files

namespace invoicing {

// The invoice header's values (INVLIST), read once per run, null-safe.
struct HeaderValues
{
    qint16 PATHTAG = 0;
    qint16 CONO = 0;
    QString JOBNO;         // as stored
    QString FNAME;         // as stored
    QString INVTYPE;       // as stored
    QString INVNO;         // trimmed
    QString INVDATE;       // as stored (month/day/year)
    QString BEGDATE;       // as stored (month/day/year)
    QString ENDDATE;       // as stored (month/day/year)
    QString INVLDATE;      // year-month-day with hyphens (from the stored eight digits)
    QString FREEFORM;      // as stored (the file has it trimmed)
    QString ORIGINALINVNO; // trimmed
    QString SHIPINFO;      // trimmed
    QString REVIEWER;      // trimmed
    QString ATTACHMENT;    // the bare file name
    bool CREDIT = false;
    qint16 DSCPER = 0;
    QString DSCDESC; // as stored
};

// The job's cost-code groups (JOBLIST): type "N" or "C" and size of groups A, B, C.
struct JobValues
{
    QString CCTYPEA, CCTYPEB, CCTYPEC;
    qint16 CCSIZEA = 0, CCSIZEB = 0, CCSIZEC = 0;
};

// The job profile's values (JPLIST). Trimmed unless said otherwise. Builders may
// change CONTRACTLINENO, APCODE and WORKLOC for the lines that follow: D1 carries the
// values held here.
struct ProfileValues
{
    QString RUVVENDORNO, CONTRACT, CONTRACTLINENO, COCODE, PLANTCODE, APCODE, WORKLOC, GLCODE,
        ESNCOL;
    AddressBlock client; // CLIENTFUNCTION ... CLIENTCONTACTEMAIL
    AddressBlock vendor; // VENDORFUNCTION ... VENDORCONTACTEMAIL
    // Not trimmed.
    QString LOC1GROUP, LOC1FIELD, LOC2GROUP, LOC2FIELD;
    bool USELOOKUPTABLE = false; // the stored value is 1
    // Read as stored, not trimmed.
    QString PDSERVICENO, PDCOCODE, PDNACODE, CCCOCODE, CCNACODE, BPCOCODE, BPNACODE;
};

// What the client-code dialog is shown, and what it answers (ClientCodes.h).
struct ClientCodeRequest
{
    qint16 CONO = 0;
    QString JOBNO, SEARCHITEMA, SEARCHITEMB, SEARCHITEMC;
};
struct ClientCodeAnswer
{
    bool bolGoForIt = false; // false: cancelled or closed
    QString strCOSTOBJECT, strNACODE;
};

// The steps of a run that a test can stop at: the screen copy emptied at the start,
// T1 and T2 about to be written, the screen copy's last lines about to be stored, and
// the end's transaction: INVLIST about to be written, written, the file put in
// place, and committed.
enum class RunStep {
    ScreenCopyStart,
    T1,
    T2,
    ScreenCopyEnd,
    WriteBack,
    WrittenBack,
    FileInPlace,
    Committed
};

// What only a window can do for the run. Empty hooks do nothing (tests fill them).
struct RunHooks
{
    // The yield to the message loop (forms::DoEvents in the window).
    std::function<void()> doEvents;
    // Each record as it is written, for the window's eight rows.
    std::function<void(const QString&)> lineWritten;
    // The total labels once the run has stored them.
    std::function<void(double total, double discount)> totalsShown;
    // The client-code dialog, shown modally; empty answers as a cancelled dialog.
    std::function<ClientCodeAnswer(const ClientCodeRequest&)> clientCodeDialog;
    // Each step of the run's start and end as it is reached (tests: raise an engine
    // error there, or end the process).
    std::function<void(RunStep)> step;
};

// Thrown by a builder for a step it could not take, after a message of its own told
// the user why (the scratch table could not be emptied ...): the run ends as on any
// other error.
class StepFailed : public std::runtime_error
{
public:
    explicit StepFailed(const QString& why) : std::runtime_error("step failed"), why(why) {}
    QString why;
};

// Thrown by the record writers for a value the file cannot carry, and by the
// client-code look-up for an answer its table cannot keep.
class UnsafeValueError : public std::runtime_error
{
public:
    // A value holding `character`.
    UnsafeValueError(const QString& record, const QString& field, const QString& value,
                     char32_t character);
    // A value longer than the look-up table's field of `fieldSize` characters.
    static UnsafeValueError tooLong(const QString& record, const QString& field,
                                    const QString& value, int fieldSize);
    // The first refused field of the record, or nothing when every value is safe.
    static void check(const Record& record);
    QString record, field, value;
    char32_t character;
    int fieldSize = 0; // not 0: refused for its length, not for a character
};

class RunState
{
public:
    // Flags and counters.
    bool bolContinue = true;
    bool bolRunning = false;
    qint16 intLineCount = 1; // the number the next D1 carries
    double dblINVTOTAL = 0.0;
    double dblDSCAMT = 0.0;
    bool bolContractFromGroupC = false;
    QString strINVKIND;  // "CR" or "IN"
    QString strTYPECODE; // "S"
    QString strTEXTFILE; // the file's path (Windows form)

    // Where.
    QString strDATAPATH; // the data folder
    QString strDBPATH;   // the job-site folder, trimmed (ten blanks while not found)
    QString strPATHNAME; // the job site's name, trimmed

    HeaderValues header;
    JobValues job;
    ProfileValues profile;

    // Open for the builders during a run.
    dao::Database dbQOX;
    dao::Database dbMAIN;
    dao::Recordset rsJPLIST;

    RunHooks hooks;

    // ---- services for the builders ----
    // Yields to the message loop; answers the continue flag afterwards.
    bool yield();
    // Clears the continue flag: the run stops after the item at hand.
    void stop() { bolContinue = false; }
    // Names the item being billed, for the message of an error.
    void setCurrentItem(const QString& item) { m_currentItem = item; }
    QString currentItem() const { return m_currentItem; }

    void addToTotal(double amount) { dblINVTOTAL += amount; }

    // One line group: D1 (advancing the counter), D2, D3, D4, SD, all five checked
    // before the first is written.
    void writeLineGroup(const LineGroup& group);

private:
    friend class InvoiceRun;
    // A checked record: screen copy first, then the file.
    void putRecord(const Record& record);
    QString m_currentItem;
    files::TextWriter* m_file = nullptr;
    ScreenCopy* m_screen = nullptr;
};

// ---- what the line builders share ----

// The line break of the run's messages.
inline const QString kCrLf = QStringLiteral("\r\n");

// A header date (month/day/year, as stored) as a date; one that is not a date (the
// run refuses those before a builder is called) as a null date, which walks no day.
QDate headerDate(const QString& stored);

// A "Quit Processing?" question after a failed look-up (critical, Yes and No): Yes
// stops the run; No lets it go on as it stood (a Cancel given meanwhile is never
// undone). The record asked about is not billed either way.
void askToQuit(RunState& run, const QString& prompt, const QString& title);

// Bills the items of one invoice type.
class LineBuilder
{
public:
    virtual ~LineBuilder() = default;
    // Database files the builder opens in the job-site folder ("ZULPYX.MDB" ...).
    virtual QStringList requiredDatabases() const { return {}; }
    virtual void build(RunState& run) = 0;
};

using LineBuilderFactory = std::function<std::unique_ptr<LineBuilder>()>;

// The builders by invoice type letter.
class LineBuilderRegistry
{
public:
    // `letter` must be one of the suite's item types (std::invalid_argument otherwise).
    void add(QChar letter, LineBuilderFactory factory);
    // The builder of the letter; nullptr for a letter without one.
    std::unique_ptr<LineBuilder> create(QChar letter) const;
    // Whether `type` (a stored INVTYPE) is one letter that has a builder.
    bool has(const QString& type) const;

    // The program's builders (addStandardBuilders).
    static const LineBuilderRegistry& standard();

private:
    QHash<QChar, LineBuilderFactory> m_factories;
};

// Registers every builder the program has; one line per builder.
void addStandardBuilders(LineBuilderRegistry& registry);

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
    static QString failureText();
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
