// The members: each one is its statements and where their values come from; how a
// member runs (open, transaction, failure path) is its pattern's, in pill.cpp.
#include "store/pill.h"

#include "platform/runtime/date.h"

namespace pills {

// The name a record has in the database at the moment of the write, found by its key
// inside the write's transaction; the caller's text where no record has the key (one
// deleted since, or none chosen). Of two records with one key, the one of the caller's
// text. Takes three values: the key, then the caller's text twice.
#define NAME_NOW(column, table, key)                                        \
    "COALESCE((SELECT " column " FROM " table " WHERE " key " = ? AND " key \
    " <> '' "                                                               \
    "ORDER BY " column " = ? COLLATE BINARY DESC, ID LIMIT 1), ?)"
#define DOCTOR_NOW NAME_NOW("DocName", "tblDocs", "DocID")
#define USER_NOW NAME_NOW("FullName", "tblUsers", "UserID")
#define MEDICATION_NOW NAME_NOW("PillName", "tblPills", "PillID")

namespace {

// The highest number the table has given out. Its AUTOINCREMENT keeps that in the sequence
// table, also after the newest rows are deleted, so that a key is never given twice; the
// highest ID stands in where the sequence knows nothing of the table (never written) and in
// a file without a sequence table. Null for a table that never had a row.
FetchQuery highestNumber(const char* table, const char* field) {
    const QString t = QString::fromLatin1(table), f = QString::fromLatin1(field);
    return {QStringLiteral("SELECT MAX(COALESCE(seq, top), COALESCE(top, seq)) AS [%2] FROM (SELECT "
                           "(SELECT MAX(seq) FROM sqlite_sequence WHERE name = '%1' COLLATE NOCASE) AS seq, "
                           "(SELECT MAX(ID) FROM %1) AS top)")
                .arg(t, f),
            QStringLiteral("SELECT MAX(ID) AS [%2] FROM %1").arg(t, f)};
}

}  // namespace

// ---- medications and schedules ----

RecordsetPtr Pill::LoadReminder(const QString& strDay) {
    static const std::pair<const char*, const char*> kDays[] = {
        {"Sun", "SELECT DailyID FROM tblDaily WHERE Sun = 'YES';"},
        {"Mon", "SELECT DailyID FROM tblDaily WHERE Mon = 'YES';"},
        {"Tue", "SELECT DailyID FROM tblDaily WHERE Tue = 'YES';"},
        {"Wed", "SELECT DailyID FROM tblDaily WHERE Wed = 'YES';"},
        {"Thu", "SELECT DailyID FROM tblDaily WHERE Thu = 'YES';"},
        {"Fri", "SELECT DailyID FROM tblDaily WHERE Fri = 'YES';"},
        {"Sat", "SELECT DailyID FROM tblDaily WHERE Sat = 'YES';"},
    };
    for (const auto& [day, sql] : kDays)
        if (strDay == QLatin1String(day)) return read(sql);
    return nullptr;  // not one of the day texts: no query runs
}

RecordsetPtr Pill::LoadPills() { return read("SELECT * FROM tblPills;"); }
RecordsetPtr Pill::RefreshPills() { return read("SELECT PillID FROM tblPills;"); }
RecordsetPtr Pill::RefreshSchedules() { return read("SELECT DailyID FROM tblDaily;"); }

RecordsetPtr Pill::RefreshRefillsToday() {
    return read("SELECT PillID, PillName, RefillDate FROM tblDaily WHERE RefillDate = ?;", {Date::today()});
}

RecordsetPtr Pill::RefreshRefillsTomorrow() {
    return read("SELECT PillID, PillName, RefillDate FROM tblDaily WHERE RefillDate = ?;", {Date::today().addDays(1)});
}

RecordsetPtr Pill::LoadMedications() {
    // The physician's key last: a schedule takes the medication's own physician by it.
    return read(
        "SELECT UserName, PillName, PillID, Doctor, Dosage, Qty, Dose, DoseTimes, RefillDate, Schedule, "
        "Pharmacy, DocID FROM tblPills;");
}

RecordsetPtr Pill::LoadSchedules() { return read("SELECT * FROM tblDaily ORDER BY UserName;"); }
RecordsetPtr Pill::LoadDailyUsers() { return read("SELECT DISTINCT UserName,UserID FROM tblPills;"); }

RecordsetPtr Pill::FetchNewPillID() { return fetch("FetchNewPillID", highestNumber("tblPills", "NewPillID")); }
RecordsetPtr Pill::FetchNewDailyID() { return fetch("FetchNewDailyID", highestNumber("tblDaily", "NewDailyID")); }

Boolean Pill::AddPill(const FieldArray& strText, const Date& datDate, const int16_t& intRefills, const int16_t& intQty,
                      const float& sngCost) {
    // The physician's and the user's names as their keys have them now.
    return write({"AddPill"}, &strText,
                 {{"INSERT INTO tblPills (PillID, PillName, PillNumber, Dosage, Qty, Schedule, DocID, Pharmacy, "
                   "Doctor, Refills, Cost, RefillDate, UserName, UserID, Notes) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, " DOCTOR_NOW ", ?, ?, ?, " USER_NOW ", ?, ?);",
                   {unaltered(0), cleaned(1), cleaned(2), cleaned(3), value(intQty), cleaned(4), unaltered(10),
                    cleaned(5), unaltered(10), cleaned(6), cleaned(6), value(intRefills), value(sngCost),
                    value(datDate), unaltered(9), cleaned(8), cleaned(8), unaltered(9), cleaned(7)}}});
}

Boolean Pill::UpdatePill(const FieldArray& strText, const Date& datDate, const int16_t& intRefills,
                         const int16_t& intQty, const float& sngCost) {
    return write({"UpdatePill"}, &strText,
                 {{"UPDATE tblPills SET PillName = ?, PillNumber = ?, Dosage = ?, Qty = ?, Schedule = ?, "
                   "Pharmacy = ?, Doctor = " DOCTOR_NOW ", Refills = ?, Cost = ?, RefillDate = ?, "
                   "UserName = " USER_NOW ", UserID = ?, DocID = ?, Notes = ? WHERE PillID = ?;",
                   {cleaned(1), cleaned(2), cleaned(3), value(intQty), cleaned(4), cleaned(5), unaltered(10),
                    cleaned(6), cleaned(6), value(intRefills), value(sngCost), value(datDate), unaltered(9), cleaned(8),
                    cleaned(8), unaltered(9), unaltered(10), cleaned(7), unaltered(0)}},
                  // The medication's copies in its schedules, found by its key alone.
                  {"UPDATE tblDaily SET Med = ?, Dosage = ?, Qty = ?, Schedule = ?, Pharmacy = ?, "
                   "DocName = " DOCTOR_NOW ", RefillDate = ?, UserName = " USER_NOW " WHERE PillID = ?;",
                   {nulFree(1), nulFree(3), value(intQty), nulFree(4), nulFree(5), unaltered(10), nulFree(6),
                    nulFree(6), value(datDate), unaltered(9), nulFree(8), nulFree(8), unaltered(0)}}});
}

Boolean Pill::AddReminder(const FieldArray& strText, const int16_t& intQty) {
    // The user's, the medication's and the physician's names as their keys have them now.
    Statement insert{
        "INSERT INTO tblDaily (DailyID, UserName, Med, Dosage, Schedule, Qty, "
        "Sun, Mon, Tue, Wed, Thu, Fri, Sat, "
        "AM12, AM1, AM2, AM3, AM4, AM5, AM6, AM7, AM8, AM9, AM10, AM11, "
        "PM12, PM1, PM2, PM3, PM4, PM5, PM6, PM7, PM8, PM9, PM10, PM11, "
        "DocName, Pharmacy, RefillDate, DocID, UserID, PillID) VALUES ("
        "?, " USER_NOW ", " MEDICATION_NOW
        ", ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " DOCTOR_NOW ", ?, ?, ?, ?, ?);",
        {unaltered(38), unaltered(40), unaltered(0), unaltered(0), unaltered(39), unaltered(1), unaltered(1),
         unaltered(2), unaltered(3), value(intQty)}};
    for (int i = 4; i <= 34; ++i) insert.params.push_back(unaltered(i));  // the weekdays, then the 24 hours
    for (Param p : {unaltered(41), unaltered(35), unaltered(35), unaltered(36), dateText(37), unaltered(41),
                    unaltered(40), unaltered(39)})
        insert.params.push_back(p);
    return write({"AddReminder", Extra::ErrorDetailBox, false}, &strText, {insert});
}

Boolean Pill::DeletePill(const QString& strID) {
    return remove("DELETE FROM tblPills WHERE PillID = ?;", "Delete this Medication Record?", strID);
}

Boolean Pill::DeleteSchedule(const QString& strID) {
    return remove("DELETE FROM tblDaily WHERE DailyID = ?;", "Delete this Schedule Record?", strID);
}

// ---- physicians and appointments ----

RecordsetPtr Pill::LoadDocs() { return read("SELECT DISTINCT DocName,DocID FROM tblDocs;"); }
RecordsetPtr Pill::LoadDoctors() { return read("SELECT DISTINCT * FROM tblDocs;"); }
RecordsetPtr Pill::RefreshDocs() { return read("SELECT DocID FROM tblDocs;"); }

RecordsetPtr Pill::LoadApptDocs(const QString& strDocName) {
    return read(
        "SELECT ClinicName, Address1, Address2, City, Phone1, Phone2, UserName, UserID, DocID "
        "FROM tblDocs WHERE DocName = ?;",
        {strDocName});
}

RecordsetPtr Pill::LoadAppts() { return read("SELECT * FROM tblAppts;"); }

RecordsetPtr Pill::RefreshAppts() {
    return read("SELECT ApptID FROM tblAppts WHERE ApptDate >= ?;", {Date::today().addDays(-1)});
}

RecordsetPtr Pill::FetchNewDocID() { return fetch("FetchNewDocID", highestNumber("tblDocs", "NewDocID")); }
RecordsetPtr Pill::FetchNewApptID() { return fetch("FetchNewApptID", highestNumber("tblAppts", "NewApptID")); }

Boolean Pill::AddDoctor(const FieldArray& strText) {
    return write({"AddDoctor"}, &strText,
                 {{"INSERT INTO tblDocs (DocID, DocName, ClinicName, Address1, Address2, City, State, Zip, Phone1, "
                   "Phone2, Email, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                   {unaltered(0), cleaned(1), cleaned(2), cleaned(3), cleaned(4), cleaned(5), cleaned(6), cleaned(7),
                    cleaned(8), cleaned(9), cleaned(11), cleaned(10)}}});
}

Boolean Pill::UpdateDoctor(const FieldArray& strText) {
    return write({"UpdateDoctor", Extra::ErrorDetailBox}, &strText,
                 {{"UPDATE tblDocs SET DocName = ?, ClinicName = ?, Address1 = ?, Address2 = ?, City = ?, "
                   "State = ?, Zip = ?, Phone1 = ?, Phone2 = ?, Email = ?, Notes = ? WHERE DocID = ?;",
                   {cleaned(1), cleaned(2), cleaned(3), cleaned(4), cleaned(5), cleaned(6), cleaned(7), cleaned(8),
                    cleaned(9), cleaned(11), cleaned(10), unaltered(0)}},
                  // The copies of the name, by the physician's key.
                  {"UPDATE tblPills SET Doctor = ? WHERE DocID = ?;", {nulFree(1), unaltered(0)}},
                  {"UPDATE tblDaily SET DocName = ? WHERE DocID = ?;", {nulFree(1), unaltered(0)}},
                  {"UPDATE tblAppts SET DocName = ? WHERE DocID = ?;", {nulFree(1), unaltered(0)}}});
}

Boolean Pill::AddAppt(const FieldArray& strText, const Date& datDate) {
    // The physician's and the user's names as their keys have them now.
    return write({"AddAppt"}, &strText,
                 {{"INSERT INTO tblAppts (ApptID, DocName, ClinicName, Address1, Address2, DocID, City, Phone1, "
                   "Phone2, ApptDate, ApptTime, UserName, UserID, Notes) "
                   "VALUES (?, " DOCTOR_NOW ", ?, ?, ?, ?, ?, ?, ?, ?, ?, " USER_NOW ", ?, ?);",
                   {unaltered(0), cleaned(12), cleaned(1), cleaned(1), cleaned(2), cleaned(3), cleaned(4), cleaned(12),
                    cleaned(5), cleaned(6), cleaned(7), value(datDate), cleaned(8), unaltered(11), cleaned(10),
                    cleaned(10), unaltered(11), cleaned(9)}}});
}

Boolean Pill::UpdateAppt(const FieldArray& strText, const Date& datDate) {
    return write({"UpdateAppt"}, &strText,
                 {{"UPDATE tblAppts SET ApptDate = ?, ApptTime = ?, Notes = ?, UserName = " USER_NOW ", UserID = ?, "
                   "DocID = ?, DocName = " DOCTOR_NOW " WHERE ApptID = ?;",
                   {value(datDate), cleaned(1), cleaned(2), unaltered(5), cleaned(4), cleaned(4), unaltered(5),
                    unaltered(6), unaltered(6), unaltered(3), unaltered(3), unaltered(0)}}});
}

Boolean Pill::DeleteDoctor(const QString& strID) {
    return remove("DELETE FROM tblDocs WHERE DocID = ?;", "Delete this Physician Record?", strID);
}

Boolean Pill::DeleteAppt(const QString& strID) {
    return remove("DELETE FROM tblAppts WHERE ApptID = ?;", "Delete this Appointment Record?", strID);
}

// ---- users and the owner ----

RecordsetPtr Pill::LoadUsers() { return read("SELECT DISTINCT * FROM tblUsers;"); }
RecordsetPtr Pill::LoadOwner() { return read("SELECT * FROM tblOwner;"); }
RecordsetPtr Pill::FetchNewUserID() { return fetch("FetchNewUserID", highestNumber("tblUsers", "NewUserID")); }

Boolean Pill::AddUser(const FieldArray& strText) {
    return write({"AddUser", Extra::LibraryErrorBox}, &strText,
                 {{"INSERT INTO tblUsers (UserID, LName, FName, FullName, AddDate) VALUES (?, ?, ?, ?, ?);",
                   {unaltered(3), cleaned(0), cleaned(1), cleaned(2), now()}}});
}

Boolean Pill::UpdateUser(const FieldArray& strText) {
    return write({"UpdateUser", Extra::LibraryErrorBox, true, LogTitle::Short}, &strText,
                 {{"UPDATE tblUsers SET LName = ?, FName = ?, FullName = ?, ModDate = ? WHERE UserID = ?;",
                   {cleaned(0), cleaned(1), cleaned(2), now(), unaltered(3)}},
                  // The copies of the full name, by the user's key.
                  {"UPDATE tblDaily SET UserName = ? WHERE UserID = ?;", {nulFree(2), unaltered(3)}},
                  {"UPDATE tblAppts SET UserName = ? WHERE UserID = ?;", {nulFree(2), unaltered(3)}},
                  {"UPDATE tblPills SET UserName = ? WHERE UserID = ?;", {nulFree(2), unaltered(3)}}});
}

Boolean Pill::DeleteUser(const QString& strID) {
    return remove("DELETE FROM tblUsers WHERE UserID = ?;", "Delete this User Record?", strID);
}

Boolean Pill::AddOwner(const FieldArray& strText) {
    // The database holds one owner: a second first use (an owner read that failed for
    // another reason than an empty table) writes nothing and fails.
    return write({"AddOwner", Extra::LibraryErrorBox}, &strText,
                 {{"INSERT INTO tblOwner (OwnerID, LName, FName, Address, City, State, Zip, Email, FullName, "
                   "Reminder, AddDate) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                   "WHERE NOT EXISTS (SELECT * FROM tblOwner);",
                   {unaltered(8), cleaned(0), cleaned(1), cleaned(2), cleaned(3), cleaned(4), cleaned(5), cleaned(6),
                    cleaned(7), cleaned(9), now()},
                   "The owner profile exists already; a second one is not added."},
                  // The owner is a user too; that row has no AddDate.
                  {"INSERT INTO tblUsers (UserID, LName, FName, Reminder, FullName) VALUES (?, ?, ?, ?, ?);",
                   {unaltered(8), nulFree(0), nulFree(1), nulFree(9), nulFree(7)}}});
}

Boolean Pill::UpdateOwner(const FieldArray& strText) {
    return write({"UpdateOwner", Extra::LibraryErrorBox, true, LogTitle::Short}, &strText,
                 {// The one owner row: no condition.
                  {"UPDATE tblOwner SET LName = ?, FName = ?, Address = ?, City = ?, State = ?, Zip = ?, Email = ?, "
                   "FullName = ?, Reminder = ?, ModDate = ?;",
                   {cleaned(0), cleaned(1), cleaned(2), cleaned(3), cleaned(4), cleaned(5), cleaned(6), cleaned(7),
                    unaltered(8), now()}},
                  {"UPDATE tblUsers SET LName = ?, FName = ?, FullName = ?, Reminder = ?, ModDate = ? "
                   "WHERE UserID = ?;",
                   {nulFree(0), nulFree(1), nulFree(7), unaltered(8), now(), value(QStringLiteral("Cvn-0"))}}});
}

}  // namespace pills
