#pragma once
// Small services of the desktop the program calls, each replaceable as a whole
// (tests install a recording one): the error sound, the Tab that Enter sends,
// the registry look-up, starting a program, opening a web link, ending the
// program.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace forms {

class Services
{
public:
    virtual ~Services() = default;

    // Plays a WAV file without waiting. A missing or unplayable file, or a
    // machine without a sound device or player, stays silent. The path is a
    // disk path.
    virtual void playSound(const QString& nativePath);

    // Sends a Tab keystroke after the key being handled: the focus then
    // moves from the control that has it exactly as a Tab key would move it.
    virtual void sendTab();

    // A value of the registry, from the settings file that stands in for it
    // (ORVANTA_REGISTRY, else registry.ini in the user's configuration
    // folder): `key` is the path ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), `name`
    // the value's name. "" when absent.
    virtual QString registryValue(const QString& key, const QString& name);

    // Starts a program (a disk path) without waiting; false when it cannot.
    virtual bool startProgram(const QString& program, const QStringList& arguments);

    // Opens a web link in the user's browser; false when nothing can (no
    // desktop link opener and no browser named in BROWSER or DEFAULT_BROWSER).
    virtual bool openLink(const QString& url);

    // Ends the program at once: no window's unload runs.
    virtual void endProgram(int code);
};

// Installs services (not owned); answers the previous; nullptr restores the
// default ones.
Services* setServices(Services* services);
Services& services();

// The settings file that stands in for the registry.
QString registryFile();

// Call before the application object: when XDG_RUNTIME_DIR is not set (a
// session without a login manager), sets it to a private folder of its own
// (only the user may enter it) that lives as long as the answer, so that Qt
// neither warns nor shares a folder with others. nullptr when it was set.
std::unique_ptr<QTemporaryDir> providePrivateRuntimeFolder();

} // namespace forms
