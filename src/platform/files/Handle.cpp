#include "platform/files/Handle.h"

#include <cerrno>
#include <unistd.h>

namespace files {

void Handle::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

int Handle::close()
{
    if (m_fd < 0)
        return 0;
    // The descriptor is gone whatever close answers: never closed twice.
    return ::close(release()) == 0 ? 0 : (errno ? errno : EIO);
}

} // namespace files
