#pragma once
// A line builder and the run state it works on.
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
// - run.header, run.job, run.profile: the values the run read (RunValues.h);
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
//   calls stop() (askToQuit, RunMessages.h).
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
#include "invoicing/RunMessages.h"
#include "invoicing/RunValues.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace files {
class TextWriter;
} // namespace files

namespace invoicing {

class ScreenCopy;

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

// Thrown by writeLineGroup for a group the file's 16-bit counter could not number.
class LineLimitError : public std::runtime_error
{
public:
    LineLimitError() : std::runtime_error("line group limit") {}
    // The last number a D1 may carry: the counter must still advance past it.
    static constexpr qint16 kLastLineGroup = 32766;
};

// What a run holds while it works and the services it gives its builders. The run
// (InvoiceRun) owns it and fills it; a builder reads it and writes through it.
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

// Bills the items of one invoice type.
class LineBuilder
{
public:
    virtual ~LineBuilder() = default;
    // Database files the builder opens in the job-site folder ("ZULPYX.MDB" ...).
    virtual QStringList requiredDatabases() const { return {}; }
    virtual void build(RunState& run) = 0;
};

} // namespace invoicing
