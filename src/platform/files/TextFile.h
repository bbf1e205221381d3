#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// Text files as the suite writes and reads them: Windows-1252 (Windows1252.h
// tells what happens to characters the code page lacks) with CR LF line ends.
namespace files {

// Writes one text file line by line. Nothing reaches the target until close():
// the lines go to a temporary file in the target's folder, which close()
// flushes to the disk and renames over the target. A file that is not closed
// (a failed write, an error in the caller, the writer destroyed early) is
// dropped and an existing target keeps its old contents whole.
//
// A file that another record describes is put in place in steps, inside the
// transaction that writes that record, so that a failure anywhere leaves both
// old:
//
//     writer.finish();      // on the disk beside the target; the target untouched
//     ws.BeginTrans(); ... rs.Update();
//     writer.putInPlace();  // the new file is the target; the old one kept aside
//     ws.CommitTrans();
//     writer.keep();        // the old file goes
//     // on any failure: ws.Rollback(); writer.restore();  (the old file back)
//
// Every failure throws FileSystemError: opening gives 52 for a refused name,
// 68 for an unavailable drive, 76 when the folder does not exist and 75 when
// the target is a folder, a read-only file (no write permission at all, as a
// clerk protects a sent file, or none for this user: it stays as it is) or
// the disk refuses the file. Writing, finishing and closing give 61 (disk
// full) when the disk or the user's quota is full, wherever the file's bytes
// meet the disk (a write, the buffered tail at finish(), the sync, the
// close), else 57 (device error), and drop the file. Putting in place gives
// 75 and leaves the old file. Writing to a writer that is finished, closed or
// has failed gives 52, as writing to a closed file number does.
class TextWriter
{
public:
    // Opens `path` (Windows or native form) for output; an existing file of
    // that name is replaced at close() and the new one keeps its permission
    // bits (a file shared by the accounts of a group stays theirs). A new file
    // takes the spelling given and the folder's default permissions.
    explicit TextWriter(const QString& path);
    // A file put in place and neither kept nor restored is restored; an
    // unfinished one is dropped.
    ~TextWriter();

    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Writes the text as it is, without a line end.
    void write(const QString& text);
    // Writes the text and CR LF.
    void writeLine(const QString& line = QString());
    // Finishes the file and puts it in place: finish(), putInPlace(), keep().
    // Closing a closed writer does nothing.
    void close();

    // The steps of close(), for a file put in place inside a transaction.
    void finish();     // flushed to the disk under a temporary name
    void putInPlace(); // renamed over the target; the replaced file kept aside
    void keep();       // the replaced file goes (never fails)
    void restore();    // the replaced file back, or no file when there was none

    // Removes what writers of the target `path` (Windows or native form)
    // left when their process was killed: the temporary file of a run killed
    // before it put its file in place, and the replaced file kept aside by one
    // killed before it kept or restored it. Only the names a writer makes for
    // that target are touched (its name in any spelling, ".new~" or ".old~"
    // and eight hexadecimal digits; regular files only), never the target or
    // another file. Call it only while no writer of that target is at work
    // (the run that writes it holds its run lock), before writing.
    // Never throws FileSystemError and never stops the caller: a leftover
    // that cannot be removed, in a folder that cannot be read or on a disk
    // that refuses, stays (it harms nothing, as a writer always takes a name
    // no file has) and a later call removes it; a path no writer could use
    // is left to the writer's open to report.
    static void removeLeftovers(const QString& path);

    bool isOpen() const;
    // The disk path of the target.
    QString nativePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The lines of a Windows-1252 text file. A line ends at CR LF, LF or a lone
// CR; a line end at the very end of the file does not start another line.
// Throws 53 for a missing file, 76 for a missing folder, 75 for a folder or an
// unreadable file, 52 and 68 as the path rules say.
QStringList readTextLines(const QString& path);

} // namespace files
