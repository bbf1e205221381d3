/*
 * Checks how table-type recordsets order records under an index and move through them: text keys
 * compare without case, Nulls sort lowest, descending fields reverse, and ties keep insertion
 * order. CursorTest builds KEYS with three indexes and appends rows through add, while SeekTest
 * seeds seven rows with ties and Nulls that most tests reuse. Seek, moves past either end,
 * deletes, and inserts made during a walk are all judged by the N values of the records reached,
 * often by comparing the lists from walk and walkBack.
 */
#include "DaoTestSupport.h"

using namespace daotest;
using dao::Recordset;
using vb::Variant;

namespace {

// KEYS has a one-field text index, a compound CONO then CODE index, and the same pair with CONO
// descending.
class CursorTest : public DaoTest
{
protected:
    void SetUp() override
    {
        db = makeDb(QStringLiteral("T.MDB"), QStringLiteral(R"(
table KEYS
  field CONO Integer
  field CODE Text 10 zerolength
  field N Long
  index CODE : CODE
  index CONOCODE : CONO, CODE
  index CONODESC : CONO desc, CODE
)"));
    }
    // Each call appends one complete record through AddNew, field assignment and Update.
    void add(Recordset& rs, Variant cono, Variant code, int n)
    {
        rs.AddNew();
        rs.Fields(QStringLiteral("CONO")) = cono;
        rs.Fields(QStringLiteral("CODE")) = code;
        rs.Fields(QStringLiteral("N")) = Variant(n);
        rs.Update();
    }
    dao::Database db;
};

TEST_F(CursorTest, TextKeysOrderWithoutCaseBlanksFirstDigitsBeforeLetters)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("KEYS"), dao::dbOpenTable);
    const QStringList codes = {QStringLiteral("b"),   QStringLiteral("A"),   QStringLiteral(" 10"),
                               QStringLiteral("  5"), QStringLiteral("100"), QStringLiteral("a"),
                               QStringLiteral("B2"),  QStringLiteral("9"),   QStringLiteral("")};
    int n = 1;
    for (const QString& c : codes)
        add(rs, Variant(1), Variant(c), n++);
    rs.setIndex(QStringLiteral("CODE"));
    // Ties ("A"/"a", "b") keep insertion order.
    const QStringList expected = {QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("3"),
                                  QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("2"),
                                  QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("7")};
    // With N numbering the inserts, the order is: empty text (9); two blanks (4) before one (3),
    // since a blank sorts before a digit; 100 (5) before 9 (8), as text compares character by
    // character; then A and a (2, 6), b (1) and B2 (7).
    EXPECT_EQ(walk(rs, QStringLiteral("N")), expected);
    EXPECT_EQ(walkBack(rs, QStringLiteral("N")), expected);
    rs.setIndex(QString());
    EXPECT_EQ(walk(rs, QStringLiteral("N")).join(','), QStringLiteral("1,2,3,4,5,6,7,8,9"));
}

} // namespace

namespace {

// Seven rows: two ties on (5, A1) that differ only by case, a Null CONO and a Null CODE, so
// ordering and Seek can be checked at every edge.
class SeekTest : public CursorTest
{
protected:
    void SetUp() override
    {
        CursorTest::SetUp();
        rs = db.OpenRecordset(QStringLiteral("KEYS"), dao::dbOpenTable);
        // (CONO, CODE, N)
        add(rs, Variant(5), Variant("A2"), 1);
        add(rs, Variant(5), Variant("a1"), 2);
        add(rs, Variant(7), Variant("A1"), 3);
        add(rs, Variant(3), Variant("Z9"), 4);
        add(rs, Variant(5), Variant("A1"), 5); // ties with "a1" on (5, "A1")
        add(rs, Variant::Null(), Variant("Q"), 6);
        add(rs, Variant(5), Variant::Null(), 7);
    }
    int n() { return vb::CInt(rs.Fields(QStringLiteral("N")).Value()); }
    Recordset rs;
};

TEST_F(SeekTest, NumbersOrderByValueNullsFirstAndDescendingFieldsReverse)
{
    rs.setIndex(QStringLiteral("CONOCODE"));
    // Null CONO (6) comes first, then CONO 3 (4), then CONO 5 with its Null code (7) ahead of a1
    // and A1 in insertion order (2, 5) and A2 (1), then CONO 7 (3).
    EXPECT_EQ(walk(rs, QStringLiteral("N")).join(','), QStringLiteral("6,4,7,2,5,1,3"));
    EXPECT_EQ(walkBack(rs, QStringLiteral("N")).join(','), QStringLiteral("6,4,7,2,5,1,3"));
    rs.setIndex(QStringLiteral("CONODESC"));
    // CONO descending puts 7 first and the Null CONO last, while CODE stays ascending inside CONO
    // 5.
    EXPECT_EQ(walk(rs, QStringLiteral("N")).join(','), QStringLiteral("3,7,2,5,1,4,6"));
    EXPECT_EQ(walkBack(rs, QStringLiteral("N")).join(','), QStringLiteral("3,7,2,5,1,4,6"));
}

TEST_F(SeekTest, SeekFindsTheFirstEntryMeetingTheComparison)
{
    struct Case
    {
        const char* index;
        const char* op;
        std::vector<Variant> keys;
        int expected; // N of the record found, 0 for NoMatch
    };
    // For > and >= the match is the first entry past or at the key; for < and <= it is the nearest
    // entry below or at it, which for a tie is the last one, as the <= case returning 5 shows. A
    // key of -1 still lands on CONO 3 because Null sorts below any number, and an empty text key
    // skips the Null CODE (7) to reach a1 (2).
    const Case cases[] = {
        {"CONOCODE", "=", {Variant(5), Variant("A1")}, 2}, // case-insensitive, first tie
        {"CONOCODE", "=", {Variant(5), Variant("a2")}, 1},
        {"CONOCODE", "=", {Variant(5)}, 7}, // partial key: Null code first
        {"CONOCODE", "=", {Variant(5), Variant("A3")}, 0},
        {"CONOCODE", ">=", {Variant(5), Variant("A15")}, 1},
        {"CONOCODE", ">=", {Variant(5), Variant("B")}, 3}, // on to the next CONO
        {"CONOCODE", ">=", {Variant(6)}, 3},
        {"CONOCODE", ">=", {Variant(8)}, 0},
        {"CONOCODE", ">=", {Variant(-1)}, 4},
        {"CONOCODE", ">", {Variant(5), Variant("A1")}, 1},
        {"CONOCODE", "<", {Variant(5), Variant("A1")}, 7},
        {"CONOCODE", "<=", {Variant(5), Variant("A1")}, 5}, // last of the ties
        {"CONOCODE", "<", {Variant(3)}, 6},
        {"CONOCODE", ">=", {Variant("5"), Variant("a2")}, 1}, // keys convert to the field's type
        {"CONODESC", ">=", {Variant(6)}, 7},                  // in index order: 5 comes after 6
        {"CODE", "=", {Variant("q")}, 6},
        {"CODE", ">=", {Variant("")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.op + " " + std::to_string(c.expected));
        rs.setIndex(QString::fromLatin1(c.index));
        rs.Seek(QString::fromLatin1(c.op), c.keys);
        // A miss both sets NoMatch and leaves the recordset at EOF.
        EXPECT_EQ(rs.NoMatch(), c.expected == 0);
        if (c.expected)
            EXPECT_EQ(n(), c.expected);
        else
            EXPECT_TRUE(rs.EOF_());
    }
}

TEST_F(SeekTest, AMoveAfterSeekContinuesInIndexOrder)
{
    rs.setIndex(QStringLiteral("CONOCODE"));
    // Seek lands on 2; the next entry is its tie 5, and stepping back twice passes 2 to reach the
    // Null-code record 7.
    rs.Seek(QStringLiteral(">="), {Variant(5), Variant("a1")});
    rs.MoveNext();
    EXPECT_EQ(n(), 5);
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(n(), 7);
}

TEST_F(SeekTest, RefusedSeeksAndIndexes)
{
    EXPECT_DAO_ERROR(dao::errNoCurrentIndex, rs.Seek(QStringLiteral("="), {Variant(5)}));
    EXPECT_DAO_ERROR(dao::errNotAnIndex, rs.setIndex(QStringLiteral("NOSUCH")));
    // Index names match without case, and Index returns the name as defined.
    rs.setIndex(QStringLiteral("conocode"));
    EXPECT_EQ(rs.Index(), QStringLiteral("CONOCODE"));
    EXPECT_DAO_ERROR(dao::errInvalidArgument,
                     rs.Seek(QStringLiteral("="), {Variant(5), Variant("A"), Variant(1)}));
    EXPECT_DAO_ERROR(dao::errInvalidArgument, rs.Seek(QStringLiteral("=="), {Variant(5)}));
    // x cannot become an Integer and 70000 overflows one, so both keys fail as criteria.
    EXPECT_DAO_ERROR(dao::errTypeMismatchInCriteria, rs.Seek(QStringLiteral("="), {Variant("x")}));
    EXPECT_DAO_ERROR(dao::errTypeMismatchInCriteria,
                     rs.Seek(QStringLiteral("="), {Variant(70000)}));
}

TEST_F(SeekTest, MovesPastTheEndsAndOnEmptyTables)
{
    rs.setIndex(QStringLiteral("CONOCODE"));
    rs.MoveLast();
    // Stepping past the last record gives EOF without BOF; a further MoveNext and any field read
    // then raise No current record, while MovePrevious returns to the last record (3).
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_FALSE(rs.BOF());
    EXPECT_DAO_ERROR(dao::errNoCurrentRecord, rs.MoveNext());
    EXPECT_DAO_ERROR(dao::errNoCurrentRecord, rs.Fields(QStringLiteral("N")).Value());
    rs.MovePrevious();
    EXPECT_EQ(n(), 3);
    rs.MoveFirst();
    // The same holds at the front: BOF, then MoveNext returns to the first record (6).
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_DAO_ERROR(dao::errNoCurrentRecord, rs.MovePrevious());
    rs.MoveNext();
    EXPECT_EQ(n(), 6);

    // A table with no records is built through a TableDef, so it starts at both BOF and EOF.
    dao::TableDef td = db.CreateTableDef(QStringLiteral("EMPTY"));
    td.Fields().Append(td.CreateField(QStringLiteral("X"), dao::dbLong));
    db.TableDefs().Append(td);
    Recordset e = db.OpenRecordset(QStringLiteral("EMPTY"));
    EXPECT_TRUE(e.BOF());
    EXPECT_TRUE(e.EOF_());
    EXPECT_EQ(e.RecordCount(), 0);
    EXPECT_DAO_ERROR(dao::errNoCurrentRecord, e.MoveFirst());
    EXPECT_DAO_ERROR(dao::errNoCurrentRecord, e.MoveNext());
}

TEST_F(SeekTest, AWalkSeesRowsAddedAheadOfItAndNotBehind)
{
    rs.setIndex(QStringLiteral("CONOCODE"));
    Recordset writer = db.OpenRecordset(QStringLiteral("KEYS"));
    QStringList seen;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        const int cur = n();
        seen << QString::number(cur);
        // At N 4, three rows go in: (9, Z) sorts past everything and is reached at the end; (1, A)
        // sorts before 4 and is never seen; (3, Z9) ties with the current record and is visited
        // next.
        if (cur == 4) {
            add(writer, Variant(9), Variant("Z"), 8);   // ahead of the walk
            add(writer, Variant(1), Variant("A"), 9);   // behind it
            add(writer, Variant(3), Variant("Z9"), 10); // ties with the current: after it
        }
        rs.MoveNext();
    }
    EXPECT_EQ(seen.join(','), QStringLiteral("6,4,10,7,2,5,1,3,8"));
    // RecordCount includes the unseen row: seven seeded plus three added.
    EXPECT_EQ(rs.RecordCount(), 10);
}

TEST_F(SeekTest, DeletingTheCurrentRecordKeepsItsPlaceForTheNextMove)
{
    rs.setIndex(QStringLiteral("CONOCODE"));
    rs.Seek(QStringLiteral("="), {Variant(5), Variant("A1")});
    // The deleted record still marks the position, so reads and Edit raise Record deleted while
    // MoveNext reaches its tie 5.
    rs.Delete();
    EXPECT_DAO_ERROR(dao::errRecordDeleted, rs.Fields(QStringLiteral("N")).Value());
    EXPECT_DAO_ERROR(dao::errRecordDeleted, rs.Edit());
    rs.MoveNext();
    EXPECT_EQ(n(), 5);
    EXPECT_EQ(rs.RecordCount(), 6);
}

TEST_F(SeekTest, SixKeysOnATenFieldIndex)
{
    // Builds a ten-field text index; the three rows differ only in K6, which holds 0, 1 and 2.
    QString schema = QStringLiteral("table WIDE\n");
    QString keys;
    for (int i = 1; i <= 10; ++i) {
        schema += QStringLiteral("  field K%1 Text 4 zerolength\n").arg(i);
        keys += (i > 1 ? QStringLiteral(", ") : QString()) + QStringLiteral("K%1").arg(i);
    }
    schema += QStringLiteral("  index WIDE : ") + keys + QLatin1Char('\n');
    dao::Database w = makeDb(QStringLiteral("W.MDB"), schema);
    Recordset r = w.OpenRecordset(QStringLiteral("WIDE"));
    for (int row = 0; row < 3; ++row) {
        r.AddNew();
        for (int i = 1; i <= 10; ++i)
            r.setField(QStringLiteral("K%1").arg(i), Variant(QString::number(i == 6 ? row : 0)));
        r.Update();
    }
    r.setIndex(QStringLiteral("WIDE"));
    std::vector<Variant> k(6, Variant("0"));
    k[5] = Variant("1");
    r.Seek(QStringLiteral("="), k);
    ASSERT_FALSE(r.NoMatch());
    EXPECT_EQ(r.Fields(QStringLiteral("K6")).Value().stringValue(), QStringLiteral("1"));
    // As text, 10 sorts after 1 and before 2, so >= lands on the row whose K6 is 2.
    k[5] = Variant("10");
    r.Seek(QStringLiteral(">="), k);
    EXPECT_EQ(r.Fields(QStringLiteral("K6")).Value().stringValue(), QStringLiteral("2"));
}

} // namespace

namespace {

TEST_F(SeekTest, InterleavedWalksKeepTheirPlacesAndSeeksSeeOtherWorkspacesCommits)
{
    Recordset other = db.OpenRecordset(QStringLiteral("KEYS"));
    rs.setIndex(QStringLiteral("CONOCODE"));
    other.setIndex(QStringLiteral("CONODESC"));
    QStringList a, b;
    rs.MoveFirst();
    other.MoveFirst();
    // The two recordsets are stepped alternately, yet each keeps its own position and index order.
    while (!rs.EOF_() || !other.EOF_()) {
        if (!rs.EOF_()) {
            a << QString::number(n());
            rs.MoveNext();
        }
        if (!other.EOF_()) {
            b << vb::CStr(other.Fields(QStringLiteral("N")).Value());
            other.MoveNext();
        }
    }
    EXPECT_EQ(a.join(','), QStringLiteral("6,4,7,2,5,1,3"));
    EXPECT_EQ(b.join(','), QStringLiteral("3,7,2,5,1,4,6"));

    rs.MoveFirst();
    rs.MoveNext();
    // A second workspace writes (4, M) with no transaction begun; it sorts between CONO 3 and CONO
    // 5.
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksOTHER"),
                                                       QStringLiteral("admin"), QString());
    {
        Recordset w =
            ws.OpenDatabase(path(QStringLiteral("T.MDB"))).OpenRecordset(QStringLiteral("KEYS"));
        add(w, Variant(4), Variant("M"), 8);
    }
    // Seek finds the other workspace's record; moving back reaches 4, and moving forward passes 8
    // to reach 7, the first CONO 5 record.
    rs.Seek(QStringLiteral("="), {Variant(4)});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(n(), 8);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("KEYS")).RecordCount(), 8);
    rs.MovePrevious();
    EXPECT_EQ(n(), 4);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(n(), 7);
}

} // namespace

namespace {
// A table opened with no record stands on none: reading a field is "No current
// record.", whatever index is set afterwards.
TEST_F(CursorTest, AFreshlyOpenedEmptyTableHasNoCurrentRecord)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("KEYS"), dao::dbOpenTable);
    EXPECT_TRUE(rs.EOF_());
    EXPECT_DAO_ERROR(dao::errNoCurrentRecord, rs.Fields(QStringLiteral("N")).Value());
    // A Field object taken while there is no record keeps raising after setIndex.
    dao::Field held = rs.Fields(QStringLiteral("N"));
    rs.setIndex(QStringLiteral("CODE"));
    EXPECT_DAO_ERROR(dao::errNoCurrentRecord, held.Value());
}
} // namespace
