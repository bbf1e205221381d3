#include "invoicing/LineBuilder.h"

#include "invoicing/ScreenCopy.h"
#include "invoicing/UnsafeValueError.h"
#include "library/DatabaseHelpers.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/TextFile.h"

#include <array>

namespace invoicing {

bool RunState::yield()
{
    // The lines written since the last store go to the screen copy in one short
    // transaction; none stays open while the user acts.
    if (m_screen)
        m_screen->flushIfDue();
    if (hooks.doEvents) {
        // The events handled here are the user's other windows: their look-ups
        // trap their errors as they always do.
        LookupErrorsRaise::Pause pause;
        hooks.doEvents();
    }
    return bolContinue;
}

void RunState::putRecord(const Record& record)
{
    const QString line = record.text();
    if (!m_file)
        throw files::FileSystemError(52, strTEXTFILE); // no file open: a bad file name or number
    if (m_screen)
        m_screen->AddTextLine(line);
    if (hooks.lineWritten)
        hooks.lineWritten(line);
    m_file->writeLine(line);
}

void RunState::writeLineGroup(const LineGroup& g)
{
    if (intLineCount > LineLimitError::kLastLineGroup)
        throw LineLimitError();
    D1RunValues v;
    v.groupNumber = intLineCount;
    v.contractLine = profile.CONTRACTLINENO;
    v.plantCode = profile.PLANTCODE;
    v.apCode = profile.APCODE;
    v.workLocation = profile.WORKLOC;
    v.reviewer = header.REVIEWER;
    const std::array<Record, 5> records = lineGroupRecords(v, g, profile.GLCODE);
    // The whole group is checked first: a file never holds half a group.
    for (const Record& r : records)
        UnsafeValueError::check(r);
    ++intLineCount;
    for (const Record& r : records)
        putRecord(r);
}

} // namespace invoicing
