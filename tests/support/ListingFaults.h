#pragma once
// The files layer's folder listings counted, and one of them failed: for sweeps
// that fail the Nth listing of a whole run, one N at a time.
//
//   testsupport::ListingFaults listings;   // counts from here
//   run();
//   const int count = listings.count();
//   for (int n = 1; n <= count; ++n) {
//       listings.failNth(n);               // the Nth listing from here reads EIO
//                                          // (or the errno given to the constructor:
//                                          // ENOENT, the folder not there for it)
//       run();
//       ... listings.failed() is the folder it failed (empty: none failed)
//   }
//
// The seam is removed with the object.

#include "platform/files/Testing.h"

#include <QString>
#include <cerrno>

namespace testsupport {

class ListingFaults
{
public:
    explicit ListingFaults(int error = EIO) : m_error(error)
    {
        files::testing::setListFault([this](const QString& folder) {
            ++m_count;
            if (m_failAt == 0 || m_count < m_failAt || (m_count > m_failAt && !m_onward))
                return 0;
            if (m_failed.isEmpty())
                m_failed = folder;
            return m_error;
        });
    }
    ~ListingFaults() { files::testing::clearFaults(); }
    ListingFaults(const ListingFaults&) = delete;
    ListingFaults& operator=(const ListingFaults&) = delete;

    // Counts again from zero; no listing fails.
    void restart()
    {
        m_count = 0;
        m_failAt = 0;
        m_onward = false;
        m_failed.clear();
    }
    // Counts again from zero; the Nth listing fails.
    void failNth(int n)
    {
        restart();
        m_failAt = n;
    }
    // Counts again from zero; the Nth listing and every one after it fail (a
    // folder that stays away once it went).
    void failFrom(int n)
    {
        failNth(n);
        m_onward = true;
    }
    // The listings since the last restart(), failNth() or failFrom().
    int count() const { return m_count; }
    // The native folder whose listing failed first; empty while none did.
    const QString& failed() const { return m_failed; }

private:
    int m_error;
    int m_count = 0;
    int m_failAt = 0;
    bool m_onward = false;
    QString m_failed;
};

} // namespace testsupport
