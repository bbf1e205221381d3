#pragma once
// The error sound of the job site's settings: six names in a list, each naming
// a wave file under ZULMedia of the current folder (the first names none), and
// the install that makes the chosen one ZULMedia\ErrorSound.wav, the file the
// field-error display plays.

#include <QString>
#include <QStringList>

namespace sitesettings {

// The six names, twelve characters each, in list order.
QStringList errorSoundNames();
// The list's text for a stored name: the name when it equals an entry exactly,
// else "(none)" (six characters, which is none of the six names).
QString errorSoundListText(const QString& stored);
// The file of a name that equals a list entry exactly ("ding.wav" ...); "" for
// "(none)      " and for any other text.
QString errorSoundFile(const QString& name);
// The path of a sound file under the current folder: "\ZULMedia\" + file.
QString errorSoundSourcePath(const QString& file);

// Installs the sound of `name`: its file is checked, copied under a temporary
// name beside ErrorSound.wav, and then takes its place in one step; a name
// without a file removes ErrorSound.wav. A failure (the file or ZULMedia
// missing, a copy or replace refused) raises a run-time error with the file
// system's number and leaves the installed sound as it was.
void installErrorSound(const QString& name);

} // namespace sitesettings
