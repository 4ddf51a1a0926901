// The position control in the gallery: on a host dialog, showing a stored position in each
// geographic format, the plane grids, a circled task turnpoint and an absolute landing distance
// of a result with the type list shown.
#include "Gallery.h"

#include "ControlLibrary.h"
#include "VXPositionControl.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Automation::Variant;

// The control reads the settings of its own folder; the gallery gives it one of its own with the
// build's language file, so the pictures show the default units and change no settings.
void UseOwnFolder()
{
    static QTemporaryDir folder;
    static const bool copied =
        QFile::copy(QStringLiteral(VX_APP_DIR "/VXLang.eng"), folder.filePath(QStringLiteral("VXLang.eng")));
    (void)copied;
    VXControls::SetLibraryFolder(folder.path());
}

struct Picture {
    int32_t mode;
    int32_t format;
    bool selector;
    std::vector<std::pair<const char*, Variant>> fields;
};

std::unique_ptr<QWidget> Make(Gallery::Sample& sample, const Picture& picture)
{
    UseOwnFolder();
    auto host = std::make_unique<QDialog>();
    host->setWindowTitle(QStringLiteral("VXPositionControl"));
    auto* control = new VXPositionControl(host.get());
    control->setObjectName(QStringLiteral("ctrlPosition"));
    control->setDatabase(sample.database.DatabaseObject());
    control->setPositionFormat(picture.format);
    control->setMode(picture.mode);
    control->setAltitude(picture.mode != enumModeResult);
    control->setPositionTypeSelector(picture.selector);
    const bool result = picture.mode == enumModeResult;
    VXDatabase::CDataObjectPtr record =
        sample.database.CreateDataObject(result ? QStringLiteral("doResult") : QStringLiteral("doTurnpoint"));
    for (const auto& [name, value] : picture.fields)
        record->Fields(QLatin1String(name))->setValue(value);
    control->Fill(*record, result ? QStringLiteral("resPositionType") : QStringLiteral("trnPositionType"));
    control->setGeometry(12, 12, 420, control->sizeHint().height());
    host->resize(444, control->sizeHint().height() + 24);
    return host;
}

const std::vector<std::pair<const char*, Variant>> kGeo = {
    {"trnPositionType", "GEO"},          {"trnPositionLatitudeDecimal", 46.558611}, {"trnPositionLatitudeDirection", "N"},
    {"trnPositionLongitudeDecimal", 7.835833}, {"trnPositionLongitudeDirection", "E"}, {"trnPositionAltitude", int32_t(2970)},
    {"gedName", "WGS84"}};

const Gallery::Registration d(QStringLiteral("VXPositionControl-D"), [](Gallery::Sample& s) {
    return Make(s, {enumModeTurnpoint, enumGeoFormatD, true, kGeo});
});
const Gallery::Registration dm(QStringLiteral("VXPositionControl-DM"), [](Gallery::Sample& s) {
    return Make(s, {enumModeTurnpoint, enumGeoFormatDM, true, kGeo});
});
const Gallery::Registration dms(QStringLiteral("VXPositionControl-DMS"), [](Gallery::Sample& s) {
    return Make(s, {enumModeTurnpoint, enumGeoFormatDMS, true, kGeo});
});
const Gallery::Registration utm(QStringLiteral("VXPositionControl-UTM"), [](Gallery::Sample& s) {
    return Make(s, {enumModeTurnpoint, enumGeoFormatD, true,
                    {{"trnPositionType", "UTM"}, {"trnPositionEastings", 410.262}, {"trnPositionNorthings", 5157.552},
                     {"trnPositionMapZone", int32_t(32)}, {"trnPositionAltitude", int32_t(1905)}}});
});
const Gallery::Registration swg(QStringLiteral("VXPositionControl-SWG"), [](Gallery::Sample& s) {
    return Make(s, {enumModeTurnpoint, enumGeoFormatD, true,
                    {{"trnPositionType", "SWG"}, {"trnPositionEastings", 641.2}, {"trnPositionNorthings", 158.35},
                     {"trnPositionAltitude", int32_t(2168)}}});
});
const Gallery::Registration cir(QStringLiteral("VXPositionControl-CIR"), [](Gallery::Sample& s) {
    auto window = Make(s, {enumModeTask, enumGeoFormatD, false, {{"trnPositionType", "CIR"}}});
    window->findChild<VXPositionControl*>()->setCirceledDistance(0.4);
    return window;
});
const Gallery::Registration abs(QStringLiteral("VXPositionControl-ABS"), [](Gallery::Sample& s) {
    return Make(s, {enumModeResult, enumGeoFormatD, true, {{"resPositionType", "ABS"}, {"resPositionAbsolute", 87.125}}});
});

} // namespace
