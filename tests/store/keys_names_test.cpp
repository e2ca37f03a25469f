// New record numbers are never given twice, and the physician, user and medication names
// copied into medications, schedules and appointments are the ones their keys have in the
// database when the copy is written.
#include "storetest.h"

#include "platform/data/recordset.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

using namespace storetest;
using pills::_Pill;

namespace {

// One fetch member: the table it numbers, the single column name its one-row result must carry,
// and the call itself.
struct FetchCase {
    const char* table;
    const char* field;
    std::function<pills::RecordsetPtr(_Pill&)> fetch;
};

// One case for each of the five tables whose new keys come from a fetch, so every test below runs
// them all.
const FetchCase kFetches[] = {
    {"tblPills", "NewPillID", [](_Pill& p) { return p.FetchNewPillID(); }},
    {"tblDaily", "NewDailyID", [](_Pill& p) { return p.FetchNewDailyID(); }},
    {"tblDocs", "NewDocID", [](_Pill& p) { return p.FetchNewDocID(); }},
    {"tblUsers", "NewUserID", [](_Pill& p) { return p.FetchNewUserID(); }},
    {"tblAppts", "NewApptID", [](_Pill& p) { return p.FetchNewApptID(); }},
};

// The fetched number; nullopt for Null. Fails the test when the fetch gives no one-row result.
std::optional<double> fetched(const pills::PillPtr& pill, const FetchCase& c) {
    // A null recordset, a row count other than one, or a wrong column name each record a failure
    // and give nullopt, so a Null value and a broken result are told apart by the test's failure,
    // not by the return.
    const pills::RecordsetPtr rs = c.fetch(*pill);
    if (!rs || rs->recordCount() != 1 || rs->fieldNames() != QStringList{QString::fromLatin1(c.field)}) {
        ADD_FAILURE() << c.table << ": no one-row result named " << c.field;
        return std::nullopt;
    }
    const rt::Variant& v = rs->field(0);
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

void addRows(const Folder& folder, const char* table, int n) {
    // DEFAULT VALUES leaves the ID to the engine, so the numbers seen are the engine's own
    // sequence.
    for (int i = 0; i < n; ++i) folder.exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(table));
}

TEST(NewNumbers, ADeletedNewestRowsNumberIsNotGivenAgain) {
    for (const FetchCase& c : kFetches) {
        SCOPED_TRACE(c.table);
        Folder folder;
        ui::ScriptedResponder responder;
        const pills::PillPtr pill = folder.pill();
        // A table that was never written gives Null.
        EXPECT_EQ(fetched(pill, c), std::nullopt);  // never written: the first key ends in 1
        addRows(folder, c.table, 3);
        // Three rows inserted give IDs 1, 2 and 3, so the fetch gives 3.
        EXPECT_EQ(fetched(pill, c), 3.0);  // without deletions the highest row, as ever
        folder.exec(QString("DELETE FROM %1 WHERE ID = 3").arg(c.table));
        // With the newest row deleted, the highest ID left is 2, yet the fetch still gives 3: the
        // number comes from what the engine has handed out, not from the rows that remain.
        EXPECT_EQ(fetched(pill, c), 3.0);
        folder.exec(QString("DELETE FROM %1").arg(c.table));
        EXPECT_EQ(fetched(pill, c), 3.0);  // emptied, still not 1 again
        addRows(folder, c.table, 1);
        // The engine itself hands out 4 after the deletions, and the fetch agrees with it.
        EXPECT_EQ(folder.cell(QString("SELECT MAX(ID) FROM %1").arg(c.table)).number, 4);
        EXPECT_EQ(fetched(pill, c), 4.0);
        EXPECT_TRUE(responder.boxes().empty());
        EXPECT_TRUE(settled(pill));
    }
}

TEST(NewNumbers, WhereTheSequenceKnowsLessTheHighestRowStands) {
    struct Case {
        const char* what;
        const char* change;  // %1: the table
        std::optional<double> expected;
    };
    // Across the four cases the fetch gives the greater of the sequence value and the highest ID.
    // A missing or behind sequence gives 3 from the rows, a sequence of 40 gives 40, and no
    // sequence with no rows gives Null.
    const Case cases[] = {
        {"its sequence row missing", "DELETE FROM sqlite_sequence WHERE name = '%1'", 3},
        {"its sequence behind the rows", "UPDATE sqlite_sequence SET seq = 1 WHERE name = '%1'", 3},
        {"its sequence ahead", "UPDATE sqlite_sequence SET seq = 40 WHERE name = '%1'", 40},
        {"the sequence table emptied and the rows gone", "DELETE FROM sqlite_sequence; DELETE FROM %1", std::nullopt},
    };
    for (const Case& k : cases) {
        for (const FetchCase& c : kFetches) {
            SCOPED_TRACE(std::string(k.what) + " in " + c.table);
            Folder folder;
            ui::ScriptedResponder responder;
            addRows(folder, c.table, 3);
            // The change text is split at ';' and each statement is run separately; the last case
            // holds two statements.
            for (const QString& sql : QString::fromLatin1(k.change).arg(c.table).split(';')) folder.exec(sql);
            // The pill is made after the change, so it sees only the altered file.
            EXPECT_EQ(fetched(folder.pill(), c), k.expected);
            EXPECT_TRUE(responder.boxes().empty());
        }
    }
}

// The database with tables made without AUTOINCREMENT: the engine keeps no sequence table at all.
void makeUnsequencedDatabase(const Folder& folder) {
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/med"));
    QString schema = QString::fromUtf8(test::schemaText());
    // Without AUTOINCREMENT the engine makes no sqlite_sequence table, which the next lines
    // confirm.
    schema.replace("AUTOINCREMENT", "");
    // The whole schema is made in one transaction.
    ASSERT_TRUE(test::execSql(folder.databaseFile(), "BEGIN;" + schema + "COMMIT;"));
    ASSERT_EQ(folder.count("sqlite_master", "name = 'sqlite_sequence'"), 0);
}

TEST(NewNumbers, AFileWithoutASequenceTableGivesTheHighestRow) {
    for (const FetchCase& c : kFetches) {
        SCOPED_TRACE(c.table);
        Folder folder(false);
        makeUnsequencedDatabase(folder);
        ui::ScriptedResponder responder;
        const pills::PillPtr pill = folder.pill();
        EXPECT_EQ(fetched(pill, c), std::nullopt);
        addRows(folder, c.table, 2);
        // With no sequence table the fetch falls back to the highest ID, 2 after two inserts.
        EXPECT_EQ(fetched(pill, c), 2.0);
        EXPECT_TRUE(responder.boxes().empty());
        EXPECT_TRUE(settled(pill));
        // The form for a file with a sequence table, tried first, failed: no failure of the fetch.
        ASSERT_TRUE(pill->conDataBase());
        // The connection's error list stays empty even though the first form of the query failed.
        EXPECT_TRUE(pill->conDataBase()->errors().empty());
    }
}

TEST(NewNumbers, AFetchWhoseTableIsGoneShowsThatFailureWithOrWithoutASequenceTable) {
    for (const bool sequenced : {true, false}) {
        for (const FetchCase& c : kFetches) {
            SCOPED_TRACE(std::string(c.table) + (sequenced ? " with" : " without") + " a sequence table");
            Folder folder(sequenced);
            if (!sequenced) makeUnsequencedDatabase(folder);
            // With its table dropped, each fetch must fail whichever query form it tries,
            // returning no recordset and showing one box with the engine's message.
            folder.exec(QString("DROP TABLE %1").arg(c.table));
            ui::ScriptedResponder responder;
            const pills::PillPtr pill = folder.pill();
            EXPECT_FALSE(c.fetch(*pill));
            ASSERT_EQ(responder.boxes().size(), 1u);
            EXPECT_TRUE(responder.boxes()[0].prompt.contains(QString("no such table: %1").arg(c.table)))
                << responder.boxes()[0].prompt.toStdString();
            EXPECT_TRUE(settled(pill));
        }
    }
}

// ---- names copied by key ----

class CopiedNames : public ::testing::Test {
protected:
    void SetUp() override {
        // The forms were filled before these renames: they still say "Dr. Old" and "Ann Old".
        folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Dr. New')");
        // One name twice, and two names that differ only in case.
        folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-2', 'Dr. A')");
        // DR-2 and DR-3 share one name.
        folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-3', 'Dr. A')");
        // DR-4 and DR-5 differ only in case.
        folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-4', 'Dr. C')");
        folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-5', 'DR. C')");
        // A key held twice (never made by the program): the form's own text decides.
        folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-6', 'Dr. Six')");
        folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-6', 'Dr. SIX')");
        // A row without a key is nobody's.
        folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('', 'Dr. Nobody')");
        // User-1 is the renamed user. User-2 and User-3 share the name "Bo Lee".
        folder.exec("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-1', 'Ann New')");
        folder.exec("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-2', 'Bo Lee')");
        folder.exec("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-3', 'Bo Lee')");
        // M-1 is linked to DR-1 and User-1; its schedule D-1 and appointment A-1 are the existing
        // rows that the update members below rewrite.
        folder.exec(
            "INSERT INTO tblPills (PillID, PillName, DocID, UserID) VALUES ('M-1', 'Aspirin New', 'DR-1', 'User-1')");
        folder.exec("INSERT INTO tblDaily (DailyID, PillID) VALUES ('D-1', 'M-1')");
        folder.exec("INSERT INTO tblAppts (ApptID) VALUES ('A-1')");
    }

    // What each member stores as the physician's and the user's name, given the form's
    // texts and keys.
    struct Sent {
        // What a form sends: each key with the text shown beside it.
        QString docId, doctor, userId, user;
    };
    struct Stored {
        QString doctor, user;
    };
    // Runs the six writing members with the same sent keys and texts, and reads back the stored
    // names in the order of members below. The third entry is the existing schedule D-1, which
    // UpdatePill of M-1 rewrites.
    std::vector<Stored> storedBy(const Sent& s) {
        const pills::PillPtr pill = folder.pill();
        std::vector<Stored> out;
        // Medication fields: 0 key, 6 physician text, 8 user text, 9 user key, 10 physician key.
        pills::FieldArray med(12);
        med[0] = "M-2";
        med[6] = s.doctor;
        med[8] = s.user;
        med[9] = s.userId;
        med[10] = s.docId;
        EXPECT_EQ(pill->AddPill(med, rt::Date::fromYmd(2027, 1, 1), 0, 1, 0), rt::True);
        out.push_back({folder.text("SELECT Doctor FROM tblPills WHERE PillID = 'M-2'"),
                       folder.text("SELECT UserName FROM tblPills WHERE PillID = 'M-2'")});
        med[0] = "M-1";
        EXPECT_EQ(pill->UpdatePill(med, rt::Date::fromYmd(2027, 1, 1), 0, 1, 0), rt::True);
        out.push_back({folder.text("SELECT Doctor FROM tblPills WHERE PillID = 'M-1'"),
                       folder.text("SELECT UserName FROM tblPills WHERE PillID = 'M-1'")});
        out.push_back({folder.text("SELECT DocName FROM tblDaily WHERE DailyID = 'D-1'"),
                       folder.text("SELECT UserName FROM tblDaily WHERE DailyID = 'D-1'")});
        // Schedule fields default to "NO". 0 user text, 35 physician text, 37 date, 38 schedule
        // key, 39 medication key, 40 user key, 41 physician key.
        pills::FieldArray daily(42, "NO");
        daily[0] = s.user;
        daily[35] = s.doctor;
        daily[37] = "3/9/2027";
        daily[38] = "D-2";
        daily[39] = "M-1";
        daily[40] = s.userId;
        daily[41] = s.docId;
        EXPECT_EQ(pill->AddReminder(daily, 1), rt::True);
        out.push_back({folder.text("SELECT DocName FROM tblDaily WHERE DailyID = 'D-2'"),
                       folder.text("SELECT UserName FROM tblDaily WHERE DailyID = 'D-2'")});
        // Appointment fields: 0 key, 1 physician text, 10 user text, 11 user key, 12 physician
        // key.
        pills::FieldArray appt(14);
        appt[0] = "A-2";
        appt[1] = s.doctor;
        appt[10] = s.user;
        appt[11] = s.userId;
        appt[12] = s.docId;
        EXPECT_EQ(pill->AddAppt(appt, rt::Date::fromYmd(2027, 1, 1)), rt::True);
        out.push_back({folder.text("SELECT DocName FROM tblAppts WHERE ApptID = 'A-2'"),
                       folder.text("SELECT UserName FROM tblAppts WHERE ApptID = 'A-2'")});
        // Appointment update fields: 0 key, 3 physician text, 4 user text, 5 user key, 6 physician
        // key.
        pills::FieldArray update(8);
        update[0] = "A-1";
        update[3] = s.doctor;
        update[4] = s.user;
        update[5] = s.userId;
        update[6] = s.docId;
        EXPECT_EQ(pill->UpdateAppt(update, rt::Date::fromYmd(2027, 1, 1)), rt::True);
        out.push_back({folder.text("SELECT DocName FROM tblAppts WHERE ApptID = 'A-1'"),
                       folder.text("SELECT UserName FROM tblAppts WHERE ApptID = 'A-1'")});
        // The keys themselves are stored as sent.
        EXPECT_EQ(folder.count("tblPills", "DocID = ? AND UserID = ?", {s.docId, s.userId}), 2);
        EXPECT_EQ(folder.count("tblAppts", "DocID = ? AND UserID = ?", {s.docId, s.userId}), 2);
        // Removes the rows this call added (every ID above the one SetUp row in each table), so
        // the next case can add M-2, D-2 and A-2 again.
        for (const char* table : {"tblPills", "tblDaily", "tblAppts"})
            folder.exec(QString("DELETE FROM %1 WHERE ID > 1").arg(table));
        return out;
    }

    Folder folder;
};

TEST_F(CopiedNames, AreTheNamesTheKeysHaveAtTheWrite) {
    struct Case {
        const char* what;
        Sent sent;
        Stored stored;
    };
    // Where a key names one record, that record's name is stored, in its own case: DR-5 gives "DR.
    // C", and "bo lee" with User-2 gives "Bo Lee". DR-6 is held twice: the form's text is kept
    // when one of its rows has it, otherwise the test expects "Dr. Six". Keys that match no row,
    // or that are empty, keep the form's text, so the keyless "Dr. Nobody" row is never used.
    const Case cases[] = {
        {"renamed since the form was filled", {"DR-1", "Dr. Old", "User-1", "Ann Old"}, {"Dr. New", "Ann New"}},
        {"one name twice, the second one", {"DR-3", "Dr. A", "User-3", "Bo Lee"}, {"Dr. A", "Bo Lee"}},
        {"names apart only by case", {"DR-5", "Dr. C", "User-2", "bo lee"}, {"DR. C", "Bo Lee"}},
        {"a key held twice, the form's text first", {"DR-6", "Dr. SIX", "User-1", "x"}, {"Dr. SIX", "Ann New"}},
        {"a key held twice, another text", {"DR-6", "Dr. 6", "User-1", "x"}, {"Dr. Six", "Ann New"}},
        {"keys no record has: the form's text", {"DR-9", "Dr. Gone", "User-9", "Cy Gone"}, {"Dr. Gone", "Cy Gone"}},
        {"no keys: the form's text", {"", "Dr. Typed", "", "Di Typed"}, {"Dr. Typed", "Di Typed"}},
    };
    // Labels in the order storedBy pushes its results.
    const char* const members[] = {"AddPill",     "UpdatePill", "UpdatePill's schedules",
                                   "AddReminder", "AddAppt",    "UpdateAppt"};
    for (const Case& c : cases) {
        const std::vector<Stored> got = storedBy(c.sent);
        // Checked first, so the indexing below stays inside both arrays.
        ASSERT_EQ(got.size(), std::size(members)) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].doctor, c.stored.doctor) << c.what << ", " << members[i];
            EXPECT_EQ(got[i].user, c.stored.user) << c.what << ", " << members[i];
        }
    }
}

TEST_F(CopiedNames, AScheduleTakesItsMedicationsNameByKey) {
    const pills::PillPtr pill = folder.pill();
    pills::FieldArray daily(42, "NO");
    // Field 1 is the medication's text; key M-1 has "Aspirin New" in tblPills.
    daily[1] = "Aspirin Old";
    daily[37] = "3/9/2027";
    daily[38] = "D-2";
    daily[39] = "M-1";
    ASSERT_EQ(pill->AddReminder(daily, 1), rt::True);
    daily[38] = "D-3";
    daily[39] = "M-9";  // gone: the form's text
    ASSERT_EQ(pill->AddReminder(daily, 1), rt::True);
    EXPECT_EQ(folder.text("SELECT Med FROM tblDaily WHERE DailyID = 'D-2'"), "Aspirin New");
    // M-9 names no medication, so the form's text is kept.
    EXPECT_EQ(folder.text("SELECT Med FROM tblDaily WHERE DailyID = 'D-3'"), "Aspirin Old");
}

TEST_F(CopiedNames, ATextNoRecordReplacesKeepsItsValueKind) {
    // Cleaned in a medication, NUL-free in its schedules, as before.
    const pills::PillPtr pill = folder.pill();
    pills::FieldArray med(12);
    med[0] = "M-1";
    // Leading and trailing spaces and a NUL around a name, with a physician key that matches
    // nothing, so the text itself is what gets stored.
    med[6] = QString(" Dr. O'Hara") + QChar(u'\0') + " ";
    med[10] = "DR-9";
    ASSERT_EQ(pill->UpdatePill(med, rt::Date::fromYmd(2027, 1, 1), 0, 1, 0), rt::True);
    // In the medication row the text is stored as Clean returns it: the NUL is dropped and the
    // spaces are trimmed.
    EXPECT_EQ(folder.text("SELECT Doctor FROM tblPills WHERE PillID = 'M-1'"), "Dr. O'Hara");
    // The schedule D-1 of M-1 gets the text with only the NUL dropped, so the spaces stay.
    EXPECT_EQ(folder.text("SELECT DocName FROM tblDaily WHERE PillID = 'M-1'"), " Dr. O'Hara ");
}

}  // namespace
