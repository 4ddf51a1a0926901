-- The report queries the exports read, for fixture files made from a template that does not ship
-- them yet; a template that has them keeps its own (IF NOT EXISTS).
CREATE VIEW IF NOT EXISTS rptCompetition AS
SELECT tblCompetition.comPk, tblCompetition.comName, tblCompetition.comLocation, tblCompetition.comDateFrom,
       tblCompetition.comDateTo, tblCompetition.comSponsor, tblCompetition.comSponsorGraphic,
       tblCompetition.comMeetDirName
FROM tblCompetition;

CREATE VIEW IF NOT EXISTS rptTask AS
SELECT tasPk, tasName, tasDate, tasTaskType, tasResultsType, tasDistance, tasSSDistance, tasPilotsLaunched,
       tasPilotsGoal
FROM tblTask ORDER BY tasDate, tasPk;

CREATE VIEW IF NOT EXISTS rptTaskTurnpoint AS
SELECT tblTaskTurnpoint.tasPk, tblTaskTurnpoint.ttpNr, tblTaskTurnpoint.ttpNrText, tblTurnpoint.trnID,
       tblTurnpoint.trnName, tblTaskTurnpoint.ttpDistanceDiff, tblTaskTurnpoint.ttpDistanceTotal
FROM tblTaskTurnpoint
LEFT JOIN tblTurnpoint ON tblTurnpoint.trnPk = tblTaskTurnpoint.trnPk
ORDER BY tblTaskTurnpoint.tasPk, tblTaskTurnpoint.ttpNr;

CREATE VIEW IF NOT EXISTS rptResult AS
SELECT tblResult.resPk, tblResult.tasPk, tblResult.pilPk, tblPilot.pilNumber, tblPilot.pilFirstName,
       tblPilot.pilLastName, tblNation.natCode3, tblGlider.gliName, tblResult.resStatus, tblResult.resPlace,
       tblResult.resScore, tblResult.resDistance, tblResult.resDistanceReal, tblResult.resTime, tblResult.resSpeed,
       tblResult.resReachedES, tblResult.resCommentCompute,
       tblOrigin.natPk, tblPilot.oriPk, tblPilot.pilSex, tblGlider.gliFAIClass,
       tblPilot.avaPk1, tblPilot.avaPk2, tblPilot.avaPk3, tblPilot.avaPk4
FROM tblResult
LEFT JOIN tblPilot ON tblPilot.pilPk = tblResult.pilPk
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
ORDER BY tblResult.tasPk, tblResult.resPlace IS NULL, tblResult.resPlace, tblPilot.pilNumber;

CREATE VIEW IF NOT EXISTS rptResultComment AS
SELECT tblResult.resPk, tblResult.tasPk, tblResult.pilPk, tblPilot.pilNumber, tblPilot.pilFirstName,
       tblPilot.pilLastName, tblResult.resComment, COALESCE(tblResult.resPenaltyValue, 0) AS resPenaltyValue,
       tblResult.resPenaltyType,
       tblOrigin.natPk, tblPilot.oriPk, tblPilot.pilSex, tblGlider.gliFAIClass,
       tblPilot.avaPk1, tblPilot.avaPk2, tblPilot.avaPk3, tblPilot.avaPk4
FROM tblResult
LEFT JOIN tblPilot ON tblPilot.pilPk = tblResult.pilPk
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
WHERE COALESCE(tblResult.resPenaltyValue, 0) <> 0 OR COALESCE(tblResult.resComment, '') <> ''
ORDER BY COALESCE(tblResult.resPenaltyValue, 0) = 0, tblPilot.pilNumber;

CREATE VIEW IF NOT EXISTS rptPilotCompetitionResult AS
SELECT tblPilot.pilPk, tblPilot.pilNumber, tblPilot.pilFirstName, tblPilot.pilLastName, tblNation.natCode3,
       tblPilot.pilCompetitionScore, tblPilot.pilCompetitionPlace, tblPilot.pilTaskPlaceSum,
       tblOrigin.natPk, tblPilot.oriPk, tblPilot.pilSex, tblGlider.gliFAIClass,
       tblPilot.avaPk1, tblPilot.avaPk2, tblPilot.avaPk3, tblPilot.avaPk4
FROM tblPilot
LEFT JOIN tblOrigin ON tblOrigin.oriPk = tblPilot.oriPk
LEFT JOIN tblNation ON tblNation.natPk = tblOrigin.natPk
LEFT JOIN tblGlider ON tblGlider.gliPk = tblPilot.gliPk
ORDER BY tblPilot.pilCompetitionPlace IS NULL, tblPilot.pilCompetitionPlace, tblPilot.pilNumber;

CREATE VIEW IF NOT EXISTS rptPilotCompetitionResultPerTask AS
SELECT tblResult.pilPk, tblResult.tasPk, tblResult.resScore, tblResult.resStatus
FROM tblResult;

CREATE VIEW IF NOT EXISTS rptTeamCompetitionResult AS
SELECT tblTeamScoring.temPk, tblTeamScoring.temWhereClause, tblTeamScoring.temName, tblTeamScoring.temPlace,
       tblTeamScoring.temScore, tblTeamScoring.temTaskPlaceSum
FROM tblTeamScoring ORDER BY tblTeamScoring.temPlace;

CREATE VIEW IF NOT EXISTS rptPilot AS
SELECT tblPilot.pilPk, tblPilot.pilNumber, tblPilot.pilFirstName, tblPilot.pilLastName FROM tblPilot
ORDER BY tblPilot.pilNumber;
