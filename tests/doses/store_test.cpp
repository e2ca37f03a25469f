// The record store's dose members on a database file of their own: the table given to a
// database made before it, marks by the schedule's key with the copies a history needs,
// a second mark in place of the first, undo, failures in the library's box and log.
#include "dosetest.h"
#include "platform/runtime/datetext.h"
#include "store/pill.h"
#include "store/pillfactory.h"

#include <QCryptographicHash>
#include <QFile>

using namespace test;

namespace {

QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The table's statement as the engine keeps it, blanks and line breaks folded.
QString statementOf(const QString& file, const QString& name) {
    const QList<Row> r = queryRows(file, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1';").arg(name));
    return r.isEmpty() ? QString() : r[0][0].simplified();
}

class DoseStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.made());
        rt::setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 31, 7)); });
        pill = pills::createPillIn(folder.path());
        ASSERT_TRUE(pill);
        ASSERT_TRUE(
            folder.exec(scheduleInsert({"D-1", "User-2", "Ann Lee", "M-1", "Lisinopril", "Tablet", 1, {8, 20}})));
        // The same names under other keys.
        ASSERT_TRUE(folder.exec(scheduleInsert({"D-2", "User-3", "Ann Lee", "M-2", "Lisinopril", "Capsule", 2, {8}})));
    }
    void TearDown() override { rt::setClock({}); }

    QList<Row> marks() const {
        return queryRows(
            folder.databaseFile(),
            "SELECT ID, DailyID, UserID, UserName, PillID, PillName, Dosage, Qty, date(DoseDay), DoseHour, "
            "State, datetime(Marked) FROM tblDoses ORDER BY ID;");
    }
    static rt::Date day(int d) { return rt::Date::fromYmd(2026, 12, d); }

    ProgramFolder folder;
    ui::ScriptedResponder responder;
    pills::PillPtr pill;
};

}  // namespace

TEST_F(DoseStoreTest, ADatabaseMadeBeforeTheDoseTableGetsItAsTheSchemaMakesItAndNothingElseChanges) {
    const QString file = folder.databaseFile();
    const QString schemaTable = statementOf(file, "tblDoses");
    const QString schemaIndex = statementOf(file, "ixDosesDoseDay");
    ASSERT_FALSE(schemaTable.isEmpty());
    ASSERT_TRUE(folder.exec("DROP TABLE tblDoses;"));
    const QList<Row> before = queryRows(file, "SELECT name, sql FROM sqlite_master ORDER BY name;");
    const QList<Row> schedules = queryRows(file, "SELECT * FROM tblDaily ORDER BY ID;");

    EXPECT_TRUE(pill->AddDoseTable() != rt::False);
    EXPECT_EQ(statementOf(file, "tblDoses"), schemaTable);
    EXPECT_EQ(statementOf(file, "ixDosesDoseDay"), schemaIndex);
    QList<Row> after = queryRows(file,
                                 "SELECT name, sql FROM sqlite_master WHERE name NOT IN "
                                 "('tblDoses', 'ixDosesDoseDay', 'sqlite_autoindex_tblDoses_1') ORDER BY name;");
    EXPECT_EQ(after, before);
    EXPECT_EQ(queryRows(file, "SELECT * FROM tblDaily ORDER BY ID;"), schedules);

    // A database that has it is left byte for byte as it is.
    const QByteArray digest = digestOf(file);
    EXPECT_TRUE(pill->AddDoseTable() != rt::False);
    EXPECT_EQ(digestOf(file), digest);
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(DoseStoreTest, AMarkCopiesItsScheduleByKeyAndASecondMarkReplacesTheFirst) {
    EXPECT_TRUE(pill->MarkDose("D-2", day(15), 8, "TAKEN") != rt::False);
    QList<Row> m = marks();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].mid(1), (Row{"D-2", "User-3", "Ann Lee", "M-2", "Lisinopril", "Capsule", "2", "2026-12-15", "8",
                                "TAKEN", "2026-12-15 09:31:07"}));

    rt::setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 45, 0)); });
    EXPECT_TRUE(pill->MarkDose("D-2", day(15), 8, "SKIPPED") != rt::False);
    m = marks();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0][0], "1");  // the same mark
    EXPECT_EQ(m[0][10], "SKIPPED");
    EXPECT_EQ(m[0][11], "2026-12-15 09:45:00");

    // Another dose of the same names is told apart by its key; another hour, another day.
    EXPECT_TRUE(pill->MarkDose("D-1", day(15), 8, "TAKEN") != rt::False);
    EXPECT_TRUE(pill->MarkDose("D-1", day(15), 20, "TAKEN") != rt::False);
    EXPECT_TRUE(pill->MarkDose("D-1", day(14), 20, "SKIPPED") != rt::False);
    m = marks();
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[1].mid(1, 3), (Row{"D-1", "User-2", "Ann Lee"}));
    EXPECT_TRUE(responder.boxes().empty());
}

TEST_F(DoseStoreTest, UndoTakesTheMarkAwayAndAKeyIsNeverGivenTwice) {
    ASSERT_TRUE(pill->MarkDose("D-1", day(15), 8, "TAKEN") != rt::False);
    ASSERT_TRUE(pill->MarkDose("D-1", day(15), 20, "TAKEN") != rt::False);
    EXPECT_TRUE(pill->UnmarkDose("D-1", day(15), 20) != rt::False);
    EXPECT_EQ(marks().size(), 1);
    // Undoing a dose without a mark changes nothing and is no failure.
    EXPECT_TRUE(pill->UnmarkDose("D-1", day(15), 20) != rt::False);
    ASSERT_TRUE(pill->MarkDose("D-1", day(15), 20, "SKIPPED") != rt::False);
    const QList<Row> m = marks();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[1][0], "3");
}

TEST_F(DoseStoreTest, ADeletedScheduleKeepsItsHistoryAndTheNamesItWasMarkedWith) {
    ASSERT_TRUE(pill->MarkDose("D-1", day(14), 8, "TAKEN") != rt::False);
    ASSERT_TRUE(folder.exec("UPDATE tblDaily SET UserName = 'Ann Lee-Roy' WHERE UserID = 'User-2';"));
    responder.answer(ui::vbYes);
    ASSERT_TRUE(pill->DeleteSchedule("D-1") != rt::False);
    QList<Row> m = marks();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0][3], "Ann Lee");
    // Its marks can still be marked again, or undone.
    EXPECT_TRUE(pill->MarkDose("D-1", day(14), 8, "SKIPPED") != rt::False);
    EXPECT_EQ(marks()[0][10], "SKIPPED");
    EXPECT_EQ(responder.boxes().size(), 1u);  // the delete question only
}

TEST_F(DoseStoreTest, AMarkThatCannotBeStoredSaysSoInTheLibraryBoxLogsAndChangesNothing) {
    struct Case {
        const char* what;
        QString id;
        int16_t hour;
        QString state;
    } cases[] = {
        {"no schedule has the key", "D-9", 8, "TAKEN"},
        {"a state that is none", "D-1", 8, "LATER"},
        {"an hour that is none", "D-1", 24, "TAKEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.clear();
        EXPECT_TRUE(pill->MarkDose(c.id, day(15), c.hour, c.state) == rt::False);
        ASSERT_EQ(responder.boxes().size(), 1u);
        EXPECT_TRUE(responder.boxes()[0].prompt.startsWith("ERROR # "));
        EXPECT_TRUE(responder.boxes()[0].prompt.endsWith("Function: MarkDose"));
        EXPECT_EQ(responder.boxes()[0].title, "Pills");
        EXPECT_TRUE(marks().isEmpty());
    }
    QFile log(folder.filePath("error.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()).count("MarkDose - DLL Function"), 3);

    // The database refusing the write: the mark made before stays as it was.
    ASSERT_TRUE(pill->MarkDose("D-1", day(15), 8, "TAKEN") != rt::False);
    ASSERT_TRUE(
        folder.exec("CREATE TRIGGER refuse BEFORE UPDATE ON tblDoses BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    responder.clear();
    EXPECT_TRUE(pill->MarkDose("D-1", day(15), 8, "SKIPPED") == rt::False);
    EXPECT_TRUE(responder.boxes().at(0).prompt.contains("disk full"));
    EXPECT_EQ(marks().at(0)[10], "TAKEN");
}

TEST_F(DoseStoreTest, TheReadsGiveAWeekdaysSchedulesByUserAndTheMarksOfTheDaysAsked) {
    ASSERT_TRUE(folder.exec(scheduleInsert({"D-3", "User-4", "ann lee", "M-3", "Aspirin", "Tablet", 1, {9}, {"Mon"}})));
    data::RecordsetPtr tue = pill->LoadDaySchedules("Tue");
    ASSERT_TRUE(tue);
    EXPECT_EQ(tue->recordCount(), 2);
    data::RecordsetPtr mon = pill->LoadDaySchedules("Mon");
    ASSERT_TRUE(mon);
    // "ann lee" and "Ann Lee" are one name; then by medication.
    QStringList order;
    for (; !mon->eof(); mon->moveNext()) order << mon->field("DailyID").asString();
    EXPECT_EQ(order, (QStringList{"D-3", "D-1", "D-2"}));
    EXPECT_EQ(mon->fieldNames().mid(0, 9),
              (QStringList{"ID", "DailyID", "UserID", "UserName", "PillID", "Med", "Dosage", "Qty", "AM12"}));
    EXPECT_FALSE(pill->LoadDaySchedules("tue"));
    EXPECT_FALSE(pill->LoadDaySchedules("Tuesday"));

    for (int d : {13, 14, 15, 16}) ASSERT_TRUE(pill->MarkDose("D-1", day(d), 8, "TAKEN") != rt::False);
    data::RecordsetPtr range = pill->LoadDoses(day(14), day(15).addDays(0));
    ASSERT_TRUE(range);
    QStringList days;
    for (; !range->eof(); range->moveNext()) days << rt::shortDateText(range->field("DoseDay").toDate());
    EXPECT_EQ(days, (QStringList{"12/14/2026", "12/15/2026"}));
    // A day given with a time of day counts as the day.
    EXPECT_EQ(pill->LoadDoses(rt::Date::fromYmdHms(2026, 12, 16, 17, 0, 0), day(16))->recordCount(), 1);
}
