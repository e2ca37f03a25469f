// The data-shaping provider: the command form, Now binding and grouping.
#include "platform/data/shape.h"
#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"
#include "tests/common/database.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One accepted command text and the three parts parseShape must split it into: the inner command
// from between the braces, trimmed; the child name given after AS; and the column named in quotes
// after BY.
struct ParseCase {
    const char* text;
    const char* inner;
    const char* child;
    const char* column;
};

// The spellings the parser must accept. The keywords may be in any case and need no blanks around
// the braces. The column may be in double quotes. A '}' inside a quoted string does not end the
// inner command. The child may be bracketed and repeated after COMPUTE in another case, and it
// keeps the spelling given after AS. The inner text loses the blanks inside the braces, as in the
// Friday-style text whose blank before the closing brace is gone.
const ParseCase kGood[] = {
    {" SHAPE {Select * FROM tblPills}  AS cmdPills COMPUTE cmdPills BY 'UserName'", "Select * FROM tblPills",
     "cmdPills", "UserName"},
    {" SHAPE {SELECT * FROM tblDaily WHERE Fri = 'YES' }  AS cmdFriReminder COMPUTE cmdFriReminder BY 'UserName'",
     "SELECT * FROM tblDaily WHERE Fri = 'YES'", "cmdFriReminder", "UserName"},
    {" SHAPE {SELECT * FROM tblAppts WHERE ApptDate > (Now - 1) ORDER BY DocName,ApptDate}  AS cmdAppts COMPUTE "
     "cmdAppts BY 'UserName'",
     "SELECT * FROM tblAppts WHERE ApptDate > (Now - 1) ORDER BY DocName,ApptDate", "cmdAppts", "UserName"},
    {"shape{select 1 as x}as c compute c by \"x\"", "select 1 as x", "c", "x"},
    {"\n\tSHAPE { SELECT '}' AS b FROM t } AS [My Child] COMPUTE [my child] BY 'b'  ", "SELECT '}' AS b FROM t",
     "My Child", "b"},
};

// Each of these must make parseShape throw errShapeSyntax. The last two are a keyword with letters
// run on after SHAPE, and an empty text.
const char* const kBad[] = {
    "SELECT * FROM tblPills",                                          // no SHAPE
    " SHAPE Select * FROM tblPills AS c COMPUTE c BY 'UserName'",      // no braces
    " SHAPE {Select * FROM tblPills AS c COMPUTE c BY 'UserName'",     // unclosed
    " SHAPE {Select * FROM tblPills} AS c COMPUTE d BY 'UserName'",    // different child
    " SHAPE {Select * FROM tblPills} AS c COMPUTE c BY UserName",      // unquoted column
    " SHAPE {Select * FROM tblPills} AS c COMPUTE c BY 'UserName' x",  // trailing text
    " SHAPE {} AS c COMPUTE c BY 'UserName'",                          // empty inner
    " SHAPE {Select 1} AS c APPEND c BY 'UserName'",                   // another form
    " SHAPEX {Select 1} AS c COMPUTE c BY 'x'",
    "",
};

}  // namespace

// Every good text must both be recognised as a shape command and come apart into the expected
// inner command, child and column.
TEST(ShapeParse, ReadsTheCommandForms) {
    for (const ParseCase& c : kGood) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(data::isShapeCommand(c.text));
        const data::ShapeCommand cmd = data::parseShape(c.text);
        EXPECT_EQ(cmd.inner, QString(c.inner));
        EXPECT_EQ(cmd.child, QString(c.child));
        EXPECT_EQ(cmd.column, QString(c.column));
    }
}

// A text that parses records a failure and goes on to the next one. An exception of any type but
// rt::Error leaves the loop and fails the test.
TEST(ShapeParse, OtherFormsFailWithAnError) {
    for (const char* text : kBad) {
        SCOPED_TRACE(text);
        try {
            data::parseShape(text);
            ADD_FAILURE() << "parsed";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.number(), data::errShapeSyntax);
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    // isShapeCommand looks at the keyword only: "SHAPEX" is not SHAPE, so the word must end there.
    EXPECT_FALSE(data::isShapeCommand("SELECT 1"));
    EXPECT_FALSE(data::isShapeCommand(" SHAPEX {x}"));
}

// bindNow swaps each bare Now, in any case and with or without empty parentheses, for a
// placeholder. It puts the moment into the parameter list at that placeholder's place among the
// caller's own.
TEST(ShapeNow, OnlyTheBareWordBecomesABoundMoment) {
    struct Case {
        const char* in;
        const char* out;
        std::vector<int> order;  // the parameters after binding: 0 = the moment, n = the caller's n-th
    };
    // Quoted, bracketed, qualified with a table name, or part of a longer word, Now stays as text.
    // In the fourth case "a = ? AND d > Now AND b = ?" turns p1, p2 into p1, moment, p2, so the
    // order is {1, 0, 2}. In the fifth, the '?' inside quotes is not a placeholder, so the moment
    // comes first: {0, 1}.
    const Case cases[] = {
        {"SELECT * FROM t WHERE d > (Now - 1)", "SELECT * FROM t WHERE d > (? - 1)", {0}},
        {"SELECT * FROM t WHERE d > now() AND e < NOW", "SELECT * FROM t WHERE d > ? AND e < ?", {0, 0}},
        {"SELECT 'Now' , \"Now\", [Now], NowDate, KnowNow, t.Now FROM t",
         "SELECT 'Now' , \"Now\", [Now], NowDate, KnowNow, t.Now FROM t",
         {}},
        {"SELECT * FROM t WHERE a = ? AND d > Now AND b = ?",
         "SELECT * FROM t WHERE a = ? AND d > ? AND b = ?",
         {1, 0, 2}},
        {"SELECT * FROM t WHERE a = '?' AND d > Now AND b = ?",
         "SELECT * FROM t WHERE a = '?' AND d > ? AND b = ?",
         {0, 1}},
    };
    const rt::Variant moment(rt::Date::fromYmdHms(2012, 3, 7, 9, 30, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::vector<rt::Variant> params;
        // The caller's parameters are the non-zero entries of the order, named p1, p2 and so on.
        // For {1, 0, 2} that makes two, p1 and p2.
        const int callers = int(std::count_if(c.order.begin(), c.order.end(), [](int n) { return n != 0; }));
        for (int i = 1; i <= callers; ++i) params.emplace_back(QString("p%1").arg(i));
        const QString out = data::bindNow(c.in, params, moment);
        EXPECT_EQ(out, QString(c.out));
        // The list grows by one entry for each Now that was replaced, so its final size is the
        // size of the order.
        ASSERT_EQ(params.size(), c.order.size());
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(params[i], c.order[i] == 0 ? moment : rt::Variant(QString("p%1").arg(c.order[i])));
    }
}

TEST(ShapeGroup, OneParentPerValueInFirstAppearanceOrderKeepingRowOrder) {
    using R = data::Recordset::Row;
    // Seven rows, with "bob" spelt in another case and two rows holding Null in the grouping
    // column.
    auto rows = data::Recordset::create(
        {"UserName", "N"}, {R{"Bob", int32_t(1)}, R{"Ann", int32_t(2)}, R{"Bob", int32_t(3)}, R{rt::Null, int32_t(4)},
                            R{"bob", int32_t(5)}, R{"Ann", int32_t(6)}, R{rt::Null, int32_t(7)}});
    // The grouping column is found by name without regard to case: "username" finds "UserName".
    // The parent keeps only that column, spelt as in the source.
    auto parent = data::groupRows(*rows, "kids", "username");
    // Three parents: Bob with bob, Ann, and Null. The Null rows form one group of their own, last,
    // because that is where they first appear.
    ASSERT_EQ(parent->recordCount(), 3);
    EXPECT_EQ(parent->fieldNames(), QStringList{"UserName"});
    // "bob" belongs with "Bob": texts that differ only in case are one value.
    const std::vector<std::pair<rt::Variant, std::vector<int>>> expected = {{rt::Variant("Bob"), {1, 3, 5}},
                                                                            {rt::Variant("Ann"), {2, 6}},
                                                                            {rt::Variant(rt::Null), {4, 7}}};
    parent->moveFirst();
    for (const auto& [value, ns] : expected) {
        ASSERT_FALSE(parent->eof());
        EXPECT_EQ(parent->field("UserName"), value);
        data::RecordsetPtr kids = parent->chapter("kids");
        ASSERT_TRUE(kids);
        EXPECT_EQ(kids->fieldNames(), (QStringList{"UserName", "N"}));
        ASSERT_EQ(kids->recordCount(), long(ns.size()));
        // Column 1 is N, so each chapter lists its rows' numbers in the order they had in the
        // source.
        for (size_t i = 0; i < ns.size(); ++i) EXPECT_EQ(kids->rows()[i][1], rt::Variant(int32_t(ns[i])));
        parent->moveNext();
    }
    EXPECT_TRUE(parent->eof());
    // A column the recordset does not have throws rather than giving an empty result.
    EXPECT_THROW(data::groupRows(*rows, "kids", "Nope"), rt::Error);
}

TEST(ShapeGroup, TextsEqualButForCaseAreOneGroupHeldAsSpeltFirst) {
    using R = data::Recordset::Row;
    // Case-only variants of "ann" and of "Émile" fall together. "Emile" without the accent and
    // "Ann " with its trailing blank do not. "10" and "9" show the groups keep first-appearance
    // order and are not sorted.
    const QStringList names = {"ann", "Ann", "Émile", "ANN", "Emile", "émile", "Ann ", "10", "9"};
    std::vector<R> r;
    for (int i = 0; i < names.size(); ++i) r.push_back(R{rt::Variant(names[i]), int32_t(i)});
    // The source recordset is a temporary here. The parent and its chapters must still hold its
    // rows after it is gone, as the next test also checks.
    auto parent = data::groupRows(*data::Recordset::create({"UserName", "N"}, std::move(r)), "kids", "UserName");
    // An accent or a trailing blank makes another text; case does not.
    const std::vector<std::pair<QString, std::vector<int>>> expected = {
        {"ann", {0, 1, 3}}, {"Émile", {2, 5}}, {"Emile", {4}}, {"Ann ", {6}}, {"10", {7}}, {"9", {8}}};
    ASSERT_EQ(parent->recordCount(), long(expected.size()));
    parent->moveFirst();
    for (const auto& [value, ns] : expected) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(parent->field("UserName"), rt::Variant(value));
        const data::RecordsetPtr kids = parent->chapter("kids");
        ASSERT_EQ(kids->recordCount(), long(ns.size()));
        for (size_t i = 0; i < ns.size(); ++i) EXPECT_EQ(kids->rows()[i][1], rt::Variant(int32_t(ns[i])));
        parent->moveNext();
    }
}

TEST(ShapeGroup, ChaptersShareTheRowsTheyWereGroupedFrom) {
    using R = data::Recordset::Row;
    auto rows = data::Recordset::create(
        {"UserName", "N"}, {R{"Bob", int32_t(1)}, R{"Ann", int32_t(2)}, R{"Bob", int32_t(3)}, R{"ann", int32_t(4)}});
    auto parent = data::groupRows(*rows, "kids", "UserName");
    // Each chapter shows the grouped rows themselves, in their order, and reads their
    // columns by the same names; no row is copied.
    const std::vector<std::vector<size_t>> positions = {{0, 2}, {1, 3}};
    parent->moveFirst();
    for (const auto& group : positions) {
        const data::RecordsetPtr kids = parent->chapter("kids");
        ASSERT_EQ(kids->rows().size(), group.size());
        EXPECT_EQ(&kids->fieldNames(), &rows->fieldNames());
        // Equal addresses mean the chapter reads the source's own row storage, not copies of it.
        for (size_t i = 0; i < group.size(); ++i) EXPECT_EQ(&kids->rows()[i][0], &rows->rows()[group[i]][0]);
        // Each chapter has a cursor of its own. After one step it reads the group's second row,
        // here by the lowercase name "n".
        kids->moveNext();
        EXPECT_EQ(kids->field("n"), rows->rows()[group[1]][1]);
        parent->moveNext();
    }
    // The chapters outlive the recordset they were grouped from.
    parent->moveFirst();
    const data::RecordsetPtr first = parent->chapter("kids");
    // Dropping the test's reference to the source must leave the chapter able to read both of
    // Bob's rows, the last with N = 3.
    rows.reset();
    EXPECT_EQ(first->field("UserName"), rt::Variant("Bob"));
    EXPECT_EQ(first->rows().back()[1], rt::Variant(int32_t(3)));
}

TEST(ShapeGroup, GroupingAChapterAgainPicksFromTheSameRows) {
    using R = data::Recordset::Row;
    auto rows = data::Recordset::create(
        {"UserName", "Doc", "N"},
        {R{"Ann", "X", int32_t(1)}, R{"Bob", "Y", int32_t(2)}, R{"Ann", "Y", int32_t(3)}, R{"Ann", "X", int32_t(4)}});
    // Ann's rows are source rows 0, 2 and 3. Grouping her chapter by Doc gives X first, with N = 1
    // and 4, then Y with N = 3, all picked from the same source rows.
    auto users = data::groupRows(*rows, "kids", "UserName");
    users->moveFirst();
    auto docs = data::groupRows(*users->chapter("kids"), "kids", "Doc");
    ASSERT_EQ(docs->recordCount(), 2);
    docs->moveFirst();
    EXPECT_EQ(docs->field("Doc"), rt::Variant("X"));
    const auto x = docs->chapter("kids");
    ASSERT_EQ(x->recordCount(), 2);
    EXPECT_EQ(x->rows()[0][2], rt::Variant(int32_t(1)));
    EXPECT_EQ(x->rows()[1][2], rt::Variant(int32_t(4)));
    docs->moveNext();
    ASSERT_EQ(docs->chapter("kids")->recordCount(), 1);
    EXPECT_EQ(docs->chapter("kids")->rows()[0][2], rt::Variant(int32_t(3)));
    // A view asked for row index 4 of a four-row recordset throws.
    EXPECT_THROW(data::Recordset::viewOf(*rows, {4}), rt::Error);
}

// Through a real connection on a database file.
class ShapeQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.made());
        path = folder.databaseFile();
    }
    // An empty function puts the clock back to the real time, so a clock set by one test does not
    // leak into the next.
    void TearDown() override { rt::setClock({}); }

    void exec(const QString& sql) { ASSERT_TRUE(folder.exec(sql)); }

    // The connection string is set on each call with the test's database path. The connection is
    // opened only on the first run and reused afterwards.
    data::RecordsetPtr run(const QString& text, std::vector<rt::Variant> params = {}) {
        connection.setConnectionString(QStringLiteral("PROVIDER=MSDataShape;DATA PROVIDER=MICROSOFT.JET.OLEDB.4.0;Data "
                                                      "Source=%1;Persist Security Info=False;")
                                           .arg(path));
        if (!connection.isOpen()) connection.open();
        return connection.query(text, params);
    }

    test::ProgramFolder folder;
    QString path;
    data::Connection connection;
};

TEST_F(ShapeQueryTest, AppointmentsOfTheLastDayByTheInjectableClock) {
    // Julian days: the clock stands at 2012-03-07 12:00 (local).
    const rt::Date noon = rt::Date::fromYmdHms(2012, 3, 7, 12, 0, 0);
    rt::setClock([noon] { return noon.toQDateTime(); });
    // Dates are written into the table as Julian days with eight decimals, the form this database
    // holds them in.
    auto jd = [](rt::Date d) { return QString::number(d.julianDay(), 'f', 8); };
    // A-1 is two days ahead, A-2 23 hours back, A-3 25 hours back, and A-4 one day ahead. Now - 1
    // is 6 March noon, so only A-3 falls out.
    exec(QString("INSERT INTO tblAppts (ApptID, DocName, ApptDate, UserName) VALUES "
                 "('A-1','Dr B',%1,'Ann'),('A-2','Dr A',%2,'Ann'),('A-3','Dr C',%3,'Bob'),('A-4','Dr A',%4,'Ann')")
             .arg(jd(noon.addDays(2)), jd(rt::Date::fromSerial(noon.serial() - 23.0 / 24)),
                  jd(rt::Date::fromSerial(noon.serial() - 25.0 / 24)), jd(noon.addDays(1))));
    auto rs =
        run(" SHAPE {SELECT * FROM tblAppts WHERE ApptDate > (Now - 1) ORDER BY DocName,ApptDate}  AS cmdAppts "
            "COMPUTE cmdAppts BY 'UserName'");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 1);  // Bob's only appointment is more than a day old
    rs->moveFirst();
    EXPECT_EQ(rs->field("UserName").toString(), "Ann");
    auto kids = rs->chapter("cmdAppts");
    ASSERT_TRUE(kids);
    QStringList ids;
    for (kids->moveFirst(); !kids->eof(); kids->moveNext()) ids << kids->field("ApptID").toString();
    // ORDER BY DocName,ApptDate puts Dr A's A-2 (6 March) before A-4 (8 March), and then Dr B's
    // A-1.
    EXPECT_EQ(ids, (QStringList{"A-2", "A-4", "A-1"}));
}

TEST_F(ShapeQueryTest, OneTextParameterSelectsOneSchedule) {
    exec("INSERT INTO tblDaily (DailyID, UserName, Med) VALUES ('D-1','Ann','a'),('D-2','Ann','b'),('D-3','Bob','c')");
    const QString text =
        " SHAPE {SELECT * FROM tblDaily WHERE DailyID = ?}  AS cmdGenericReport COMPUTE cmdGenericReport BY 'UserName'";
    auto rs = run(text, {rt::Variant("D-2")});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->recordCount(), 1);
    rs->moveFirst();
    auto kids = rs->chapter("cmdGenericReport");
    ASSERT_EQ(kids->recordCount(), 1);
    kids->moveFirst();
    EXPECT_EQ(kids->field("Med").toString(), "b");
    // A parameter that matches no row gives a parent with no records, not an error.
    EXPECT_EQ(run(text, {rt::Variant("D-9")})->recordCount(), 0);
    // A COMPUTE naming another child than the one given after AS fails through the query as it
    // does through the parser.
    EXPECT_THROW(run(" SHAPE {SELECT * FROM tblDaily} AS x COMPUTE y BY 'UserName'"), rt::Error);
}
