#include "platform/files/LookupFailures.h"

namespace files {

namespace {
// The open scopes of this thread (0 while paused).
thread_local int t_scopes = 0;
} // namespace

LookupFailuresRaise::LookupFailuresRaise()
{
    ++t_scopes;
}

LookupFailuresRaise::~LookupFailuresRaise()
{
    --t_scopes;
}

LookupFailuresRaise::Pause::Pause() : m_saved(t_scopes)
{
    t_scopes = 0;
}

LookupFailuresRaise::Pause::~Pause()
{
    t_scopes = m_saved;
}

bool LookupFailuresRaise::active()
{
    return t_scopes > 0;
}

} // namespace files
