#pragma once
// The guard in front of every action on a company/job pair.

namespace controls {
class zqCoJobNumber;
}

// True when the control's company and job exist at its job site; otherwise
// says "Invalid Company/Job Number Pair Detected." and answers False.
bool zulCheckCoJobPair(const controls::zqCoJobNumber& control);
