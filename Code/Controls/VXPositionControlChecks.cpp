// The checks of the position control: the boxes of the current type and format, in a fixed
// order, on the text as typed. The first box that fails gets the focus; a wrong value leaves its
// message in CheckErrorText. Input problems are answers (1, 2), never errors.
#include "VXPositionControl.h"

#include "ControlLibrary.h"

#include "CLanguage.h"
#include "modTools.h"

#include <QLineEdit>

#include <functional>

namespace {

QString CommaAsPoint(QString text)
{
    return text.replace(u',', u'.');
}

} // namespace

int32_t VXPositionControl::CheckTypesAndRequired()
{
    if (!m_enabled)
        return enumCheckErrorOK;
    auto box = [this](const char* name) { return Box(QLatin1String(name)); };
    using Check = std::function<int32_t()>;
    QList<Check> checks;
    const bool distances = m_mode == enumModeTask || m_mode == enumModeResult;
    switch (m_positionType) {
    case enumPositionTypeGeo:
        switch (m_positionFormat) {
        case enumGeoFormatD:
            checks = {[&] { return CheckLatitudeDecimal(box("txtLatitude0Degree")); },
                      [&] { return CheckLongitudeDecimal(box("txtLongitude0Degree")); }};
            break;
        case enumGeoFormatDM:
            checks = {[&] { return CheckMinuteDecimal(box("txtLatitude1Minute")); },
                      [&] { return CheckMinuteDecimal(box("txtLongitude1Minute")); },
                      [&] { return CheckLatitudeDegree(box("txtLatitude1Degree")); },
                      [&] { return CheckLongitudeDegree(box("txtLongitude1Degree")); }};
            break;
        case enumGeoFormatDMS:
        case enumGeoFormatDMSS:
            checks = {[&] { return CheckSecond(box("txtLatitude2Second")); },
                      [&] { return CheckSecond(box("txtLongitude2Second")); },
                      [&] { return CheckMinute(box("txtLatitude2Minute")); },
                      [&] { return CheckMinute(box("txtLongitude2Minute")); },
                      [&] { return CheckLatitudeDegree(box("txtLatitude2Degree")); },
                      [&] { return CheckLongitudeDegree(box("txtLongitude2Degree")); }};
            break;
        default: return enumCheckErrorOK;
        }
        if (m_altitude)
            checks.append([&] { return CheckAltitude(Box(QStringLiteral("txtAltitude%1").arg(FrameIndex())), true); });
        break;
    case enumPositionTypeUTM:
    case enumPositionTypeSWG:
    case enumPositionTypeABM:
        checks = {[&] { return CheckEasting(box("txtEastings")); }, [&] { return CheckNorthing(box("txtNorthings")); }};
        if (m_positionType == enumPositionTypeUTM)
            checks.append([&] { return CheckMapZone(box("txtMapZone")); });
        if (m_altitude)
            checks.append([&] { return CheckAltitude(box("txtAltitudePlane"), true); });
        break;
    case enumPositionTypeCirceled:
        if (distances)
            checks = {[&] { return CheckDistance(box("txtDistanceCirceled"), true); }};
        else if (m_altitude)
            checks = {[&] { return CheckAltitude(box("txtAltitudeCirceled"), true); }};
        break;
    case enumPositionTypeAbsolute:
        if (distances)
            checks = {[&] { return CheckDistance(box("txtDistanceAbsolute")); }};
        else if (m_altitude)
            checks = {[&] { return CheckAltitude(box("txtAltitudeAbsolute"), true); }};
        break;
    default: break;
    }
    for (const Check& check : checks) {
        if (const int32_t result = check(); result != enumCheckErrorOK)
            return result;
    }
    return enumCheckErrorOK;
}

int32_t VXPositionControl::CheckLatitudeDecimal(QLineEdit* box)
{
    return CheckCoordinatePart(box, 90, false, "MessageInvalidLatitudeDecimal");
}

int32_t VXPositionControl::CheckLongitudeDecimal(QLineEdit* box)
{
    return CheckCoordinatePart(box, 180, false, "MessageInvalidLongitudeDecimal");
}

int32_t VXPositionControl::CheckLatitudeDegree(QLineEdit* box)
{
    return CheckCoordinatePart(box, 90, true, "MessageInvalidLatitudeDegree");
}

int32_t VXPositionControl::CheckLongitudeDegree(QLineEdit* box)
{
    return CheckCoordinatePart(box, 180, true, "MessageInvalidLongitudeDegree");
}

int32_t VXPositionControl::CheckMinuteDecimal(QLineEdit* box)
{
    return CheckCoordinatePart(box, 60, false, "MessageInvalidMinuteDecimal");
}

int32_t VXPositionControl::CheckMinute(QLineEdit* box)
{
    return CheckCoordinatePart(box, 60, true, "MessageInvalidMinute");
}

int32_t VXPositionControl::CheckSecond(QLineEdit* box)
{
    return CheckCoordinatePart(box, 60, false, "MessageInvalidSecond");
}

int32_t VXPositionControl::CheckCoordinatePart(QLineEdit* box, double bound, bool wholeNumber, const char* messageKey)
{
    QString text = box->text().trimmed();
    if (!HasValue(text, box))
        return enumCheckErrorRequired;
    text = CommaAsPoint(text);
    const bool wrong = !modTools::IsDecimalText(text) || TextToDouble(text) < 0 || TextToDouble(text) >= bound ||
                       (wholeNumber && text.contains(u'.'));
    return wrong ? Fail(box, messageKey) : enumCheckErrorOK;
}

int32_t VXPositionControl::CheckAltitude(QLineEdit* box, bool bAllowEmpty)
{
    return CheckMeasured(box, bAllowEmpty, [](const QString& text) { return Automation::CDbl(AltitudeToMetres(text)); },
                         0, 9000, true, "MessageInvalidAltitude");
}

int32_t VXPositionControl::CheckEasting(QLineEdit* box, bool bAllowEmpty)
{
    return CheckMeasured(box, bAllowEmpty, [this](const QString& text) { return PlaneToKilometres(text); }, 0, 1000,
                         true, "MessageInvalidUTME");
}

int32_t VXPositionControl::CheckNorthing(QLineEdit* box, bool bAllowEmpty)
{
    return CheckMeasured(box, bAllowEmpty, [this](const QString& text) { return PlaneToKilometres(text); }, -10000,
                         10000, false, "MessageInvalidUTMN");
}

int32_t VXPositionControl::CheckDistance(QLineEdit* box, bool bAllowEmpty)
{
    return CheckMeasured(box, bAllowEmpty, [](const QString& text) { return DistanceToKilometres(text); }, 0, 1000,
                         true, "MessageInvalidDistance");
}

int32_t VXPositionControl::CheckMeasured(QLineEdit* box, bool bAllowEmpty, const std::function<double(const QString&)>& toStored,
                                         double low, double high, bool lowInclusive, const char* messageKey)
{
    const QString text = box->text();
    if (!bAllowEmpty && !HasValue(text, box))
        return enumCheckErrorRequired;
    if (text.trimmed().isEmpty())
        return enumCheckErrorOK;
    if (CheckNumber(box) != enumCheckErrorOK)
        return enumCheckErrorWrongType;
    // The ranges hold in metres and kilometres, whatever unit the box is typed in.
    const double value = toStored(text);
    const bool aboveLow = lowInclusive ? value >= low : value > low;
    return aboveLow && value < high ? enumCheckErrorOK : Fail(box, messageKey);
}

int32_t VXPositionControl::CheckMapZone(QLineEdit* box)
{
    const QString text = box->text();
    if (!HasValue(text, box))
        return enumCheckErrorRequired;
    // The grid has zones 1 to 60 only; a zone beyond them would give positions no map shows.
    return modTools::IsUtmZoneText(text) ? enumCheckErrorOK : Fail(box, "MessageInvalidMapZone");
}

int32_t VXPositionControl::CheckNumber(QLineEdit* box)
{
    return modTools::IsDecimalText(CommaAsPoint(box->text())) ? enumCheckErrorOK : Fail(box, "MessageInvalidDouble");
}

bool VXPositionControl::HasValue(const QString& text, QLineEdit* box)
{
    if (!text.trimmed().isEmpty())
        return true;
    if (box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

int32_t VXPositionControl::Fail(QLineEdit* box, const char* messageKey)
{
    m_checkErrorText = VXControls::Language().BuildMessage(QLatin1String(messageKey));
    box->setFocus(Qt::OtherFocusReason);
    return enumCheckErrorWrongType;
}
