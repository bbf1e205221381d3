// Fonts, symbol glyphs, access keys and the desktop services.

#include "platform/forms/Services.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Form.h"
#include "support/forms/UserActions.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

TEST(Fonts, WindowsFamiliesMapToMetricTwinsAndSymbolsToGlyphs)
{
    // mapFontFamily matches names regardless of case, as "courier new" shows, and a family already
    // in its mapped form passes through unchanged.
    EXPECT_EQ(mapFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(mapFontFamily(QStringLiteral("MS Sans Serif")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(mapFontFamily(QStringLiteral("courier new")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(mapFontFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(mapFontFamily(QStringLiteral("Liberation Sans")), QStringLiteral("Liberation Sans"));

    // The list markers: the end row's diamond and the current row's pointer.
    EXPECT_EQ(symbolText(QStringLiteral("Wingdings"), QStringLiteral("w")), QString(QChar(0x25C6)));
    EXPECT_EQ(symbolText(QStringLiteral("Wingdings 3"), QStringLiteral("}")),
              QString(QChar(0x25BA)));
    // A blank has no glyph to swap, and a family that is not a symbol font leaves the letter as
    // typed.
    EXPECT_EQ(symbolText(QStringLiteral("Wingdings 3"), QStringLiteral(" ")), QStringLiteral(" "));
    EXPECT_EQ(symbolText(QStringLiteral("Arial"), QStringLiteral("w")), QStringLiteral("w"));

    Label marker(nullptr, QStringLiteral("lblRowStart(0)"));
    // setCaptionInFont shows the swapped glyph but keeps the typed letter and the symbol family
    // with the label, so rawCaption and symbolFamily can give them back.
    setCaptionInFont(&marker, QStringLiteral("Wingdings"), QStringLiteral("w"));
    EXPECT_EQ(marker.text(), QString(QChar(0x25C6)));
    EXPECT_EQ(rawCaption(&marker), QStringLiteral("w"));
    EXPECT_EQ(symbolFamily(&marker), QStringLiteral("Wingdings"));
    // The label's own font must hold the swapped glyph, or the marker would be drawn as a missing
    // character.
    EXPECT_TRUE(QFontMetrics(marker.font()).inFont(QChar(0x25C6)));
    marker.setText(QStringLiteral(" ")); // a plain caption set since
    // Once a plain setText replaces the caption, the symbol record is dropped: rawCaption follows
    // the new text and symbolFamily is empty again.
    EXPECT_EQ(rawCaption(&marker), QStringLiteral(" "));
    EXPECT_EQ(symbolFamily(&marker), QString());
}

TEST(AccessKeys, AltAndTheMarkedLetterPressTheButton)
{
    Form f;
    f.setClientSize(4000, 2000);
    auto* txtA = new TextBox(&f, QStringLiteral("txtA"));
    Move(txtA, 100, 100, 1500, 285);
    auto* cmdAdd = new CommandButton(&f, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    Move(cmdAdd, 100, 600, 1000, 360);
    auto* lblName = new Label(&f, QStringLiteral("lblName"), QStringLiteral("&Name"));
    EXPECT_EQ(lblName->text(), QStringLiteral("Name")) << "no buddy: the marker is not shown";
    // A doubled ampersand is a literal one and a single one marks the next letter, so "Save &&
    // E&xit" shows as "Save & Exit".
    EXPECT_EQ(stripAccessKey(QStringLiteral("Save && E&xit")), QStringLiteral("Save & Exit"));
    int clicks = 0;
    f.onClick(cmdAdd, [&] { ++clicks; });
    f.Show();
    testsupport::focus(txtA);
    // Alt+A from the text box both clicks the button once and moves the focus onto it.
    QTest::keyClick(txtA, Qt::Key_A, Qt::AltModifier);
    testsupport::settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(testsupport::focused(), cmdAdd);

    // A label's access key gives its buddy the focus.
    lblName->setBuddy(txtA);
    lblName->setCaption(QStringLiteral("&Name"));
    // Sent to the button, Alt+N still reaches the label's key, moves the focus to the buddy and
    // clicks nothing, so the count stays at one.
    QTest::keyClick(cmdAdd, Qt::Key_N, Qt::AltModifier);
    testsupport::settle();
    EXPECT_EQ(testsupport::focused(), txtA);
    EXPECT_EQ(clicks, 1);

    // Alt with a letter that marks nothing is no typing: the box stays as it was.
    QTest::keyClick(txtA, Qt::Key_F, Qt::AltModifier);
    testsupport::settle();
    // The box stays empty, so the letter f was not typed into it.
    EXPECT_EQ(txtA->text(), QString());
    EXPECT_EQ(clicks, 1);
    f.Unload();
}

// Two controls marking one letter: each press moves the focus on to the next
// of them and presses neither (a single one is pressed at once, above).
TEST(AccessKeys, ALetterTwoControlsMarkMovesTheFocusBetweenThem)
{
    Form f;
    f.setClientSize(4000, 2000);
    auto* cmdPlay = new CommandButton(&f, QStringLiteral("cmdPlay"), QStringLiteral("&Play Sound"));
    Move(cmdPlay, 100, 100, 1500, 360);
    auto* cmdProject =
        new CommandButton(&f, QStringLiteral("cmdProject"), QStringLiteral("Select &Project"));
    Move(cmdProject, 100, 600, 1500, 360);
    auto* txtA = new TextBox(&f, QStringLiteral("txtA"));
    Move(txtA, 100, 1100, 1500, 285);
    int clicks = 0;
    f.onClick(cmdPlay, [&] { ++clicks; });
    f.onClick(cmdProject, [&] { ++clicks; });
    f.Show();
    testsupport::focus(txtA);
    // Both captions mark P, so three presses go Play, Project, then back round to Play.
    for (QWidget* expected : {static_cast<QWidget*>(cmdPlay), static_cast<QWidget*>(cmdProject),
                              static_cast<QWidget*>(cmdPlay)}) {
        QTest::keyClick(testsupport::focused(), Qt::Key_P, Qt::AltModifier);
        testsupport::settle();
        EXPECT_EQ(testsupport::focused(), expected);
    }
    // With the letter shared, no press clicks either button.
    EXPECT_EQ(clicks, 0);
    f.Unload();
}

TEST(Services, TheRegistryIsASettingsFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("registry.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        // The value is written under slash-separated groups; the lookup below gives the key with
        // backslashes and the value name apart, and must reach the same entry.
        s.setValue(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools/MSInfo/Path"),
                   QStringLiteral("/usr/bin/sysinfo"));
    }
    // ORVANTA_REGISTRY points registryFile at the test's file; it is unset at the end so later
    // tests see none.
    qputenv("ORVANTA_REGISTRY", ini.toLocal8Bit());
    EXPECT_EQ(registryFile(), ini);
    EXPECT_EQ(services().registryValue(
                  QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSInfo"),
                  QStringLiteral("Path")),
              QStringLiteral("/usr/bin/sysinfo"));
    // A key with no entry gives an empty string.
    EXPECT_EQ(services().registryValue(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Nothing"),
                                       QStringLiteral("Path")),
              QString());
    qunsetenv("ORVANTA_REGISTRY");
}

// Without XDG_RUNTIME_DIR the program gets a private folder of its own for the
// run; one that is set is kept.
TEST(Services, AMissingRuntimeFolderIsProvidedPrivately)
{
    // The old value is kept so the end of the test can restore it, whether it was unset (null) or
    // set.
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    QString path;
    {
        // The returned folder object owns the directory; leaving the block destroys it, which the
        // check after the block relies on.
        const auto folder = providePrivateRuntimeFolder();
        ASSERT_TRUE(folder);
        path = qEnvironmentVariable("XDG_RUNTIME_DIR");
        EXPECT_EQ(path, folder->path());
        const QFileInfo info(path);
        EXPECT_TRUE(info.isDir());
        // The folder must be the owner's alone: full rights for the owner and none for group or
        // others.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_TRUE(info.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner));
        EXPECT_FALSE(info.permissions() & others);
        // With the variable now set, a second call returns null and leaves the variable as it was.
        EXPECT_EQ(providePrivateRuntimeFolder(), nullptr) << "set now: kept";
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), path);
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "removed at the end of the run";
    if (old.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", old);
}

// A stand-in player first on the PATH records each file it is asked to play:
// a missing file starts nothing, a present one starts the player with its path.
TEST(Services, AMissingSoundFileStaysSilent)
{
    QTemporaryDir dir;
    const QString played = dir.filePath(QStringLiteral("played.txt"));
    const QString player = dir.filePath(QStringLiteral("pw-play"));
    {
        QFile script(player);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends its arguments as one line to played.txt, so each play it is asked for
        // leaves exactly one line.
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(played).toLocal8Bit());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QString sound = dir.filePath(QStringLiteral("ErrorSound.wav"));
    {
        QFile wav(sound);
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        // Only the file's presence matters to the test, not its content.
        wav.write("RIFF");
    }
    const QByteArray oldPath = qgetenv("PATH");
    // The test folder goes first on PATH so its pw-play is the one found; PATH is restored once
    // the wait is over.
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + oldPath);

    // The missing file must write nothing, so the file checked below should hold a single line.
    services().playSound(dir.filePath(QStringLiteral("ZULMedia/Missing.wav")));
    services().playSound(sound);

    // The player runs on its own: wait for the present file's line.
    QString lines;
    // Polls up to 100 times at 50 ms, five seconds in all, since the player runs as a separate
    // process.
    for (int i = 0; i < 100 && !lines.contains(QLatin1String("ErrorSound")); ++i) {
        QTest::qWait(50);
        QFile f(played);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromLocal8Bit(f.readAll());
    }
    qputenv("PATH", oldPath);
    // The exact match shows the missing file was never played and the present one was passed with
    // its absolute path.
    EXPECT_EQ(lines, QFileInfo(sound).absoluteFilePath() + QLatin1Char('\n'));
}
