// How members run: each pattern's failure paths, the delete question, what every call
// leaves behind (connection closed, no transaction).
#include "storetest.h"

#include "platform/data/connection.h"

#include <functional>
#include <gtest/gtest.h>

using namespace storetest;
using pills::_Pill;

namespace {

using ReadFn = std::function<pills::RecordsetPtr(_Pill&)>;
using WriteFn = std::function<rt::Boolean(_Pill&)>;

// Pairs a member's name with a lambda that calls it on a given _Pill. The name labels each failing
// expectation, and for fetches it is also compared with strFunction and with the end of the error
// box.
struct ReadCase {
    const char* name;
    ReadFn call;
};

// Members that return a recordset. On a broken database each one gives a null recordset, shows no
// box and writes no log. On a good, empty database each one gives a non-null recordset. Arguments
// such as the day name are just values to pass.
const ReadCase kReads[] = {
    {"LoadReminder", [](_Pill& p) { return p.LoadReminder("Sun"); }},
    {"LoadPills", [](_Pill& p) { return p.LoadPills(); }},
    {"RefreshPills", [](_Pill& p) { return p.RefreshPills(); }},
    {"RefreshRefillsToday", [](_Pill& p) { return p.RefreshRefillsToday(); }},
    {"RefreshRefillsTomorrow", [](_Pill& p) { return p.RefreshRefillsTomorrow(); }},
    {"RefreshSchedules", [](_Pill& p) { return p.RefreshSchedules(); }},
    {"LoadMedications", [](_Pill& p) { return p.LoadMedications(); }},
    {"LoadDocs", [](_Pill& p) { return p.LoadDocs(); }},
    {"LoadDoctors", [](_Pill& p) { return p.LoadDoctors(); }},
    {"LoadApptDocs", [](_Pill& p) { return p.LoadApptDocs("Dr. Who"); }},
    {"RefreshDocs", [](_Pill& p) { return p.RefreshDocs(); }},
    {"LoadUsers", [](_Pill& p) { return p.LoadUsers(); }},
    {"LoadSchedules", [](_Pill& p) { return p.LoadSchedules(); }},
    {"LoadDailyUsers", [](_Pill& p) { return p.LoadDailyUsers(); }},
    {"LoadAppts", [](_Pill& p) { return p.LoadAppts(); }},
    {"RefreshAppts", [](_Pill& p) { return p.RefreshAppts(); }},
    {"LoadOwner", [](_Pill& p) { return p.LoadOwner(); }},
};

// Kept apart from kReads because these behave differently. On failure they show the critical
// library box naming themselves and set strFunction. On an empty database they return a row whose
// first field is null.
const ReadCase kFetchReads[] = {
    {"FetchNewPillID", [](_Pill& p) { return p.FetchNewPillID(); }},
    {"FetchNewDailyID", [](_Pill& p) { return p.FetchNewDailyID(); }},
    {"FetchNewDocID", [](_Pill& p) { return p.FetchNewDocID(); }},
    {"FetchNewUserID", [](_Pill& p) { return p.FetchNewUserID(); }},
    {"FetchNewApptID", [](_Pill& p) { return p.FetchNewApptID(); }},
};

// Builds n awkward values (apostrophe, NUL, outer blanks), so that every write receives text that
// needs escaping and trimming. Element 37 is replaced only when the array is long enough to have
// it; fields(42) has it, fields(12) does not.
pills::FieldArray fields(int n) {
    pills::FieldArray f = awkwardFields(n);
    if (n > 37) f[37] = "3/9/2026";  // a schedule's refill date must read as a date
    return f;
}

// Which message box a write's failure shows: none; the "Error: … Description:" box, which leaves
// strFunction as it was; or the critical library box, which sets strFunction to the member's name.
enum class Box { None, Detail, Library };
// logs tells whether a failure appends one entry to error.log. box picks which of the Box checks
// apply. Each call passes an array of the size used for that member throughout this file.
struct WriteCase {
    const char* name;
    WriteFn call;
    bool logs;
    Box box;
};

// Fixed date, counts and cost shared by every write, so each call gets the same arguments in every
// test.
const rt::Date kDay = rt::Date::fromYmd(2026, 3, 9);
const int16_t kTwo = 2, kThree = 3;
const float kCost = 12.5f;

// In this table only AddReminder fails without logging. UpdateDoctor and AddReminder show the
// detail box. The user and owner members show the library box.
const WriteCase kWrites[] = {
    {"AddPill", [](_Pill& p) { return p.AddPill(fields(12), kDay, kTwo, kThree, kCost); }, true, Box::None},
    {"UpdatePill", [](_Pill& p) { return p.UpdatePill(fields(12), kDay, kTwo, kThree, kCost); }, true, Box::None},
    {"AddDoctor", [](_Pill& p) { return p.AddDoctor(fields(13)); }, true, Box::None},
    {"UpdateDoctor", [](_Pill& p) { return p.UpdateDoctor(fields(13)); }, true, Box::Detail},
    {"AddUser", [](_Pill& p) { return p.AddUser(fields(5)); }, true, Box::Library},
    {"UpdateUser", [](_Pill& p) { return p.UpdateUser(fields(5)); }, true, Box::Library},
    {"AddReminder", [](_Pill& p) { return p.AddReminder(fields(42), kThree); }, false, Box::Detail},
    {"AddAppt", [](_Pill& p) { return p.AddAppt(fields(14), kDay); }, true, Box::None},
    {"UpdateAppt", [](_Pill& p) { return p.UpdateAppt(fields(8), kDay); }, true, Box::None},
    {"AddOwner", [](_Pill& p) { return p.AddOwner(fields(11)); }, true, Box::Library},
    {"UpdateOwner", [](_Pill& p) { return p.UpdateOwner(fields(10)); }, true, Box::Library},
};

// question is the first part of the confirmation prompt. table and key let a test seed and count
// rows directly, outside the code under test.
struct DeleteCase {
    const char* name;
    std::function<rt::Boolean(_Pill&, const QString&)> call;
    const char* question;
    const char* table;
    const char* key;
};

const DeleteCase kDeletes[] = {
    {"DeletePill", [](_Pill& p, const QString& id) { return p.DeletePill(id); }, "Delete this Medication Record?",
     "tblPills", "PillID"},
    {"DeleteSchedule", [](_Pill& p, const QString& id) { return p.DeleteSchedule(id); }, "Delete this Schedule Record?",
     "tblDaily", "DailyID"},
    {"DeleteDoctor", [](_Pill& p, const QString& id) { return p.DeleteDoctor(id); }, "Delete this Physician Record?",
     "tblDocs", "DocID"},
    {"DeleteUser", [](_Pill& p, const QString& id) { return p.DeleteUser(id); }, "Delete this User Record?", "tblUsers",
     "UserID"},
    {"DeleteAppt", [](_Pill& p, const QString& id) { return p.DeleteAppt(id); }, "Delete this Appointment Record?",
     "tblAppts", "ApptID"},
};

// A database the members cannot use: missing, or locked by another connection.
enum class Broken { Missing, Locked };

// Runs each test twice: once after the database file is deleted, and once while a second
// connection holds it under an exclusive transaction.
class BrokenDatabase : public ::testing::TestWithParam<Broken> {
protected:
    void SetUp() override {
        // Shortens the wait on a busy database to 100 ms, so each call against the locked file
        // fails quickly instead of waiting. TearDown sets it back to 3000.
        data::Connection::setBusyTimeout(100);
        // The file is removed, or locked, before the Pill is created, so every call in the test
        // meets the broken database.
        if (GetParam() == Broken::Missing) QFile::remove(folder.databaseFile());
        else lock = std::make_unique<Lock>(folder.databaseFile());
        pill = folder.pill();
    }
    void TearDown() override {
        // Rolls back the exclusive transaction and closes the second connection before the busy
        // timeout is restored.
        lock.reset();
        data::Connection::setBusyTimeout(3000);
    }
    Folder folder;
    std::unique_ptr<Lock> lock;
    pills::PillPtr pill;
    // Answers and records every message box shown while the fixture lives, so tests can read each
    // prompt, icon, button set and title.
    ui::ScriptedResponder responder;
};

// Reads fail quietly: null recordset, no box, no log. Even so, each one still leaves the
// connection closed with no transaction open.
TEST_P(BrokenDatabase, ReadsGiveNoRecordsetAndShowNothing) {
    for (const ReadCase& c : kReads) {
        EXPECT_FALSE(c.call(*pill)) << c.name;
        EXPECT_TRUE(settled(pill)) << c.name;
    }
    // Checked once after the loop, so a box shown by any single read fails the test.
    EXPECT_TRUE(responder.boxes().empty());
    EXPECT_EQ(folder.logEntries(), 0);
}

TEST_P(BrokenDatabase, FetchesShowTheLibraryErrorBoxNamingThemselves) {
    for (const ReadCase& c : kFetchReads) {
        // Cleared before each fetch, so the single box expected belongs to that fetch alone.
        responder.clear();
        EXPECT_FALSE(c.call(*pill)) << c.name;
        EXPECT_TRUE(settled(pill)) << c.name;
        EXPECT_EQ(pill->strFunction(), c.name);
        ASSERT_EQ(responder.boxes().size(), 1u) << c.name;
        const ui::ShownBox& box = responder.boxes()[0];
        // The prompt is "ERROR # " and a number, a blank line, then text, ending with the library
        // line and "Function: " plus the member's name.
        EXPECT_TRUE(box.prompt.startsWith("ERROR # ")) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains("\r\n\r\n")) << c.name;
        EXPECT_TRUE(box.prompt.endsWith(QString("\r\nIn the Dynamic Link Library\r\nFunction: ") + c.name)) << c.name;
        EXPECT_EQ(box.icon(), ui::vbCritical);
        EXPECT_EQ(box.buttonSet(), ui::vbOKOnly);
        EXPECT_EQ(box.title, "Pills");
    }
    EXPECT_EQ(folder.logEntries(), 0);
}

TEST_P(BrokenDatabase, WritesLogShowTheirBoxAndReturnFalse) {
    // error.log persists across the loop, so the expected count grows by one for each write marked
    // as logging and is compared after every call.
    int entries = 0;
    for (const WriteCase& c : kWrites) {
        responder.clear();
        // A known value set beforehand shows which members overwrite strFunction: detail-box
        // members keep "before", library-box members replace it with their own name.
        pill->letStrFunction("before");
        EXPECT_EQ(c.call(*pill), rt::False) << c.name;
        EXPECT_TRUE(settled(pill)) << c.name;
        if (c.logs) ++entries;
        EXPECT_EQ(folder.logEntries(), entries) << c.name;
        // Each logged entry names the failing member followed by " - DLL Function" and CRLF.
        if (c.logs) { EXPECT_TRUE(folder.log().contains(QByteArray(c.name) + " - DLL Function\r\n")) << c.name; }
        if (c.box == Box::None) {
            // A write with no box must show none; the box checks below are then skipped.
            EXPECT_TRUE(responder.boxes().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(responder.boxes().size(), 1u) << c.name;
        const ui::ShownBox& box = responder.boxes()[0];
        EXPECT_EQ(box.title, "Pills");
        if (c.box == Box::Detail) {
            EXPECT_TRUE(box.prompt.startsWith("Error: ")) << c.name;
            EXPECT_TRUE(box.prompt.contains("  -  Description: ")) << c.name;
            // An icon() of 0 means no icon style bits are set, unlike the vbCritical of the
            // library box.
            EXPECT_EQ(box.icon(), 0) << c.name;
            EXPECT_EQ(pill->strFunction(), "before") << c.name;
        } else {
            EXPECT_TRUE(box.prompt.endsWith(QString("Function: ") + c.name)) << c.name;
            EXPECT_EQ(box.icon(), ui::vbCritical) << c.name;
            EXPECT_EQ(pill->strFunction(), c.name);
        }
    }
}

// The confirmation is asked before the database is touched, so it appears for both answers. Yes
// cannot succeed here, so both answers return False, and no log is written.
TEST_P(BrokenDatabase, DeletesStillAskButYesIsNoSuccess) {
    for (const DeleteCase& c : kDeletes) {
        for (ui::MsgBoxResult answer : {ui::vbYes, ui::vbNo}) {
            responder.clear();
            responder.answer(answer);
            // An arbitrary key; with the database missing or locked the result does not depend on
            // it.
            EXPECT_EQ(c.call(*pill, "X-1"), rt::False) << c.name;
            EXPECT_TRUE(settled(pill)) << c.name;
            ASSERT_EQ(responder.boxes().size(), 1u) << c.name;
            EXPECT_EQ(responder.boxes()[0].prompt, QString(c.question) + "\r\n\r\nOnce deleted it can't be recovered!");
        }
    }
    EXPECT_EQ(folder.logEntries(), 0);
}

// Names the two instances "Missing" and "Locked" instead of numeric indexes in the test names.
INSTANTIATE_TEST_SUITE_P(Store, BrokenDatabase, ::testing::Values(Broken::Missing, Broken::Locked),
                         [](const auto& broken) { return broken.param == Broken::Missing ? "Missing" : "Locked"; });

// ---- a statement failing in the middle of a call ----

struct MidCallCase {
    // Labels this case in every failure message.
    const char* name;
    const char* seed;     // rows the call would change
    const char* trigger;  // aborts a later statement of the call
    WriteFn call;
    const char* check;  // a value the earlier statement would have changed
    // The text that check must still return after the call, showing that the earlier statements
    // were rolled back.
    const char* before;
    // The box the failure shows, with the same meaning as in kWrites.
    Box box;
};

// Puts items first, then pads with empty strings up to size; plain({"M-1", "New"}, 12) gives two
// values followed by ten empty ones. Items beyond size are kept, not cut.
pills::FieldArray plain(std::initializer_list<const char*> items, int size) {
    pills::FieldArray f;
    for (const char* s : items) f << s;
    while (f.size() < size) f << "";
    return f;
}

// Each seed creates rows the call would change, and each trigger aborts a statement that runs
// later in the same call. A value the call changes before that statement is then read back, to see
// whether the call undid it.
const MidCallCase
    kMidCall[] =
        {
            {"UpdatePill",
             "INSERT INTO tblPills (PillID, PillName) VALUES ('M-1', 'Old'); "
             "INSERT INTO tblDaily (DailyID, PillID, Med) VALUES ('D-1', 'M-1', 'Old');",
             "CREATE TRIGGER t BEFORE UPDATE ON tblDaily BEGIN SELECT RAISE(ABORT, 'second statement refused'); END;",
             [](_Pill& p) {
    // Renames pill M-1. The rename of tblPills is allowed; the trigger refuses the following
    // UPDATE on tblDaily.
    return p.UpdatePill(plain({"M-1", "New"}, 12), kDay, kTwo, kThree, kCost);
             },
             "SELECT PillName FROM tblPills WHERE PillID = 'M-1'", "Old", Box::None},
            {"UpdateDoctor",
             "INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Old'); "
             "INSERT INTO tblPills (PillID, DocID, Doctor) VALUES ('M-1', 'DR-1', 'Old'); "
             "INSERT INTO tblAppts (ApptID, DocID, DocName) VALUES ('A-1', 'DR-1', 'Old');",
             "CREATE TRIGGER t BEFORE UPDATE ON tblAppts BEGIN SELECT RAISE(ABORT, 'fourth statement refused'); END;",
             [](_Pill& p) {
    // Renames doctor DR-1. The trigger refuses updates on tblAppts, so any changes already made to
    // tblDocs and tblPills must be undone.
    return p.UpdateDoctor(plain({"DR-1", "New"}, 13));
             },
             "SELECT DocName FROM tblDocs WHERE DocID = 'DR-1' UNION ALL SELECT Doctor FROM tblPills", "Old",
             Box::Detail},
    {"UpdateUser",
     "INSERT INTO tblUsers (UserID, FullName) VALUES ('User-1', 'Old'); "
     "INSERT INTO tblDaily (DailyID, UserID, UserName) VALUES ('D-1', 'User-1', 'Old'); "
     "INSERT INTO tblPills (PillID, UserID, UserName) VALUES ('M-1', 'User-1', 'Old');",
     "CREATE TRIGGER t BEFORE UPDATE ON tblPills BEGIN SELECT RAISE(ABORT, 'fourth statement refused'); END;",
     [](_Pill& p) {
    // The new full name goes in element 2 and the user ID in element 3; the other elements are
    // filler.
    return p.UpdateUser(plain({"L", "F", "New", "User-1"}, 5));
     },
     "SELECT FullName FROM tblUsers UNION ALL SELECT UserName FROM tblDaily", "Old", Box::Library},
    {"AddOwner", "",
     "CREATE TRIGGER t BEFORE INSERT ON tblUsers BEGIN SELECT RAISE(ABORT, 'second insert refused'); END;",
     [](_Pill& p) {
    // The trigger refuses the insert into tblUsers after the tblOwner insert. COUNT(*) || '' turns
    // the count into text, because text() only returns a text cell's value and gives "" for a
    // number.
    return p.AddOwner(plain({"L", "F", "", "", "", "", "", "F L", "Cvn-0", "YES"}, 11));
     },
     "SELECT COUNT(*) || '' FROM tblOwner", "0", Box::Library},
    {"UpdateOwner",
     "INSERT INTO tblOwner (OwnerID, FullName) VALUES ('Cvn-0', 'Old'); "
     "INSERT INTO tblUsers (UserID, FullName) VALUES ('Cvn-0', 'Old');",
     "CREATE TRIGGER t BEFORE UPDATE ON tblUsers BEGIN SELECT RAISE(ABORT, 'second update refused'); END;",
     [](_Pill& p) {
    // A ten-element array with the new full name at index 7.
    return p.UpdateOwner(plain({"L", "F", "", "", "", "", "", "New", "NO"}, 10));
     },
     "SELECT FullName FROM tblOwner", "Old", Box::Library},
    };

// Folder::exec runs only one statement, so a seed script is split on ';' and blank pieces are
// skipped. "A; B;" runs A, then B.
void execAll(const Folder& folder, const QString& script) {
    for (const QString& s : script.split(';', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) folder.exec(s);
}

TEST(StoreMidCallFailure, UndoesTheEarlierStatementsLogsAndReturnsFalse) {
    for (const MidCallCase& c : kMidCall) {
        // A fresh folder for each case, so one case's seed rows and trigger never reach the next.
        Folder folder;
        execAll(folder, c.seed);
        // The trigger is run whole, not through execAll, because its BEGIN … END body contains a
        // ';' that splitting would cut.
        folder.exec(c.trigger);
        ui::ScriptedResponder responder;
        const pills::PillPtr pill = folder.pill();
        EXPECT_EQ(c.call(*pill), rt::False) << c.name;
        EXPECT_TRUE(settled(pill)) << c.name;
        // Still holding the old value proves that the earlier statement was undone, not merely
        // that the later one failed.
        EXPECT_EQ(folder.text(c.check), c.before) << c.name;
        EXPECT_EQ(folder.logEntries(), 1) << c.name;
        // Takes the third CRLF-separated piece from the end of the log. For a log ending
        // "…\r\nD\r\nX\r\n" the pieces from the end are "", "X", "D", so D is taken. It should
        // carry the trigger's "refused" message.
        const QString description = QString::fromUtf8(folder.log()).section("\r\n", -3, -3);
        EXPECT_TRUE(description.contains("refused")) << c.name << ": " << description.toStdString();
        // No box for Box::None, otherwise exactly one, and that box must repeat the logged
        // description.
        ASSERT_EQ(responder.boxes().size(), c.box == Box::None ? 0u : 1u) << c.name;
        if (c.box != Box::None) { EXPECT_TRUE(responder.boxes()[0].prompt.contains(description)) << c.name; }
    }
}

TEST(StoreOwner, SecondOwnerIsRefusedThroughTheWritePatternWritingNothing) {
    Folder folder;
    ui::ScriptedResponder responder;
    const pills::PillPtr pill = folder.pill();
    ASSERT_EQ(pill->AddOwner(plain({"Lee", "Ann", "", "", "", "", "", "Ann Lee", "Cvn-0", "YES"}, 11)), rt::True);
    ASSERT_TRUE(responder.boxes().empty());

    EXPECT_EQ(pill->AddOwner(plain({"Roe", "Bo", "", "", "", "", "", "Bo Roe", "Cvn-0", "NO"}, 11)), rt::False);
    EXPECT_TRUE(settled(pill));
    // group_concat would list both names if the second owner had gone into either table.
    EXPECT_EQ(folder.text("SELECT group_concat(FullName) FROM tblOwner"), "Ann Lee");
    EXPECT_EQ(folder.text("SELECT group_concat(FullName) FROM tblUsers WHERE UserID = 'Cvn-0'"), "Ann Lee");
    EXPECT_EQ(folder.logEntries(), 1);
    EXPECT_TRUE(folder.log().contains("AddOwner - DLL Function"));
    ASSERT_EQ(responder.boxes().size(), 1u);
    // The box leads with the error number and text, then ends with the failing member's name, as
    // other library-box failures do.
    EXPECT_TRUE(responder.boxes()[0].prompt.startsWith("ERROR # 2067\r\n\r\nThe owner profile exists already"));
    EXPECT_TRUE(responder.boxes()[0].prompt.endsWith("Function: AddOwner"));
    EXPECT_EQ(pill->strFunction(), "AddOwner");
}

TEST(StoreMidCallFailure, ScheduleWithNoDateIsRefusedWithTheDetailBoxAndNoLog) {
    // An empty string, a non-date, and a day the month does not have, each placed where the
    // schedule date is read.
    for (const char* date : {"", "not a date", "2/30/2026"}) {
        Folder folder;
        ui::ScriptedResponder responder;
        pills::FieldArray f = fields(42);
        f[37] = date;
        const pills::PillPtr pill = folder.pill();
        EXPECT_EQ(pill->AddReminder(f, kThree), rt::False) << date;
        EXPECT_TRUE(settled(pill));
        // The refusal happens before any row reaches tblDaily, and nothing is logged.
        EXPECT_EQ(folder.count("tblDaily"), 0) << date;
        EXPECT_EQ(folder.logEntries(), 0);
        ASSERT_EQ(responder.boxes().size(), 1u);
        // The exact detail-box text shown for each of the three bad dates.
        EXPECT_EQ(responder.boxes()[0].prompt, "Error: 13  -  Description: Type mismatch");
        EXPECT_EQ(responder.boxes()[0].buttons, ui::vbOKOnly);
    }
}

TEST(StoreMidCallFailure, ShortArrayFailsTheCallInsteadOfReadingPastIt) {
    Folder folder;
    ui::ScriptedResponder responder;
    const pills::PillPtr pill = folder.pill();
    // Five elements, fewer than the twelve AddPill gets elsewhere. The call returns False, inserts
    // nothing, and logs the subscript error.
    EXPECT_EQ(pill->AddPill(plain({"M-1", "Name"}, 5), kDay, kTwo, kThree, kCost), rt::False);
    EXPECT_EQ(folder.count("tblPills"), 0);
    EXPECT_TRUE(folder.log().contains("Subscript out of range"));
}

// ---- the delete question ----

TEST(StoreDeleteQuestion, AskedWhileTheDeleteIsHeldAndCommittedOnlyOnYes) {
    // Covers every delete, with an existing and a missing key, and each answer, on a fresh folder
    // each time. That makes 5 × 2 × 2 = 20 runs.
    for (const DeleteCase& c : kDeletes) {
        for (bool existing : {true, false}) {
            for (ui::MsgBoxResult answer : {ui::vbYes, ui::vbNo}) {
                Folder folder;
                const QString table = c.table, key = c.key;
                // Two rows are seeded, so the test can show that only the named key is removed and
                // the other row survives.
                folder.exec("INSERT INTO " + table + " (" + key + ") VALUES ('K-1')");
                folder.exec("INSERT INTO " + table + " (" + key + ") VALUES ('K-2')");
                const pills::PillPtr pill = folder.pill();
                ui::ScriptedResponder responder;
                responder.answer(answer);
                // Starting values that a check would catch if the onShow callback never ran.
                int seenByOthers = -1;
                bool heldOpen = false;
                // Runs while the box is on screen. It counts K-1 through a separate connection,
                // and asks whether the Pill's own connection is inside a transaction at that
                // moment.
                responder.onShow([&](const ui::ShownBox&) {
                    seenByOthers = folder.count(table, key + " = 'K-1'");
                    heldOpen = pill->conDataBase()->inTransaction();
                });
                // K-9 is never seeded, so the missing-key runs delete nothing.
                const QString id = existing ? "K-1" : "K-9";
                const rt::Boolean result = c.call(*pill, id);
                const std::string what = std::string(c.name) + (existing ? " existing " : " missing ") +
                                         (answer == ui::vbYes ? "Yes" : "No");
                // The result follows the answer alone: Yes returns True even when no row matched.
                EXPECT_EQ(result, answer == ui::vbYes ? rt::True : rt::False) << what;
                EXPECT_TRUE(heldOpen) << what;
                EXPECT_EQ(seenByOthers, 1) << what;  // not committed while asking
                // K-1 disappears only when it existed and the answer was Yes.
                EXPECT_EQ(folder.count(table, key + " = 'K-1'"), existing && answer == ui::vbYes ? 0 : 1) << what;
                EXPECT_EQ(folder.count(table, key + " = 'K-2'"), 1) << what;
                EXPECT_TRUE(settled(pill)) << what;
                ASSERT_EQ(responder.boxes().size(), 1u);
                const ui::ShownBox& box = responder.boxes()[0];
                EXPECT_EQ(box.prompt, QString(c.question) + "\r\n\r\nOnce deleted it can't be recovered!");
                EXPECT_EQ(box.icon(), ui::vbQuestion);
                EXPECT_EQ(box.buttonSet(), ui::vbYesNo);
                // No is the default button.
                EXPECT_EQ(box.defaultButton(), ui::vbDefaultButton2);
                EXPECT_EQ(box.title, "** WARNING **");
            }
        }
    }
}

// The stored DocID contains quotes, written doubled in the SQL literal. Deleting with the same raw
// text removes only that one row and leaves DR-1, so the key is compared as a plain value.
TEST(StoreDeleteQuestion, KeyIsMatchedExactlyAsGiven) {
    Folder folder;
    folder.exec("INSERT INTO tblDocs (DocID) VALUES ('DR-1')");
    folder.exec("INSERT INTO tblDocs (DocID) VALUES ('x'' OR ''1''=''1')");
    const pills::PillPtr pill = folder.pill();
    ui::ScriptedResponder responder;
    responder.answer(ui::vbYes);
    EXPECT_EQ(pill->DeleteDoctor("x' OR '1'='1"), rt::True);
    EXPECT_EQ(folder.count("tblDocs"), 1);
    EXPECT_EQ(folder.count("tblDocs", "DocID = 'DR-1'"), 1);
}

// ---- success paths leave nothing open ----

TEST(StorePatterns, EveryMemberOnAGoodDatabaseEndsClosedWithoutATransaction) {
    // A single Pill on a good, empty database runs every member in turn. Each call must succeed
    // and leave the connection closed with no transaction open.
    Folder folder;
    ui::ScriptedResponder responder;
    const pills::PillPtr pill = folder.pill();
    for (const ReadCase& c : kReads) {
        // Empty tables still give a non-null recordset.
        EXPECT_TRUE(c.call(*pill)) << c.name;
        EXPECT_TRUE(settled(pill)) << c.name;
    }
    for (const ReadCase& c : kFetchReads) {
        const pills::RecordsetPtr rs = c.call(*pill);
        ASSERT_TRUE(rs) << c.name;
        EXPECT_TRUE(settled(pill)) << c.name;
        ASSERT_FALSE(rs->eof()) << c.name;
        EXPECT_TRUE(rs->field(0).isNull()) << c.name;  // an empty table has no highest number
    }
    for (const WriteCase& c : kWrites) {
        // Writes run after the reads on the same database, with the awkward field values, and
        // every one returns True.
        EXPECT_EQ(c.call(*pill), rt::True) << c.name;
        EXPECT_TRUE(settled(pill)) << c.name;
    }
    // Across the whole run: no box, no log entry, and strFunction stays empty, so success paths
    // never set it.
    EXPECT_TRUE(responder.boxes().empty());
    EXPECT_EQ(folder.logEntries(), 0);
    EXPECT_EQ(pill->strFunction(), "");
}

}  // namespace
