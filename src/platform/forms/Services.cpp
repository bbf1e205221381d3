#include "platform/forms/Services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

namespace forms {

namespace {
Services g_default;
Services* g_current = nullptr;
} // namespace

Services* setServices(Services* s)
{
    Services* previous = g_current;
    g_current = s;
    return previous;
}

Services& services()
{
    return g_current ? *g_current : g_default;
}

void Services::playSound(const QString& nativePath)
{
    const QFileInfo file(nativePath);
    if (!file.isFile() || !file.isReadable())
        return;
    // A command-line player of the desktop's sound system, started on its
    // own so that the program never waits; whatever it says goes nowhere.
    for (const char* player : {"pw-play", "paplay", "aplay"}) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(player));
        if (exe.isEmpty())
            continue;
        QProcess p;
        p.setProgram(exe);
        QStringList args;
        if (QFileInfo(exe).fileName() == QLatin1String("aplay"))
            args << QStringLiteral("-q");
        args << file.absoluteFilePath();
        p.setArguments(args);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.startDetached();
        return;
    }
}

void Services::sendTab()
{
    // Like the keystroke the platform queues: it arrives after the key that
    // asked for it, at whatever control has the focus then.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            QWidget* w = QApplication::focusWidget();
            if (!w)
                return;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QCoreApplication::sendEvent(w, &press);
            if (QWidget* now = QApplication::focusWidget()) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier,
                                  QStringLiteral("\t"));
                QCoreApplication::sendEvent(now, &release);
            }
        },
        Qt::QueuedConnection);
}

std::unique_ptr<QTemporaryDir> providePrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/tavrilo-runtime-XXXXXX"));
    if (!folder->isValid())
        return nullptr; // Qt then falls back to its own folder, with its warning
    QFile::setPermissions(folder->path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

QString registryFile()
{
    const QString env = qEnvironmentVariable("ORVANTA_REGISTRY");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("orvanta/registry.ini"));
}

QString Services::registryValue(const QString& key, const QString& name)
{
    QSettings settings(registryFile(), QSettings::IniFormat);
    QString group = key;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return settings.value(group + QLatin1Char('/') + name).toString();
}

bool Services::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool Services::openLink(const QString& url)
{
    // The desktop's link opener, else a browser the user named: without one
    // the link cannot open, and that is answered here rather than left to a
    // warning on the terminal that the user never sees.
    const bool opener = !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ||
                        !qEnvironmentVariable("BROWSER").isEmpty() ||
                        !qEnvironmentVariable("DEFAULT_BROWSER").isEmpty();
    if (!opener)
        return false;
    return QDesktopServices::openUrl(QUrl(url));
}

void Services::endProgram(int code)
{
    QCoreApplication::exit(code);
}

} // namespace forms
