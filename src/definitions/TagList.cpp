/*
 * Keeps the slots of the job sites the update will visit and reads job sites from the DBPATHS
 * list. toggle and add both go through fits, so a tag of zero, a negative tag or one above
 * kHighestSlotTag never reaches a slot. tagAll rebuilds the list from the recordset. The two
 * message functions show the refusals that Tag meets.
 */
#include "definitions/TagList.h"

#include "library/DatabaseHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace definitions {

namespace {

TagSlot slotFor(const JobSite& site)
{
    TagSlot s;
    // slotFor is reached only after fits has passed, so this narrowing keeps the value unchanged.
    s.tag = static_cast<qint16>(site.tag);
    s.name = site.name;
    // Only the folder is normalised; the name is kept exactly as read.
    s.folder = site.folder.toUpper().trimmed();
    return s;
}

bool fits(qint32 tag)
{
    // Zero is excluded because a slot tag of 0 marks the slot as free.
    return tag >= 1 && tag <= kHighestSlotTag;
}

} // namespace

int TagList::firstFree() const
{
    // A freed slot is found before later ones: with slots 0 and 2 taken and 1 freed, the next tag
    // goes to slot 1.
    for (int i = 0; i < kTagSlots; ++i)
        if (m_slots[static_cast<size_t>(i)].tag == 0)
            return i;
    return -1;
}

TagList::Result TagList::toggle(const JobSite& site)
{
    // A tag that does not fit cannot be in any slot, so the search is skipped and add refuses it.
    if (fits(site.tag)) {
        for (TagSlot& s : m_slots) {
            if (s.tag == site.tag) {
                // A freed slot gets back the default " " name and folder.
                s = TagSlot();
                return Result::Untagged;
            }
        }
    }
    return add(site);
}

TagList::Result TagList::add(const JobSite& site)
{
    if (!fits(site.tag))
        return Result::Refused;
    const int free = firstFree();
    if (free < 0)
        return Result::Full;
    m_slots[static_cast<size_t>(free)] = slotFor(site);
    return Result::Tagged;
}

void TagList::clear()
{
    m_slots.fill(TagSlot());
}

bool TagList::holds(qint32 tag) const
{
    if (!fits(tag))
        return false;
    for (const TagSlot& s : m_slots)
        if (s.tag == tag)
            return true;
    return false;
}

bool TagList::isEmpty() const
{
    for (const TagSlot& s : m_slots)
        if (s.tag != 0)
            return false;
    return true;
}

JobSite readJobSite(dao::Recordset& dbpaths)
{
    JobSite site;
    site.tag = vb::CLng(vqNullCheck(dbpaths.Fields(QStringLiteral("DBTAG"))));
    site.name = fieldText(dbpaths, QStringLiteral("PATHNAME"));
    site.folder = fieldText(dbpaths, QStringLiteral("PathText"));
    return site;
}

void tagAll(TagList& tags, dao::Recordset& dbpaths)
{
    tags.clear();
    // Setting the index puts the recordset on its first row in that order, so the loop starts
    // there.
    dbpaths.setIndex(QStringLiteral("DBPATHS"));
    for (; vqInbounds(dbpaths); dbpaths.MoveNext()) {
        const JobSite site = readJobSite(dbpaths);
        const TagList::Result r = tags.add(site);
        // Full ends the loop without a message, while Refused shows its message and goes on to the
        // next job site.
        if (r == TagList::Result::Full)
            break;
        if (r == TagList::Result::Refused)
            showTagRefused(site);
    }
}

void showTagListFull()
{
    // The count in the text is kTagSlots, which is 51.
    vb::MsgBox(QStringLiteral("The Maximum Number of Tagged Items has Been Reached. \r\n"
                              "Maximum Number of Tagged Items is ") +
                   QString::number(kTagSlots),
               vb::vbExclamation + vb::vbOKOnly, QStringLiteral("To Many Tagged Items"));
}

void showTagRefused(const JobSite& site)
{
    vb::MsgBox(QStringLiteral("The Job Site ") + site.name.trimmed() +
                   QStringLiteral(" has the tag ") + QString::number(site.tag) +
                   QStringLiteral(".\r\nJob Sites with tags above ") +
                   QString::number(kHighestSlotTag) + QStringLiteral(" cannot be tagged."),
               vb::vbExclamation + vb::vbOKOnly, QStringLiteral("Cannot Tag Job Site"));
}

} // namespace definitions
