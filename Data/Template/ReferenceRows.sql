-- The rows every new file starts with. The data store overwrites dbiType when it creates a
-- file and never deletes the competition row; a new competition keeps these values until its
-- wizard fills them. The flags and numbers that the program reads as values start as 0, not
-- Null, so that reading them never fails on a fresh file.
INSERT INTO tblDatabaseInfo (dbiType, dbiVersion) VALUES (1, 600);

INSERT INTO tblCompetition (comPk, comFAIClass, comRange, comFinished, comFormulaID) VALUES (1, 0, 0, 0, 0);

-- The origin that the waypoint import gives its turnpoints, which name no nation.
INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) VALUES (1, NULL, 'Waypoint import', 'WPT');
