/*
 * Exercises the window registry kept in a database's WINTAG and WINLIST tables. Registration draws
 * the next tag from a one-row counter and adds a WINLIST row. A list window records the record its
 * edit window opens with as HOTTAG, the edit window reports back on unload, and the list reads
 * WINACTION and HOTTAG to react. The fixture creates the tables in a temporary folder, seeds the
 * counter and reads rows back. Prompts go to a ScriptedPrompter, so tests check return values and
 * the messages shown.
 */
#include "library/WindowRegistry.h"

#include "LibraryDataFixture.h"
#include "library/TagCounters.h"

#include <functional>

using namespace librarytest;
using testsupport::ScriptedPrompter;
using vb::Variant;

namespace {

// The style every registry error is expected to use: an OK button with the critical icon.
const int kRegistryCritical = vb::vbOKOnly + vb::vbCritical;
// The prompt expected when a tag has no WINLIST row.
const QString kNotFound = QStringLiteral("Error Finding Tag Number for This Wiindow.");

class WindowRegistryTest : public LibraryDataTest
{
protected:
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        // Every test starts with these three tables created empty; QOXTAGS serves vqGetNewTag in
        // the list scenario.
        createFromSchema("ZULQOX.MDB", {"QOXTAGS", "WINTAG", "WINLIST"});
    }
    // Seeds the counter by adding its row, so it suits a WINTAG table that has none yet.
    void setCounter(const Variant& value)
    {
        addRows("ZULQOX.MDB", "WINTAG", {"WINTAG"}, {{value}});
    }
    // Reads the counter back and flags a failure unless exactly one row exists; it returns Empty
    // when there is none, so the caller's check fails instead of indexing past the end.
    Variant counter()
    {
        const auto r = rows("ZULQOX.MDB", "WINTAG", {"WINTAG"});
        EXPECT_EQ(r.size(), 1u);
        return r.empty() ? Variant() : r[0][0];
    }
    std::vector<Row> winlist()
    {
        return rows("ZULQOX.MDB", "WINLIST", {"WINTAG", "WINACTION", "HOTTAG"});
    }
    qint16 registerWindow() { return vqSetWINTAG(folder(), "ZULQOX.MDB"); }
};

// Matches a WINLIST row against values built with fromInteger for tag and action and fromLong for
// the hot tag.
bool sameRow(const Row& row, qint16 tag, qint16 action, qint32 hot)
{
    return row.size() == 3 && row[0].sameAs(Variant::fromInteger(tag)) &&
           row[1].sameAs(Variant::fromInteger(action)) && row[2].sameAs(Variant::fromLong(hot));
}

TEST_F(WindowRegistryTest, RegistrationDrawsTheNextWindowTag)
{
    // The counter holds the next tag to hand out. Registration returns that tag and stores it plus
    // one, wrapping after 3000: a stored 3001 returns 1 and leaves 2. An empty table acts like 1,
    // while a zero or Null counter hands out 0.
    const struct
    {
        const char* label;
        std::optional<Variant> stored; // nullopt: no row
        qint16 tag;
        qint16 after;
    } cases[] = {
        {"empty table", std::nullopt, 1, 2},
        {"17", Variant::fromInteger(17), 17, 18},
        {"the last tag", Variant::fromInteger(3000), 3000, 3001},
        {"past the last tag", Variant::fromInteger(3001), 1, 2},
        {"zero", Variant::fromInteger(0), 0, 1},
        {"Null", Variant(), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a subfolder named by its label, so every case starts from its own fresh
        // database.
        createFromSchema("ZULQOX.MDB", {"WINTAG", "WINLIST"}, c.label);
        const QString file = QString(c.label) + "/ZULQOX.MDB";
        if (c.stored) // Empty leaves the counter Null
            addRows(file, "WINTAG", {"WINTAG"}, {{*c.stored}});
        ScriptedPrompter prompter;
        EXPECT_EQ(vqSetWINTAG(folder() + "/" + c.label, "ZULQOX.MDB"), c.tag);
        const auto counterRows = rows(file, "WINTAG", {"WINTAG"});
        ASSERT_EQ(counterRows.size(), 1u);
        EXPECT_TRUE(counterRows[0][0].sameAs(Variant::fromInteger(c.after)));
        const auto list = rows(file, "WINLIST", {"WINTAG", "WINACTION", "HOTTAG"});
        ASSERT_EQ(list.size(), 1u);
        EXPECT_TRUE(sameRow(list[0], c.tag, 0, 0));
    }
}

// With the counter at 3000 and a leftover row for tag 1, the second registration wraps to 1 and
// resets that row's action and hot tag to 0 instead of adding one, so WINLIST keeps one row per
// tag.
TEST_F(WindowRegistryTest, AfterTheWrapAStaleRowIsResetNotDuplicated)
{
    setCounter(Variant::fromInteger(3000));
    addRows("ZULQOX.MDB", "WINLIST", {"WINTAG", "WINACTION", "HOTTAG"},
            {{Variant::fromInteger(1), Variant::fromInteger(1), Variant::fromLong(77)}});
    ScriptedPrompter prompter;
    EXPECT_EQ(registerWindow(), 3000);
    EXPECT_EQ(registerWindow(), 1);
    EXPECT_TRUE(counter().sameAs(Variant::fromInteger(2)));

    const auto list = winlist();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(sameRow(list[0], 1, 0, 0));
    EXPECT_TRUE(sameRow(list[1], 3000, 0, 0));
    // The new window of tag 1 has nothing to report from the old one.
    EXPECT_EQ(vqGetWINACTION(folder(), 1, "ZULQOX.MDB"), 0);
    EXPECT_EQ(vqGetHOTTAG(folder(), 1, "ZULQOX.MDB"), 0);
}

TEST_F(WindowRegistryTest, AFailedRegistrationKeepsTheCounter)
{
    // A WINLIST without its index: the row cannot be looked up after the counter
    // was moved, and the whole registration is undone.
    createFromText("BROKEN.mdb", "table WINTAG\n field WINTAG Integer\n"
                                 "table WINLIST\n field WINTAG Integer\n field WINACTION Integer\n"
                                 " field HOTTAG Long\n");
    addRows("BROKEN.mdb", "WINTAG", {"WINTAG"}, {{Variant::fromInteger(5)}});
    ScriptedPrompter prompter(ScriptedPrompter::AnswerDefaults);
    // The failure is reported once under vqSetWINTAG, the call returns 0, and both the counter and
    // WINLIST are left as they were before.
    EXPECT_EQ(vqSetWINTAG(folder(), "BROKEN.mdb"), 0);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.last().title, "Error");
    EXPECT_EQ(prompter.last().style, kRegistryCritical);
    EXPECT_TRUE(prompter.last().prompt.startsWith("Error in Function: vqSetWINTAG \r\n"));
    EXPECT_TRUE(rows("BROKEN.mdb", "WINTAG", {"WINTAG"})[0][0].sameAs(Variant::fromInteger(5)));
    EXPECT_TRUE(rows("BROKEN.mdb", "WINLIST", {"WINTAG"}).empty());
}

// An action of 1 is a one-shot report: reading it returns 1 and clears it to 0. Other values such
// as 2 are returned unchanged, and a Null action or hot tag reads as 0.
TEST_F(WindowRegistryTest, WindowActionIsResetOnlyFromOne)
{
    addRows("ZULQOX.MDB", "WINLIST", {"WINTAG", "WINACTION", "HOTTAG"},
            {{Variant::fromInteger(4), Variant::fromInteger(1), Variant::fromLong(9)},
             {Variant::fromInteger(5), Variant::fromInteger(2), Variant::fromLong(9)},
             {Variant::fromInteger(6), Variant(), Variant()}});
    ScriptedPrompter prompter;
    EXPECT_EQ(vqGetWINACTION(folder(), 4, "ZULQOX.MDB"), 1);
    EXPECT_EQ(vqGetWINACTION(folder(), 4, "ZULQOX.MDB"), 0);
    EXPECT_EQ(vqGetWINACTION(folder(), 5, "ZULQOX.MDB"), 2);
    EXPECT_EQ(vqGetWINACTION(folder(), 5, "ZULQOX.MDB"), 2);
    EXPECT_EQ(vqGetWINACTION(folder(), 6, "ZULQOX.MDB"), 0);
    EXPECT_EQ(vqGetHOTTAG(folder(), 6, "ZULQOX.MDB"), 0);
}

// A missing tag row is reported by vqSetHOTTAG and vqGetHOTTAG, which return 0, and by
// vqGetWINACTION, which returns -1, apart from the 0 of no report. vqUnloadWindow returns 0
// without a prompt. No call adds a row.
TEST_F(WindowRegistryTest, ATagWithoutARowIsReportedExceptOnUnload)
{
    ScriptedPrompter prompter;
    prompter.expectMessage("Error: vqSetHOTTAG", kNotFound, kRegistryCritical);
    EXPECT_EQ(vqSetHOTTAG(folder(), 12, 5, "ZULQOX.MDB"), 0);
    prompter.expectMessage("Error: vqGetHOTTAG", kNotFound, kRegistryCritical);
    EXPECT_EQ(vqGetHOTTAG(folder(), 12, "ZULQOX.MDB"), 0);
    prompter.expectMessage("Error: vqGetWINACTION", kNotFound, kRegistryCritical);
    EXPECT_EQ(vqGetWINACTION(folder(), 12, "ZULQOX.MDB"), -1);
    EXPECT_EQ(vqUnloadWindow(folder(), 12, 5, "ZULQOX.MDB"), 0);
    EXPECT_EQ(prompter.calls().size(), 3u);
    EXPECT_TRUE(winlist().empty());
}

// Each entry point opens a missing database. The engine's error is shown titled Error, as "Error
// in Function: ", the procedure name, a blank, CR LF and the description. The call returns its
// failure value: -1 for vqGetWINACTION, 0 for the rest.
TEST_F(WindowRegistryTest, EngineErrorsAreReportedWithTheProcedureName)
{
    // The expected description comes from the engine's own error for the missing file, with a
    // backslash path.
    const QString description =
        dao::DaoError::make(dao::errFileNotFound, folder() + "\\NONE.MDB").description();
    const struct
    {
        const char* procedure;
        std::function<int()> call;
        int answer;
    } cases[] = {
        {"vqSetWINTAG", [&] { return vqSetWINTAG(folder(), "NONE.MDB"); }, 0},
        {"vqSetHOTTAG", [&] { return vqSetHOTTAG(folder(), 1, 5, "NONE.MDB"); }, 0},
        {"vqGetHOTTAG", [&] { return vqGetHOTTAG(folder(), 1, "NONE.MDB"); }, 0},
        {"vqGetWINACTION", [&] { return vqGetWINACTION(folder(), 1, "NONE.MDB"); }, -1},
        {"vqUnloadWindow", [&] { return vqUnloadWindow(folder(), 1, 5, "NONE.MDB"); }, 0},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter(ScriptedPrompter::AnswerDefaults);
        EXPECT_EQ(c.call(), c.answer) << c.procedure;
        ASSERT_EQ(prompter.messages().size(), 1u) << c.procedure;
        EXPECT_EQ(prompter.last().title, "Error");
        EXPECT_EQ(prompter.last().style, kRegistryCritical);
        EXPECT_EQ(prompter.last().prompt, QStringLiteral("Error in Function: ") + c.procedure +
                                              QStringLiteral(" \r\n") + description);
    }
}

// A blank or empty file name, however many spaces, uses ZULUSER.mdb in the folder, so WINLIST in
// ZULQOX.MDB stays empty. A successful unload returns 1 and stores its value as the hot tag.
TEST_F(WindowRegistryTest, ABlankFileNameMeansTheUserDatabaseInTheFolder)
{
    createFromText("ZULUSER.mdb", "table WINTAG\n field WINTAG Integer\n"
                                  "table WINLIST\n field WINTAG Integer\n field WINACTION Integer\n"
                                  " field HOTTAG Long\n index WINLIST : WINTAG\n");
    ScriptedPrompter prompter;
    EXPECT_EQ(vqSetWINTAG(folder(), "  "), 1);
    EXPECT_EQ(vqUnloadWindow(folder(), 1, 8, ""), 1);
    EXPECT_EQ(vqGetHOTTAG(folder(), 1, " "), 8);
    EXPECT_TRUE(winlist().empty());
}

// Two list windows and their edit windows, as the invoice and job profile lists
// use the registry.
TEST_F(WindowRegistryTest, EachListHearsOnlyFromItsOwnEditWindows)
{
    ScriptedPrompter prompter;
    const QString data = folder();
    const qint16 listA = vqSetWINTAG(data, "ZULQOX.MDB");
    const qint16 listB = vqSetWINTAG(data, "ZULQOX.MDB");
    ASSERT_NE(listA, listB);

    // Nothing to report before any edit window has closed.
    EXPECT_EQ(vqGetWINACTION(data, listA, "ZULQOX.MDB"), 0);

    // List A adds a record: its edit window draws a tag and reports it on unload.
    ASSERT_EQ(vqSetHOTTAG(data, listA, 0, "ZULQOX.MDB"), 1);
    // The new record's tag is drawn from the INVTAG counter in QOXTAGS and handed back through the
    // unload as the hot tag.
    const qint32 added = vqGetNewTag(data, "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0);
    ASSERT_GT(added, 0);
    EXPECT_EQ(vqUnloadWindow(data, listA, added, "ZULQOX.MDB"), 1);

    // List B deletes its record 33: its edit window reports -1.
    ASSERT_EQ(vqSetHOTTAG(data, listB, 33, "ZULQOX.MDB"), 1);
    // A hot tag of -1 reports a deletion, and the unload still sets the action to 1 so list B
    // hears of it.
    EXPECT_EQ(vqUnloadWindow(data, listB, -1, "ZULQOX.MDB"), 1);

    EXPECT_EQ(vqGetWINACTION(data, listA, "ZULQOX.MDB"), 1);
    EXPECT_EQ(vqGetHOTTAG(data, listA, "ZULQOX.MDB"), added);
    EXPECT_EQ(vqGetWINACTION(data, listA, "ZULQOX.MDB"), 0); // reacted once only

    EXPECT_EQ(vqGetWINACTION(data, listB, "ZULQOX.MDB"), 1);
    EXPECT_EQ(vqGetHOTTAG(data, listB, "ZULQOX.MDB"), -1);

    // Opening the next edit window clears the report of the last one.
    ASSERT_EQ(vqSetHOTTAG(data, listB, 34, "ZULQOX.MDB"), 1);
    EXPECT_EQ(vqGetWINACTION(data, listB, "ZULQOX.MDB"), 0);
    EXPECT_EQ(vqGetHOTTAG(data, listB, "ZULQOX.MDB"), 34);

    // Rows stay after the lists close: one per registration.
    EXPECT_EQ(winlist().size(), 2u);
    // The whole exchange raised no prompt.
    EXPECT_TRUE(prompter.calls().empty());
}

} // namespace
