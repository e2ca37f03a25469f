-- The medication database: six tables, no relationships enforced between them.
-- ID columns are autonumbers that rise and are never given out twice.
-- Dates are Julian day numbers (REAL); DATE holds a calendar date, DATETIME a date with time of day.
-- SMALLINT is a 16-bit whole number, SINGLE a 32-bit fractional number.
-- Texts compare without regard to case (NOCASE), all but the record keys, which the
-- program makes itself and looks up exactly. The program's connections compare NOCASE
-- texts in the user's language order; an index on such a column would store one
-- order and be read with another, so none is made.

CREATE TABLE tblPills (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PillID TEXT,
    PillName TEXT COLLATE NOCASE,
    PillNumber TEXT COLLATE NOCASE,
    Dosage TEXT COLLATE NOCASE,
    Qty SMALLINT,
    Schedule TEXT COLLATE NOCASE,
    DocID TEXT,
    Pharmacy TEXT COLLATE NOCASE,
    Doctor TEXT COLLATE NOCASE,
    Refills SMALLINT,
    Cost SINGLE,
    RefillDate DATE,
    UserName TEXT COLLATE NOCASE,
    UserID TEXT,
    Notes TEXT COLLATE NOCASE,
    Dose TEXT COLLATE NOCASE,
    DoseTimes TEXT COLLATE NOCASE
);

CREATE TABLE tblDaily (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DailyID TEXT,
    UserName TEXT COLLATE NOCASE,
    Med TEXT COLLATE NOCASE,
    Dosage TEXT COLLATE NOCASE,
    Schedule TEXT COLLATE NOCASE,
    Qty SMALLINT,
    Sun TEXT COLLATE NOCASE, Mon TEXT COLLATE NOCASE, Tue TEXT COLLATE NOCASE,
    Wed TEXT COLLATE NOCASE, Thu TEXT COLLATE NOCASE, Fri TEXT COLLATE NOCASE,
    Sat TEXT COLLATE NOCASE,
    AM12 TEXT COLLATE NOCASE, AM1 TEXT COLLATE NOCASE, AM2 TEXT COLLATE NOCASE,
    AM3 TEXT COLLATE NOCASE, AM4 TEXT COLLATE NOCASE, AM5 TEXT COLLATE NOCASE,
    AM6 TEXT COLLATE NOCASE, AM7 TEXT COLLATE NOCASE, AM8 TEXT COLLATE NOCASE,
    AM9 TEXT COLLATE NOCASE, AM10 TEXT COLLATE NOCASE, AM11 TEXT COLLATE NOCASE,
    PM12 TEXT COLLATE NOCASE, PM1 TEXT COLLATE NOCASE, PM2 TEXT COLLATE NOCASE,
    PM3 TEXT COLLATE NOCASE, PM4 TEXT COLLATE NOCASE, PM5 TEXT COLLATE NOCASE,
    PM6 TEXT COLLATE NOCASE, PM7 TEXT COLLATE NOCASE, PM8 TEXT COLLATE NOCASE,
    PM9 TEXT COLLATE NOCASE, PM10 TEXT COLLATE NOCASE, PM11 TEXT COLLATE NOCASE,
    DocName TEXT COLLATE NOCASE,
    Pharmacy TEXT COLLATE NOCASE,
    RefillDate DATE,
    DocID TEXT,
    UserID TEXT,
    PillID TEXT,
    PillName TEXT COLLATE NOCASE
);

CREATE TABLE tblDocs (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DocID TEXT,
    DocName TEXT COLLATE NOCASE,
    ClinicName TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    Zip TEXT COLLATE NOCASE,
    Phone1 TEXT COLLATE NOCASE,
    Phone2 TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Notes TEXT COLLATE NOCASE,
    UserName TEXT COLLATE NOCASE,
    UserID TEXT
);

CREATE TABLE tblUsers (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT,
    LName TEXT COLLATE NOCASE,
    FName TEXT COLLATE NOCASE,
    FullName TEXT COLLATE NOCASE,
    AddDate DATETIME,
    ModDate DATETIME,
    Reminder TEXT COLLATE NOCASE
);

CREATE TABLE tblAppts (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ApptID TEXT,
    DocName TEXT COLLATE NOCASE,
    ClinicName TEXT COLLATE NOCASE,
    Address1 TEXT COLLATE NOCASE,
    Address2 TEXT COLLATE NOCASE,
    DocID TEXT,
    City TEXT COLLATE NOCASE,
    Phone1 TEXT COLLATE NOCASE,
    Phone2 TEXT COLLATE NOCASE,
    ApptDate DATE,
    ApptTime TEXT COLLATE NOCASE,
    UserName TEXT COLLATE NOCASE,
    UserID TEXT,
    Notes TEXT COLLATE NOCASE
);

CREATE TABLE tblOwner (
    OwnerID TEXT,
    LName TEXT COLLATE NOCASE,
    FName TEXT COLLATE NOCASE,
    Address TEXT COLLATE NOCASE,
    City TEXT COLLATE NOCASE,
    State TEXT COLLATE NOCASE,
    Zip TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    FullName TEXT COLLATE NOCASE,
    Reminder TEXT COLLATE NOCASE,
    AddDate DATETIME,
    ModDate DATETIME
);

-- Lookups by record key.
CREATE INDEX ixPillsPillID ON tblPills (PillID);
CREATE INDEX ixPillsDocID ON tblPills (DocID);
CREATE INDEX ixPillsUserID ON tblPills (UserID);
CREATE INDEX ixDailyDailyID ON tblDaily (DailyID);
CREATE INDEX ixDailyPillID ON tblDaily (PillID);
CREATE INDEX ixDailyDocID ON tblDaily (DocID);
CREATE INDEX ixDailyUserID ON tblDaily (UserID);
CREATE INDEX ixDailyRefillDate ON tblDaily (RefillDate);
CREATE INDEX ixDocsDocID ON tblDocs (DocID);
CREATE INDEX ixUsersUserID ON tblUsers (UserID);
CREATE INDEX ixApptsApptID ON tblAppts (ApptID);
CREATE INDEX ixApptsDocID ON tblAppts (DocID);
CREATE INDEX ixApptsUserID ON tblAppts (UserID);

-- Beyond the six tables: each dose marked taken or skipped. Its own key rises and is never
-- given twice. A dose is its schedule, the day and the hour it was due (one row at most:
-- a second mark replaces the first); the schedule's user, medication and amounts are
-- copied at the mark, so that the history keeps the names it had when the schedule is
-- later changed or deleted.
CREATE TABLE tblDoses (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DailyID TEXT NOT NULL,
    UserID TEXT,
    UserName TEXT COLLATE NOCASE,
    PillID TEXT,
    PillName TEXT COLLATE NOCASE,
    Dosage TEXT COLLATE NOCASE,
    Qty SMALLINT,
    DoseDay DATE NOT NULL,
    DoseHour SMALLINT NOT NULL CHECK (DoseHour BETWEEN 0 AND 23),
    State TEXT NOT NULL CHECK (State IN ('TAKEN', 'SKIPPED')),
    Marked DATETIME NOT NULL,
    UNIQUE (DailyID, DoseDay, DoseHour)
);
CREATE INDEX ixDosesDoseDay ON tblDoses (DoseDay);
