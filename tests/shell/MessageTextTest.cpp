// The program's messages break their lines as Windows does, with a carriage
// return before each line feed, whether a test shows them or not: a text
// literal of the sources that holds a line feed without its carriage return,
// or a line feed character joined into a text, is a fault. Only the texts
// written to the terminal or a log, and the widgets' own line breaks, are
// Unix texts.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Sources whose multi-line texts go to the terminal, not to a message box.
const QStringList kTerminalTexts{QStringLiteral("shell/Startup.cpp"),
                                 QStringLiteral("sitesettings/SharedWindows.cpp")};

QStringList bareLineFeeds(const QString& text)
{
    QStringList out;
    // A double-quoted literal (escapes kept), and a line feed character
    // added to a text.
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));
    static const QRegularExpression joined(QStringLiteral(
        R"(\+\s*QLatin1Char\('\\n'\)|QLatin1Char\('\\n'\)\s*\+|\+\s*'\\n'|'\\n'\s*\+)"));
    // Lines that write to the terminal or log, or turn Windows line breaks
    // into Qt's for a widget, hold no message text.
    static const QRegularExpression notAMessage(QStringLiteral(
        R"(fprintf|qWarning|qDebug|qInfo|qCritical|stderr|stdout|std::cout|std::cerr|\.replace\()"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().startsWith(QLatin1String("//")) || notAMessage.match(line).hasMatch())
            continue;
        for (auto it = literal.globalMatch(line); it.hasNext();) {
            const QString lit = it.next().captured(0);
            for (qsizetype i = lit.indexOf(QLatin1String("\\n")); i >= 0;
                 i = lit.indexOf(QLatin1String("\\n"), i + 2))
                if (i < 2 || lit.mid(i - 2, 2) != QLatin1String("\\r")) {
                    out << QStringLiteral("%1: %2").arg(n + 1).arg(line.trimmed());
                    break;
                }
        }
        if (joined.match(line).hasMatch())
            out << QStringLiteral("%1: %2").arg(n + 1).arg(line.trimmed());
    }
    return out;
}

TEST(MessageText, NoTextOfTheProgramBreaksALineWithABareLineFeed)
{
    const QString source = qEnvironmentVariable("TAVRILO_SOURCE_DIR");
    if (source.isEmpty())
        GTEST_SKIP() << "TAVRILO_SOURCE_DIR not set";
    const QDir src(source + QStringLiteral("/src"));
    ASSERT_TRUE(src.exists());
    QStringList faults;
    int files = 0;
    for (QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString relative = src.relativeFilePath(path);
        if (kTerminalTexts.contains(relative))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (const QString& fault : bareLineFeeds(QString::fromUtf8(f.readAll())))
            faults << relative + QStringLiteral(":") + fault;
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(MessageText, TheScanFindsTheFormsItLooksFor)
{
    EXPECT_EQ(bareLineFeeds(QStringLiteral(R"(MsgBox(QStringLiteral("a\nb"));)")).size(), 1);
    EXPECT_EQ(bareLineFeeds(QStringLiteral(R"(x = a + QLatin1Char('\n') + b;)")).size(), 1);
    EXPECT_TRUE(bareLineFeeds(QStringLiteral(R"(MsgBox(QStringLiteral("a\r\nb"));)")).isEmpty());
    EXPECT_TRUE(bareLineFeeds(QStringLiteral(R"(if (c == QLatin1Char('\n')) return;)")).isEmpty());
    EXPECT_TRUE(bareLineFeeds(QStringLiteral(R"(s.split(QLatin1Char('\n'));)")).isEmpty());
}

} // namespace
