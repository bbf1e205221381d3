// tavrilo-sample [--rows N] [--schema DIR] <folder>
// Creates the sample working folder (see SampleBuilder.h and README.md).

#include "SampleBuilder.h"
#include "platform/vb/Variant.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

namespace {

// Exit code 2 marks bad arguments, while main returns 1 for a failed build.
int usage()
{
    std::fprintf(stderr,
                 "usage: tavrilo-sample [--rows N] [--schema DIR] <folder>\n"
                 "  --rows N      multiply the bulk tables by N (1 to %d, default 1)\n"
                 "  --schema DIR  folder of the *.schema files (default: the source tree's)\n",
                 sample::maxRows);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    sample::Options options;
    QString folder;
    // args[0] is the program path. An option takes the next argument only when one follows, so a
    // trailing "--rows" falls to the startsWith branch and prints usage.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--rows") && i + 1 < args.size()) {
            bool ok = false;
            // A non-numeric value such as "abc" makes ok false; the 1 to maxRows range is not
            // checked in this loop.
            options.rows = args[++i].toInt(&ok);
            if (!ok)
                return usage();
        } else if (a == QLatin1String("--schema") && i + 1 < args.size()) {
            options.schemaDir = args[++i];
        } else if (a.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            return usage();
        } else {
            folder = a;
        }
    }
    if (folder.isEmpty())
        return usage();

    // A vb::RuntimeError is reported with its number and description, and any other std::exception
    // with what(); both return 1.
    try {
        const sample::Layout l = sample::build(folder, options);
        std::printf("Sample folder created: %s\n", qPrintable(l.folder));
        return 0;
    } catch (const vb::RuntimeError& e) {
        std::fprintf(stderr, "tavrilo-sample: error %d: %s\n", e.number(),
                     qPrintable(e.description()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavrilo-sample: %s\n", e.what());
    }
    return 1;
}
