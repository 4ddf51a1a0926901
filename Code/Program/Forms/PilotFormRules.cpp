#include "PilotFormRules.h"

#include <EnumError.h>
#include <NaturalKey.h>
#include <modTools.h>

namespace PilotFormRules {

bool FieldShown(bool catalogFile, const Automation::Variant& flag)
{
    if (catalogFile)
        return true;
    // A flag the configuration never stored counts as off.
    return !flag.IsNull() && !flag.IsEmpty() && Automation::CBool(flag);
}

CatalogPlace FindCatalog(const QString& stored, const QString& dataFolder,
                         const std::function<bool(const QString&)>& fileExists)
{
    if (fileExists(stored))
        return {CatalogPlace::Stored, stored};
    QString fileName = stored;
    modTools::GetFileNamePart(fileName);
    const QString inDataFolder = modTools::CombinePath(dataFolder, fileName);
    if (!fileName.isEmpty() && fileExists(inDataFolder))
        return {CatalogPlace::Moved, inDataFolder};
    return {};
}

Fault Check(const Entries& entries)
{
    if (entries.manufacturer.isEmpty() != entries.model.isEmpty())
        return IncompleteGlider;
    if (!entries.region.isEmpty() && !entries.nationChosen)
        return entries.nationShown ? IncompleteRegion : RegionWithoutShownNation;
    if (entries.birthdate.isEmpty() && !entries.catalogFile && entries.birthdateShown)
        return IncompleteBirthdate;
    return PilotOK;
}

QString FaultMessage(Fault fault)
{
    switch (fault) {
    case IncompleteGlider: return QStringLiteral("MessagePilotIncompleteGlider");
    case IncompleteRegion: return QStringLiteral("MessagePilotIncompleteRegion");
    case RegionWithoutShownNation: return QStringLiteral("MessagePilotIncompleteRegionNationHidden");
    case IncompleteBirthdate: return QStringLiteral("MessagePilotIncompleteBirthdate");
    case PilotOK: break;
    }
    return QString();
}

std::optional<Duplicate> DuplicateOf(int32_t errorNumber)
{
    if (errorNumber == VXDatabase::enumErrorPilotSignExists)
        return Duplicate{true, QStringLiteral("pilNumber"), QStringLiteral("MessagePilotSignExists")};
    if (errorNumber == VXDatabase::enumErrorPilotIDExists)
        return Duplicate{false, QStringLiteral("pilIDGlobal"), QStringLiteral("MessagePilotIDExists")};
    return std::nullopt;
}

std::optional<Duplicate> SamePilotOf(const QList<Automation::Variant>& typed, const QList<Automation::Variant>& found)
{
    using VXDatabase::NaturalKey::SameText;
    if (SameText(typed[0], found[0]) && SameText(typed[1], found[1]))
        return std::nullopt;
    // One name and the ID; a birthday never makes two names one pilot.
    if (VXDatabase::NaturalKey::SamePersonByID(u"tblPilot", typed, found))
        return Duplicate{false, QStringLiteral("pilIDGlobal"), QStringLiteral("MessagePilotIDExists")};
    return std::nullopt;
}

TieAdvice TieAdviceFor(const TieBoxes& boxes)
{
    const bool askID = boxes.idTells && boxes.idShown && boxes.idEmpty;
    const bool askBirthdate = boxes.birthdateTells && boxes.birthdateShown && boxes.birthdateEmpty;
    if (askID && askBirthdate)
        return {QStringLiteral("MessagePilotTie"), FocusID};
    if (askID)
        return {QStringLiteral("MessagePilotTieEnterID"), FocusID};
    if (askBirthdate)
        return {QStringLiteral("MessagePilotTieEnterBirthdate"), FocusBirthdate};
    // Nothing to enter in a box shown: what would tell is in a hidden one, or in none.
    const bool showID = boxes.idTells && !boxes.idShown;
    const bool showBirthdate = boxes.birthdateTells && !boxes.birthdateShown;
    if (showID && showBirthdate)
        return {QStringLiteral("MessagePilotTieShowFields"), FocusLastName};
    if (showID)
        return {QStringLiteral("MessagePilotTieShowID"), FocusLastName};
    if (showBirthdate)
        return {QStringLiteral("MessagePilotTieShowBirthdate"), FocusLastName};
    return {QStringLiteral("MessagePilotTieUntold"), FocusLastName};
}

QString CatalogTieMessage(bool idShown, bool idTells)
{
    if (!idTells)
        return QStringLiteral("MessagePilotTieInCatalogUntold");
    return idShown ? QStringLiteral("MessagePilotTieInCatalog") : QStringLiteral("MessagePilotTieInCatalogShowID");
}

} // namespace PilotFormRules
