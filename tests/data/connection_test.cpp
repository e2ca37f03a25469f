/*
 * Tests data::Connection over an SQLite file: texts and typed parameters round-trip, statements
 * report rows changed or refuse bad input, transactions commit and roll back, and the engine's
 * error numbers and texts reach the caller. ConnectionTest opens the fixture's con_ before each
 * test, while OpenTest leaves it closed so each test can open it its own way. errorOf turns a
 * thrown rt::Error into a value the test can inspect. The busy timeout is set through Connection
 * itself, so OpenTest restores it after every test.
 */
#include "datatest.h"

#include "platform/data/shape.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

using data::Connection;
using data::RecordsetPtr;
using rt::Variant;
using T = rt::Variant::Type;

namespace {

// The error a step throws, or nothing when it succeeds.
template <class F>
std::optional<rt::Error> errorOf(F&& step) {
    // Only rt::Error is caught and returned as a copy; any other exception still propagates. Tests
    // check the optional's truth for "it failed" and dereference it for the number and text.
    try {
        step();
    } catch (const rt::Error& e) { return e; }
    return std::nullopt;
}

// Every test in this fixture starts with an open connection and the fixture's tables, so the tests
// can call con_ at once.
class ConnectionTest : public datatest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Runs after the base SetUp, so whatever the base prepares is in place before the
        // connection opens.
        openOrFail();
    }

    // Stores one value in tblPills' Notes column and reads it back.
    Variant roundTripNotes(const Variant& value) {
        // Clearing the table first leaves only the row inserted next, so the read returns the
        // value just stored and not an older one.
        con_.execute(QStringLiteral("DELETE FROM tblPills;"));
        con_.execute(QStringLiteral("INSERT INTO tblPills (PillID, Notes) VALUES ('M-1', ?);"), {value});
        RecordsetPtr rs = con_.query(QStringLiteral("SELECT Notes FROM tblPills WHERE PillID = ?;"), {"M-1"});
        // With no row the result is an empty Variant, whose type is not String, so the callers'
        // type assertions fail instead of reading a missing field.
        if (!rs || rs->eof()) return Variant();
        return rs->field(QStringLiteral("Notes"));
    }
};

// ---- texts stored unchanged ----

TEST_F(ConnectionTest, TextsRoundTripUnchanged) {
    // The NUL characters sit in the middle and at the end. A text cut at its first NUL would come
    // back as "a", which the equality check catches.
    const QString nul = QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b") + QChar(0);
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"apostrophe", QStringLiteral("O'Brien's")},
        {"two apostrophes", QStringLiteral("''")},
        {"NUL characters", nul},
        {"only a NUL", QString(QChar(0))},
        {"outer blanks", QStringLiteral("  padded  ")},
        {"tabs and line breaks", QStringLiteral("\tline\r\nnext\n")},
        {"10,000 characters", QString(10000, QChar('x'))},
        {"non-Latin", QStringLiteral("Ibuprofène 200 µg — 头痛")},
        {"SQL-looking text", QStringLiteral("x'); DROP TABLE tblPills; --")},
        {"empty", QString(QLatin1String(""))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case overwrites the previous one, because roundTripNotes deletes before inserting.
        const Variant back = roundTripNotes(Variant(c.text));
        ASSERT_EQ(back.type(), T::String);
        EXPECT_EQ(back.asString(), c.text);
        EXPECT_EQ(back.asString().size(), c.text.size());
    }
    // The table survived the SQL-looking text.
    EXPECT_NO_THROW(con_.query(QStringLiteral("SELECT * FROM tblPills;")));
}

TEST_F(ConnectionTest, HalfACharacterPairIsStoredAsReplacementCharacterKeepingItsNeighbours) {
    const QChar high(0xD800), low(0xDC00), fffd(QChar::ReplacementCharacter);
    // A four-byte UTF-8 character, which QString holds as a valid surrogate pair. It checks that
    // the repair only touches halves that have no partner.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        QString text;
        QString stored;
    } cases[] = {
        {QString("bad") + high + "x", QString("bad") + fffd + "x"},
        {QString("bad") + high, QString("bad") + fffd},
        {QString(low) + "x" + smile, QString(fffd) + "x" + smile},
        {QString("a") + high + high + "bc", QString("a") + fffd + fffd + "bc"},
    };
    for (const auto& c : cases) {
        const Variant back = roundTripNotes(Variant(c.text));
        ASSERT_EQ(back.type(), T::String);
        EXPECT_EQ(back.asString(), c.stored);
    }
    // A condition with half a pair finds the row stored from the same text.
    RecordsetPtr rs = con_.query(QStringLiteral("SELECT PillID FROM tblPills WHERE Notes = ?;"),
                                 {Variant(QString("a") + high + high + "bc")});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 1);
}

TEST_F(ConnectionTest, NullAndEmptyTextStayDistinct) {
    const Variant null = roundTripNotes(Variant(rt::Null));
    EXPECT_EQ(null.type(), T::Null);
    // An Empty Variant, which is distinct from rt::Null, also reads back as Null.
    const Variant emptyValue = roundTripNotes(Variant());  // Empty is stored as Null
    EXPECT_EQ(emptyValue.type(), T::Null);
    // A null QString still binds as a zero-length text, not as SQL NULL.
    const Variant empty = roundTripNotes(Variant(QString()));
    ASSERT_EQ(empty.type(), T::String);
    EXPECT_TRUE(empty.asString().isEmpty());

    // Null is found by IS NULL only, "" by = '' only.
    con_.execute(QStringLiteral("DELETE FROM tblPills;"));
    con_.execute(QStringLiteral("INSERT INTO tblPills (PillID, Notes) VALUES ('a', ?), ('b', ?);"),
                 {Variant(rt::Null), Variant(QString())});
    RecordsetPtr nulls = con_.query(QStringLiteral("SELECT PillID FROM tblPills WHERE Notes IS NULL;"));
    ASSERT_EQ(nulls->recordCount(), 1);
    EXPECT_EQ(nulls->field("PillID").asString(), "a");
    RecordsetPtr empties = con_.query(QStringLiteral("SELECT PillID FROM tblPills WHERE Notes = '';"));
    ASSERT_EQ(empties->recordCount(), 1);
    EXPECT_EQ(empties->field("PillID").asString(), "b");
}

TEST_F(ConnectionTest, RepeatedAndChangingColumnValuesReadRowByRow) {
    // Neighbouring rows with equal, equal-length, empty, Null and long texts in one column.
    const QString longText(100, QChar('y'));
    // "YE" followed by NUL has the same length as "YES" and shares its first two characters. A
    // reader that cut the text at the NUL, or reused the previous row's buffer, would return a
    // different value.
    const QString nulText = QStringLiteral("YE") + QChar(0);
    const std::vector<Variant> values = {
        "YES", "YES",   "NO",  "NOO",    "YES",    Variant(QString()), Variant(rt::Null),
        "YES", nulText, "YES", longText, longText, longText + "z"};
    // All thirteen inserts go into one transaction. DailyID takes the index i, bound as int32.
    con_.beginTrans();
    for (size_t i = 0; i < values.size(); ++i)
        con_.execute("INSERT INTO tblDaily (DailyID, Sun) VALUES (?, ?);", {int32_t(i), values[i]});
    con_.commitTrans();
    // Ordering by ID returns the rows in insertion order, so row i lines up with values[i] in the
    // loop below.
    RecordsetPtr rs = con_.query("SELECT Sun FROM tblDaily ORDER BY ID;");
    ASSERT_EQ(rs->recordCount(), long(values.size()));
    for (size_t i = 0; i < values.size(); ++i, rs->moveNext()) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rs->field("Sun") == values[i]);
    }
}

// ---- each parameter kind, read back by the column's declared type ----

TEST_F(ConnectionTest, ParameterKindsRoundTripByDeclaredType) {
    const rt::Date refill = rt::Date::fromYmd(2012, 3, 7);
    const rt::Date stamp = rt::Date::fromYmdHms(2012, 12, 31, 23, 59, 58);
    // The int16 bounds -32768 and 32767 check that the Integer columns keep their full range.
    // 12.34f checks that a Single value is stored and read without drift.
    con_.execute(
        QStringLiteral("INSERT INTO tblPills (PillID, Qty, Refills, Cost, RefillDate) VALUES (?, ?, ?, ?, ?);"),
        {"M-7", int16_t(-32768), int16_t(32767), 12.34f, refill});
    con_.execute(QStringLiteral("INSERT INTO tblUsers (UserID, AddDate, ModDate) VALUES (?, ?, ?);"),
                 {"User-1", stamp, Variant(rt::Null)});

    RecordsetPtr pill = con_.query(QStringLiteral("SELECT * FROM tblPills;"));
    ASSERT_FALSE(pill->eof());
    const struct {
        const char* column;
        Variant expected;
    } pills[] = {
        {"ID", Variant(int32_t(1))},          {"PillID", Variant("M-7")},   {"Qty", Variant(int16_t(-32768))},
        {"Refills", Variant(int16_t(32767))}, {"Cost", Variant(12.34f)},    {"RefillDate", Variant(refill)},
        {"Dose", Variant(rt::Null)},          {"Notes", Variant(rt::Null)},
    };
    for (const auto& c : pills) {
        SCOPED_TRACE(c.column);
        // The types are compared before the values, so a column read as Double instead of Single
        // fails here even when the numbers compare equal.
        EXPECT_EQ(pill->field(c.column).type(), c.expected.type());
        EXPECT_TRUE(pill->field(c.column) == c.expected);
    }

    RecordsetPtr user = con_.query(QStringLiteral("SELECT AddDate, ModDate FROM tblUsers;"));
    ASSERT_EQ(user->field("AddDate").type(), T::Date);
    EXPECT_EQ(user->field("AddDate").asDate(), stamp);  // time of day kept to the second
    EXPECT_EQ(user->field("ModDate").type(), T::Null);
}

// An expression like "SELECT ? AS v" has no declared column type, so the read type follows
// SQLite's storage class: integers come back as Long, reals as Double, and dates as a real number.
TEST_F(ConnectionTest, ValuesWithoutDeclaredTypeReadByStorage) {
    const struct {
        const char* what;
        Variant param;
        T type;
    } cases[] = {
        {"Long", Variant(int32_t(2147483647)), T::Long},
        {"Integer widens to Long", Variant(int16_t(5)), T::Long},
        {"Boolean true is -1", Variant::boolean(true), T::Long},
        {"Double", Variant(2.5), T::Double},
        {"Single as its double", Variant(0.1f), T::Double},
        {"Date as its Julian day", Variant(rt::Date::fromYmd(2000, 1, 1)), T::Double},
        {"text", Variant("x"), T::String},
        {"Null", Variant(rt::Null), T::Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordsetPtr rs = con_.query(QStringLiteral("SELECT ? AS v;"), {c.param});
        // The field is asked for as "V" although the alias is "v", which relies on field names
        // being matched without regard to case.
        ASSERT_EQ(rs->field("V").type(), c.type);
    }
    // A Boolean true binds as the integer -1, not 1.
    EXPECT_EQ(con_.query("SELECT ? AS v;", {Variant::boolean(true)})->field("v").asLong(), -1);
    // 0.1f widened to double is about 0.10000000149, not 0.1, so the exact comparison is against
    // double(0.1f).
    EXPECT_EQ(con_.query("SELECT ? AS v;", {Variant(0.1f)})->field("v").asDouble(), double(0.1f));
    // Midnight on 2000-01-01 is Julian day 2451544.5, because Julian days begin at noon.
    EXPECT_DOUBLE_EQ(con_.query("SELECT ? AS v;", {Variant(rt::Date::fromYmd(2000, 1, 1))})->field("v").asDouble(),
                     2451544.5);
}

// The date-only value matches only the row stored without a time of day. The 08:00 row on the same
// day is a different stored value.
TEST_F(ConnectionTest, DateParameterMatchesStoredDateOnlyWithoutTimeOfDay) {
    const rt::Date day = rt::Date::fromYmd(2024, 2, 29);
    con_.execute("INSERT INTO tblDaily (DailyID, RefillDate) VALUES ('D-1', ?), ('D-2', ?);",
                 {day, rt::Date::fromYmdHms(2024, 2, 29, 8, 0, 0)});
    RecordsetPtr rs = con_.query("SELECT DailyID FROM tblDaily WHERE RefillDate = ?;", {day});
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field("DailyID").asString(), "D-1");
    // SQLite's own date functions read the stored form.
    EXPECT_EQ(con_.query("SELECT date(RefillDate) AS d FROM tblDaily WHERE DailyID = 'D-2';")->field("d").asString(),
              "2024-02-29");
}

// execute returns the number of rows changed: three inserted, two updated (all but DR-2), and zero
// when nothing matches, which is not an error.
TEST_F(ConnectionTest, ExecuteReportsRowsChanged) {
    EXPECT_EQ(con_.execute("INSERT INTO tblDocs (DocID) VALUES ('DR-1'), ('DR-2'), ('DR-3');"), 3);
    EXPECT_EQ(con_.execute("UPDATE tblDocs SET DocName = ? WHERE DocID <> ?;", {"Dr. Who", "DR-2"}), 2);
    EXPECT_EQ(con_.execute("DELETE FROM tblDocs WHERE DocID = ?;", {"DR-9"}), 0);
}

// Both too few and too many values throw. The empty table afterwards shows that neither statement
// wrote a row.
TEST_F(ConnectionTest, WrongNumberOfValuesIsRefusedAndNothingRuns) {
    EXPECT_TRUE(errorOf([&] { con_.execute("INSERT INTO tblDocs (DocID, DocName) VALUES (?, ?);", {"DR-1"}); }));
    EXPECT_TRUE(errorOf([&] { con_.execute("INSERT INTO tblDocs (DocID) VALUES (?);", {"DR-1", "extra"}); }));
    EXPECT_EQ(con_.query("SELECT DocID FROM tblDocs;")->recordCount(), 0);
    // A statement runs once its values are right (the cached statement was left clean).
    EXPECT_EQ(con_.execute("INSERT INTO tblDocs (DocID, DocName) VALUES (?, ?);", {"DR-1", "A"}), 1);
}

TEST_F(ConnectionTest, SecondStatementInOneCommandIsRefusedNotRun) {
    // The command is refused as a whole: the zero count shows the leading INSERT never ran, and
    // the count query only succeeds because the DROP didn't run either.
    const auto e = errorOf([&] { con_.execute("INSERT INTO tblDocs (DocID) VALUES ('x'); DROP TABLE tblDocs;"); });
    ASSERT_TRUE(e);
    EXPECT_EQ(con_.query("SELECT count(*) AS n FROM tblDocs;")->field("n").asLong(), 0);
}

// ---- transactions ----

TEST_F(ConnectionTest, RollbackUndoesEveryStatementOfTheTransaction) {
    // This insert happens outside the transaction, so the rollback must keep it and only undo the
    // change to "New".
    con_.execute("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Old');");
    con_.beginTrans();
    EXPECT_TRUE(con_.inTransaction());
    con_.execute("UPDATE tblDocs SET DocName = ? WHERE DocID = ?;", {"New", "DR-1"});
    con_.execute("INSERT INTO tblPills (PillID, Doctor) VALUES (?, ?);", {"M-1", "New"});
    // One rollback undoes statements on two tables.
    con_.rollbackTrans();
    EXPECT_FALSE(con_.inTransaction());
    EXPECT_EQ(con_.query("SELECT DocName FROM tblDocs;")->field("DocName").asString(), "Old");
    EXPECT_TRUE(con_.query("SELECT * FROM tblPills;")->eof());
}

TEST_F(ConnectionTest, CommitKeepsAndCloseRollsBackAnOpenTransaction) {
    con_.beginTrans();
    con_.execute("INSERT INTO tblUsers (UserID) VALUES ('User-1');");
    con_.commitTrans();
    con_.beginTrans();
    con_.execute("INSERT INTO tblUsers (UserID) VALUES ('User-2');");
    // Closing while a transaction is open discards User-2. Reopening with the same settings then
    // shows only the committed User-1.
    con_.close();
    EXPECT_FALSE(con_.isOpen());
    EXPECT_FALSE(con_.inTransaction());
    con_.open();
    RecordsetPtr rs = con_.query("SELECT UserID FROM tblUsers;");
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->field("UserID").asString(), "User-1");
}

TEST_F(ConnectionTest, TransactionCallsOutOfOrderFailCleanly) {
    EXPECT_TRUE(errorOf([&] { con_.commitTrans(); }));
    EXPECT_TRUE(errorOf([&] { con_.rollbackTrans(); }));
    con_.beginTrans();
    // A nested begin throws, and the outer transaction stays open.
    EXPECT_TRUE(errorOf([&] { con_.beginTrans(); }));
    EXPECT_TRUE(con_.inTransaction());  // the first one is still open
    con_.rollbackTrans();
    con_.close();
    // Walks the three transaction methods through pointers to members. Once closed, each reports
    // adErrObjectClosed.
    for (auto step : {&Connection::beginTrans, &Connection::commitTrans, &Connection::rollbackTrans}) {
        const auto e = errorOf([&] { (con_.*step)(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), data::adErrObjectClosed);
    }
    EXPECT_TRUE(errorOf([&] { con_.query("SELECT 1;"); }));
    // Closing a connection that is already closed is allowed.
    EXPECT_NO_THROW(con_.close());
}

// ---- errors: the engine's number and text ----

TEST_F(ConnectionTest, RejectedStatementReportsEngineNumberAndText) {
    const struct {
        const char* sql;
        int32_t number;
        const char* text;
    } cases[] = {
        {"SELECT * FROM tblNowhere;", SQLITE_ERROR, "no such table: tblNowhere"},
        {"SELECT NoSuchColumn FROM tblPills;", SQLITE_ERROR, "no such column: NoSuchColumn"},
        {"SELEKT 1;", SQLITE_ERROR, "near \"SELEKT\": syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Clearing the errors before each case lets the size check count only this statement's
        // error. The same number and text must appear both in the exception and in errors().
        con_.clearErrors();
        const auto e = errorOf([&] { con_.query(QString::fromUtf8(c.sql)); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), c.number);
        EXPECT_EQ(e->description().toStdString(), c.text);
        ASSERT_EQ(con_.errors().size(), 1u);
        EXPECT_EQ(con_.errors()[0].number, c.number);
        EXPECT_EQ(con_.errors()[0].description, e->description());
    }
    con_.clearErrors();
    EXPECT_TRUE(con_.errors().empty());
}

TEST_F(ConnectionTest, ConstraintFailureCarriesExtendedNumber) {
    con_.execute("CREATE TEMP TABLE t (k TEXT UNIQUE);");
    con_.execute("INSERT INTO t VALUES ('a');");
    // The error number is SQLite's extended code for a unique-constraint failure, not the plain
    // constraint code.
    const auto e = errorOf([&] { con_.execute("INSERT INTO t VALUES (?);", {"a"}); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(e->description().toStdString(), "UNIQUE constraint failed: t.k");
}

// ---- recordsets ----

TEST_F(ConnectionTest, RecordsetStaysReadableAfterConnectionCloses) {
    con_.execute("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Ames'), ('DR-2', 'Bell');");
    RecordsetPtr rs = con_.query("SELECT DocID, DocName FROM tblDocs ORDER BY DocID;");
    // The recordset holds its rows itself. It can still be read, walked past the last row and
    // moved back to the first after the connection is gone. Field names match in any case.
    con_.close();
    ASSERT_TRUE(rs->isOpen());
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->field("docname").asString(), "Ames");
    rs->moveNext();
    EXPECT_EQ(rs->field("DOCID").asString(), "DR-2");
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    rs->moveFirst();
    EXPECT_EQ(rs->field("DocName").asString(), "Ames");
}

TEST_F(ConnectionTest, EmptyResultSetsBothEnds) {
    RecordsetPtr rs = con_.query("SELECT * FROM tblPills;");
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->eof());
    EXPECT_TRUE(rs->bof());
    // Even with no rows, the recordset knows the table's 18 columns, so field lookups work on an
    // empty result.
    EXPECT_EQ(rs->fieldCount(), 18);  // the columns are known without rows
    EXPECT_TRUE(rs->hasField("RefillDate"));
}

TEST_F(ConnectionTest, MaxOfEmptyTableIsNullUnderItsAlias) {
    // An aggregate over an empty table still returns one row, whose value is Null. The bracketed
    // alias is accepted as a quoted name.
    RecordsetPtr rs = con_.query("SELECT MAX(ID) AS [NewPillID] FROM tblPills");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->field("NewPillID").type(), T::Null);
    con_.execute("INSERT INTO tblPills (PillID) VALUES ('M-1');");
    rs = con_.query("SELECT MAX(ID) AS [NewPillID] FROM tblPills");
    EXPECT_TRUE(rs->field("newpillid") == Variant(int32_t(1)));
}

TEST_F(ConnectionTest, CachedStatementsRunAgainWithNewValues) {
    const QString insert = QStringLiteral("INSERT INTO tblUsers (UserID, FullName) VALUES (?, ?);");
    con_.beginTrans();
    for (int i = 1; i <= 50; ++i)
        con_.execute(insert, {QStringLiteral("User-%1").arg(i), i % 2 ? Variant(rt::Null) : Variant("even")});
    con_.commitTrans();
    const QString select = QStringLiteral("SELECT FullName FROM tblUsers WHERE UserID = ?;");
    EXPECT_EQ(con_.query(select, {"User-3"})->field("FullName").type(), T::Null);
    EXPECT_EQ(con_.query(select, {"User-4"})->field("FullName").asString(), "even");
    // A statement that failed midway is usable again.
    EXPECT_TRUE(errorOf([&] { con_.execute("INSERT INTO tblUsers (ID) VALUES (?);", {int32_t(1)}); }));
    EXPECT_EQ(con_.execute("INSERT INTO tblUsers (ID) VALUES (?);", {int32_t(1000)}), 1);
}

// ---- opening ----

class OpenTest : public datatest::DatabaseTest {
protected:
    // The 50 set by the lock test would otherwise carry over to later tests, since the timeout is
    // set on Connection and not on one connection.
    void TearDown() override { Connection::setBusyTimeout(3000); }
};

TEST_F(OpenTest, MissingFileFailsAndIsNotCreated) {
    const QString missing = dir_.filePath(QStringLiteral("med/absent.kvn"));
    Connection c;
    c.setConnectionString(datatest::jetConnectionString(missing));
    const auto e = errorOf([&] { c.open(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), SQLITE_CANTOPEN);
    EXPECT_EQ(e->description().toStdString(), "unable to open database file");
    EXPECT_FALSE(c.isOpen());
    ASSERT_EQ(c.errors().size(), 1u);
    EXPECT_EQ(c.errors()[0].number, SQLITE_CANTOPEN);
    // Opening never creates the file, and a failed open leaves both the file and its missing
    // folder absent.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(OpenTest, FileThatIsNoDatabaseFails) {
    const QString junk = dir_.filePath(QStringLiteral("junk.kvn"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'j' lack SQLite's file header, so the open fails with SQLITE_NOTADB instead of
    // treating the file as empty.
    f.write(QByteArray(4096, 'j'));
    f.close();
    Connection c;
    c.setConnectionString(datatest::jetConnectionString(junk));
    const auto e = errorOf([&] { c.open(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), SQLITE_NOTADB);
    EXPECT_EQ(e->description().toStdString(), "file is not a database");
    EXPECT_FALSE(c.isOpen());
}

TEST_F(OpenTest, FileLockedByAnotherConnectionFailsAfterBusyTimeout) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path_).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // A separate raw handle holds an exclusive lock on the same file, so con_ cannot open it
    // within the short timeout.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    Connection::setBusyTimeout(50);
    const auto e = errorOf([&] { con_.open(); });
    ASSERT_TRUE(e);
    // Only the low byte is compared, because that byte holds the primary code even when an
    // extended busy code is returned.
    EXPECT_EQ(e->number() & 0xff, SQLITE_BUSY);
    EXPECT_EQ(e->description().toStdString(), "database is locked");
    EXPECT_FALSE(con_.isOpen());

    // Once the lock is gone the same connection opens.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A failed open leaves the connection able to open again.
    EXPECT_NO_THROW(con_.open());
}

TEST_F(OpenTest, ProvidersAndConnectionStrings) {
    const struct {
        const char* what;
        QString text;
        bool opens;
        bool shaping;
    } cases[] = {
        {"Jet", datatest::jetConnectionString(path_), true, false},
        {"keys and provider in any case",
         QStringLiteral("PROVIDER=microsoft.jet.oledb.4.0;user id=;DATA SOURCE=%1;persist security info=false")
             .arg(path_),
         true, false},
        {"data shaping over Jet",
         QStringLiteral("PROVIDER=MSDataShape;DATA PROVIDER=MICROSOFT.JET.OLEDB.4.0;Data Source=%1;"
                        "Persist Security Info=False;")
             .arg(path_),
         true, true},
        {"unknown provider", QStringLiteral("Provider=SQLOLEDB;Data Source=%1;").arg(path_), false, false},
        {"no provider", QStringLiteral("Data Source=%1;").arg(path_), false, false},
        {"data shaping over an unknown provider",
         QStringLiteral("Provider=MSDataShape;Data Provider=SQLOLEDB;Data Source=%1;").arg(path_), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connection con;
        con.setConnectionString(c.text);
        const auto e = errorOf([&] { con.open(); });
        EXPECT_EQ(con.isOpen(), c.opens);
        if (c.opens) {
            // Only the data-shaping connection reads the shaping form.
            RecordsetPtr rs;
            const auto shaped =
                errorOf([&] { rs = con.query("SHAPE {SELECT DocID FROM tblDocs} AS c COMPUTE c BY 'DocID'"); });
            // shaped holds an error, so !shaped is true only when the SHAPE command ran. Only the
            // data-shaping provider over Jet should run it.
            EXPECT_EQ(!shaped, c.shaping);
            EXPECT_EQ(rs != nullptr, c.shaping);
        } else {
            ASSERT_TRUE(e);
            // Each refused provider fails with 3706 and this fixed text, whether the provider is
            // unknown, missing or named as the data provider under shaping.
            EXPECT_EQ(e->number(), 3706);
            EXPECT_EQ(e->description().toStdString(), "Provider cannot be found. It may not be properly installed.");
        }
    }
}

TEST_F(OpenTest, OpeningTwiceIsRefusedAndKeepsTheConnection) {
    con_.open();
    const auto e = errorOf([&] { con_.open(); });
    ASSERT_TRUE(e);
    // A second open fails with 3705 and keeps the first connection open and usable.
    EXPECT_EQ(e->number(), 3705);
    EXPECT_TRUE(con_.isOpen());
    EXPECT_NO_THROW(con_.query("SELECT 1;"));
}

TEST_F(OpenTest, RelativeDataSourceWithOtherCaseAndBackslashes) {
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    Connection c;
    // The report connection's spelling: "Med" for the folder "med".
    c.setConnectionString(
        QStringLiteral("PROVIDER=MSDataShape;DATA PROVIDER=MICROSOFT.JET.OLEDB.4.0;"
                       "Data Source=Med\\pills.kvn;Persist Security Info=False;"));
    const auto e = errorOf([&] { c.open(); });
    // The current folder is restored before any assertion, because a failing ASSERT returns early
    // and would otherwise leave it changed for later tests.
    QDir::setCurrent(old);
    ASSERT_FALSE(e) << e->description().toStdString();
    EXPECT_TRUE(c.isOpen());
}

TEST(ResolveDataSource, SlashesCaseAndRelativePaths) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("med/Sub"));
    QFile touch(dir.filePath("med/Sub/pills.kvn"));
    ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
    touch.close();
    const QString root = dir.path();
    const struct {
        QString given;
        QString expected;
    } cases[] = {
        {root + "\\med\\Sub\\pills.kvn", root + "/med/Sub/pills.kvn"},
        {root + "\\MED\\sub\\PILLS.KVN", root + "/med/Sub/pills.kvn"},
        {root + "/Med/SUB/absent.kvn", root + "/med/Sub/absent.kvn"},  // folders still matched
        {root + "/nowhere/x.kvn", root + "/nowhere/x.kvn"},
    };
    // Backslashes become slashes, and each existing folder or file is matched without regard to
    // case and replaced by its real name. Names that don't exist, such as absent.kvn or nowhere,
    // are kept as given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(Connection::resolveDataSource(c.given), c.expected);
    }
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    const QString relative = Connection::resolveDataSource("Med\\Sub\\pills.kvn");
    QDir::setCurrent(old);
    // A relative path is resolved against the current folder and comes back under that folder's
    // canonical path.
    EXPECT_EQ(relative, QDir(root).canonicalPath() + "/med/Sub/pills.kvn");
}

TEST_F(OpenTest, TwoConnectionsSeeEachOthersCommittedRows) {
    con_.open();
    Connection reader;
    reader.setConnectionString(datatest::jetConnectionString(path_));
    reader.open();
    con_.beginTrans();
    con_.execute("INSERT INTO tblAppts (ApptID) VALUES ('A-1');");
    con_.commitTrans();
    // The insert was committed through con_, so the separately opened reader sees it.
    EXPECT_EQ(reader.query("SELECT ApptID FROM tblAppts;")->field("ApptID").asString(), "A-1");
}

}  // namespace
