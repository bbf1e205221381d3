#pragma once
// The system information tool of the About box: where the registry (here the
// settings file that stands in for it, read only) says the tool is, and
// starting it. The look-up and the start go through the forms layer's
// replaceable services, so no window and no real program is needed.
//
// On this system the settings file names the command:
//
//     [HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools/MSINFO]
//     PATH=/usr/bin/some-system-information-tool
//
// or a folder holding MSINFO32.EXE under
// [HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools Location], value MSINFO.

#include <QString>
#include <QtGlobal>

namespace shell {

// The registry roots, as the platform numbers them.
inline constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
inline constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr quint32 HKEY_USERS = 0x80000003u;

// Reads the value `valueName` of the key `keyName` under `root`. True with the
// value's text; false with an empty `value` when the key, the value or the
// root is not there (an empty value counts as not there).
bool readRegistryValue(quint32 root, const QString& keyName, const QString& valueName,
                       QString& value);

// The path of the system information tool, or "" when the settings name none
// (or name a folder without the tool).
QString systemInfoProgram();

// Starts the tool; when there is none, or it cannot be started, shows "System
// Information Is Unavailable At This Time" (OK, no icon, the program's title).
// True when it was started.
bool startSystemInfo();

inline const QString kSystemInfoUnavailable =
    QStringLiteral("System Information Is Unavailable At This Time");

} // namespace shell
