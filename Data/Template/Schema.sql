-- The tables of every competition and catalogue file, in the order of the exchange document.
--
-- Declared types carry what the program reads of a field: INTEGER (32 bits), SMALLINT (16 bits),
-- DOUBLE, BOOLEAN (-1 and 0), DATETIME (day numbers from 30 December 1899, the time of day as
-- the fraction), TEXT(n) with its maximum length and LONGTEXT for texts without one. Every
-- text compares without regard to letter case (NOCASE, which each connection replaces by the
-- full case fold).
--
-- Keys are AUTOINCREMENT so that a deleted row's key is never given to another row; only the
-- formula identifier (forPk) and the single competition row (comPk 1) are set by the program.
-- Indexes are on whole numbers only: an index on a text would be ordered by our case fold, which
-- other SQLite tools do not have. The searches of names and IDs are narrowed by keys that the
-- program keeps beside the file for each connection it opens (SearchIndex.cpp): the file holds
-- no index, collation or function of the program's own.

CREATE TABLE tblAttribute (
    attPk INTEGER PRIMARY KEY AUTOINCREMENT,
    attName TEXT(50) COLLATE NOCASE
);

CREATE TABLE tblAttributeValue (
    avaPk INTEGER PRIMARY KEY AUTOINCREMENT,
    attPk INTEGER,
    avaValue TEXT(50) COLLATE NOCASE
);
CREATE INDEX idxAttributeValueAttribute ON tblAttributeValue (attPk);

CREATE TABLE tblGeoDate (
    gedPk INTEGER PRIMARY KEY AUTOINCREMENT,
    gedName TEXT(50) COLLATE NOCASE,
    gedEllipsoid TEXT(50) COLLATE NOCASE,
    gedDelta DOUBLE,
    gedDelta1f DOUBLE,
    gedDeltaX DOUBLE,
    gedDeltaY DOUBLE,
    gedDeltaZ DOUBLE
);

CREATE TABLE tblNation (
    natPk INTEGER PRIMARY KEY AUTOINCREMENT,
    natName TEXT(50) COLLATE NOCASE,
    natCode2 TEXT(2) COLLATE NOCASE,
    natCode3 TEXT(3) COLLATE NOCASE,
    natNumber INTEGER
);

CREATE TABLE tblOrigin (
    oriPk INTEGER PRIMARY KEY AUTOINCREMENT,
    natPk INTEGER,
    oriRegion TEXT(50) COLLATE NOCASE,
    oriRegionShort TEXT(10) COLLATE NOCASE
);
CREATE INDEX idxOriginNation ON tblOrigin (natPk);

-- trnID holds the waypoint name when a waypoint file is imported, so it is as long as trnName.
CREATE TABLE tblTurnpoint (
    trnPk INTEGER PRIMARY KEY AUTOINCREMENT,
    trnName TEXT(50) COLLATE NOCASE,
    trnID TEXT(50) COLLATE NOCASE,
    trnPositionType TEXT(3) COLLATE NOCASE,
    trnPositionLatitudeDecimal DOUBLE,
    trnPositionLatitudeDirection TEXT(1) COLLATE NOCASE,
    trnPositionLongitudeDecimal DOUBLE,
    trnPositionLongitudeDirection TEXT(1) COLLATE NOCASE,
    trnPositionEastings DOUBLE,
    trnPositionNorthings DOUBLE,
    trnPositionAltitude INTEGER,
    trnPositionMapZone SMALLINT,
    geoPk INTEGER,
    oriPk INTEGER,
    trnPositionLatitudeDegree DOUBLE,
    trnPositionLatitudeMinute DOUBLE,
    trnPositionLatitudeSecond DOUBLE,
    trnPositionLongitudeDegree DOUBLE,
    trnPositionLongitudeMinute DOUBLE,
    trnPositionLongitudeSecond DOUBLE
);

CREATE TABLE tblManufacturer (
    manPk INTEGER PRIMARY KEY AUTOINCREMENT,
    manName TEXT(50) COLLATE NOCASE
);

CREATE TABLE tblGlider (
    gliPk INTEGER PRIMARY KEY AUTOINCREMENT,
    gliName TEXT(50) COLLATE NOCASE,
    gliFAIClass INTEGER,
    manPk INTEGER
);
CREATE INDEX idxGliderManufacturer ON tblGlider (manPk);

CREATE TABLE tblReportString (
    rstPk INTEGER PRIMARY KEY AUTOINCREMENT,
    rstCategory TEXT(10) COLLATE NOCASE,
    rstText TEXT(255) COLLATE NOCASE
);

CREATE TABLE tblFormulaCompetition (
    forPk INTEGER PRIMARY KEY,
    forParameter LONGTEXT COLLATE NOCASE
);

CREATE TABLE tblCompetition (
    comPk INTEGER PRIMARY KEY,
    comName TEXT(100) COLLATE NOCASE,
    comLocation TEXT(100) COLLATE NOCASE,
    comDateFrom DATETIME,
    comDateTo DATETIME,
    comFAIClass INTEGER,
    comSponsor TEXT(100) COLLATE NOCASE,
    comSponsorGraphic TEXT(255) COLLATE NOCASE,
    comRange INTEGER,
    comMeetDirName TEXT(100) COLLATE NOCASE,
    comMeetDirAddress1 TEXT(100) COLLATE NOCASE,
    comMeetDirAddress2 TEXT(100) COLLATE NOCASE,
    comMeetDirCountry TEXT(50) COLLATE NOCASE,
    comMeetDirZipCity TEXT(100) COLLATE NOCASE,
    comMeetDirPhone TEXT(50) COLLATE NOCASE,
    comMeetDirMobile TEXT(50) COLLATE NOCASE,
    comMeetDirEMail TEXT(100) COLLATE NOCASE,
    comComment LONGTEXT COLLATE NOCASE,
    attPk1 INTEGER,
    attPk2 INTEGER,
    attPk3 INTEGER,
    attPk4 INTEGER,
    comFinished BOOLEAN DEFAULT 0,
    comFormulaID INTEGER,
    comCatalogDatabase TEXT(255) COLLATE NOCASE,
    comPilotBirthdate BOOLEAN DEFAULT 0,
    comPilotNation BOOLEAN DEFAULT 0,
    comPilotRegion BOOLEAN DEFAULT 0,
    comPilotSign BOOLEAN DEFAULT 0,
    comPilotGlider BOOLEAN DEFAULT 0,
    comPilotSponsor BOOLEAN DEFAULT 0,
    comPilotRank BOOLEAN DEFAULT 0,
    comPilotID BOOLEAN DEFAULT 0
);

CREATE TABLE tblPilot (
    pilPk INTEGER PRIMARY KEY AUTOINCREMENT,
    pilIDGlobal TEXT(20) COLLATE NOCASE,
    pilFirstName TEXT(50) COLLATE NOCASE,
    pilLastName TEXT(50) COLLATE NOCASE,
    pilSex INTEGER,
    pilBirthday DATETIME,
    pilNumber INTEGER,
    gliPk INTEGER,
    oriPk INTEGER,
    pilSponsor TEXT(100) COLLATE NOCASE,
    pilRank INTEGER,
    pilAddress1 TEXT(100) COLLATE NOCASE,
    pilAddress2 TEXT(100) COLLATE NOCASE,
    pilAddressZIPCity TEXT(100) COLLATE NOCASE,
    pilAddressCountry TEXT(50) COLLATE NOCASE,
    pilAddressPhone TEXT(50) COLLATE NOCASE,
    pilAddressEMail TEXT(100) COLLATE NOCASE,
    pilAddressMobile TEXT(50) COLLATE NOCASE,
    pilComment LONGTEXT COLLATE NOCASE,
    avaPk1 INTEGER,
    avaPk2 INTEGER,
    avaPk3 INTEGER,
    avaPk4 INTEGER,
    pilCompetitionScore DOUBLE,
    pilCompetitionPlace INTEGER,
    pilTaskPlaceSum INTEGER
);

CREATE TABLE tblPilotAttribute (
    patPk INTEGER PRIMARY KEY AUTOINCREMENT,
    pilPk INTEGER,
    avaPk INTEGER
);
CREATE INDEX idxPilotAttributePilot ON tblPilotAttribute (pilPk);

CREATE TABLE tblFormulaTask (
    fotPk INTEGER PRIMARY KEY AUTOINCREMENT,
    fotFormulaID INTEGER,
    tasPk INTEGER,
    fotParameter LONGTEXT COLLATE NOCASE
);
CREATE INDEX idxFormulaTaskTask ON tblFormulaTask (tasPk);

-- A result row is created empty for every pilot and task; "NYP" is "not yet processed".
CREATE TABLE tblResult (
    resPk INTEGER PRIMARY KEY AUTOINCREMENT,
    pilPk INTEGER,
    tasPk INTEGER,
    resStatus TEXT(4) COLLATE NOCASE DEFAULT 'NYP',
    resTurnpointsReached INTEGER,
    resPositionType TEXT(3) COLLATE NOCASE,
    resPositionLatitudeDecimal DOUBLE,
    resPositionLatitudeDirection TEXT(1) COLLATE NOCASE,
    resPositionLatitudeDegree DOUBLE,
    resPositionLatitudeMinute DOUBLE,
    resPositionLatitudeSecond DOUBLE,
    resPositionLongitudeDecimal DOUBLE,
    resPositionLongitudeDirection TEXT(1) COLLATE NOCASE,
    resPositionLongitudeDegree DOUBLE,
    resPositionLongitudeMinute DOUBLE,
    resPositionLongitudeSecond DOUBLE,
    resPositionEastings DOUBLE,
    resPositionNorthings DOUBLE,
    resPositionCirceled DOUBLE,
    resPositionAbsolute DOUBLE,
    resPositionMapZone SMALLINT,
    geoPk INTEGER,
    resSSTime DATETIME,
    resESTime DATETIME,
    resEstimated BOOLEAN DEFAULT 0,
    resPenaltyValue DOUBLE,
    resPenaltyType INTEGER,
    resPenaltyValueAbsolute DOUBLE,
    resComment TEXT(255) COLLATE NOCASE,
    resDirectScore DOUBLE,
    resDirectPlace INTEGER,
    resTime DATETIME,
    resSpeed DOUBLE,
    resDistance DOUBLE,
    resDistanceReal DOUBLE,
    resReachedES BOOLEAN DEFAULT 0,
    resArrivalScore DOUBLE,
    resDepartureScore DOUBLE,
    resSpeedScore DOUBLE,
    resDistanceScore DOUBLE,
    resScore DOUBLE,
    resCommentCompute INTEGER,
    resPlaceES INTEGER,
    resPlace INTEGER
);
CREATE INDEX idxResultTask ON tblResult (tasPk);
CREATE INDEX idxResultPilot ON tblResult (pilPk);

CREATE TABLE tblTask (
    tasPk INTEGER PRIMARY KEY AUTOINCREMENT,
    tasDate DATETIME,
    tasName TEXT(50) COLLATE NOCASE,
    tasResultsType TEXT(10) COLLATE NOCASE,
    tasStartType TEXT(10) COLLATE NOCASE,
    tasTaskType TEXT(10) COLLATE NOCASE,
    tasPositionType TEXT(3) COLLATE NOCASE,
    tasDistance DOUBLE,
    tasSSDistance DOUBLE,
    tasSSOpen DATETIME,
    tasSSClose DATETIME,
    tasESClose DATETIME,
    tasNeedsComputing BOOLEAN DEFAULT 0,
    tasLastPilotFilter LONGTEXT COLLATE NOCASE,
    tasTopScore DOUBLE,
    tasTopSpeed DOUBLE,
    tasTopDistance DOUBLE,
    tasPilotsLaunched INTEGER,
    tasPilotsTotal INTEGER,
    tasPilotsGoal INTEGER,
    tasPilotsES INTEGER,
    tasPilotsLO INTEGER,
    tasRankWeight DOUBLE,
    tasRankInternational DOUBLE
);

CREATE TABLE tblTaskTurnpoint (
    ttpPk INTEGER PRIMARY KEY AUTOINCREMENT,
    tasPk INTEGER,
    trnPk INTEGER,
    ttpNr INTEGER,
    ttpNrText TEXT(50) COLLATE NOCASE,
    ttpTimeGateType TEXT(2) COLLATE NOCASE,
    ttpDistanceDiff DOUBLE,
    ttpDistanceTotal DOUBLE,
    ttpCircle DOUBLE,
    ttpAngle DOUBLE
);
CREATE INDEX idxTaskTurnpointTask ON tblTaskTurnpoint (tasPk);

CREATE TABLE tblTeamScoring (
    temPk INTEGER PRIMARY KEY AUTOINCREMENT,
    temWhereClause TEXT(255) COLLATE NOCASE,
    temName TEXT(100) COLLATE NOCASE,
    temPlace INTEGER,
    temScore DOUBLE,
    temTaskPlaceSum INTEGER
);

CREATE TABLE tblDatabaseInfo (
    dbiType INTEGER,
    dbiVersion INTEGER
);

-- The stored queries that take parameters, as SELECT texts with named parameters (":name");
-- the queries without parameters are views. Query names are plain ASCII, which every case fold
-- orders alike, so this one text key is safe to index.
CREATE TABLE sysQueryDefs (
    Name TEXT(64) PRIMARY KEY COLLATE NOCASE,
    SQL LONGTEXT NOT NULL
);
