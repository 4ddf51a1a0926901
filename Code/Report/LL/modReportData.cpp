// The report data (see modReportData.h).
#include "modReportData.h"

#include "modLLTools.h"

#include <Dao/DaoTypes.h>
#include <Dao/Field.h>
#include <ReportKit/KitTypes.h>

#include <QStringList>

using Automation::Variant;
using Automation::VarType;
using namespace ReportKit;

namespace modReportData {

namespace {

// Field types of the old engine, by its numbers, that no declared column type here makes; a field
// of one of them still reads as it always did.
// clang-format off
enum OldFieldType : int { kOldBinary = 9, kOldLongBinary = 11, kOldBigInt = 16, kOldDecimal = 20, kOldTime = 22 };
// clang-format on

bool IsDefinitionPass(const RecordsetPtr& recordset)
{
    return !recordset || recordset->IsNothing();
}

void Open(const Dao::Database& database, RecordsetPtr& recordset, const QString& source)
{
    recordset = std::make_shared<Dao::Recordset>(database.OpenRecordset(source, Dao::dbOpenSnapshot));
}

QString NamePrefix(const QString& source, int copy)
{
    return copy > 0 ? Prefix(source) + QString::number(copy) : Prefix(source);
}

using Definer = void (CListPrintJob::*)(const QString&, const QString&, int32_t);
using UsedTest = bool (CListPrintJob::*)(const QString&) const;

void DefinitionPass(CListPrintJob& ll, const Dao::Recordset& recordset, const QString& source, int copies,
                    Definer define)
{
    const QString prefix = Prefix(source);
    for (int copy = copies > 0 ? 1 : 0; copy <= copies; ++copy) {
        const QString numbered = copy > 0 ? prefix + QString::number(copy) : prefix;
        for (int i = 0; i < recordset.FieldCount(); ++i) {
            const Dao::Field field = recordset.Fields(i);
            const QString column = field.Name();
            if (column.contains(QLatin1String("Pk")))
                continue;
            const QString part = QLatin1Char('.') + column.mid(3);
            (ll.*define)(numbered + part, prefix + part, FieldTypeToLL(field.Type()));
        }
    }
}

void PrintingPass(CListPrintJob& ll, const Dao::Recordset& recordset, const QString& source, int copy,
                  Definer define, UsedTest used)
{
    const QString prefix = NamePrefix(source, copy) + QLatin1Char('.');
    for (int i = 0; i < recordset.FieldCount(); ++i) {
        const Dao::Field field = recordset.Fields(i);
        const QString name = prefix + field.Name().mid(3);
        if ((ll.*used)(name))
            (ll.*define)(name, FieldValueText(field), FieldTypeToLL(field.Type()));
    }
}

} // namespace

QString TableName(const QString& source)
{
    const QStringList words = source.split(QLatin1Char(' '));
    const qsizetype from = words.indexOf(QStringLiteral("FROM"));
    if (from < 0)
        return source;
    return from + 1 < words.size() ? words.at(from + 1) : QStringLiteral("Unknown");
}

QString Prefix(const QString& source)
{
    return TableName(source).mid(3);
}

int32_t FieldTypeToLL(int fieldType)
{
    switch (fieldType) {
    case Dao::dbText:
    case Dao::dbMemo:
        return kitTypeText;
    case Dao::dbBoolean:
        return kitTypeBoolean;
    case Dao::dbDate:
    case kOldTime:
        return kitTypeDate;
    default:
        return kitTypeNumeric;
    }
}

int32_t VarTypeToLL(const Variant& value)
{
    switch (value.Type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
        return kitTypeNumeric;
    case VarType::Date:
        return kitTypeDate;
    case VarType::Boolean:
        return kitTypeBoolean;
    default:
        return kitTypeText;
    }
}

QString FieldValueText(const Dao::Field& field)
{
    const Variant value = field.Value();
    if (value.IsNull() || value.IsEmpty())
        return QString();
    switch (field.Type()) {
    case Dao::dbText:
    case Dao::dbMemo:
        return Automation::CStr(value);
    case Dao::dbBoolean:
        return Automation::CBool(value) ? QStringLiteral("true") : QStringLiteral("false");
    case Dao::dbDate:
    case kOldTime:
    case kOldBigInt:
    case kOldBinary:
    case Dao::dbByte:
    case kOldDecimal:
    case Dao::dbDouble:
    case Dao::dbInteger:
    case Dao::dbLong:
    case kOldLongBinary:
    case Dao::dbNumeric:
    case Dao::dbSingle:
        return modLLTools::InvariantNumber(Automation::CDbl(value));
    case Dao::dbDynamic:
        // A computed column of a query has no declared type: its value's own kind decides.
        return VariantText(value);
    default:
        return Automation::CStr(value);
    }
}

QString VariantText(const Variant& value)
{
    switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
        return QString();
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Byte:
    case VarType::Date:
        return modLLTools::InvariantNumber(value.NumberValue());
    case VarType::String:
        return value.StringValue();
    case VarType::Boolean:
        return value.BoolValue() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return Automation::CStr(value);
    }
}

double NullToZero(const Variant& value)
{
    return value.IsNull() || value.IsEmpty() ? 0.0 : Automation::CDbl(value);
}

void DefineReportVariables(CListPrintJob& ll, const Dao::Database& database, const CReport& report,
                           const QString& reportDir, const ReportEnvironment& environment, RecordsetPtr& competition)
{
    static const QString graphic = QStringLiteral("comSponsorGraphic");
    const CSettings* settings = environment.settings.get();
    const std::pair<QString, int32_t> units[] = {
        {QStringLiteral("Report.UTMUnit"), settings ? settings->GetUTMUnit() : 0},
        {QStringLiteral("Report.DistanceUnit"), settings ? settings->GetDistanceUnit() : 0},
        {QStringLiteral("Report.AltitudeUnit"), settings ? settings->GetAltitudeUnit() : 0},
        {QStringLiteral("Report.GeoFormat"), settings ? settings->GetWGS84InputFormat() : 0},
    };
    const QString logo = reportDir + QStringLiteral("/LogoVexal.bmp");
    if (IsDefinitionPass(competition)) {
        Open(database, competition, QStringLiteral("rptCompetition"));
        for (int i = 0; i < competition->FieldCount(); ++i) {
            const Dao::Field field = competition->Fields(i);
            // Keys mean nothing on paper: like every other source's, they are not offered.
            if (field.Name() == graphic || field.Name().contains(QLatin1String("Pk")))
                continue;
            const QString name = QStringLiteral("Competition.") + field.Name().mid(3);
            ll.DefineVariable(name, name, FieldTypeToLL(field.Type()));
        }
        ll.DefineVariable(QStringLiteral("Competition.SponsorGraphic"), QString(), kitTypeDrawing);
        for (const char* name : {"Report.Title", "Report.Comment", "Report.Status", "Report.Formula", "Report.PilotFilter"})
            ll.DefineVariable(QLatin1String(name), QLatin1String(name), kitTypeText);
        ll.DefineVariable(QStringLiteral("Report.Logo"), QString(), kitTypeDrawing);
        ll.DefineVariable(QStringLiteral("Report.Copyright"), environment.copyright, kitTypeText);
        for (const auto& [name, value] : units)
            ll.DefineVariable(name, QString::number(value), kitTypeNumeric);
        return;
    }
    for (int i = 0; i < competition->FieldCount(); ++i) {
        const Dao::Field field = competition->Fields(i);
        if (field.Name() == graphic)
            continue;
        const QString name = QStringLiteral("Competition.") + field.Name().mid(3);
        if (ll.IsVariableUsed(name))
            ll.DefineVariable(name, FieldValueText(field), FieldTypeToLL(field.Type()));
    }
    auto defineUsed = [&ll](const QString& name, const QString& contents, int32_t type) {
        if (ll.IsVariableUsed(name))
            ll.DefineVariable(name, contents, type);
    };
    defineUsed(QStringLiteral("Competition.SponsorGraphic"), FieldValueText(competition->Fields(graphic)),
               kitTypeDrawing);
    defineUsed(QStringLiteral("Report.Title"), report.Title(), kitTypeText);
    defineUsed(QStringLiteral("Report.Subtitle"), report.Subtitle(), kitTypeText);
    defineUsed(QStringLiteral("Report.Comment"), report.Comment(), kitTypeText);
    defineUsed(QStringLiteral("Report.Status"), report.Status(), kitTypeText);
    defineUsed(QStringLiteral("Report.Formula"), report.FormulaText(), kitTypeText);
    defineUsed(QStringLiteral("Report.PilotFilter"), report.FilterText(), kitTypeText);
    defineUsed(QStringLiteral("Report.Logo"), logo, kitTypeDrawing);
    defineUsed(QStringLiteral("Report.Copyright"), environment.copyright, kitTypeText);
    for (const auto& [name, value] : units)
        defineUsed(name, QString::number(value), kitTypeNumeric);
}

void DefineVariables(CListPrintJob& ll, const Dao::Database& database, RecordsetPtr& recordset, const QString& source)
{
    if (IsDefinitionPass(recordset)) {
        Open(database, recordset, source);
        DefinitionPass(ll, *recordset, source, 0, &CListPrintJob::DefineVariable);
    } else {
        PrintingPass(ll, *recordset, source, 0, &CListPrintJob::DefineVariable, &CListPrintJob::IsVariableUsed);
    }
}

void DefineFields(CListPrintJob& ll, const Dao::Database& database, RecordsetPtr& recordset, const QString& source,
                  int copy)
{
    if (IsDefinitionPass(recordset)) {
        Open(database, recordset, source);
        DefinitionPass(ll, *recordset, source, copy, &CListPrintJob::DefineField);
    } else {
        PrintingPass(ll, *recordset, source, copy, &CListPrintJob::DefineField, &CListPrintJob::IsFieldUsed);
    }
}

void ClearFields(CListPrintJob& ll, const Dao::Recordset& recordset, const QString& source, int copy)
{
    const QString prefix = NamePrefix(source, copy) + QLatin1Char('.');
    for (int i = 0; i < recordset.FieldCount(); ++i) {
        const Dao::Field field = recordset.Fields(i);
        const QString name = prefix + field.Name().mid(3);
        if (ll.IsFieldUsed(name))
            ll.DefineField(name, QString(), FieldTypeToLL(field.Type()));
    }
}

void CloseRecordset(RecordsetPtr& recordset) noexcept
{
    try {
        if (recordset && !recordset->IsNothing())
            recordset->Close();
    } catch (...) {
        // Closing is tidying up after the run; the error that ended the run is what counts.
    }
    recordset.reset();
}

} // namespace modReportData
