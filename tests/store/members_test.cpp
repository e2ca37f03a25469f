// What the members store and find: value kinds per column, the copies they keep in
// step, their conditions and dates.
#include "storetest.h"

#include "platform/data/recordset.h"

#include <functional>
#include <gtest/gtest.h>

using namespace storetest;
using pills::_Pill;

namespace {

// Fixed date with a time of day of 10:30, which is 0.4375 of a day; it is passed as the stamp to
// AddPill, UpdatePill and AddAppt, and the date checks compare the full julian day, so that
// fraction must be stored too.
const rt::Date kStamp = rt::Date::fromYmdHms(2026, 3, 9, 10, 30, 0);

// How a column's stored text must relate to the element it came from: Cleaned is compared with
// cleanedOf, NulFree with nulFreeOf, and Unaltered with the element itself (see expected()).
enum class Kind { Cleaned, NulFree, Unaltered };
// One column to read back. Index is the FieldArray element that column must hold, and it need not
// match the column's position: tblDaily's Med is checked against element 1.
struct Column {
    const char* name;
    Kind kind;
    int index;
};

// One row of the table-driven store test. size is the element count given to awkwardFields; the
// optional seed gives Update members a row to change; table and where must then find exactly one
// row, whose listed columns are checked.
struct StoreCase {
    const char* member;
    int size;
    const char* seed;  // a row to update, keyed by "?" = element `keyIndex`
    int keyIndex;
    // Runs the member under test; the test requires it to return rt::True.
    std::function<rt::Boolean(_Pill&, const pills::FieldArray&)> call;
    const char* table;
    const char* where;  // finds the row, "?" = element keyIndex
    std::vector<Column> columns;
};

// kQty is negative so the checks show a negative quantity is stored as passed, not clamped or
// dropped.
const int16_t kRefills = 4, kQty = -2;
const float kStoredCost = 19.95f;
// One-letter aliases keep each row of the case table short.
constexpr Kind C = Kind::Cleaned, F = Kind::NulFree, U = Kind::Unaltered;

// clang-format off
const StoreCase kStores[] = {
    {"AddPill", 12, nullptr, 0,
     [](_Pill& p, const pills::FieldArray& f) { return p.AddPill(f, kStamp, kRefills, kQty, kStoredCost); }, "tblPills",
     "PillID = ?",
     {{"PillID", U, 0}, {"PillName", C, 1}, {"PillNumber", C, 2}, {"Dosage", C, 3}, {"Schedule", C, 4},
      {"Pharmacy", C, 5}, {"Doctor", C, 6}, {"Notes", C, 7}, {"UserName", C, 8}, {"UserID", U, 9}, {"DocID", U, 10}}},
    {"UpdatePill", 12, "INSERT INTO tblPills (PillID) VALUES (?)", 0,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdatePill(f, kStamp, kRefills, kQty, kStoredCost); }, "tblPills",
     "PillID = ?",
     {{"PillID", U, 0}, {"PillName", C, 1}, {"PillNumber", C, 2}, {"Dosage", C, 3}, {"Schedule", C, 4},
      {"Pharmacy", C, 5}, {"Doctor", C, 6}, {"Notes", C, 7}, {"UserName", C, 8}, {"UserID", U, 9}, {"DocID", U, 10}}},
    {"UpdatePill into schedules", 12, "INSERT INTO tblDaily (PillID, DocID, UserID) VALUES (?, 'DR-7', 'User-7')", 0,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdatePill(f, kStamp, kRefills, kQty, kStoredCost); }, "tblDaily",
     "PillID = ?",
     {{"Med", F, 1}, {"Dosage", F, 3}, {"Schedule", F, 4}, {"Pharmacy", F, 5}, {"DocName", F, 6},
      {"UserName", F, 8}}},
    {"AddDoctor", 13, nullptr, 0, [](_Pill& p, const pills::FieldArray& f) { return p.AddDoctor(f); }, "tblDocs",
     "DocID = ?",
     {{"DocID", U, 0}, {"DocName", C, 1}, {"ClinicName", C, 2}, {"Address1", C, 3}, {"Address2", C, 4},
      {"City", C, 5}, {"State", C, 6}, {"Zip", C, 7}, {"Phone1", C, 8}, {"Phone2", C, 9}, {"Notes", C, 10},
      {"Email", C, 11}}},
    {"UpdateDoctor", 13, "INSERT INTO tblDocs (DocID) VALUES (?)", 0,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdateDoctor(f); }, "tblDocs", "DocID = ?",
     {{"DocID", U, 0}, {"DocName", C, 1}, {"ClinicName", C, 2}, {"Address1", C, 3}, {"Address2", C, 4},
      {"City", C, 5}, {"State", C, 6}, {"Zip", C, 7}, {"Phone1", C, 8}, {"Phone2", C, 9}, {"Notes", C, 10},
      {"Email", C, 11}}},
    {"UpdateDoctor into appointments", 13, "INSERT INTO tblAppts (DocID, ClinicName) VALUES (?, 'Kept')", 0,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdateDoctor(f); }, "tblAppts", "DocID = ?",
     {{"DocName", F, 1}}},
    {"AddAppt", 14, nullptr, 0, [](_Pill& p, const pills::FieldArray& f) { return p.AddAppt(f, kStamp); }, "tblAppts",
     "ApptID = ?",
     {{"ApptID", U, 0}, {"DocName", C, 1}, {"ClinicName", C, 2}, {"Address1", C, 3}, {"Address2", C, 4},
      {"City", C, 5}, {"Phone1", C, 6}, {"Phone2", C, 7}, {"ApptTime", C, 8}, {"Notes", C, 9}, {"UserName", C, 10},
      {"UserID", U, 11}, {"DocID", C, 12}}},
    {"UpdateAppt", 8, "INSERT INTO tblAppts (ApptID) VALUES (?)", 0,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdateAppt(f, kStamp); }, "tblAppts", "ApptID = ?",
     {{"ApptTime", C, 1}, {"Notes", C, 2}, {"DocName", U, 3}, {"UserName", C, 4}, {"UserID", U, 5},
      {"DocID", U, 6}}},
    {"AddUser", 5, nullptr, 3, [](_Pill& p, const pills::FieldArray& f) { return p.AddUser(f); }, "tblUsers",
     "UserID = ?", {{"LName", C, 0}, {"FName", C, 1}, {"FullName", C, 2}, {"UserID", U, 3}}},
    {"UpdateUser", 5, "INSERT INTO tblUsers (UserID) VALUES (?)", 3,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdateUser(f); }, "tblUsers", "UserID = ?",
     {{"LName", C, 0}, {"FName", C, 1}, {"FullName", C, 2}, {"UserID", U, 3}}},
    {"UpdateUser into medications", 5, "INSERT INTO tblPills (UserID) VALUES (?)", 3,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdateUser(f); }, "tblPills", "UserID = ?",
     {{"UserName", F, 2}}},
    {"AddOwner", 11, nullptr, 8, [](_Pill& p, const pills::FieldArray& f) { return p.AddOwner(f); }, "tblOwner",
     "OwnerID = ?",
     {{"LName", C, 0}, {"FName", C, 1}, {"Address", C, 2}, {"City", C, 3}, {"State", C, 4}, {"Zip", C, 5},
      {"Email", C, 6}, {"FullName", C, 7}, {"OwnerID", U, 8}, {"Reminder", C, 9}}},
    {"AddOwner into users", 11, nullptr, 8, [](_Pill& p, const pills::FieldArray& f) { return p.AddOwner(f); },
     "tblUsers", "UserID = ?",
     {{"UserID", U, 8}, {"LName", F, 0}, {"FName", F, 1}, {"Reminder", F, 9}, {"FullName", F, 7}}},
    {"UpdateOwner", 10, "INSERT INTO tblOwner (OwnerID) VALUES (?)", 0,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdateOwner(f); }, "tblOwner", "1 = 1",
     {{"LName", C, 0}, {"FName", C, 1}, {"Address", C, 2}, {"City", C, 3}, {"State", C, 4}, {"Zip", C, 5},
      {"Email", C, 6}, {"FullName", C, 7}, {"Reminder", U, 8}}},
    {"UpdateOwner into users", 10, "INSERT INTO tblUsers (UserID) VALUES ('Cvn-0')", 0,
     [](_Pill& p, const pills::FieldArray& f) { return p.UpdateOwner(f); }, "tblUsers", "UserID = 'Cvn-0'",
     {{"LName", F, 0}, {"FName", F, 1}, {"FullName", F, 7}, {"Reminder", U, 8}}},
};
// clang-format on

QString expected(const pills::FieldArray& f, const Column& c) {
    // Picks the expected text for one column. For example, {"PillName", C, 1} expects
    // cleanedOf(f[1]), while {"PillID", U, 0} expects f[0] exactly.
    switch (c.kind) {
    case Kind::Cleaned: return cleanedOf(f[c.index]);
    case Kind::NulFree: return nulFreeOf(f[c.index]);
    case Kind::Unaltered: return f[c.index];
    }
    // Gives an empty string after the switch so every path returns a value.
    return {};
}

// Each case gets a fresh Folder and responder, so no rows or boxes carry over between cases. A
// case passes when the call returns True, leaves its argument array unchanged, shows no boxes,
// yields exactly one matching row, and every listed column holds its expected text.
TEST(StoreMembers, StoreEachTextAsItsKindAndLeaveTheCallersArrayAlone) {
    for (const StoreCase& c : kStores) {
        Folder folder;
        ui::ScriptedResponder responder;
        const pills::FieldArray f = awkwardFields(c.size);
        // Copy taken before the call so the later comparison catches any change the member makes
        // to the caller's array.
        const pills::FieldArray copy = f;
        const QString where = c.where;
        // A where with "?" binds the keyIndex element: AddUser binds f[3]. "1 = 1" and the literal
        // 'Cvn-0' bind nothing, so the key list is empty.
        const QStringList key = where.contains('?') ? QStringList{f[c.keyIndex]} : QStringList{};
        // The seed uses the same binding rule. Add cases have no seed and start from empty tables.
        // The "UpdateOwner into users" seed has no "?" and inserts the literal 'Cvn-0' user row.
        if (c.seed) folder.exec(c.seed, QString(c.seed).contains('?') ? QStringList{f[c.keyIndex]} : QStringList{});
        const pills::PillPtr pill = folder.pill();
        ASSERT_EQ(c.call(*pill, f), rt::True) << c.member;
        EXPECT_EQ(f, copy) << c.member;
        // The scripted responder must have recorded no boxes, so a successful store raises no
        // message.
        EXPECT_TRUE(responder.boxes().empty()) << c.member;
        // Exactly one row: the member neither added a duplicate nor missed the row. This also
        // keeps each single-cell read below unambiguous.
        ASSERT_EQ(folder.count(c.table, where, key), 1) << c.member;
        for (const Column& col : c.columns) {
            // Reads one column of the found row with the same key. For example, "SELECT PillName
            // FROM tblPills WHERE PillID = ?" is bound to f[0].
            const Cell cell = folder.cell(QString("SELECT ") + col.name + " FROM " + c.table + " WHERE " + where, key);
            EXPECT_EQ(cell.text, expected(f, col)) << c.member << "." << col.name;
        }
    }
}

// AddReminder takes 42 elements, and each named column must hold the element at the same index
// with no cleaning. Index 37 has no text column because that element becomes the numeric
// RefillDate, which is checked separately.
TEST(StoreMembers, ScheduleStoresEveryElementUnalteredInItsColumn) {
    static const char* const kColumns[42] = {
        "UserName", "Med",  "Dosage",  "Schedule", "Sun",   "Mon",     "Tue",    "Wed",    "Thu",  "Fri", "Sat",
        "AM12",     "AM1",  "AM2",     "AM3",      "AM4",   "AM5",     "AM6",    "AM7",    "AM8",  "AM9", "AM10",
        "AM11",     "PM12", "PM1",     "PM2",      "PM3",   "PM4",     "PM5",    "PM6",    "PM7",  "PM8", "PM9",
        "PM10",     "PM11", "DocName", "Pharmacy", nullptr, "DailyID", "PillID", "UserID", "DocID"};
    Folder folder;
    pills::FieldArray f = awkwardFields(42);
    // Element 37 must be a date text, since the test expects RefillDate to be the julian day of
    // 2026-03-09.
    f[37] = "3/9/2026";
    const pills::FieldArray copy = f;
    const pills::PillPtr pill = folder.pill();
    ASSERT_EQ(pill->AddReminder(f, kQty), rt::True);
    EXPECT_EQ(f, copy);
    for (int i = 0; i < 42; ++i) {
        // Skips index 37, the date element.
        if (!kColumns[i]) continue;
        EXPECT_EQ(folder.text(QString("SELECT ") + kColumns[i] + " FROM tblDaily"), f[i]) << kColumns[i];
    }
    EXPECT_EQ(folder.cell("SELECT RefillDate FROM tblDaily").number, rt::Date::fromYmd(2026, 3, 9).julianDay());
    // Qty comes from AddReminder's second argument, here -2.
    EXPECT_EQ(folder.cell("SELECT Qty FROM tblDaily").number, kQty);
    // AddReminder sets no PillName, so that column stays null.
    EXPECT_TRUE(folder.cell("SELECT PillName FROM tblDaily").null);
}

TEST(StoreMembers, NumbersAndDatesAreStoredAsPassed) {
    Folder folder;
    const pills::PillPtr pill = folder.pill();
    pills::FieldArray f = awkwardFields(12);
    // Key "M-1" lets the schedule row inserted later be reached by UpdatePill.
    f[0] = "M-1";
    ASSERT_EQ(pill->AddPill(f, kStamp, kRefills, kQty, kStoredCost), rt::True);
    EXPECT_EQ(folder.cell("SELECT Refills FROM tblPills").number, kRefills);
    EXPECT_EQ(folder.cell("SELECT Qty FROM tblPills").number, kQty);
    EXPECT_FLOAT_EQ(float(folder.cell("SELECT Cost FROM tblPills").number), kStoredCost);
    EXPECT_DOUBLE_EQ(folder.cell("SELECT RefillDate FROM tblPills").number, kStamp.julianDay());  // time of day kept

    // A schedule row for M-1, so UpdatePill has a tblDaily row to copy the new refill date and
    // quantity into.
    folder.exec("INSERT INTO tblDaily (PillID) VALUES ('M-1')");
    const rt::Date later = rt::Date::fromYmd(2026, 4, 1);
    // New values: refills 1, quantity 6, cost 2.5. The schedule row gets the date and quantity,
    // and tblPills gets the refill count.
    ASSERT_EQ(pill->UpdatePill(f, later, 1, 6, 2.5f), rt::True);
    EXPECT_EQ(folder.cell("SELECT RefillDate FROM tblDaily").number, later.julianDay());
    EXPECT_EQ(folder.cell("SELECT Qty FROM tblDaily").number, 6);
    EXPECT_EQ(folder.cell("SELECT Refills FROM tblPills").number, 1);

    // Key "A-1", which UpdateAppt later finds through u[0].
    pills::FieldArray a = awkwardFields(14);
    a[0] = "A-1";
    ASSERT_EQ(pill->AddAppt(a, kStamp), rt::True);
    EXPECT_DOUBLE_EQ(folder.cell("SELECT ApptDate FROM tblAppts").number, kStamp.julianDay());
    // UpdateAppt's layout: 0 ApptID, 1 ApptTime, 2 Notes, 3 DocName, 4 UserName, 5 UserID, 6
    // DocID. ClinicName is not among them, so the saved clinic must survive.
    pills::FieldArray u{"A-1", "9:00", "n", "Dr. New", "U", "User-2", "DR-2", ""};
    ASSERT_EQ(pill->UpdateAppt(u, later), rt::True);
    EXPECT_EQ(folder.cell("SELECT ApptDate FROM tblAppts").number, later.julianDay());
    EXPECT_EQ(folder.text("SELECT ClinicName FROM tblAppts"), cleanedOf(a[2]));  // kept as saved
}

// With the clock pinned, Add members write AddDate as nowStored() to the second. The users row
// that AddOwner creates gets no AddDate, and AddUser leaves ModDate and Reminder null.
TEST(StoreMembers, AddAndModifyDatesAreTheClockToTheSecond) {
    fixClock();
    Folder folder;
    ui::ScriptedResponder responder;
    const pills::PillPtr pill = folder.pill();
    const double stamp = nowStored().julianDay();
    // Eleven elements, with 'Cvn-0' at index 8 as both the owner key and the copied user's key,
    // and "YES" at index 9 as Reminder.
    ASSERT_EQ(pill->AddOwner({"L", "F", "a", "c", "S", "Z", "e", "F L", "Cvn-0", "YES", ""}), rt::True);
    EXPECT_DOUBLE_EQ(folder.cell("SELECT AddDate FROM tblOwner").number, stamp);
    EXPECT_TRUE(folder.cell("SELECT AddDate FROM tblUsers WHERE UserID = 'Cvn-0'").null);
    ASSERT_EQ(pill->AddUser({"Doe", "Jo", "Jo Doe", "User-2", ""}), rt::True);
    EXPECT_DOUBLE_EQ(folder.cell("SELECT AddDate FROM tblUsers WHERE UserID = 'User-2'").number, stamp);
    EXPECT_TRUE(folder.cell("SELECT ModDate FROM tblUsers WHERE UserID = 'User-2'").null);
    EXPECT_TRUE(folder.cell("SELECT Reminder FROM tblUsers WHERE UserID = 'User-2'").null);

    // Clock moved one hour on; the expected modify date is nowStored()'s julian day plus 1/24, one
    // hour as a fraction of a day.
    fixClock(kNow.addSecs(3600));
    const double later = nowStored().julianDay() + 1.0 / 24;
    ASSERT_EQ(pill->UpdateUser({"Doe", "Jon", "Jon Doe", "User-2", ""}), rt::True);
    EXPECT_DOUBLE_EQ(folder.cell("SELECT ModDate FROM tblUsers WHERE UserID = 'User-2'").number, later);
    // UpdateOwner takes ten elements with Reminder at index 8 and no key. It must stamp ModDate on
    // both the owner and the 'Cvn-0' user and copy Reminder "NO", while the owner's AddDate stays
    // at the first stamp.
    ASSERT_EQ(pill->UpdateOwner({"L", "F", "a", "c", "S", "Z", "e", "F L", "NO", ""}), rt::True);
    EXPECT_DOUBLE_EQ(folder.cell("SELECT ModDate FROM tblOwner").number, later);
    EXPECT_DOUBLE_EQ(folder.cell("SELECT ModDate FROM tblUsers WHERE UserID = 'Cvn-0'").number, later);
    EXPECT_EQ(folder.text("SELECT Reminder FROM tblUsers WHERE UserID = 'Cvn-0'"), "NO");
    EXPECT_DOUBLE_EQ(folder.cell("SELECT AddDate FROM tblOwner").number, stamp);
    // Restores the clock so the pinned time does not carry into later tests.
    restoreClock();
}

// ---- copies kept in step, and those left alone ----

TEST(StoreCopies, RenamingAPhysicianReachesItsRowsByKeyOnly) {
    // Two physicians have copies of their name in three tables; renaming DR-1 must change only the
    // rows keyed DR-1, whatever name they held.
    Folder folder;
    for (const char* t : {"tblPills", "tblDaily", "tblAppts"}) {
        // tblPills names the physician column Doctor; tblDaily and tblAppts call it DocName.
        const QString col = QString(t) == "tblPills" ? "Doctor" : "DocName";
        folder.exec(QString("INSERT INTO ") + t + " (DocID, " + col + ") VALUES ('DR-1', 'Old')");
        folder.exec(QString("INSERT INTO ") + t + " (DocID, " + col + ") VALUES ('DR-2', 'Old')");
    }
    folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-1', 'Old')");
    folder.exec("INSERT INTO tblDocs (DocID, DocName) VALUES ('DR-2', 'Old')");
    const pills::PillPtr pill = folder.pill();
    // The name has outer spaces and a single quote. tblDocs must store the cleaned "O'Neil", while
    // the copies in the other tables keep the text exactly as given, spaces included.
    pills::FieldArray f{"DR-1", " O'Neil ", "Clinic", "", "", "", "", "", "", "", "", "", ""};
    ASSERT_EQ(pill->UpdateDoctor(f), rt::True);
    EXPECT_EQ(folder.text("SELECT DocName FROM tblDocs WHERE DocID = 'DR-1'"), "O'Neil");
    EXPECT_EQ(folder.text("SELECT Doctor FROM tblPills WHERE DocID = 'DR-1'"), " O'Neil ");
    EXPECT_EQ(folder.text("SELECT DocName FROM tblDaily WHERE DocID = 'DR-1'"), " O'Neil ");
    EXPECT_EQ(folder.text("SELECT DocName FROM tblAppts WHERE DocID = 'DR-1'"), " O'Neil ");
    // Each count confirms the DR-2 row in that table still reads 'Old'.
    EXPECT_EQ(folder.count("tblDocs", "DocName = 'Old'"), 1);
    EXPECT_EQ(folder.count("tblPills", "Doctor = 'Old' AND DocID = 'DR-2'"), 1);
    EXPECT_EQ(folder.count("tblDaily", "DocName = 'Old' AND DocID = 'DR-2'"), 1);
    EXPECT_EQ(folder.count("tblAppts", "DocName = 'Old' AND DocID = 'DR-2'"), 1);
    // A key no physician has changes nothing and is no failure.
    f[0] = "DR-9";
    EXPECT_EQ(pill->UpdateDoctor(f), rt::True);
    // Only the DR-2 schedule row still reads 'Old'; the unknown key added no rows and changed
    // none.
    EXPECT_EQ(folder.count("tblDaily", "DocName = 'Old'"), 1);
}

// Same rule for users: tblUsers stores the cleaned "Ann D'Arcy" without the trailing space, while
// UserName in all three copy tables keeps it, and User-2 rows are untouched.
TEST(StoreCopies, RenamingAUserReachesItsRowsByKeyOnly) {
    Folder folder;
    for (const char* t : {"tblPills", "tblDaily", "tblAppts"}) {
        folder.exec(QString("INSERT INTO ") + t + " (UserID, UserName) VALUES ('User-1', 'Old')");
        folder.exec(QString("INSERT INTO ") + t + " (UserID, UserName) VALUES ('User-2', 'Old')");
    }
    folder.exec("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-1', 'Old')");
    folder.exec("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-2', 'Old')");
    const pills::PillPtr pill = folder.pill();
    ASSERT_EQ(pill->UpdateUser({"D'Arcy", "Ann", "Ann D'Arcy ", "User-1", ""}), rt::True);
    EXPECT_EQ(folder.text("SELECT FullName FROM tblUsers WHERE UserID = 'User-1'"), "Ann D'Arcy");
    for (const char* t : {"tblPills", "tblDaily", "tblAppts"}) {
        EXPECT_EQ(folder.text(QString("SELECT UserName FROM ") + t + " WHERE UserID = 'User-1'"), "Ann D'Arcy ") << t;
        EXPECT_EQ(folder.text(QString("SELECT UserName FROM ") + t + " WHERE UserID = 'User-2'"), "Old") << t;
    }
    EXPECT_EQ(folder.text("SELECT FullName FROM tblUsers WHERE UserID = 'User-2'"), "Old");
}

// D-1 shares the pill key but has other physician and user keys, while D-2 shares those keys but
// not the pill key. Schedules are therefore found by PillID only, and their DocID and UserID are
// never overwritten.
TEST(StoreCopies, UpdatingAMedicationReachesItsSchedulesButNotTheirKeys) {
    Folder folder;
    folder.exec("INSERT INTO tblPills (PillID, DocID, UserID) VALUES ('M-1', 'DR-1', 'User-1')");
    folder.exec(
        "INSERT INTO tblDaily (DailyID, PillID, DocID, UserID, Med) VALUES ('D-1', 'M-1', 'DR-8', 'User-8', 'Old')");
    folder.exec(
        "INSERT INTO tblDaily (DailyID, PillID, DocID, UserID, Med) VALUES ('D-2', 'M-2', 'DR-1', 'User-1', 'Old')");
    const pills::PillPtr pill = folder.pill();
    // Layout used here: 1 name, 6 physician, 8 user name, 9 UserID, 10 DocID. tblPills gets the
    // cleaned "Aspirin" and the new keys DR-3 and User-3, while Med copies "Aspirin " unaltered.
    const pills::FieldArray f{"M-1",   "Aspirin ", "RX1", "Tablet", "Daily", "Corner",
                              "Dr. B", "",         "Ann", "User-3", "DR-3",  ""};
    ASSERT_EQ(pill->UpdatePill(f, rt::Date::fromYmd(2026, 5, 1), 2, 1, 3.0f), rt::True);
    EXPECT_EQ(folder.text("SELECT Med FROM tblDaily WHERE DailyID = 'D-1'"), "Aspirin ");
    EXPECT_EQ(folder.text("SELECT DocName FROM tblDaily WHERE DailyID = 'D-1'"), "Dr. B");
    EXPECT_EQ(folder.text("SELECT UserName FROM tblDaily WHERE DailyID = 'D-1'"), "Ann");
    // Concatenating both keys checks them in one read: "DR-8User-8" means neither was changed.
    EXPECT_EQ(folder.text("SELECT DocID || UserID FROM tblDaily WHERE DailyID = 'D-1'"), "DR-8User-8");
    EXPECT_EQ(folder.text("SELECT Med FROM tblDaily WHERE DailyID = 'D-2'"), "Old");
    EXPECT_EQ(folder.text("SELECT PillName FROM tblPills"), "Aspirin");
    EXPECT_EQ(folder.text("SELECT DocID || UserID FROM tblPills"), "DR-3User-3");
    // A key no medication has changes nothing and is no failure.
    pills::FieldArray other = f;
    other[0] = "M-9";
    EXPECT_EQ(pill->UpdatePill(other, rt::Date::fromYmd(2026, 5, 1), 2, 1, 3.0f), rt::True);
    // Still one medication row, so the unknown key inserted nothing.
    EXPECT_EQ(folder.count("tblPills"), 1);
}

// With no users row keyed 'Cvn-0', UpdateOwner still returns True, leaves the other user
// untouched, and creates no new users row.
TEST(StoreCopies, UpdatingTheOwnerWithoutItsUserRowStillSucceeds) {
    Folder folder;
    folder.exec("INSERT INTO tblOwner (OwnerID, FullName) VALUES ('Cvn-0', 'Old')");
    folder.exec("INSERT INTO tblUsers (UserID, FullName) VALUES ('User-2', 'Other')");
    const pills::PillPtr pill = folder.pill();
    ASSERT_EQ(pill->UpdateOwner({"L", "F", "", "", "", "", "", "F L", "YES", ""}), rt::True);
    EXPECT_EQ(folder.text("SELECT FullName FROM tblOwner"), "F L");
    EXPECT_EQ(folder.text("SELECT FullName FROM tblUsers"), "Other");
    EXPECT_EQ(folder.count("tblUsers"), 1);
}

// ---- what the reads find ----

QStringList column(const pills::RecordsetPtr& rs, const QString& name) {
    QStringList out;
    if (!rs) return {"<none>"};
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) out << rs->field(name).toString();
    return out;
}

// LoadReminder returns rows whose column for the given day holds 'YES'. A day with no such rows
// gives an empty, non-null result. Any text that is not exactly one of the seven abbreviations
// gives null: wrong case, a full name, an empty string, a leading space, or text with quotes.
TEST(StoreReads, ReminderDaysAreTheSevenExactTexts) {
    Folder folder;
    folder.exec("INSERT INTO tblDaily (DailyID, Sun, Mon) VALUES ('D-1', 'YES', 'NO')");
    folder.exec("INSERT INTO tblDaily (DailyID, Sun, Mon) VALUES ('D-2', 'NO', 'YES')");
    folder.exec("INSERT INTO tblDaily (DailyID, Sun, Sat) VALUES ('D-3', 'YES', 'YES')");
    const pills::PillPtr pill = folder.pill();
    EXPECT_EQ(column(pill->LoadReminder("Sun"), "DailyID"), QStringList({"D-1", "D-3"}));
    EXPECT_EQ(column(pill->LoadReminder("Mon"), "DailyID"), QStringList({"D-2"}));
    EXPECT_EQ(column(pill->LoadReminder("Sat"), "DailyID"), QStringList({"D-3"}));
    EXPECT_EQ(column(pill->LoadReminder("Wed"), "DailyID"), QStringList());
    for (const char* day : {"sun", "SUN", "Sunday", "", " Sun", "Sun' OR '1'='1"})
        EXPECT_FALSE(pill->LoadReminder(day)) << day;
}

// The clock is pinned two seconds before midnight, so the day is still c.today. An empty table
// must give a non-null recordset positioned at both bof and eof.
TEST(StoreReads, RefillsAreFoundByDayTodayAndTomorrow) {
    struct Case {
        QDate today;
        QDate tomorrow;
    };
    // An ordinary day, the end of a month into February, and the end of a year into the next year.
    const Case cases[] = {{{2026, 3, 5}, {2026, 3, 6}}, {{2026, 1, 31}, {2026, 2, 1}}, {{2026, 12, 31}, {2027, 1, 1}}};
    for (const Case& c : cases) {
        fixClock(QDateTime(c.today, QTime(23, 59, 58)));
        Folder folder;
        const pills::PillPtr pill = folder.pill();
        const pills::RecordsetPtr none = pill->RefreshRefillsToday();
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->eof() && none->bof());
        auto add = [&](const char* id, rt::Date d) {
            folder.exec(QString("INSERT INTO tblDaily (PillID, RefillDate) VALUES ('%1', %2)")
                            .arg(id)
                            .arg(d.julianDay(), 0, 'f', 8));
        };
        add("today", rt::Date::fromQDate(c.today));
        // Noon of today. The expected result omits it, so the today read matches midnight exactly
        // rather than any time that day.
        add("today with a time", rt::Date::fromSerial(rt::Date::fromQDate(c.today).serial() + 0.5));
        add("tomorrow", rt::Date::fromQDate(c.tomorrow));
        add("yesterday", rt::Date::fromQDate(c.today).addDays(-1));
        EXPECT_EQ(column(pill->RefreshRefillsToday(), "PillID"), QStringList({"today"}))
            << c.today.toString().toStdString();
        EXPECT_EQ(column(pill->RefreshRefillsTomorrow(), "PillID"), QStringList({"tomorrow"}));
    }
    restoreClock();
}

// At 00:00:05 on March 1, appointments from midnight on February 28 onward count as current. An
// offset of -1.0001 days is about 8.6 seconds before that midnight and is excluded. An offset of
// -1 is exactly midnight, and -0.1 is 21:36 that evening; both are included, as is +7.
TEST(StoreReads, CurrentAppointmentsStartAtTheBeginningOfYesterday) {
    fixClock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 5)));
    Folder folder;
    const rt::Date today = rt::Date::fromYmd(2026, 3, 1);
    auto add = [&](const char* id, double serial) {
        folder.exec(QString("INSERT INTO tblAppts (ApptID, ApptDate) VALUES ('%1', %2)")
                        .arg(id)
                        .arg(rt::Date::fromSerial(serial).julianDay(), 0, 'f', 8));
    };
    add("day before, late", today.serial() - 1.0001);
    add("yesterday, midnight", today.serial() - 1);
    add("yesterday, evening", today.serial() - 0.1);
    add("next week", today.serial() + 7);
    const pills::PillPtr pill = folder.pill();
    EXPECT_EQ(column(pill->RefreshAppts(), "ApptID"),
              QStringList({"yesterday, midnight", "yesterday, evening", "next week"}));
    restoreClock();
}

// Results from the read members must keep their column names and rows after the call returns.
TEST(StoreReads, ResultsCarryTheirColumnsAndStayReadableAfterTheCall) {
    Folder folder;
    // The doubled quote is an SQL escape, so the stored name is Dr. O'Hara and matches the
    // unescaped argument used below.
    folder.exec("INSERT INTO tblDocs (DocID, DocName, ClinicName) VALUES ('DR-1', 'Dr. O''Hara', 'North')");
    folder.exec("INSERT INTO tblDocs (DocID, DocName, ClinicName) VALUES ('DR-2', 'Dr. O''Hara', 'South')");
    folder.exec("INSERT INTO tblDocs (DocID, DocName, ClinicName) VALUES ('DR-3', 'Dr. Other', 'East')");
    folder.exec("INSERT INTO tblPills (PillID, UserName, UserID) VALUES ('M-1', 'Ann', 'User-1')");
    folder.exec("INSERT INTO tblPills (PillID, UserName, UserID) VALUES ('M-2', 'Ann', 'User-1')");
    const pills::PillPtr pill = folder.pill();
    // Both DR-1 and DR-2 share the name, so both clinics come back, North before South.
    EXPECT_EQ(column(pill->LoadApptDocs("Dr. O'Hara"), "ClinicName"), QStringList({"North", "South"}));
    EXPECT_EQ(column(pill->LoadApptDocs("Nobody"), "ClinicName"), QStringList());
    EXPECT_EQ(pill->LoadApptDocs("x")->fieldNames(), QStringList({"ClinicName", "Address1", "Address2", "City",
                                                                  "Phone1", "Phone2", "UserName", "UserID", "DocID"}));
    EXPECT_EQ(pill->LoadMedications()->fieldNames(),
              QStringList({"UserName", "PillName", "PillID", "Doctor", "Dosage", "Qty", "Dose", "DoseTimes",
                           "RefillDate", "Schedule", "Pharmacy", "DocID"}));
    // Two medication rows for User-1 yield a single user row.
    EXPECT_EQ(column(pill->LoadDailyUsers(), "UserID"), QStringList({"User-1"}));
    EXPECT_EQ(column(pill->LoadDocs(), "DocID").size(), 3);
    const pills::RecordsetPtr id = pill->FetchNewDocID();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->fieldNames(), QStringList({"NewDocID"}));
    // With three physicians stored, the new physician ID reads 3.
    EXPECT_EQ(id->field("NewDocID").toDouble(), 3);
}

}  // namespace
