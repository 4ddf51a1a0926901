-- The stored queries that the program opens by name. A data object of a type is built from the
-- query of the type's name: its fields are the query's columns in this order, the first being
-- the record's key. Joined tables are LEFT JOINs, so that a record whose reference is empty or
-- points to no row is still returned. Columns keep their table's names (an alias only where a
-- table is joined several times), because records are written back to the same-named columns.

CREATE VIEW doCompetition AS
SELECT tblCompetition.*,
       att1.attName AS attName1, att2.attName AS attName2, att3.attName AS attName3, att4.attName AS attName4,
       tblFormulaCompetition.forParameter
FROM tblCompetition
LEFT JOIN tblAttribute AS att1 ON att1.attPk = tblCompetition.attPk1
LEFT JOIN tblAttribute AS att2 ON att2.attPk = tblCompetition.attPk2
LEFT JOIN tblAttribute AS att3 ON att3.attPk = tblCompetition.attPk3
LEFT JOIN tblAttribute AS att4 ON att4.attPk = tblCompetition.attPk4
LEFT JOIN tblFormulaCompetition ON tblFormulaCompetition.forPk = tblCompetition.comFormulaID;

CREATE VIEW doGlider AS
SELECT tblGlider.*, tblManufacturer.manName
FROM tblGlider
LEFT JOIN tblManufacturer ON tblManufacturer.manPk = tblGlider.manPk;

CREATE VIEW doOrigin AS
SELECT tblOrigin.*, tblNation.natCode3
FROM tblOrigin
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk;

CREATE VIEW doReportString AS
SELECT tblReportString.* FROM tblReportString;

CREATE VIEW doAttribute AS
SELECT tblAttribute.* FROM tblAttribute;

CREATE VIEW doAttributeValue AS
SELECT tblAttributeValue.*, tblAttribute.attName
FROM tblAttributeValue
LEFT JOIN tblAttribute ON tblAttribute.attPk = tblAttributeValue.attPk;

CREATE VIEW doPilotAttribute AS
SELECT tblPilotAttribute.patPk, tblPilotAttribute.pilPk, tblPilotAttribute.avaPk,
       tblAttributeValue.attPk, tblAttribute.attName, tblAttributeValue.avaValue
FROM tblPilotAttribute
LEFT JOIN tblAttributeValue ON tblAttributeValue.avaPk = tblPilotAttribute.avaPk
LEFT JOIN tblAttribute ON tblAttribute.attPk = tblAttributeValue.attPk
ORDER BY tblPilotAttribute.pilPk, tblPilotAttribute.patPk;

-- attNameN are the names of the competition's attribute slots, avaValueN the pilot's values
-- in those slots.
CREATE VIEW doPilot AS
SELECT tblPilot.*,
       tblGlider.gliName, tblManufacturer.manName,
       tblOrigin.natPk, tblNation.natCode3, tblOrigin.oriRegion,
       att1.attName AS attName1, att2.attName AS attName2, att3.attName AS attName3, att4.attName AS attName4,
       ava1.avaValue AS avaValue1, ava2.avaValue AS avaValue2, ava3.avaValue AS avaValue3, ava4.avaValue AS avaValue4
FROM tblPilot
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
LEFT JOIN tblManufacturer ON tblManufacturer.manPk = tblGlider.manPk
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
LEFT JOIN tblCompetition ON tblCompetition.comPk = 1
LEFT JOIN tblAttribute AS att1 ON att1.attPk = tblCompetition.attPk1
LEFT JOIN tblAttribute AS att2 ON att2.attPk = tblCompetition.attPk2
LEFT JOIN tblAttribute AS att3 ON att3.attPk = tblCompetition.attPk3
LEFT JOIN tblAttribute AS att4 ON att4.attPk = tblCompetition.attPk4
LEFT JOIN tblAttributeValue AS ava1 ON ava1.avaPk = tblPilot.avaPk1
LEFT JOIN tblAttributeValue AS ava2 ON ava2.avaPk = tblPilot.avaPk2
LEFT JOIN tblAttributeValue AS ava3 ON ava3.avaPk = tblPilot.avaPk3
LEFT JOIN tblAttributeValue AS ava4 ON ava4.avaPk = tblPilot.avaPk4;

CREATE VIEW doTurnpoint AS
SELECT tblTurnpoint.*, tblOrigin.natPk, tblNation.natCode3, tblOrigin.oriRegion, tblGeoDate.gedName
FROM tblTurnpoint
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblTurnpoint.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
LEFT JOIN tblGeoDate ON tblGeoDate.gedPk = tblTurnpoint.geoPk;

-- The turnpoints of every task in course order, with the catalogue turnpoint's position.
CREATE VIEW doTaskTurnpoint AS
SELECT tblTaskTurnpoint.*,
       tblTurnpoint.trnID, tblTurnpoint.trnName, tblTurnpoint.trnPositionType,
       tblTurnpoint.trnPositionLatitudeDecimal, tblTurnpoint.trnPositionLatitudeDirection,
       tblTurnpoint.trnPositionLatitudeDegree, tblTurnpoint.trnPositionLatitudeMinute,
       tblTurnpoint.trnPositionLatitudeSecond,
       tblTurnpoint.trnPositionLongitudeDecimal, tblTurnpoint.trnPositionLongitudeDirection,
       tblTurnpoint.trnPositionLongitudeDegree, tblTurnpoint.trnPositionLongitudeMinute,
       tblTurnpoint.trnPositionLongitudeSecond,
       tblTurnpoint.trnPositionEastings, tblTurnpoint.trnPositionNorthings, tblTurnpoint.trnPositionAltitude,
       tblTurnpoint.trnPositionMapZone,
       tblGeoDate.gedName
FROM tblTaskTurnpoint
LEFT JOIN tblTurnpoint ON tblTurnpoint.trnPk = tblTaskTurnpoint.trnPk
LEFT JOIN tblGeoDate ON tblGeoDate.gedPk = tblTurnpoint.geoPk
ORDER BY tblTaskTurnpoint.tasPk, tblTaskTurnpoint.ttpNr;

-- fotParameter is the task's parameter string of the competition's formula.
CREATE VIEW doTask AS
SELECT tblTask.*, tblFormulaTask.fotParameter
FROM tblTask
LEFT JOIN tblFormulaTask ON tblFormulaTask.tasPk = tblTask.tasPk
    AND tblFormulaTask.fotFormulaID = (SELECT comFormulaID FROM tblCompetition WHERE comPk = 1);

-- Beside the result, the pilot's names and the pilot columns on which pilot filters and team
-- criteria are stated.
CREATE VIEW doResult AS
SELECT tblResult.*, tblGeoDate.gedName,
       tblPilot.pilFirstName, tblPilot.pilLastName,
       tblOrigin.natPk, tblPilot.oriPk, tblPilot.pilSex, tblGlider.gliFAIClass,
       tblPilot.avaPk1, tblPilot.avaPk2, tblPilot.avaPk3, tblPilot.avaPk4
FROM tblResult
LEFT JOIN tblPilot ON tblPilot.pilPk = tblResult.pilPk
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
LEFT JOIN tblGeoDate ON tblGeoDate.gedPk = tblResult.geoPk;

CREATE VIEW doPilotCompetitionResult AS
SELECT tblPilot.pilPk, tblPilot.pilCompetitionScore, tblPilot.pilCompetitionPlace, tblPilot.pilTaskPlaceSum,
       tblOrigin.natPk, tblPilot.oriPk, tblPilot.pilSex, tblGlider.gliFAIClass,
       tblPilot.avaPk1, tblPilot.avaPk2, tblPilot.avaPk3, tblPilot.avaPk4
FROM tblPilot
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk;

CREATE VIEW doGeoDate AS
SELECT tblGeoDate.* FROM tblGeoDate;

CREATE VIEW lvwTaskTurnpoint AS
SELECT tblTaskTurnpoint.ttpPk, tblTaskTurnpoint.tasPk, tblTaskTurnpoint.ttpNr, tblTaskTurnpoint.ttpNrText,
       tblTurnpoint.trnID, tblTurnpoint.trnName, tblTaskTurnpoint.ttpTimeGateType, tblTaskTurnpoint.ttpCircle,
       tblTaskTurnpoint.ttpDistanceDiff, tblTaskTurnpoint.ttpDistanceTotal
FROM tblTaskTurnpoint
LEFT JOIN tblTurnpoint ON tblTurnpoint.trnPk = tblTaskTurnpoint.trnPk
ORDER BY tblTaskTurnpoint.tasPk, tblTaskTurnpoint.ttpNr;

-- The task form's turnpoint list: per turnpoint of a course its number and label, the
-- catalogue turnpoint's ID and name, the gate, the leg and total distances and the radius.
CREATE VIEW lvwTaskTurnpoints AS
SELECT tblTaskTurnpoint.ttpPk, tblTaskTurnpoint.tasPk, tblTaskTurnpoint.ttpNr, tblTaskTurnpoint.ttpNrText,
       tblTurnpoint.trnID, tblTurnpoint.trnName, tblTaskTurnpoint.ttpTimeGateType,
       tblTaskTurnpoint.ttpDistanceDiff, tblTaskTurnpoint.ttpDistanceTotal, tblTaskTurnpoint.ttpCircle
FROM tblTaskTurnpoint
LEFT JOIN tblTurnpoint ON tblTurnpoint.trnPk = tblTaskTurnpoint.trnPk
ORDER BY tblTaskTurnpoint.tasPk, tblTaskTurnpoint.ttpNr;

-- The results of one task for the result list.
INSERT INTO sysQueryDefs (Name, SQL) VALUES ('lvwResult',
'SELECT tblResult.resPk, tblPilot.pilNumber, tblPilot.pilLastName, tblPilot.pilFirstName, tblResult.resStatus,
       tblResult.resDistance, tblResult.resTime, tblResult.resSpeed, tblResult.resScore, tblResult.resPlace
FROM tblResult
LEFT JOIN tblPilot ON tblPilot.pilPk = tblResult.pilPk
WHERE tblResult.tasPk = :TaskKey');

-- The lists of the competition window and the lists of the forms' combo boxes: one view serves
-- both. Field 0 is the record's key, the shown columns follow in the order the window's headings
-- name them; a column a form filters on but the window does not show comes last.
CREATE VIEW lvwNation AS
SELECT tblNation.natPk, tblNation.natCode3, tblNation.natName
FROM tblNation
ORDER BY tblNation.natCode3;

CREATE VIEW lvwManufacturer AS
SELECT tblManufacturer.manPk, tblManufacturer.manName
FROM tblManufacturer
ORDER BY tblManufacturer.manName;

CREATE VIEW lvwAttribute AS
SELECT tblAttribute.attPk, tblAttribute.attName
FROM tblAttribute
ORDER BY tblAttribute.attName;

CREATE VIEW lvwAttributeValue AS
SELECT tblAttributeValue.avaPk, tblAttributeValue.avaValue, tblAttribute.attName
FROM tblAttributeValue
LEFT JOIN tblAttribute ON tblAttribute.attPk = tblAttributeValue.attPk
ORDER BY tblAttribute.attName, tblAttributeValue.avaValue;

CREATE VIEW lvwReportString AS
SELECT tblReportString.rstPk, tblReportString.rstCategory, tblReportString.rstText
FROM tblReportString
ORDER BY tblReportString.rstCategory, tblReportString.rstText;

CREATE VIEW lvwGlider AS
SELECT tblGlider.gliPk, tblManufacturer.manName, tblGlider.gliName, tblGlider.gliFAIClass
FROM tblGlider
LEFT JOIN tblManufacturer ON tblManufacturer.manPk = tblGlider.manPk
ORDER BY tblManufacturer.manName, tblGlider.gliName;

CREATE VIEW lvwOrigin AS
SELECT tblOrigin.oriPk, tblOrigin.oriRegion, tblOrigin.oriRegionShort, tblNation.natCode3, tblNation.natName,
       tblOrigin.natPk
FROM tblOrigin
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
ORDER BY tblOrigin.oriRegion;

CREATE VIEW lvwPilot AS
SELECT tblPilot.pilPk, tblPilot.pilLastName, tblPilot.pilFirstName, tblPilot.pilNumber, tblNation.natCode3,
       tblManufacturer.manName, tblGlider.gliName
FROM tblPilot
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
LEFT JOIN tblManufacturer ON tblManufacturer.manPk = tblGlider.manPk
ORDER BY tblPilot.pilLastName, tblPilot.pilFirstName;

CREATE VIEW lvwTurnpoint AS
SELECT tblTurnpoint.trnPk, tblTurnpoint.trnID, tblTurnpoint.trnName, tblNation.natCode3, tblOrigin.oriRegion,
       tblTurnpoint.trnPositionType
FROM tblTurnpoint
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblTurnpoint.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
ORDER BY tblTurnpoint.trnID;

-- The competition wizard's turnpoint picker: the key first, then the fields it sorts and searches
-- by, then what else tells two turnpoints apart; in identifier order until a sort is chosen.
CREATE VIEW lvwTurnpointWizard AS
SELECT tblTurnpoint.trnPk, tblTurnpoint.trnID, tblTurnpoint.trnName, tblNation.natCode3, tblOrigin.oriRegion,
       tblTurnpoint.trnPositionType, tblTurnpoint.trnPositionAltitude
FROM tblTurnpoint
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblTurnpoint.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
ORDER BY tblTurnpoint.trnID;

-- In date order: the result folder of the window's tree lists the tasks as they were flown.
CREATE VIEW lvwTask AS
SELECT tblTask.tasPk, tblTask.tasName, tblTask.tasDate, tblTask.tasTaskType, tblTask.tasDistance
FROM tblTask
ORDER BY tblTask.tasDate, tblTask.tasPk;

-- The pilot form's model list in a competition file: only gliders of the competition's class.
CREATE VIEW lvwGliderForCompetitionFAIClass AS
SELECT tblGlider.gliPk, tblManufacturer.manName, tblGlider.gliName, tblGlider.gliFAIClass
FROM tblGlider
LEFT JOIN tblManufacturer ON tblManufacturer.manPk = tblGlider.manPk
JOIN tblCompetition ON tblCompetition.comPk = 1 AND tblCompetition.comFAIClass = tblGlider.gliFAIClass
ORDER BY tblManufacturer.manName, tblGlider.gliName;

-- The last names of a pilot catalogue for the pilot form's look-up, each once.
CREATE VIEW lvwPilotLastName AS
SELECT DISTINCT tblPilot.pilLastName
FROM tblPilot
WHERE tblPilot.pilLastName IS NOT NULL
ORDER BY tblPilot.pilLastName;

-- The report queries. A report names a column by the query's name from its fourth character, a
-- point and the column's name from its fourth character ("rptTask" and tasDistance give
-- "Task.Distance"), so joined columns are given names whose part after the prefix says what they
-- are and never repeats within a query. Columns whose names hold "Pk" are keys: a report finds
-- rows by them but offers them to no layout.
CREATE VIEW rptCompetition AS
SELECT tblCompetition.* FROM tblCompetition WHERE tblCompetition.comPk = 1;

CREATE VIEW rptTask AS
SELECT tblTask.* FROM tblTask
ORDER BY tblTask.tasDate, tblTask.tasPk;

CREATE VIEW rptTaskTurnpoint AS
SELECT tblTaskTurnpoint.*, tblTurnpoint.trnID AS ttpID, tblTurnpoint.trnName AS ttpName
FROM tblTaskTurnpoint
LEFT JOIN tblTurnpoint ON tblTurnpoint.trnPk = tblTaskTurnpoint.trnPk
ORDER BY tblTaskTurnpoint.tasPk, tblTaskTurnpoint.ttpNr;

-- The pilots of a result or standings line, with the columns pilot filters and team criteria
-- are stated on (oriPk, natPk, pilSex, gliFAIClass, avaPk1 to avaPk4). A pilot without a result
-- (no status, or "NYP") and one without a place stand after every placed pilot, whatever place
-- a run left in the row.
CREATE VIEW rptResult AS
SELECT tblResult.*,
       tblPilot.pilNumber AS resPilotNumber, tblPilot.pilFirstName AS resFirstName,
       tblPilot.pilLastName AS resLastName, tblPilot.pilSponsor AS resSponsor,
       tblGlider.gliName AS resGlider, tblManufacturer.manName AS resManufacturer,
       tblNation.natCode3 AS resNation, tblOrigin.oriRegion AS resRegion,
       tblOrigin.natPk, tblPilot.oriPk, tblPilot.pilSex, tblGlider.gliFAIClass,
       tblPilot.avaPk1, tblPilot.avaPk2, tblPilot.avaPk3, tblPilot.avaPk4
FROM tblResult
LEFT JOIN tblPilot ON tblPilot.pilPk = tblResult.pilPk
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
LEFT JOIN tblManufacturer ON tblManufacturer.manPk = tblGlider.manPk
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
ORDER BY COALESCE(UPPER(TRIM(tblResult.resStatus)), '') IN ('', 'NYP') OR COALESCE(tblResult.resPlace, 0) < 1, tblResult.resPlace, tblPilot.pilNumber;

-- The penalties and comments of a task: rows with a penalty first, then the plain comments;
-- a row without a penalty shows 0. A pilot without a flight (no status, NYP, ABS, DNF) takes no
-- penalty or bonus: what his greyed box keeps for when he flies again is no penalty of the list.
-- Nor does a pilot of a task scored directly, whose score is the one entered: a penalty his result
-- kept from the task's computed scoring is none of that task's.
CREATE VIEW rptResultComment AS
SELECT tblResult.resPk, tblResult.pilPk, tblResult.tasPk,
       tblPilot.pilNumber AS resPilotNumber, tblPilot.pilFirstName AS resFirstName,
       tblPilot.pilLastName AS resLastName, tblResult.resStatus,
       CASE WHEN COALESCE(UPPER(TRIM(tblResult.resStatus)), '') IN ('', 'NYP', 'ABS', 'DNF') OR tblResult.tasPk IN (SELECT tasPk FROM tblTask WHERE tasResultsType = 'DIRECT') THEN 0 ELSE COALESCE(tblResult.resPenaltyValue, 0) END AS resPenaltyValue, tblResult.resPenaltyType,
       tblResult.resPenaltyValueAbsolute, tblResult.resComment, tblResult.resScore,
       tblOrigin.natPk, tblPilot.oriPk, tblPilot.pilSex, tblGlider.gliFAIClass,
       tblPilot.avaPk1, tblPilot.avaPk2, tblPilot.avaPk3, tblPilot.avaPk4
FROM tblResult
LEFT JOIN tblPilot ON tblPilot.pilPk = tblResult.pilPk
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
WHERE CASE WHEN COALESCE(UPPER(TRIM(tblResult.resStatus)), '') IN ('', 'NYP', 'ABS', 'DNF') OR tblResult.tasPk IN (SELECT tasPk FROM tblTask WHERE tasResultsType = 'DIRECT') THEN 0 ELSE COALESCE(tblResult.resPenaltyValue, 0) END <> 0 OR COALESCE(tblResult.resComment, '') <> ''
ORDER BY CASE WHEN COALESCE(UPPER(TRIM(tblResult.resStatus)), '') IN ('', 'NYP', 'ABS', 'DNF') OR tblResult.tasPk IN (SELECT tasPk FROM tblTask WHERE tasResultsType = 'DIRECT') THEN 0 ELSE COALESCE(tblResult.resPenaltyValue, 0) END = 0, tblPilot.pilNumber;

-- By competition place, so that a team's first pilots are those who counted for it.
CREATE VIEW rptPilotCompetitionResult AS
SELECT tblPilot.pilPk, tblPilot.pilNumber, tblPilot.pilFirstName, tblPilot.pilLastName, tblPilot.pilSponsor,
       tblPilot.pilCompetitionScore, tblPilot.pilCompetitionPlace, tblPilot.pilTaskPlaceSum,
       tblGlider.gliName AS pilGlider, tblManufacturer.manName AS pilManufacturer,
       tblNation.natCode3 AS pilNation, tblOrigin.oriRegion AS pilRegion,
       tblOrigin.natPk, tblPilot.oriPk, tblPilot.pilSex, tblGlider.gliFAIClass,
       tblPilot.avaPk1, tblPilot.avaPk2, tblPilot.avaPk3, tblPilot.avaPk4
FROM tblPilot
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
LEFT JOIN tblManufacturer ON tblManufacturer.manPk = tblGlider.manPk
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
ORDER BY tblPilot.pilCompetitionPlace IS NULL, tblPilot.pilCompetitionPlace, tblPilot.pilNumber;

CREATE VIEW rptPilotCompetitionResultPerTask AS
SELECT tblResult.pilPk, tblResult.tasPk, tblResult.resStatus, tblResult.resScore, tblResult.resPlace,
       tblResult.resDistance, tblResult.resSpeed, tblResult.resReachedES
FROM tblResult
ORDER BY tblResult.tasPk, tblResult.pilPk;

CREATE VIEW rptTeamCompetitionResult AS
SELECT tblTeamScoring.* FROM tblTeamScoring
ORDER BY tblTeamScoring.temPlace IS NULL, tblTeamScoring.temPlace, tblTeamScoring.temPk;

CREATE VIEW rptPilot AS
SELECT tblPilot.pilPk, tblPilot.pilNumber, tblPilot.pilFirstName, tblPilot.pilLastName, tblPilot.pilSex,
       tblPilot.pilBirthday, tblPilot.pilSponsor, tblPilot.pilIDGlobal,
       tblGlider.gliName AS pilGlider, tblManufacturer.manName AS pilManufacturer,
       tblNation.natCode3 AS pilNation, tblOrigin.oriRegion AS pilRegion
FROM tblPilot
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
LEFT JOIN tblManufacturer ON tblManufacturer.manPk = tblGlider.manPk
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk;

-- The turnpoint list of the catalogue.
CREATE VIEW rptTurnpoint AS
SELECT tblTurnpoint.trnPk, tblTurnpoint.trnID, tblTurnpoint.trnName, tblTurnpoint.trnPositionType,
       tblTurnpoint.trnPositionLatitudeDecimal, tblTurnpoint.trnPositionLatitudeDirection,
       tblTurnpoint.trnPositionLongitudeDecimal, tblTurnpoint.trnPositionLongitudeDirection,
       tblTurnpoint.trnPositionEastings, tblTurnpoint.trnPositionNorthings, tblTurnpoint.trnPositionAltitude,
       tblGeoDate.gedName AS trnGeoDate
FROM tblTurnpoint
LEFT JOIN tblGeoDate ON tblGeoDate.gedPk = tblTurnpoint.geoPk;
