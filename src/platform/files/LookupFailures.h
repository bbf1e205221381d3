#pragma once

// Whether a look-up that cannot tell if a name is there answers "not there"
// or raises.
//
// Outside a scope the layer's look-ups answer as the run time's did: Dir
// gives "" for a folder that is not there, fileExists false for anything it
// cannot find, and the case-insensitive name look-up keeps the spelling given
// when a folder on the way cannot be listed. A run that bills or changes
// definitions from what it finds cannot take any of those for "the file is
// not there": while a LookupFailuresRaise lives on this thread,
//
// - Dir and DirList raise 76 ("Path not found") when the folder looked in is
//   not there (a folder on the way missing, or a file where a folder should
//   be), and 75 when it cannot be read;
// - fileExists and folderExists raise every failure: 52 and 68 as the path's
//   own, 76 when the folder the name is in is not there, 75 when the folder or
//   the name cannot be examined (an I/O error, a refusal);
// - the case-insensitive look-up of every path (toNativePath, and so every
//   function that touches the disk) raises 75 for a folder that cannot be
//   listed and 76 for one gone while it was looked in.
//
// So "not there" is said only of a name that a folder, read whole, does not
// hold. The event loop entered during a run belongs to the user's other
// windows: open a Pause there.
namespace files {

class LookupFailuresRaise
{
public:
    LookupFailuresRaise();
    ~LookupFailuresRaise();
    LookupFailuresRaise(const LookupFailuresRaise&) = delete;
    LookupFailuresRaise& operator=(const LookupFailuresRaise&) = delete;

    // The look-ups answer as outside a scope again while it lives.
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        int m_saved;
    };

    // Whether the look-ups of this thread raise now.
    static bool active();
};

} // namespace files
