-- The record a file keeps of the exchange documents it wrote (OwnDocuments.h): part of the
-- template, and made again at the open of a file that lacks part of it, from this very text, so
-- that a file whose record another program dropped takes new records again.
--
-- The documents the file wrote, by the random ID each carries, so that the file knows its own
-- documents wherever it is copied, and a copy restored from a backup does not know those written
-- after the backup. Looked up by scanning: a file writes a few dozen.
CREATE TABLE sysWrittenDocuments (
    ID TEXT(36) NOT NULL,
    Written DATETIME
);

-- The keys given again to a row, with the newest document written then: a document written
-- before names by such a key a record the file no longer holds. A key is given again by a write
-- under a key of its own (an import keeping a document's key, a paste, another program's SQL)
-- that is not above the highest key its table ever gave (the sequence is raised once the row is
-- in, so the trigger sees the highest key before it), and by an UPDATE of a key, which takes the
-- record from its old key and gives it the new one: both are recorded. TableName '*' says that
-- the record was lost and made again: any key may since be another record's. One table for each
-- whose rows the file's own documents name by their keys. Plain SQL, so that every program that
-- writes the file keeps the record.
CREATE TABLE sysKeysGivenAgain (
    TableName TEXT(64) NOT NULL,
    GivenKey INTEGER NOT NULL,
    AfterDocument INTEGER NOT NULL
);
CREATE TRIGGER sysKeyGivenAgain_tblOrigin AFTER INSERT ON tblOrigin
WHEN NEW.oriPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblOrigin') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblOrigin', NEW.oriPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblOrigin AFTER UPDATE OF oriPk ON tblOrigin
WHEN NEW.oriPk IS NOT OLD.oriPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblOrigin', OLD.oriPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblOrigin', NEW.oriPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyGivenAgain_tblTurnpoint AFTER INSERT ON tblTurnpoint
WHEN NEW.trnPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblTurnpoint') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblTurnpoint', NEW.trnPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblTurnpoint AFTER UPDATE OF trnPk ON tblTurnpoint
WHEN NEW.trnPk IS NOT OLD.trnPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblTurnpoint', OLD.trnPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblTurnpoint', NEW.trnPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyGivenAgain_tblAttribute AFTER INSERT ON tblAttribute
WHEN NEW.attPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblAttribute') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblAttribute', NEW.attPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblAttribute AFTER UPDATE OF attPk ON tblAttribute
WHEN NEW.attPk IS NOT OLD.attPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblAttribute', OLD.attPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblAttribute', NEW.attPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyGivenAgain_tblAttributeValue AFTER INSERT ON tblAttributeValue
WHEN NEW.avaPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblAttributeValue') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblAttributeValue', NEW.avaPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblAttributeValue AFTER UPDATE OF avaPk ON tblAttributeValue
WHEN NEW.avaPk IS NOT OLD.avaPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblAttributeValue', OLD.avaPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblAttributeValue', NEW.avaPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyGivenAgain_tblManufacturer AFTER INSERT ON tblManufacturer
WHEN NEW.manPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblManufacturer') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblManufacturer', NEW.manPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblManufacturer AFTER UPDATE OF manPk ON tblManufacturer
WHEN NEW.manPk IS NOT OLD.manPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblManufacturer', OLD.manPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblManufacturer', NEW.manPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyGivenAgain_tblGlider AFTER INSERT ON tblGlider
WHEN NEW.gliPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblGlider') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblGlider', NEW.gliPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblGlider AFTER UPDATE OF gliPk ON tblGlider
WHEN NEW.gliPk IS NOT OLD.gliPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblGlider', OLD.gliPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblGlider', NEW.gliPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyGivenAgain_tblPilot AFTER INSERT ON tblPilot
WHEN NEW.pilPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblPilot') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblPilot', NEW.pilPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblPilot AFTER UPDATE OF pilPk ON tblPilot
WHEN NEW.pilPk IS NOT OLD.pilPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblPilot', OLD.pilPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblPilot', NEW.pilPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyGivenAgain_tblPilotAttribute AFTER INSERT ON tblPilotAttribute
WHEN NEW.patPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblPilotAttribute') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblPilotAttribute', NEW.patPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblPilotAttribute AFTER UPDATE OF patPk ON tblPilotAttribute
WHEN NEW.patPk IS NOT OLD.patPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblPilotAttribute', OLD.patPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblPilotAttribute', NEW.patPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyGivenAgain_tblTask AFTER INSERT ON tblTask
WHEN NEW.tasPk <= (SELECT seq FROM sqlite_sequence WHERE name = 'tblTask') AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblTask', NEW.tasPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
CREATE TRIGGER sysKeyChanged_tblTask AFTER UPDATE OF tasPk ON tblTask
WHEN NEW.tasPk IS NOT OLD.tasPk AND EXISTS (SELECT 1 FROM sysWrittenDocuments)
BEGIN INSERT INTO sysKeysGivenAgain (TableName, GivenKey, AfterDocument)
VALUES ('tblTask', OLD.tasPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)), ('tblTask', NEW.tasPk, (SELECT MAX(rowid) FROM sysWrittenDocuments)); END;
