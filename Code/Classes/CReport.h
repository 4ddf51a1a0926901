// One entry of the report catalogue: plain stored values without checks. Entries are shared:
// the program writes Parameter, Title, Comment, Status, FilterText and FormulaText, and the report plug-ins complete
// Parameter, on the very entry that stays in the catalogue, so one run's values remain on it
// until the next run overwrites them.
#pragma once

#include <QString>

#include <cstdint>

// The kind of database file a report applies to.
enum EnumReportDatabaseType : int32_t {
    enumReportDatabaseAll = 0,
    enumReportDatabaseCompetition = 1,
    enumReportDatabaseCatalog = 2,
};

class CReport {
public:
    // Unique in the catalogue; its decimal text is the entry's key and its menu entry's tag.
    void setID(int32_t value) { m_ID = value; }
    int32_t ID() const { return m_ID; }
    // The formula the report belongs to; 0 for a report that needs none.
    void setFormulaID(int32_t value) { m_FormulaID = value; }
    int32_t FormulaID() const { return m_FormulaID; }
    // Shown in the menus; "-" marks a separator.
    void setName(const QString& value) { m_Name = value; }
    const QString& Name() const { return m_Name; }
    void setComment(const QString& value) { m_Comment = value; }
    const QString& Comment() const { return m_Comment; }
    // The report plug-in that runs the entry, as its module name ("LL").
    void setModule(const QString& value) { m_Module = value; }
    const QString& Module() const { return m_Module; }
    // The layout or template file, relative to the reports folder.
    void setFile(const QString& value) { m_File = value; }
    const QString& File() const { return m_File; }
    void setParameter(const QString& value) { m_Parameter = value; }
    const QString& Parameter() const { return m_Parameter; }
    // "Simple", "TaskResult", "CompetitionResult", "Photo".
    void setContent(const QString& value) { m_Content = value; }
    const QString& Content() const { return m_Content; }
    void setDBType(EnumReportDatabaseType value) { m_DBType = value; }
    EnumReportDatabaseType DBType() const { return m_DBType; }
    // Carried from the catalogue, interpreted by nobody.
    void setDialog(const QString& value) { m_Dialog = value; }
    const QString& Dialog() const { return m_Dialog; }
    void setTitle(const QString& value) { m_Title = value; }
    const QString& Title() const { return m_Title; }
    void setSubtitle(const QString& value) { m_Subtitle = value; }
    const QString& Subtitle() const { return m_Subtitle; }
    void setMessage(const QString& value) { m_Message = value; }
    const QString& Message() const { return m_Message; }
    void setStatus(const QString& value) { m_Status = value; }
    const QString& Status() const { return m_Status; }
    // The pilot filter of the run in the words of the scoring dialog ("Sex: female"), with the
    // pilots it was scored among; empty for a list of every pilot.
    void setFilterText(const QString& value) { m_FilterText = value; }
    const QString& FilterText() const { return m_FilterText; }
    // The formula that scored the competition and its edition of the rules ("GAP 2002"); empty
    // where the program did not score (a photo sheet, a simple list).
    void setFormulaText(const QString& value) { m_FormulaText = value; }
    const QString& FormulaText() const { return m_FormulaText; }

private:
    int32_t m_ID = 0;
    int32_t m_FormulaID = 0;
    QString m_Name;
    QString m_Module;
    QString m_Comment;
    QString m_File;
    QString m_Parameter;
    QString m_Content;
    QString m_Dialog;
    EnumReportDatabaseType m_DBType = enumReportDatabaseAll;
    QString m_Title;
    QString m_Subtitle;
    QString m_Message;
    QString m_Status;
    QString m_FilterText;
    QString m_FormulaText;
};
