#pragma once
// Desktop services for tests: sounds, programs, links and the program's end
// are recorded instead of happening; the registry answers from a table. The
// Tab that Enter sends is the real one, so focus moves as in the program.

#include "platform/forms/Services.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace testsupport {

class RecordingServices : public forms::Services
{
public:
    RecordingServices() : m_previous(forms::setServices(this)) {}
    ~RecordingServices() override { forms::setServices(m_previous); }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    QStringList sounds;   // disk paths, in order
    QStringList programs; // program and arguments joined by blanks
    QStringList links;
    QList<int> ends;
    int tabs = 0;
    bool programsStart = true;
    bool linksOpen = true; // false: as on a machine without a web browser
    // "key|name" -> value
    QHash<QString, QString> registry;

    void playSound(const QString& nativePath) override { sounds << nativePath; }
    void sendTab() override
    {
        ++tabs;
        forms::Services::sendTab();
    }
    QString registryValue(const QString& key, const QString& name) override
    {
        return registry.value(key + QLatin1Char('|') + name);
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        programs << (QStringList{program} + arguments).join(QLatin1Char(' '));
        return programsStart;
    }
    bool openLink(const QString& url) override
    {
        links << url;
        return linksOpen;
    }
    void endProgram(int code) override { ends << code; }

private:
    forms::Services* m_previous;
};

} // namespace testsupport
