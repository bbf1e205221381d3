/*
 * Finds the system information tool through registry values that the forms layer's services read,
 * then starts it. readRegistryValue turns a root number into its name and asks the services for
 * the value. systemInfoProgram tries a path given directly, then a folder that must hold the
 * executable. startSystemInfo adapts that path for the disk and shows one message whenever the
 * tool was not started.
 */
#include "shell/SystemInfo.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/files/Paths.h"
#include "platform/forms/Services.h"
#include "platform/vb/Interaction.h"

namespace shell {

namespace {

QString rootName(quint32 root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    // Any number outside the four roots gives empty text, and readRegistryValue answers that with
    // false.
    default:
        return QString();
    }
}

// A program named without any folder is left to the system's search path;
// any other path is in the program's form and reaches the disk through the
// files layer.
QString diskProgram(const QString& path)
{
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')) &&
        !path.contains(QLatin1Char(':')))
        return path;
    return files::toNativePath(path);
}

} // namespace

bool readRegistryValue(quint32 root, const QString& keyName, const QString& valueName,
                       QString& value)
{
    value.clear();
    const QString rootText = rootName(root);
    if (rootText.isEmpty())
        return false;
    // Root and key are joined with a backslash, so HKEY_USERS with key A\B asks for
    // HKEY_USERS\A\B.
    value = forms::services().registryValue(rootText + QStringLiteral("\\") + keyName, valueName);
    return !value.isEmpty();
}

QString systemInfoProgram()
{
    QString value;
    if (readRegistryValue(HKEY_LOCAL_MACHINE,
                          QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                          QStringLiteral("PATH"), value))
        return value;
    if (readRegistryValue(HKEY_LOCAL_MACHINE,
                          QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                          QStringLiteral("MSINFO"), value)) {
        const QString program = value + QStringLiteral("\\MSINFO32.EXE");
        // The folder answer counts only when a directory look-up finds the executable in that
        // folder.
        if (vqNotBlank(vqDir(program)))
            return program;
    }
    return QString();
}

bool startSystemInfo()
{
    bool started = false;
    try {
        const QString program = systemInfoProgram();
        if (!program.isEmpty())
            started = forms::services().startProgram(diskProgram(program), {});
    } catch (...) {
        started = false;
    }
    if (!started)
        vb::MsgBox(kSystemInfoUnavailable, vb::vbOKOnly);
    return started;
}

} // namespace shell
