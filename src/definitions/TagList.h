#pragma once
// The job sites the definition update is to visit: 51 slots, numbered 0 to 50,
// each holding a job site's tag (0: the slot is free), name and folder. A job
// site is in at most one slot; a freed slot is filled by the next one tagged,
// so the run visits the slots in order, not in the order they were tagged.
//
// Slots hold 16-bit tags while the job-site list keeps 32-bit ones: a job site
// whose tag is above 32767 is refused (with a message), never narrowed.

#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace definitions {

inline constexpr int kTagSlots = 51;
inline constexpr qint32 kHighestSlotTag = 32767;

struct JobSite
{
    qint32 tag = 0;
    QString name;
    QString folder;
};

struct TagSlot
{
    qint16 tag = 0;
    QString name = QStringLiteral(" ");
    QString folder = QStringLiteral(" ");
};

class TagList
{
public:
    enum class Result { Tagged, Untagged, Full, Refused };

    // Tag: frees the job site's slot when it has one, else puts it into the
    // first free slot (its folder in upper case, trimmed). Full and Refused
    // leave the list unchanged; the caller shows the message.
    Result toggle(const JobSite& site);
    // Puts the job site into the first free slot as given (no toggling).
    Result add(const JobSite& site);
    void clear();

    bool holds(qint32 tag) const;
    bool isEmpty() const;
    const TagSlot& slot(int index) const { return m_slots.at(static_cast<size_t>(index)); }
    void setSlot(int index, const TagSlot& slot) { m_slots.at(static_cast<size_t>(index)) = slot; }

private:
    int firstFree() const;
    std::array<TagSlot, kTagSlots> m_slots;
};

// The job site the DBPATHS recordset stands on, read null-safely.
JobSite readJobSite(dao::Recordset& dbpaths);

// Tag All: empties the list and tags the job sites of `dbpaths` in the order
// of its index "DBPATHS" until they end or every slot is taken; a job site
// whose tag does not fit is left out with its message. The recordset's place
// is lost.
void tagAll(TagList& tags, dao::Recordset& dbpaths);

// The messages of Tag.
void showTagListFull();
void showTagRefused(const JobSite& site);

} // namespace definitions
