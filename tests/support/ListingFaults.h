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
//                                          // ENOENT, the folder not there for it; or
//                                          // kMovedAway: the folder renamed away just
//                                          // after that listing opened it, and back
//                                          // before the next listing)
//       run();
//       listings.putBack();                // kMovedAway: before reading what the
//                                          // run left, should its last listing
//                                          // have moved the folder
//       ... listings.failed() is the folder it failed (empty: none failed)
//   }
//
// The seam is removed with the object.

#include "platform/files/Testing.h"
#include "support/FolderAside.h"

#include <QString>
#include <cerrno>

namespace testsupport {

// Not an errno: the listing reads its folder, which is renamed away once it
// is open for the listing and put back before the next listing (with
// failFrom, left away).
inline constexpr int kMovedAway = -1;

class ListingFaults
{
public:
    explicit ListingFaults(int error = EIO) : m_error(error)
    {
        files::testing::setListFault([this](const QString& folder) {
            if (!m_onward)
                putBack();
            m_toMove.clear(); // a folder that could not be opened was not moved
            ++m_count;
            if (m_failAt == 0 || m_count < m_failAt || (m_count > m_failAt && !m_onward))
                return 0;
            if (m_error == kMovedAway) {
                if (m_count == m_failAt)
                    m_toMove = folder;
                return 0;
            }
            if (m_failed.isEmpty())
                m_failed = folder;
            return m_error;
        });
        if (m_error == kMovedAway) {
            files::testing::setFolderOpened(
                [this](const QString& folder, files::testing::FolderStep step) {
                    if (step != files::testing::FolderStep::Listing || folder != m_toMove)
                        return;
                    m_toMove.clear();
                    // A folder that cannot be moved leaves failed() empty,
                    // which the sweeps check.
                    if (m_aside.moveAway(folder))
                        m_failed = folder;
                });
        }
    }
    ~ListingFaults() { files::testing::clearFaults(); }
    ListingFaults(const ListingFaults&) = delete;
    ListingFaults& operator=(const ListingFaults&) = delete;

    // Counts again from zero; no listing fails.
    void restart()
    {
        putBack();
        m_toMove.clear();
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
    // The native folder whose listing failed first (or that was moved away);
    // empty while none did.
    const QString& failed() const { return m_failed; }

    // A folder moved away is put back where it was (also done at the next
    // listing, at a restart and when the object goes).
    void putBack() { m_aside.putBack(); }

private:
    int m_error;
    int m_count = 0;
    int m_failAt = 0;
    bool m_onward = false;
    QString m_failed;
    QString m_toMove;    // the folder the failing listing reads, until it is open
    FolderAside m_aside; // the folder moved away, until it is put back
};

} // namespace testsupport
