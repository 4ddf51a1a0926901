#include "modResultFields.h"

#include "FormulaTools.h"
#include "modFormulaMain.h"

#include <modTools.h>
#include <modUnits.h>

using Automation::Variant;

namespace modResultFields {

bool IsMissing(const Variant& v)
{
    return v.IsNull() || v.IsEmpty();
}

QString TextOf(const Dao::Field& field)
{
    const Variant v = field.Value();
    return IsMissing(v) ? QString() : Automation::CStr(v);
}

double NumberOf(const Dao::Field& field)
{
    const Variant v = field.Value();
    return IsMissing(v) ? 0.0 : Automation::CDbl(v);
}

bool FlagOf(const Dao::Field& field)
{
    const Variant v = field.Value();
    return !IsMissing(v) && Automation::CBool(v);
}

double TimeOf(const Dao::Field& field)
{
    return modMain::TimeOrZero(field.Value());
}

double Hours(double time)
{
    return modTools::TimeToHours(Variant(Automation::Date{time}));
}

bool IsLaunched(const QString& status)
{
    return status == QLatin1String("LO") || status == QLatin1String("GOAL");
}

bool HasField(const Dao::Recordset& rs, const QString& name)
{
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name() == name)
            return true;
    return false;
}

double TopSpeedInMiles(double kilometresPerHour, const Dao::Recordset& rsTask, double time)
{
    const Automation::Variant section = HasField(rsTask, QStringLiteral("tasSSDistance"))
                                            ? rsTask.Fields(QStringLiteral("tasSSDistance")).Value()
                                            : Automation::Variant::Null();
    return Automation::CDbl(modTools::SpeedInMiles(Automation::Variant(kilometresPerHour), section,
                                                   Automation::Variant(Automation::Date{time})));
}

double RoundTaskScore(double d)
{
    return modTools::RoundByKind(d, enumRoundTaskScore);
}

QString ErrorSource(const FormulaIdentity& formula, const char* object, const char* member)
{
    return QLatin1String(formula.ModuleName) + QLatin1Char('.') + QLatin1String(object) + QLatin1Char('.')
        + QLatin1String(member);
}

} // namespace modResultFields
