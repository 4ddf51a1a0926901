// Copying records from another file of the system into this one: the record merge behind paste,
// drag and drop and the wizard's turnpoint copy; the take-over of a catalogue into a new
// competition; and the pilot context that fills a pilot's attribute slots from this file.
#include "CDatabase.h"
#include "CatalogCheck.h"

#include "CCompetition.h"
#include "CPilot.h"
#include "HandlerTools.h"
#include "NaturalKey.h"
#include "SameRecord.h"
#include "WriteGroup.h"
#include "modImportFile.h"

#include <Automation/Error.h>

using namespace Automation;

namespace VXDatabase {

namespace {

QString JoinNames(const CDataObject& dobj, std::initializer_list<const char*> fields, const QString& fallback)
{
    QStringList parts;
    for (const char* field : fields) {
        const Variant& value = dobj.Fields(field)->Value();
        if (value.IsNull())
            return fallback;
        parts << CStr(value);
    }
    return parts.join(QLatin1Char(' '));
}

// One placeholder replaced, the first one, exactly as written.
QString ReplaceFirst(QString text, const QString& value)
{
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, value);
    return text;
}

} // namespace

QString CDatabase::DataObjectDisplayName(const CDataObject& dobj) const
{
    // A record whose name fields are empty is named by its key instead, so that the question
    // or message can still be shown.
    const QString key = dobj.Count() > 0 && !dobj.Item(1)->Value().IsNull() ? CStr(dobj.Item(1)->Value()) : QString();
    const QString& type = dobj.Name();
    if (type == QLatin1String("doCompetition") || type == QLatin1String("doCatalog"))
        return JoinNames(dobj, {"comName"}, key);
    if (type == QLatin1String("doReportString"))
        return JoinNames(dobj, {"rstText"}, key);
    if (type == QLatin1String("doPilot"))
        return JoinNames(dobj, {"pilFirstName", "pilLastName"}, key);
    if (type == QLatin1String("doGlider"))
        return JoinNames(dobj, {"manName", "gliName"}, key);
    if (type == QLatin1String("doTurnpoint"))
        return JoinNames(dobj, {"trnName"}, key);
    if (type == QLatin1String("doTask"))
        return JoinNames(dobj, {"tasName"}, key);
    if (type == QLatin1String("doGeoDate"))
        return JoinNames(dobj, {"gedName"}, key);
    if (type == QLatin1String("doOrigin"))
        return JoinNames(dobj, {"natCode3", "oriRegion"}, key);
    if (type == QLatin1String("doAttribute"))
        return JoinNames(dobj, {"attName"}, key);
    if (type == QLatin1String("doAttributeValue"))
        return JoinNames(dobj, {"attName", "avaValue"}, key);
    return QStringLiteral("?");
}

int32_t CDatabase::InsertDataObjectsFrom(const QString& strDO, const QString& strDBPathFrom, const QList<int32_t>& aPk,
                                         IProgress* frmProgress, IAskOverwrite* frmAskOverwrite,
                                         const QStringList& aMessage, IMessageBox* frmMessage, IBusyCursor* cursor)
{
    try {
        bool noToAll = false;
        int32_t overwriteMode = enumOverwriteRaiseError;
        if (frmProgress)
            frmProgress->setRaiseErrorIfCanceled(false);
        CDatabase source;
        source.setPath(strDBPathFrom);
        source.OpenDB();

        // Kinds whose equal record in the target is simply kept, without a word.
        const bool keepsEqual = strDO == QLatin1String("doAttribute") || strDO == QLatin1String("doGlider")
            || strDO == QLatin1String("doAttributeValue") || strDO == QLatin1String("doReportString");
        const qsizetype count = aPk.size();
        WriteGroup group(m_db);

        // The conflict message of a pilot number, global identifier or turnpoint identifier.
        auto tellConflict = [&](const CDataObject& dobj, const HandlerResult& result) {
            int element = -1;
            const char* field = nullptr;
            switch (result.Code()) {
            case enumInternalErrorPilotSignExists: element = 0, field = "pilNumber"; break;
            case enumInternalErrorPilotIDExists: element = 1, field = "pilIDGlobal"; break;
            case enumInternalErrorTurnpointIDExists: element = 2, field = "trnID"; break;
            case enumInternalErrorPilotTie: element = 3; break;
            case enumInternalErrorTurnpointTie: element = 4; break;
            default: return false;
            }
            QString text;
            if (!field) {
                // A pilot or turnpoint this file holds twice alike (two of one name, the other
                // file's record of neither's ID or birthday; two "Hill" of two IDs, the record of
                // none) is copied over neither: the message names both with what tells them apart.
                const QString tied = LastTieTold();
                // Two pilots of this file who hold no ID or birthday that tells them apart are told
                // by nothing the other file could give: the message (where given) says so.
                if (element == 3 && aMessage.size() > 5) {
                    const SameRecord::PilotsApart apart = SameRecord::WhatTellsApart(m_db, m_lastTiedPks);
                    if (!apart.byID && !apart.byBirthday)
                        element = 5;
                }
                text = element < aMessage.size()
                    ? ReplaceFirst(ReplaceFirst(aMessage[element], DataObjectDisplayName(dobj)), tied)
                    : QStringLiteral("The %1 '%2' is not copied: it is %3 in this file alike, and which one "
                                     "cannot be told.")
                          .arg(element == 3 ? QStringLiteral("pilot") : QStringLiteral("turnpoint"),
                               DataObjectDisplayName(dobj), tied);
            } else {
                if (element >= aMessage.size())
                    Raise(errSubscriptOutOfRange);
                const Variant& value = dobj.Fields(field)->Value();
                // A third placeholder names the record of this file that holds the value, so that
                // the director sees whose it is (the record may be of the same names, or of one of
                // them).
                text = ReplaceFirst(ReplaceFirst(ReplaceFirst(aMessage[element], DataObjectDisplayName(dobj)),
                                                 value.IsNull() ? QString() : CStr(value)),
                                    DataObjectDisplayName(*GetDataObject(dobj.Name(), m_lastDuplicatedPk)));
            }
            group.Break();
            if (frmMessage) {
                if (cursor)
                    cursor->SetBusy(false);
                frmMessage->MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("VXDatabase"));
                if (cursor)
                    cursor->SetBusy(true);
            }
            return true;
        };

        for (qsizetype i = 0; i < count; ++i) {
            if (frmProgress)
                frmProgress->SetInfo(static_cast<double>(i + 1) / static_cast<double>(count) * 100.0);
            const CDataObjectPtr dobj = source.GetDataObject(strDO, aPk[i]);
            // Another file may hold texts no form of the program could have taken (written by
            // another program); this file takes in only what a text box would have taken.
            for (int f = 1; f <= dobj->Count(); ++f) {
                const Variant& value = dobj->Item(f)->Value();
                if (value.Type() == VarType::String)
                    modImportFile::CheckRecordCharacters(value.StringValue(), dobj->Item(f)->Name(),
                                                         DataObjectDisplayName(*dobj), enumErrorAddDataObject,
                                                         ErrorSource(QStringLiteral("CDatabase"),
                                                                     QStringLiteral("InsertDataObjectsFrom")));
            }
            if (strDO == QLatin1String("doGlider") && !dobj->Fields("gliFAIClass")->Value().IsNull())
                modImportFile::CheckGliderClass(CStr(dobj->Fields("gliFAIClass")->Value()),
                                                DataObjectDisplayName(*dobj), enumErrorAddDataObject,
                                                ErrorSource(QStringLiteral("CDatabase"),
                                                            QStringLiteral("InsertDataObjectsFrom")));
            // The other file's nation key means nothing here: a region is found again by its
            // nation's three-letter code in this file, as the catalogue's take-over does.
            if (dobj->HasField(QStringLiteral("natCode3")) && dobj->HasField(QStringLiteral("natPk"))
                && !IsBlank(dobj->Fields("natCode3")->Value()))
                dobj->Fields("natPk")->setValue(Variant::Null());
            if (strDO == QLatin1String("doPilot") && m_fileType == enumFileCompetition)
                CompetitionHandler().LoadPilotAttributeValue(*dobj, source);

            // The attribute rows of the pilot the record is in this file, should it be written
            // over him: a value the source does not carry stays his.
            QList<QPair<Variant, Variant>> heldBefore;
            int32_t samePilot = 0;
            if (strDO == QLatin1String("doPilot")) {
                samePilot =
                    static_cast<CPilot&>(Handler(QStringLiteral("CPilot"))).FindDuplicatePilot(*dobj, Variant::Null());
                Dao::Recordset rows = m_db.OpenRecordset(
                    QStringLiteral("SELECT pa.patPk, v.attPk, pa.avaPk FROM tblPilotAttribute pa JOIN "
                                   "tblAttributeValue v ON v.avaPk = pa.avaPk WHERE pa.pilPk = ?1 ORDER BY pa.patPk"),
                    Dao::dbOpenSnapshot, {Variant(samePilot)});
                for (; !rows.EOF_(); rows.MoveNext())
                    heldBefore << qMakePair(rows.Fields(1).Value(), rows.Fields(2).Value());
                rows.Close();
            }
            HandlerResult result = AddDataObjectInternal(*dobj, overwriteMode);
            if (result.IsError() && !keepsEqual) {
                if (result.Code() == enumInternalErrorRecordsetExists) {
                    if (noToAll || !frmAskOverwrite) {
                        result = HandlerResult::Null(); // kept as it is
                    } else {
                        if (count == 1)
                            frmAskOverwrite->setSingleObject(true);
                        // A pilot of this file of one other name (renamed, found by his ID) is
                        // named as well: the director answers knowing whom the copy
                        // writes over.
                        // Where the file holds another pilot of his names, the one written over is
                        // named with what tells the two apart (ID, birthdate, number).
                        QString named = DataObjectDisplayName(*dobj);
                        if (samePilot) {
                            const CDataObjectPtr held = GetDataObject(strDO, samePilot);
                            const QString heldName = DataObjectDisplayName(*held);
                            if (NaturalKey::RowsNamed(m_db, QStringLiteral("tblPilot"), QStringLiteral("pilPk"),
                                                      {QStringLiteral("pilLastName"), QStringLiteral("pilFirstName")},
                                                      {held->Fields("pilLastName")->Value(),
                                                       held->Fields("pilFirstName")->Value()})
                                    .size()
                                > 1)
                                named += QStringLiteral(" (%1 in this file)").arg(SameRecord::PilotTold(m_db, samePilot));
                            else if (!NaturalKey::SameText(Variant(named), Variant(heldName)))
                                named += QStringLiteral(" (%1 in this file)").arg(heldName);
                        }
                        frmAskOverwrite->setObjectName(named);
                        group.Break();
                        if (cursor)
                            cursor->SetBusy(false);
                        frmAskOverwrite->Show(1);
                        if (cursor)
                            cursor->SetBusy(true);
                        switch (frmAskOverwrite->Answer()) {
                        case IAskOverwrite::AnswerYesAll:
                            overwriteMode = enumOverwriteForce;
                            [[fallthrough]];
                        case IAskOverwrite::AnswerYes:
                            result = AddDataObjectInternal(*dobj, enumOverwriteForce);
                            // The forced add can still meet a number or identifier another record
                            // holds; that is told like the first time, not dropped without a word.
                            if (result.IsError() && tellConflict(*dobj, result))
                                result = HandlerResult::Null();
                            break;
                        case IAskOverwrite::AnswerNoAll:
                            noToAll = true;
                            result = HandlerResult::Null();
                            break;
                        default:
                            result = HandlerResult::Null();
                            break;
                        }
                    }
                } else if (tellConflict(*dobj, result)) {
                    result = HandlerResult::Null();
                }
            }
            // An add without a key (a record it refers to is missing) skips the record; the merge
            // goes on with the next one. A pilot taken brings every attribute he holds, not only
            // those of this file's four slots: an attribute or value this file lacks is made. His
            // rows are merged by attribute, and the slots follow them.
            if (result.IsKey() && strDO == QLatin1String("doPilot")) {
                const int32_t pilot = result.KeyOf();
                if (pilot == samePilot)
                    for (const auto& [attribute, value] : std::as_const(heldBefore))
                        if (FirstKey(m_db,
                                     QStringLiteral("SELECT pa.patPk FROM tblPilotAttribute pa JOIN tblAttributeValue "
                                                    "v ON v.avaPk = pa.avaPk WHERE pa.pilPk = ?1 AND v.attPk IS ?2"),
                                     {Variant(pilot), attribute})
                                .IsNull())
                            m_db.Execute(QStringLiteral("INSERT INTO tblPilotAttribute (pilPk, avaPk) VALUES (?1, ?2)"),
                                         {Variant(pilot), value});
                MergePilotAttributes(*this, pilot,
                                     *source.GetDataObjectCollection(QStringLiteral("docPilotAttribute"), aPk[i]));
                SlotsFollowAttributeRows(*this, {pilot});
            }
            group.Step();
            if (frmProgress && frmProgress->CancelPressed())
                break;
        }
        group.Finish();
        source.CloseDB();
        m_modified = true;
        return 0;
    } catch (...) {
        Automation::RaiseAsOwnError(ErrorSource(QStringLiteral("CDatabase"), QStringLiteral("InsertDataObjectsFrom")));
    }
}

int32_t CDatabase::CopyCatalogTable(CDatabase& catalog, const QString& word)
{
    Dao::Recordset rs =
        catalog.DatabaseObject().OpenRecordset(QStringLiteral("tbl") + word, Dao::dbOpenSnapshot);
    const QString type = QStringLiteral("do") + word;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const CDataObjectPtr dobj = catalog.GetDataObject(type, CLng(rs.Fields(0).Value()));
        // The catalogue's nation key means nothing here: the origin's nation is found again by
        // its three-letter code in this file.
        if (type == QLatin1String("doOrigin"))
            dobj->Fields("natPk")->setValue(Variant::Null());
        try {
            AddDataObject(*dobj, enumOverwriteRaiseError);
        } catch (const Error& e) {
            // Both files come from one template, so a record this file holds already (a report
            // string, a nation's region) is taken as it is, and the import goes on.
            if (e.Number() != enumErrorRecordsetExists && e.Number() != enumErrorDataObjectNotStored)
                throw;
        }
    }
    rs.Close();
    m_modified = true;
    return 0;
}

void CheckCatalogGliders(CDatabase& catalog)
{
    Dao::Recordset rs = catalog.DatabaseObject().OpenRecordset(QStringLiteral("tblGlider"), Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const Variant value = rs.Fields(QStringLiteral("gliFAIClass")).Value();
        if (value.IsNull())
            continue;
        const Variant key = rs.Fields(0).Value();
        const CDataObjectPtr glider = catalog.GetDataObject(QStringLiteral("doGlider"), CLng(key));
        modImportFile::CheckGliderClass(CStr(value), JoinNames(*glider, {"manName", "gliName"}, CStr(key)),
                                        enumErrorAddDataObject,
                                        ErrorSource(QStringLiteral("CDatabase"), QStringLiteral("CheckCatalogGliders")));
    }
    rs.Close();
}

int32_t CDatabase::InsertCatalogFrom(const QString& strCatalogPath)
{
    try {
        CDatabase catalog;
        catalog.setPath(strCatalogPath);
        catalog.OpenDB();
        CheckCatalogGliders(catalog);
        {
            WriteGroup group(m_db);
            for (const char* word : {"Glider", "AttributeValue", "Origin", "ReportString"})
                CopyCatalogTable(catalog, QString::fromLatin1(word));
            group.Finish();
        }
        catalog.CloseDB();
        m_modified = true;
        return 0;
    } catch (...) {
        Automation::RaiseAsOwnError(ErrorSource(QStringLiteral("CDatabase"), QStringLiteral("InsertCatalogFrom")));
    }
}

int32_t CDatabase::SetContext(CDataObject& dobj, CDatabase& objAnotherDatabase)
{
    try {
        if (dobj.Name() != QLatin1String("doPilot"))
            return enumErrorUndefinedDataObject;
        CompetitionHandler().LoadPilotAttributeValue(dobj, objAnotherDatabase);
        return 0;
    } catch (...) {
        Automation::RaiseAsOwnError(ErrorSource(QStringLiteral("CDatabase"), QStringLiteral("SetContext")));
    }
}

} // namespace VXDatabase
