-- The medication database: six tables, no relationships enforced between them.
-- ID columns are autonumbers that rise and are never given out twice.
-- Dates are Julian day numbers (REAL); DATE holds a calendar date, DATETIME a date with time of day.
-- SMALLINT is a 16-bit whole number, SINGLE a 32-bit fractional number.

CREATE TABLE tblPills (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PillID TEXT,
    PillName TEXT,
    PillNumber TEXT,
    Dosage TEXT,
    Qty SMALLINT,
    Schedule TEXT,
    DocID TEXT,
    Pharmacy TEXT,
    Doctor TEXT,
    Refills SMALLINT,
    Cost SINGLE,
    RefillDate DATE,
    UserName TEXT,
    UserID TEXT,
    Notes TEXT,
    Dose TEXT,
    DoseTimes TEXT
);

CREATE TABLE tblDaily (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DailyID TEXT,
    UserName TEXT,
    Med TEXT,
    Dosage TEXT,
    Schedule TEXT,
    Qty SMALLINT,
    Sun TEXT, Mon TEXT, Tue TEXT, Wed TEXT, Thu TEXT, Fri TEXT, Sat TEXT,
    AM12 TEXT, AM1 TEXT, AM2 TEXT, AM3 TEXT, AM4 TEXT, AM5 TEXT,
    AM6 TEXT, AM7 TEXT, AM8 TEXT, AM9 TEXT, AM10 TEXT, AM11 TEXT,
    PM12 TEXT, PM1 TEXT, PM2 TEXT, PM3 TEXT, PM4 TEXT, PM5 TEXT,
    PM6 TEXT, PM7 TEXT, PM8 TEXT, PM9 TEXT, PM10 TEXT, PM11 TEXT,
    DocName TEXT,
    Pharmacy TEXT,
    RefillDate DATE,
    DocID TEXT,
    UserID TEXT,
    PillID TEXT,
    PillName TEXT
);

CREATE TABLE tblDocs (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DocID TEXT,
    DocName TEXT,
    ClinicName TEXT,
    Address1 TEXT,
    Address2 TEXT,
    City TEXT,
    State TEXT,
    Zip TEXT,
    Phone1 TEXT,
    Phone2 TEXT,
    Email TEXT,
    Notes TEXT,
    UserName TEXT,
    UserID TEXT
);

CREATE TABLE tblUsers (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT,
    LName TEXT,
    FName TEXT,
    FullName TEXT,
    AddDate DATETIME,
    ModDate DATETIME,
    Reminder TEXT
);

CREATE TABLE tblAppts (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ApptID TEXT,
    DocName TEXT,
    ClinicName TEXT,
    Address1 TEXT,
    Address2 TEXT,
    DocID TEXT,
    City TEXT,
    Phone1 TEXT,
    Phone2 TEXT,
    ApptDate DATE,
    ApptTime TEXT,
    UserName TEXT,
    UserID TEXT,
    Notes TEXT
);

CREATE TABLE tblOwner (
    OwnerID TEXT,
    LName TEXT,
    FName TEXT,
    Address TEXT,
    City TEXT,
    State TEXT,
    Zip TEXT,
    Email TEXT,
    FullName TEXT,
    Reminder TEXT,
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
