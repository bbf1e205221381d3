#pragma once
// The network list the update run hands out: after the job sites, when the
// window's box "Update User Access Items?" is ticked, the user access items of
// ZULDEF.mdb replace those of the network database ZULNET.mdb, whose folder
// NETPATH.mdb in the current folder holds. (The refresh copies the network
// lists the other way, DefinitionRefresh.)

#include "platform/dao/Dao.h"

namespace definitions {

class UpdateState;

// Logs its rows ("ALL", "ZULNET") through the run's AddActivityLog; on the
// developer's machine it only says it cannot. The network rows are replaced
// in one transaction, so an error (it goes to the caller) leaves them as they
// were.
void copyUserAccessItems(UpdateState& run, dao::Database& zuldef, bool developer);

} // namespace definitions
