/*
 * Creates the ZULMedia folder under the sample folder and writes five short wave files into it,
 * each a fading tone at its own pitch. tone builds the complete file bytes in memory;
 * buildSampleSiteSettings only names and writes them.
 */
#include "SampleSiteSettings.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <stdexcept>

namespace sample {

namespace {

// A mono 16-bit PCM wave of a short tone.
QByteArray tone(double frequency, double seconds)
{
    const int rate = 22050;
    // At 22050 samples a second, 0.3 seconds gives 6615 samples, or 13230 bytes.
    const int samples = static_cast<int>(rate * seconds);
    QByteArray data;
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // Fades linearly from full volume at the first sample to near silence at the last.
        const double fade = 1.0 - static_cast<double>(i) / samples;
        const auto v =
            static_cast<qint16>(8000.0 * fade * std::sin(2.0 * M_PI * frequency * i / rate));
        char bytes[2];
        qToLittleEndian(v, bytes);
        data.append(bytes, 2);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size counts everything after these 8 bytes: the 36 header bytes that follow plus
    // the data.
    u32(36 + static_cast<quint32>(data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Byte rate is rate × 2 bytes per mono 16-bit sample, which is 44100.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(static_cast<quint32>(data.size()));
    wav.append(data);
    return wav;
}

} // namespace

void buildSampleSiteSettings(const Layout& layout)
{
    const QString media = layout.folder + QStringLiteral("/ZULMedia");
    if (!QDir().mkpath(media))
        throw std::runtime_error("cannot create the folder " + media.toStdString());
    const struct
    {
        const char* file;
        double frequency;
    } sounds[] = {{"ding.wav", 1320},
                  {"Error.wav", 440},
                  {"Iyiyi.wav", 660},
                  {"UhOh.wav", 330},
                  {"Umakimistaki.wav", 880}};
    for (const auto& s : sounds) {
        QFile f(media + QLatin1Char('/') + QLatin1String(s.file));
        if (!f.open(QIODevice::WriteOnly) || f.write(tone(s.frequency, 0.3)) < 0 || !f.flush())
            throw std::runtime_error("cannot write " + f.fileName().toStdString());
    }
}

} // namespace sample
