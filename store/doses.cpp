// The dose members: the marks of doses taken or skipped, kept in tblDoses beside the six
// tables. Each member runs in its pattern (pill.cpp); a failed write logs its entry and
// shows the library error box, as the owner and user writes do.
#include "store/pill.h"

namespace pills {

namespace {

// The table as db/schema.sql makes it, for a database made before it.
constexpr const char* kCreateDoses =
    "CREATE TABLE IF NOT EXISTS tblDoses (\n"
    "    ID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "    DailyID TEXT NOT NULL,\n"
    "    UserID TEXT,\n"
    "    UserName TEXT COLLATE NOCASE,\n"
    "    PillID TEXT,\n"
    "    PillName TEXT COLLATE NOCASE,\n"
    "    Dosage TEXT COLLATE NOCASE,\n"
    "    Qty SMALLINT,\n"
    "    DoseDay DATE NOT NULL,\n"
    "    DoseHour SMALLINT NOT NULL CHECK (DoseHour BETWEEN 0 AND 23),\n"
    "    State TEXT NOT NULL CHECK (State IN ('TAKEN', 'SKIPPED')),\n"
    "    Marked DATETIME NOT NULL,\n"
    "    UNIQUE (DailyID, DoseDay, DoseHour)\n"
    ");";
constexpr const char* kIndexDoses = "CREATE INDEX IF NOT EXISTS ixDosesDoseDay ON tblDoses (DoseDay);";

#define DOSE_SCHEDULE_COLUMNS                                          \
    "SELECT ID, DailyID, UserID, UserName, PillID, Med, Dosage, Qty, " \
    "AM12, AM1, AM2, AM3, AM4, AM5, AM6, AM7, AM8, AM9, AM10, AM11, "  \
    "PM12, PM1, PM2, PM3, PM4, PM5, PM6, PM7, PM8, PM9, PM10, PM11 FROM tblDaily "
#define DOSE_SCHEDULE_ORDER " = 'YES' ORDER BY UserName, Med, ID;"

// One dose: its schedule's key, the day and the hour.
std::vector<Param> doseKey(const QString& id, const Date& day, int16_t hour) {
    return {value(id), value(day.dateOnly()), value(hour)};
}

}  // namespace

Boolean Pill::AddDoseTable() {
    // A database that cannot be read is left to the reads that follow, which say why; one
    // that has the table is left as it is.
    const RecordsetPtr found = read("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'tblDoses';");
    if (!found || !found->isOpen()) return rt::False;
    if (!found->eof()) return rt::True;
    return write({"AddDoseTable", Extra::LibraryErrorBox}, nullptr, {{kCreateDoses, {}}, {kIndexDoses, {}}});
}

RecordsetPtr Pill::LoadDaySchedules(const QString& strDay) {
    static const std::pair<const char*, const char*> kDays[] = {
        {"Sun", DOSE_SCHEDULE_COLUMNS "WHERE Sun" DOSE_SCHEDULE_ORDER},
        {"Mon", DOSE_SCHEDULE_COLUMNS "WHERE Mon" DOSE_SCHEDULE_ORDER},
        {"Tue", DOSE_SCHEDULE_COLUMNS "WHERE Tue" DOSE_SCHEDULE_ORDER},
        {"Wed", DOSE_SCHEDULE_COLUMNS "WHERE Wed" DOSE_SCHEDULE_ORDER},
        {"Thu", DOSE_SCHEDULE_COLUMNS "WHERE Thu" DOSE_SCHEDULE_ORDER},
        {"Fri", DOSE_SCHEDULE_COLUMNS "WHERE Fri" DOSE_SCHEDULE_ORDER},
        {"Sat", DOSE_SCHEDULE_COLUMNS "WHERE Sat" DOSE_SCHEDULE_ORDER},
    };
    for (const auto& [day, sql] : kDays)
        if (strDay == QLatin1String(day)) return read(sql);
    return nullptr;
}

RecordsetPtr Pill::LoadDoses(const Date& datFrom, const Date& datTo) {
    return read(
        "SELECT ID, DailyID, UserID, UserName, PillID, PillName, Dosage, Qty, DoseDay, DoseHour, State, "
        "Marked FROM tblDoses WHERE DoseDay >= ? AND DoseDay <= ? "
        "ORDER BY DoseDay, DoseHour, UserName, PillName, ID;",
        {datFrom.dateOnly(), datTo.dateOnly()});
}

Boolean Pill::MarkDose(const QString& strID, const Date& datDay, const int16_t& intHour, const QString& strState) {
    const std::vector<Param> key = doseKey(strID, datDay, intHour);
    // A mark there already takes the new state and time; otherwise the schedule's copies
    // are taken by its key. A dose whose schedule has gone can only be marked again.
    Statement update{"UPDATE tblDoses SET State = ?, Marked = ? WHERE DailyID = ? AND DoseDay = ? AND DoseHour = ?;",
                     {value(strState), now()}};
    update.params.insert(update.params.end(), key.begin(), key.end());
    Statement insert{
        "INSERT INTO tblDoses (DailyID, UserID, UserName, PillID, PillName, Dosage, Qty, DoseDay, DoseHour, "
        "State, Marked) SELECT DailyID, UserID, UserName, PillID, Med, Dosage, Qty, ?, ?, ?, ? "
        "FROM tblDaily WHERE DailyID = ? AND NOT EXISTS (SELECT * FROM tblDoses "
        "WHERE DailyID = ? AND DoseDay = ? AND DoseHour = ?) ORDER BY ID LIMIT 1;",
        {key[1], key[2], value(strState), now(), key[0]}};
    insert.params.insert(insert.params.end(), key.begin(), key.end());
    Statement check{"UPDATE tblDoses SET State = State WHERE DailyID = ? AND DoseDay = ? AND DoseHour = ?;", key,
                    "No schedule has that key."};
    return write({"MarkDose", Extra::LibraryErrorBox}, nullptr, {update, insert, check});
}

Boolean Pill::UnmarkDose(const QString& strID, const Date& datDay, const int16_t& intHour) {
    return write({"UnmarkDose", Extra::LibraryErrorBox}, nullptr,
                 {{"DELETE FROM tblDoses WHERE DailyID = ? AND DoseDay = ? AND DoseHour = ?;",
                   doseKey(strID, datDay, intHour)}});
}

}  // namespace pills
