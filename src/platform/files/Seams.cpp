/*
 * Keeps the fault hooks a test installs through the testing setters and answers the layer's detail
 * queries from them. Every hook and the write errno sit behind one mutex, so a test may set or
 * clear them while the layer consults them. An unset hook answers 0, meaning no fault. clearFaults
 * empties every seam and puts the write errno back to EIO.
 */
#include "platform/files/Seams.h"

#include <cerrno>
#include <mutex>

namespace files {

namespace {
std::mutex faultMutex;
testing::ListFault listFault;
testing::WriteFault writeFault;
testing::FolderOpened folderOpened;
testing::ExamineFault examineFault;
testing::NamingFault namingFault;
// Used only when writeFault answers true; EIO makes that failure a device error rather than a full
// disk.
int writeFaultErrno = EIO;
} // namespace

void testing::setListFault(ListFault fault)
{
    std::lock_guard lock(faultMutex);
    listFault = std::move(fault);
}

void testing::setWriteFault(WriteFault fault)
{
    std::lock_guard lock(faultMutex);
    writeFault = std::move(fault);
}

void testing::setExamineFault(ExamineFault fault)
{
    std::lock_guard lock(faultMutex);
    examineFault = std::move(fault);
}

void testing::setFolderOpened(FolderOpened hook)
{
    std::lock_guard lock(faultMutex);
    folderOpened = std::move(hook);
}

void testing::setNamingFault(NamingFault fault)
{
    std::lock_guard lock(faultMutex);
    namingFault = std::move(fault);
}

void testing::setWriteFaultErrno(int error)
{
    std::lock_guard lock(faultMutex);
    writeFaultErrno = error;
}

void testing::clearFaults()
{
    std::lock_guard lock(faultMutex);
    listFault = nullptr;
    writeFault = nullptr;
    folderOpened = nullptr;
    examineFault = nullptr;
    namingFault = nullptr;
    writeFaultErrno = EIO;
}

namespace detail {

int listFaultFor(const QString& nativeFolder)
{
    std::lock_guard lock(faultMutex);
    return listFault ? listFault(nativeFolder) : 0;
}

int examineFaultFor(const QString& nativePath)
{
    std::lock_guard lock(faultMutex);
    return examineFault ? examineFault(nativePath) : 0;
}

void noteFolderOpened(const QString& nativeFolder, testing::FolderStep step)
{
    // The hook is copied, so it stays callable even if a test replaces or clears it while it runs.
    testing::FolderOpened hook;
    {
        std::lock_guard lock(faultMutex);
        hook = folderOpened;
    }
    // Called without the lock: the hook may look the folder up itself.
    if (hook)
        hook(nativeFolder, step);
}

int namingFaultFor(testing::NamingStep step, const QString& nativeFolder)
{
    std::lock_guard lock(faultMutex);
    return namingFault ? namingFault(step, nativeFolder) : 0;
}

int writeFaultFor(const QString& nativePath)
{
    std::lock_guard lock(faultMutex);
    // The bool hook only picks whether to fail, and the errno comes from setWriteFaultErrno: with
    // ENOSPC set, a faulted write reads as a full disk.
    return writeFault && writeFault(nativePath) ? writeFaultErrno : 0;
}

} // namespace detail
} // namespace files
