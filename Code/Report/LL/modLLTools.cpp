// The shared routines of the report module (see modLLTools.h).
#include "modLLTools.h"

#include <CTagParser.h>
#include <modScoringFilter.h>
#include <modResultLines.h>
#include <modUnits.h>

#include <Automation/Variant.h>
#include <ReportKit/KitTypes.h>

#include <QRegularExpression>

#include <cmath>

using Automation::Variant;

namespace modLLTools {

namespace {

std::shared_ptr<ReportKit::IKitWindows>& WindowsSlot()
{
    static std::shared_ptr<ReportKit::IKitWindows> windows;
    return windows;
}

QString CodeText(int code)
{
    switch (code) {
    case -12:
        return QStringLiteral("Internal print error");
    case -15:
        return QStringLiteral("Bad printer");
    case -18:
        return QStringLiteral("Wring parameter");
    case -22:
        return QStringLiteral("Project file not found");
    case -23:
        return QStringLiteral("Unknown variable or field in expression");
    case -28:
        return QStringLiteral("No table object found");
    default:
        return QString::number(code);
    }
}

} // namespace

int HandleError(int code, bool& abort, const QString& detail)
{
    static const QString source = QStringLiteral("VXLLReport.modTools.HandleError");
    switch (code) {
    case ReportKit::kitOK:
    case ReportKit::kitLineDoesNotFit:
        return code;
    case ReportKit::kitUserAbort:
        abort = true;
        // Raised without a text of their own: the number alone tells the program what happened.
        throw Automation::Error(enumReportErrorUserAbort, source, QString());
    case ReportKit::kitNoPrinter:
        throw Automation::Error(enumReportErrorNoPrinter, source, QString());
    case ReportKit::kitBadPrinter:
        throw Automation::Error(enumReportErrorOutput, source,
                                detail.isEmpty() ? QStringLiteral("the pages could not be output") : detail);
    default:
        // The kit's own words name the file and what is wrong with it, where it has them.
        Automation::Raise(enumReportErrorGeneral, source,
                          (detail.isEmpty() ? QStringLiteral("Error in LL occured.") : detail) +
                              QStringLiteral("<Error/%1/LL/%2>").arg(code).arg(CodeText(code)));
    }
}

std::shared_ptr<ReportKit::IKitWindows> KitWindows()
{
    if (!WindowsSlot())
        WindowsSlot() = ReportKit::DefaultWindows();
    return WindowsSlot();
}

void SetKitWindows(std::shared_ptr<ReportKit::IKitWindows> windows)
{
    WindowsSlot() = std::move(windows);
}

QString ParameterBlock(const QString& key, const QString& parameter, QString* attr1, QString* attr2)
{
    QString main;
    CTagParser().GetBlock(key, parameter, main, attr1, attr2);
    return main;
}

int32_t TaskKey(const QString& parameter)
{
    const QString text = ParameterBlock(QStringLiteral("TaskList"), parameter).trimmed();
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,9}$"));
    if (!wholeNumber.match(text).hasMatch())
        Automation::Raise(modScoringFilter::enumErrorScoringFilter, QStringLiteral("VXLLReport.modTools.TaskKey"),
                          QStringLiteral("The task of the report ('%1') is not a task key.").arg(text));
    return text.toInt();
}

QString InvariantNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', 10);
    return value < 0 ? text : QLatin1Char(' ') + text;
}

QString RegionalNumber(double value)
{
    return Automation::CStr(Variant(value));
}

QString MilesText(const Variant& kilometres)
{
    if (kilometres.IsNull() || kilometres.IsEmpty())
        return QString();
    return RegionalNumber(modTools::KilometresToMiles(Automation::CDbl(kilometres)));
}

QString ScoresEnteredText(const Variant& resultsType)
{
    return modTools::IsDirectResultsType(resultsType) ? QStringLiteral("1") : QStringLiteral("0");
}

void RaiseReportFailure(const Automation::Error& error, const QString& window, const QString& reportName)
{
    Automation::Raise(error.Number(), QStringLiteral("VXReport.") + window + QStringLiteral(".DoReport"),
                      QStringLiteral("Error when creating report '") + reportName + QStringLiteral("'.")
                          + Automation::ErrorText(error));
}

} // namespace modLLTools
