#include "PilotResultRules.h"

#include <modTools.h>

#include <CDataObject.h>
#include <ResultRules.h>
#include <VXPositionControl.h>
#include <modImportFile.h>

#include <Automation/SafeFile.h>
#include <Automation/TextCodec.h>
#include <Automation/UserInterface.h>
#include <Automation/Variant.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace PilotResultRules {

namespace {

// The position types as the file stores them, and the datum GPS positions are given in.
constexpr QLatin1StringView kGEO{"GEO"}, kUTM{"UTM"}, kCIR{"CIR"}, kABS{"ABS"};
constexpr QLatin1StringView kWGS84{"WGS84"};

// Where the exchange's errors come from.
constexpr QLatin1StringView kGpsSource{"Vexal.PilotResultForm.cmdGPS_Click"};

} // namespace

bool HasNoFlight(int status)
{
    return status >= StatusNYP && status <= StatusDNF;
}

Inputs EnabledInputs(int status, bool turnpointChosen, bool speedEnabled, bool flightTimeNeeded, bool distanceEnabled,
                     bool commonStart, bool inputEnabled)
{
    Inputs inputs;
    inputs.time = inputEnabled && turnpointChosen && speedEnabled && flightTimeNeeded;
    inputs.start = inputs.time && !commonStart;
    inputs.distance = inputEnabled && status == StatusLO && distanceEnabled;
    inputs.penalty = inputEnabled && (status == StatusLO || status == StatusGOAL);
    return inputs;
}

int ReachedIndexForStatus(int status, int count, int current)
{
    if (HasNoFlight(status))
        return -1;
    if (status == StatusGOAL)
        return count - 1;
    return current;
}

int TargetedIndex(int index, int count, int status, bool headingTask)
{
    if (index < 0)
        return kTargetsNothing;
    if (index < count - 1)
        return index + 1;
    return status == StatusLO || headingTask ? kTargetsGoal : kTargetsNothing;
}

QString DefaultPositionType(const QString& stored, const QString& taskPositionType, bool freeTask)
{
    if (!stored.isEmpty())
        return VXDatabase::ResultRules::IsPositionTypeAllowed(stored, taskPositionType, freeTask) ? stored
                                                                                                  : taskPositionType;
    if (freeTask && taskPositionType == kCIR)
        return kABS;
    return taskPositionType;
}

QString DatumQuestion(int32_t landingType, const QString& taskPositionType, bool turnpointChosen,
                      const QString& landingDatum, const std::function<QString()>& reachedTurnpointDatum)
{
    // A UTM plane is always on WGS84; a geographic landing on another datum than the turnpoint it
    // is measured from would be compared across datums. One stored without a datum (read from
    // another program) is said as such: the form gives it none the director did not choose.
    if (landingType == enumPositionTypeGeo && landingDatum.isEmpty())
        return QStringLiteral("MessageResultNoMapDate");
    if (landingType == enumPositionTypeGeo && taskPositionType == kGEO && turnpointChosen
        && reachedTurnpointDatum() != landingDatum)
        return QStringLiteral("MessageResultDifferentMapDates");
    if (landingType == enumPositionTypeGeo && taskPositionType == kUTM && landingDatum != kWGS84)
        return QStringLiteral("MessageResultDifferentMapDatesUTM");
    if (landingType == enumPositionTypeUTM && taskPositionType == kGEO && turnpointChosen
        && reachedTurnpointDatum() != kWGS84)
        return QStringLiteral("MessageResultDifferentMapDatesUTM");
    return QString();
}

GpsExchange::GpsExchange(const QString& appFolder, const QString& program, int timeoutMilliseconds, Runner runner)
    : m_input(modTools::CombinePath(appFolder, QStringLiteral("GPSInput.ini"))),
      m_output(modTools::CombinePath(appFolder, QStringLiteral("GPSOutput.ini"))),
      m_program(program),
      m_timeout(timeoutMilliseconds),
      m_runner(runner ? std::move(runner) : Runner(&modTools::RunAndWait))
{
}

std::optional<QString> GpsExchange::PendingInput(const VXDatabase::CDataObject& record) const
{
    const QFileInfo output(m_output);
    const QFileInfo input(m_input);
    if (!output.exists() || !input.isFile() || output.lastModified() < input.lastModified())
        return std::nullopt;
    // The input is this program's own file of one record; one that is not (or cannot be read)
    // names no result.
    QFile file(m_input);
    if (input.size() > GpsOutputRules::kMaxOutputBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = Automation::DecodeText(file.readAll());
    if (!GpsOutputRules::SameResult(record, text))
        return std::nullopt;
    return text;
}

GpsExchange::Outcome GpsExchange::Run(const VXDatabase::CDataObject& record,
                                      const std::function<GpsOutputRules::Offer()>& offer,
                                      Automation::IBusyCursor& busy) const
{
    // A program that ran past the time-out may have handed in its output since: written after
    // the input of this very result, it is read now. Starting the program again would delete
    // the output the director waited for and leave a slow program no way to hand it in.
    if (const std::optional<QString> input = PendingInput(record))
        return ReadOutput(record, offer, *input);
    Outcome outcome;
    // An output left by an earlier run would hand this pilot the previous pilot's flight when the
    // program writes nothing.
    if (QFile::exists(m_output) && !QFile::remove(m_output)) {
        outcome.message = QStringLiteral("MessageGPSOutputNotDeleted");
        outcome.arguments = {m_output};
        return outcome;
    }
    const QString input = record.ToString();
    {
        // A cut-off input (a full disk) would have the program evaluate half a record.
        QString why;
        if (!Automation::WriteFileWhole(m_input, input.toUtf8(), &why))
            Automation::Raise(Automation::errPathFileAccess, kGpsSource, QStringLiteral("Cannot write %1: %2").arg(m_input, why));
    }
    int timeout = m_timeout;
    busy.SetBusy(true);
    const int status = m_runner(m_program, {m_input, m_output}, timeout);
    busy.SetBusy(false);
    switch (status) {
    case modTools::RunEnded:
        return ReadOutput(record, offer, input);
    case modTools::RunNotStarted:
        outcome.message = QStringLiteral("MessageGPSExeNotFound");
        outcome.arguments = {m_program};
        return outcome;
    case modTools::RunTimedOut:
        // The time as set: 1500 ms is 1.5 seconds, written with the regional decimal separator.
        outcome.message = QStringLiteral("MessageGPSExeTimeout");
        outcome.arguments = {Automation::CStr(Automation::Variant(m_timeout / 1000.0))};
        return outcome;
    default:
        outcome.message = QStringLiteral("MessageGPSExeUnknown");
        return outcome;
    }
}

GpsExchange::Outcome GpsExchange::ReadOutput(const VXDatabase::CDataObject& record,
                                             const std::function<GpsOutputRules::Offer()>& offer,
                                             const QString& input) const
{
    Outcome outcome;
    if (!QFileInfo::exists(m_output)) {
        outcome.message = QStringLiteral("MessageGPSExeOutputMissing");
        outcome.arguments = {m_output};
        return outcome;
    }
    // An output is read once: the next "Read From GPS" starts the program again instead of
    // handing in the same output once more. A taken output is removed; a refused one is kept for
    // the director to see what the program wrote (the message names it), and its input removed,
    // so that the next click does not read the kept output as the answer to a pending input.
    bool taken = false;
    const auto consumed = qScopeGuard([this, &taken] {
        if (taken || !QFile::remove(m_input))
            QFile::remove(m_output);
    });
    // Another program's file: a device, a pipe or a file far beyond one record is refused
    // before it is read.
    QString text;
    try {
        text = Automation::DecodeText(VXDatabase::modImportFile::ReadImportFile(
            m_output, Automation::errPathFileAccess, kGpsSource, GpsOutputRules::kMaxOutputBytes));
    } catch (const Automation::Error& error) {
        outcome.message = QStringLiteral("MessageGPSOutputUnreadable");
        outcome.arguments = {error.Description(), m_output};
        return outcome;
    }
    // The whole output is checked first: a value the form's boxes would not take changes
    // nothing, and the message names its field and why.
    const GpsOutputRules::Fault fault = GpsOutputRules::Check(record, text, offer());
    if (!fault.IsEmpty()) {
        outcome.message = QStringLiteral("MessageGPSOutputInvalidValue");
        outcome.arguments = {fault.field, fault.reason, m_output};
        return outcome;
    }
    taken = true;
    outcome.taken = true;
    outcome.output = text;
    outcome.input = input;
    outcome.passedOver = GpsOutputRules::PassedOver(record, text);
    return outcome;
}

} // namespace PilotResultRules
