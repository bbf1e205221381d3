// The record-form cycle without a window: the mode table, the register that
// keeps a failed field, the entry guard, the Update action and the unload report.

#include "library/RecordForm.h"

#include "library/WindowRegistry.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <vector>

using library::RecordFormCycle;
using library::UpdateAction;

TEST(RecordFormCycleTest, ModeTableGivesCaptionsButtonsAndEntry)
{
    struct Case
    {
        const char* letter;
        const char* caption;
        const char* cancel;
        const char* update;
        bool updateVisible;
        bool editable;
        bool cancelFirst;
        bool cancelLast;
    };
    const Case cases[] = {
        {"A", "Invoice Information - Add", "&Cancel", "&Update", true, true, false, true},
        {"E", "Invoice Information - Edit", "&Cancel", "&Update", true, true, false, true},
        {"D", "Invoice Information - Delete", "&Cancel", "&Delete", true, false, true, false},
        {"V", "Invoice Information - View", "E&xit", "&Update", false, false, true, false},
        {"x", "Invoice Information - View", "E&xit", "&Update", false, false, true,
         false}, // never writes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        RecordFormCycle cycle(QStringLiteral("Invoice Information"), QString::fromLatin1(c.letter));
        EXPECT_EQ(cycle.caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(cycle.modeRow().cancelCaption, QString::fromLatin1(c.cancel));
        EXPECT_EQ(cycle.modeRow().updateCaption, QString::fromLatin1(c.update));
        EXPECT_EQ(cycle.modeRow().updateVisible, c.updateVisible);
        EXPECT_EQ(cycle.editable(), c.editable);
        EXPECT_EQ(cycle.modeRow().firstFocusOnCancel, c.cancelFirst);
        EXPECT_EQ(cycle.modeRow().cancelLastInTabOrder, c.cancelLast);
    }
    EXPECT_EQ(RecordFormCycle().caption(), QString());
    EXPECT_TRUE(RecordFormCycle().editable());
}

// A form whose field 1 fails until its text is "ok"; every check run is logged.
struct FakeForm
{
    RecordFormCycle cycle;
    QString field1 = QStringLiteral("bad");
    std::vector<int> runs;
    explicit FakeForm(const QString& mode) : cycle(QStringLiteral("Form"), mode)
    {
        cycle.setFieldCheck([this](int f) {
            runs.push_back(f);
            cycle.beginCheck();
            if (f == 1 && field1 != QLatin1String("ok"))
                cycle.fail(QStringLiteral("Field One is Wrong."), QStringLiteral("Cannot Update"),
                           1);
        });
    }
};

TEST(RecordFormCycleTest, FailedFieldStaysInRegisterUntilItPasses)
{
    testsupport::ScriptedPrompter p;
    FakeForm f(QStringLiteral("A"));
    EXPECT_TRUE(f.cycle.enterField(1));
    EXPECT_EQ(f.cycle.currentField(), 1);
    EXPECT_TRUE(f.runs.empty());

    // leaving field 1 for field 3: its check fails, the register keeps 1
    p.expectMessage("Cannot Update", "Field One is Wrong.", vb::vbCritical);
    EXPECT_TRUE(f.cycle.enterField(3));
    EXPECT_EQ(f.cycle.currentField(), 1);
    EXPECT_FALSE(f.cycle.validationPassed());
    EXPECT_EQ(f.cycle.takeFocusRequest(), 1);
    EXPECT_EQ(f.cycle.takeFocusRequest(), 0);

    // the Update button: the check runs again, Update does nothing
    p.expectMessage("Cannot Update", "Field One is Wrong.", vb::vbCritical);
    f.cycle.validateCurrentField();
    EXPECT_EQ(f.cycle.updateAction(), UpdateAction::None);

    // fixed: the next entry runs it once more, it passes, the register follows
    f.field1 = QStringLiteral("ok");
    EXPECT_TRUE(f.cycle.enterField(4));
    EXPECT_EQ(f.cycle.currentField(), 4);
    EXPECT_EQ(f.runs, (std::vector<int>{1, 1, 1}));
    // entering the field already in the register runs no check
    f.cycle.enterField(4);
    EXPECT_EQ(f.runs.size(), 3u);
    // Update entered: field 4 has passed, the register clears
    f.cycle.validateCurrentField();
    EXPECT_EQ(f.cycle.currentField(), 0);
    EXPECT_EQ(f.cycle.updateAction(), UpdateAction::Add);
}

TEST(RecordFormCycleTest, EntryGuardRefusesDeleteAndViewAndUpdateFollowsTheMode)
{
    testsupport::ScriptedPrompter p;
    for (const char* m : {"D", "V"}) {
        FakeForm f(QString::fromLatin1(m));
        p.expectMessage("Changes Not Allowed", "Changes Not Allowed When Viewing.",
                        vb::vbInformation);
        EXPECT_FALSE(f.cycle.enterField(2));
        p.expectMessage("Changes Not Allowed", "Changes Not Allowed When Viewing.",
                        vb::vbInformation);
        EXPECT_FALSE(f.cycle.enterSearchButton());
        EXPECT_EQ(f.cycle.updateAction(), *m == 'D' ? UpdateAction::Delete : UpdateAction::None);
    }
    FakeForm e(QStringLiteral("E"));
    EXPECT_TRUE(e.cycle.enterSearchButton());
    EXPECT_EQ(e.cycle.updateAction(), UpdateAction::Edit);

    // after a failed load no check runs any more
    FakeForm broken(QStringLiteral("A"));
    broken.cycle.setCurrentField(1);
    broken.cycle.setLoadFailed();
    broken.cycle.enterField(2);
    EXPECT_TRUE(broken.runs.empty());
    EXPECT_EQ(broken.cycle.updateAction(), UpdateAction::None);
}

TEST(RecordFormCycleTest, UnloadReportsTheHotTagToTheListsWindowRow)
{
    testsupport::ScriptedPrompter p;
    testdb::TempFolder dir;
    dir.create(QStringLiteral("ZULQOX.MDB"), {QStringLiteral("WINTAG"), QStringLiteral("WINLIST")});
    const qint16 tag = vqSetWINTAG(dir.path(), QStringLiteral("ZULQOX.MDB"));
    ASSERT_GT(tag, 0);
    EXPECT_EQ(RecordFormCycle::reportUnload(dir.path(), tag, -1), 1);
    EXPECT_EQ(vqGetWINACTION(dir.path(), tag, QStringLiteral("ZULQOX.MDB")), 1);
    EXPECT_EQ(vqGetHOTTAG(dir.path(), tag, QStringLiteral("ZULQOX.MDB")), -1);
    // a window tag with no row reports nothing and says so by its answer
    EXPECT_EQ(RecordFormCycle::reportUnload(dir.path(), qint16(tag + 7), 5), 0);
}
