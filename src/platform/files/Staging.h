#pragma once

#include "platform/files/HeldFolder.h"
#include "platform/files/Internal.h"

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <sys/stat.h>

// A file written beside its target and put in place over it, every step
// taken inside one held handle of the target's folder: the text writer's
// and FileCopy's. Not for use outside the layer.
namespace files::detail {

// The names of a writer's own files beside a target named `target`: its
// unfinished copy (New) and the replaced file kept aside (Old).
enum class WriterFile { New, Old };
QString writerFileName(const QString& target, WriterFile kind, quint32 number);
// Whether `entry` is such a name for a target named `targetName`, in any case.
bool isWriterFileOf(const QString& targetName, const QString& entry);

class StagedFile
{
public:
    // Opens the folder of `nativeTarget` (its last component as given: the
    // name is looked up inside the open folder, in any case) and judges the
    // target there. Throws FileSystemError with `path`: 76 when the folder is
    // not there, 75 when it cannot be opened, when the target is a folder or
    // cannot be examined.
    StagedFile(const QString& path, const QString& nativeTarget);
    // A file put in place and neither kept nor restored is restored; an
    // unfinished one is dropped.
    ~StagedFile();

    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // The target's disk path (in the spelling its folder holds), whether it
    // was there when judged, and what it was then.
    QString nativeTarget() const { return m_folder.pathOf(m_target); }
    bool targetExists() const { return m_targetExists; }
    const struct stat& targetInfo() const { return m_targetInfo; }

    // Throws 75 when the target, judged when opened, is read-only.
    void refuseReadOnly() const;

    // Makes the unfinished copy beside the target (75 when the disk refuses).
    void begin();
    // Writes bytes to it: 61 or 57 (the copy dropped) when the disk refuses,
    // 52 when it is not open for writing.
    void write(QByteArrayView bytes);
    // Flushes it to the disk under its own name; `changed`, when given, is
    // the date and time it keeps.
    void finish(const struct timespec* changed = nullptr);
    // Renames it over the target, the replaced file kept aside. The target is
    // judged again inside the folder first: 75 for a read-only file, a folder,
    // or one the disk cannot tell about (the copy dropped, the target as it
    // was), 76 for a folder no longer there.
    void putInPlace();
    void keep();    // the replaced file goes (never fails)
    void restore(); // the replaced file back, or no file when there was none;
                    // an unfinished copy is dropped

    bool isOpen() const { return m_state == Open; }
    // The target's path as the caller gave it.
    const QString& path() const { return m_path; }

private:
    enum State { Judged, Open, Finished, InPlace, Done, Failed };

    [[noreturn]] void failWriting();
    [[noreturn]] void failWith(int number);
    void drop();
    void syncFolder() const;

    QString m_path; // as the caller gave it, for messages
    HeldFolder m_folder;
    QString m_target; // its name in the folder
    bool m_targetExists = false;
    struct stat m_targetInfo
    {
    };
    std::unique_ptr<SeamFile> m_file;
    Handle m_fd;      // the unfinished copy, closed here to see the close's error
    QString m_stage;  // its name in the folder
    QString m_backup; // the replaced file's name while in place; "" for none
    State m_state = Judged;
};

} // namespace files::detail
