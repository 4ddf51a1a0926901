// Fill and Save through records of a real competition file: typed values stored in the stored
// units, stored values shown in the units of the settings, and positions that showing must not
// move (untouched boxes save what was read; values the record lacks stay Null).
#include "PositionFixture.h"

#include <Automation/RegionalSettings.h>

using Automation::Variant;

namespace {

struct Units {
    int altitude = 0;
    int utm = 0;
    int distance = 0;
};

class PositionValues : public PositionFixture {
protected:
    void Apply(const Units& units)
    {
        m_settings.SetAltitudeUnit(units.altitude);
        m_settings.SetUTMUnit(units.utm);
        m_settings.SetDistanceUnit(units.distance);
    }

    // The record of that kind and key, read from the file.
    void ExpectFields(const QString& type, int32_t key, const Fields& expected, const std::string& label)
    {
        VXDatabase::CDataObjectPtr stored = Read(type, key);
        for (const auto& [name, value] : expected)
            EXPECT_TRUE(Same(stored->Fields(QLatin1String(name))->Value(), value))
                << label << ": " << name << " is " << Show(stored->Fields(QLatin1String(name))->Value())
                << ", expected " << Show(value);
    }

    void ExpectBoxes(const Boxes& expected, const std::string& label)
    {
        for (const auto& [name, text] : expected)
            EXPECT_EQ(Box(name)->text().toStdString(), text) << label << ": " << name;
    }
};

// A new record's boxes typed in, saved into the record and stored: what the file holds.
TEST_F(PositionValues, TypedBoxesAreStoredInStoredUnits)
{
    struct Case {
        const char* label;
        int32_t mode;
        int32_t format;
        int32_t type;
        Units units;
        Boxes typed;
        int hemisphere; // of both axes
        Fields expected;
    } cases[] = {
        {"D with a comma", enumModeTurnpoint, enumGeoFormatD, enumPositionTypeGeo, {},
         {{"txtLatitude0Degree", "47,5"}, {"txtLongitude0Degree", "8.25"}, {"txtAltitude0", "1200"}}, 0,
         {{"trnPositionLatitudeDecimal", D(47.5)}, {"trnPositionLatitudeDirection", "N"},
          {"trnPositionLatitudeDegree", D(0)}, {"trnPositionLatitudeMinute", D(0)},
          {"trnPositionLatitudeSecond", D(0)}, {"trnPositionLongitudeDecimal", D(8.25)},
          {"trnPositionLongitudeDirection", "E"}, {"trnPositionAltitude", L(1200)}, {"trnPositionType", "GEO"},
          {"gedName", "WGS84"}}},
        {"DMS as entered", enumModeTurnpoint, enumGeoFormatDMS, enumPositionTypeGeo, {},
         {{"txtLatitude2Degree", "46"}, {"txtLatitude2Minute", "59"}, {"txtLatitude2Second", "59.9"},
          {"txtLongitude2Degree", "7"}, {"txtLongitude2Minute", ""}, {"txtLongitude2Second", "30"}},
         1,
         {{"trnPositionLatitudeDecimal", D(46.999972)}, {"trnPositionLatitudeDirection", "S"},
          {"trnPositionLatitudeDegree", D(46)}, {"trnPositionLatitudeMinute", D(59)},
          {"trnPositionLatitudeSecond", D(59.9)}, {"trnPositionLongitudeDecimal", D(7.008333)},
          {"trnPositionLongitudeDirection", "W"}, {"trnPositionLongitudeMinute", D(0)}}},
        {"DM", enumModeTurnpoint, enumGeoFormatDM, enumPositionTypeGeo, {},
         {{"txtLatitude1Degree", "46"}, {"txtLatitude1Minute", "30,5"}, {"txtLongitude1Degree", ""}}, 0,
         {{"trnPositionLatitudeDecimal", D(46.508333)}, {"trnPositionLatitudeMinute", D(0)},
          {"trnPositionLongitudeDecimal", Null()}, {"trnPositionLongitudeDirection", Null()},
          {"trnPositionLongitudeDegree", Null()}}},
        {"feet", enumModeTurnpoint, enumGeoFormatD, enumPositionTypeGeo, {1, 0, 0},
         {{"txtLatitude0Degree", "1"}, {"txtLongitude0Degree", "1"}, {"txtAltitude0", "1000"}}, 0,
         {{"trnPositionAltitude", L(305)}}},
        {"metres to even", enumModeTurnpoint, enumGeoFormatD, enumPositionTypeGeo, {},
         {{"txtLatitude0Degree", "1"}, {"txtLongitude0Degree", "1"}, {"txtAltitude0", "100.5"}}, 0,
         {{"trnPositionAltitude", L(100)}}},
        {"blank altitude", enumModeTurnpoint, enumGeoFormatD, enumPositionTypeGeo, {},
         {{"txtLatitude0Degree", "1"}, {"txtLongitude0Degree", "1"}, {"txtAltitude0", " "}}, 0,
         {{"trnPositionAltitude", Null()}}},
        {"UTM in the alternative unit", enumModeTurnpoint, enumGeoFormatD, enumPositionTypeUTM, {0, 1, 0},
         {{"txtEastings", "547"}, {"txtNorthings", "5470,547"}, {"txtMapZone", "32"}, {"txtAltitudePlane", "900"}}, 0,
         {{"trnPositionType", "UTM"}, {"trnPositionEastings", D(500)}, {"trnPositionNorthings", D(5000.5)},
          {"trnPositionMapZone", L(32)}, {"trnPositionAltitude", L(900)}, {"trnPositionLatitudeDecimal", Null()},
          {"gedName", Null()}}},
        {"SWG keeps kilometres", enumModeTurnpoint, enumGeoFormatD, enumPositionTypeSWG, {0, 1, 0},
         {{"txtEastings", "600.1234"}, {"txtNorthings", "200"}}, 0,
         {{"trnPositionType", "SWG"}, {"trnPositionEastings", D(600.123)}, {"trnPositionMapZone", Null()}}},
        {"circled turnpoint", enumModeTurnpoint, enumGeoFormatD, enumPositionTypeCirceled, {},
         {{"txtAltitudeCirceled", "450"}}, 0, {{"trnPositionType", "CIR"}, {"trnPositionAltitude", L(450)}}},
        {"result circled in miles", enumModeResult, enumGeoFormatD, enumPositionTypeCirceled, {0, 0, 1},
         {{"txtDistanceCirceled", "6.214"}}, 0, {{"resPositionType", "CIR"}, {"resPositionCirceled", D(10)}}},
        {"result absolute", enumModeResult, enumGeoFormatD, enumPositionTypeAbsolute, {},
         {{"txtDistanceAbsolute", "12,3456"}}, 0, {{"resPositionType", "ABS"}, {"resPositionAbsolute", D(12.346)}}},
        {"result blank circled", enumModeResult, enumGeoFormatD, enumPositionTypeCirceled, {},
         {{"txtDistanceCirceled", ""}}, 0, {{"resPositionCirceled", Null()}}},
        {"result geographic", enumModeResult, enumGeoFormatDMS, enumPositionTypeGeo, {},
         {{"txtLatitude2Degree", "45"}, {"txtLatitude2Minute", "30"}, {"txtLatitude2Second", "0"},
          {"txtLongitude2Degree", "6"}, {"txtLongitude2Minute", "0"}, {"txtLongitude2Second", "36"}}, 0,
         {{"resPositionLatitudeDecimal", D(45.5)}, {"resPositionLongitudeDecimal", D(6.01)},
          {"resPositionLongitudeDirection", "E"}, {"gedName", "WGS84"}}},
    };
    for (const Case& c : cases) {
        Apply(c.units);
        const bool result = c.mode == enumModeResult;
        VXPositionControl& control = Place(c.mode, c.format, !result);
        const int32_t key = result ? StoreResult({}) : StoreTurnpoint({});
        const QString kind = result ? QStringLiteral("doResult") : QStringLiteral("doTurnpoint");
        const QString field = result ? QStringLiteral("resPositionType") : QStringLiteral("trnPositionType");
        VXDatabase::CDataObjectPtr dobj = Read(kind, key);
        control.Fill(*dobj, field);
        control.setPositionType(c.type);
        Type(c.typed);
        for (const char* list : {"cboLatitude0", "cboLongitude0", "cboLatitude1", "cboLongitude1", "cboLatitude2", "cboLongitude2"})
            List(list)->setCurrentIndex(c.hemisphere);
        control.Save(*dobj, field);
        Update(*dobj);
        ExpectFields(kind, key, c.expected, c.label);
    }
}

// A task turnpoint's circled type keeps only its code: the radius belongs to the task turnpoint.
TEST_F(PositionValues, CircledTaskTurnpointSavesOnlyItsCode)
{
    VXPositionControl& control = Place(enumModeTask, enumGeoFormatD, true, false);
    VXDatabase::CDataObjectPtr dobj = Read(QStringLiteral("doTurnpoint"),
                                           StoreTurnpoint({{"trnPositionType", "GEO"}, {"trnPositionLatitudeDecimal", D(47)},
                                                           {"trnPositionAltitude", L(800)}}));
    control.Fill(*dobj, QStringLiteral("trn"));
    control.setPositionType(enumPositionTypeCirceled);
    Box("txtAltitudeCirceled")->setText(QStringLiteral("999"));
    control.Save(*dobj, QStringLiteral("trn"));
    EXPECT_EQ(dobj->Fields(QStringLiteral("trnPositionType"))->Value(), Variant("CIR"));
    EXPECT_TRUE(dobj->Fields(QStringLiteral("trnPositionLatitudeDecimal"))->Value().IsNull());
    EXPECT_TRUE(dobj->Fields(QStringLiteral("trnPositionAltitude"))->Value().IsNull());
}

// Stored records shown under the settings' units and formats.
TEST_F(PositionValues, StoredValuesAreShownInTheSettingsUnits)
{
    const Fields geo = {{"trnPositionType", "GEO"}, {"trnPositionLatitudeDecimal", D(47.5)},
                        {"trnPositionLatitudeDirection", "N"}, {"trnPositionLatitudeDegree", D(0)},
                        {"trnPositionLongitudeDecimal", D(8.000001)}, {"trnPositionLongitudeDirection", "W"},
                        {"trnPositionAltitude", L(305)}};
    const Fields dms = {{"trnPositionType", "GEO"}, {"trnPositionLatitudeDecimal", D(46.999972)},
                        {"trnPositionLatitudeDirection", "S"}, {"trnPositionLatitudeDegree", D(46)},
                        {"trnPositionLatitudeMinute", D(59)}, {"trnPositionLatitudeSecond", D(59.9)},
                        {"trnPositionLongitudeDecimal", D(0.5)}, {"trnPositionLongitudeDirection", "E"}};
    const Fields utm = {{"trnPositionType", "UTM"}, {"trnPositionEastings", D(500)},
                        {"trnPositionNorthings", D(5000)}, {"trnPositionMapZone", L(32)}};
    struct Case {
        const char* label;
        int32_t format;
        Units units;
        Fields stored;
        Boxes shown;
        const char* latitudeList;
        int latitudeHemisphere;
    } cases[] = {
        {"47.5 in DMS", enumGeoFormatDMS, {}, geo,
         {{"txtLatitude2Degree", "47"}, {"txtLatitude2Minute", "30"}, {"txtLatitude2Second", "00.0"},
          {"txtLongitude2Degree", "08"}, {"txtLongitude2Minute", "00"}, {"txtLongitude2Second", "00.0"},
          {"txtAltitude2", "305"}},
         "cboLatitude2", 0},
        {"stored DMS", enumGeoFormatDMSS, {}, dms,
         {{"txtLatitude2Degree", "46"}, {"txtLatitude2Minute", "59"}, {"txtLatitude2Second", "59.9"},
          {"txtLongitude2Degree", "00"}, {"txtLongitude2Minute", "30"}, {"txtLongitude2Second", "00.0"}},
         "cboLatitude2", 1},
        {"D", enumGeoFormatD, {}, geo,
         {{"txtLatitude0Degree", "47.500000"}, {"txtLongitude0Degree", "8.000001"}, {"txtAltitude0", "305"}},
         "cboLatitude0", 0},
        {"DM", enumGeoFormatDM, {}, dms, {{"txtLatitude1Degree", "46"}, {"txtLatitude1Minute", "59.998"}},
         "cboLatitude1", 1},
        {"feet", enumGeoFormatD, {1, 0, 0}, geo, {{"txtAltitude0", "1001"}}, "cboLatitude0", 0},
        {"UTM alternative unit", enumGeoFormatD, {0, 1, 0}, utm,
         {{"txtEastings", "547.000"}, {"txtNorthings", "5470.000"}, {"txtMapZone", "32"}}, "cboLatitude0", 0},
        {"SWG in km", enumGeoFormatD, {0, 1, 0},
         {{"trnPositionType", "SWG"}, {"trnPositionEastings", D(500)}, {"trnPositionNorthings", D(100.25)}},
         {{"txtEastings", "500.000"}, {"txtNorthings", "100.250"}}, "cboLatitude0", 0},
        // The minute would round to 60.000; it carries into the degree instead.
        {"DM carry", enumGeoFormatDM, {},
         {{"trnPositionType", "GEO"}, {"trnPositionLatitudeDecimal", D(46.9999999)},
          {"trnPositionLongitudeDecimal", D(7.25)}},
         {{"txtLatitude1Degree", "47"}, {"txtLatitude1Minute", "00.000"}, {"txtLongitude1Minute", "15.000"}},
         "cboLatitude1", 1},
    };
    for (const Case& c : cases) {
        Apply(c.units);
        VXPositionControl& control = Place(enumModeTurnpoint, c.format, true);
        const int32_t key = StoreTurnpoint(c.stored);
        control.Fill(*Read(QStringLiteral("doTurnpoint"), key), QStringLiteral("trnPositionType"));
        ExpectBoxes(c.shown, c.label);
        EXPECT_EQ(List(c.latitudeList)->currentIndex(), c.latitudeHemisphere) << c.label;
        EXPECT_EQ(control.CheckTypesAndRequired(), enumCheckErrorOK) << c.label;
    }
}

TEST_F(PositionValues, ResultDistancesAreShownInMiles)
{
    Apply({0, 0, 1});
    VXPositionControl& control = Place(enumModeResult, enumGeoFormatD, false);
    const int32_t key = StoreResult({{"resPositionType", "CIR"}, {"resPositionCirceled", D(10)}});
    control.Fill(*Read(QStringLiteral("doResult"), key), QStringLiteral("resPositionType"));
    EXPECT_EQ(Box("txtDistanceCirceled")->text(), QStringLiteral("6.214"));
    EXPECT_EQ(control.CirceledDistance(), 10);
    // At 1.609344 km to the mile 20 km are 12.427 miles (12.428 with the rough 0.6214).
    control.setCirceledDistance(20);
    EXPECT_EQ(Box("txtDistanceCirceled")->text(), QStringLiteral("12.427"));
}

TEST_F(PositionValues, ShownNumbersUseTheRegionalDecimalSeparator)
{
    Automation::ScopedRegionalSettings german(Automation::RegionalSettings::Named(QStringLiteral("de-DE")));
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatD, true);
    const int32_t key = StoreTurnpoint({{"trnPositionType", "GEO"}, {"trnPositionLatitudeDecimal", D(47.5)},
                                        {"trnPositionLongitudeDecimal", D(8.25)}});
    VXDatabase::CDataObjectPtr dobj = Read(QStringLiteral("doTurnpoint"), key);
    control.Fill(*dobj, QStringLiteral("trn"));
    EXPECT_EQ(Box("txtLatitude0Degree")->text(), QStringLiteral("47,500000"));
    Box("txtLatitude0Degree")->setText(QStringLiteral("47,75"));
    control.Save(*dobj, QStringLiteral("trn"));
    EXPECT_EQ(dobj->Fields(QStringLiteral("trnPositionLatitudeDecimal"))->Value(), D(47.75));
}

// Imported positions carry more digits than the boxes show. Shown and saved untouched, from an
// enabled or a disabled control and in any format, they keep every digit; a box the user
// changed is read as typed.
TEST_F(PositionValues, ShowingNeverMovesAPosition)
{
    const Fields turnpoint = {{"trnPositionType", "GEO"},
                              {"trnPositionLatitudeDecimal", D(46.123456789)},
                              {"trnPositionLatitudeDirection", "N"},
                              {"trnPositionLatitudeDegree", Null()},
                              {"trnPositionLongitudeDecimal", D(7.987654321)},
                              {"trnPositionLongitudeDirection", "E"},
                              {"trnPositionLongitudeDegree", D(7)},
                              {"trnPositionLongitudeMinute", D(59)},
                              {"trnPositionLongitudeSecond", D(15.555)},
                              {"trnPositionAltitude", L(1234)},
                              {"gedName", "CH-1903"}};
    const Fields plane = {{"trnPositionType", "UTM"}, {"trnPositionEastings", D(512.34567)},
                          {"trnPositionNorthings", D(5123.45678)}, {"trnPositionMapZone", L(32)},
                          {"trnPositionAltitude", L(777)}};
    const Fields result = {{"resPositionType", "ABS"}, {"resPositionAbsolute", D(42.123456)}};
    struct Case {
        const char* label;
        int32_t mode;
        int32_t format;
        Units units;
        bool enabled;
        Fields stored;
    } cases[] = {
        {"DMS", enumModeTurnpoint, enumGeoFormatDMS, {}, true, turnpoint},
        {"DMS disabled", enumModeTurnpoint, enumGeoFormatDMS, {}, false, turnpoint},
        {"DM in feet", enumModeTurnpoint, enumGeoFormatDM, {1, 0, 0}, true, turnpoint},
        {"D", enumModeTurnpoint, enumGeoFormatD, {}, true, turnpoint},
        {"UTM alternative unit", enumModeTurnpoint, enumGeoFormatD, {1, 1, 0}, true, plane},
        {"result absolute in miles", enumModeResult, enumGeoFormatD, {0, 0, 1}, true, result},
        {"result absolute disabled", enumModeResult, enumGeoFormatD, {}, false, result},
    };
    for (const Case& c : cases) {
        Apply(c.units);
        const bool isResult = c.mode == enumModeResult;
        const QString kind = isResult ? QStringLiteral("doResult") : QStringLiteral("doTurnpoint");
        const QString field = isResult ? QStringLiteral("resPositionType") : QStringLiteral("trnPositionType");
        VXPositionControl& control = Place(c.mode, c.format, !isResult);
        const int32_t key = isResult ? StoreResult(c.stored) : StoreTurnpoint(c.stored);
        VXDatabase::CDataObjectPtr dobj = Read(kind, key);
        control.setEnabled(c.enabled);
        control.Fill(*dobj, field);
        // The name changes, the position is not touched.
        dobj->Fields(isResult ? QStringLiteral("resComment") : QStringLiteral("trnName"))->setValue(Variant(QStringLiteral("Renamed %1").arg(key)));
        control.Save(*dobj, field);
        Update(*dobj);
        ExpectFields(kind, key, c.stored, c.label);
    }

    // A box changed: that axis is read as typed, the other keeps its digits. The hemisphere
    // belongs to its axis.
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatDMS, true);
    const int32_t key = StoreTurnpoint(turnpoint);
    VXDatabase::CDataObjectPtr dobj = Read(QStringLiteral("doTurnpoint"), key);
    control.Fill(*dobj, QStringLiteral("trn"));
    Box("txtLatitude2Second")->setText(QStringLiteral("25"));
    control.Save(*dobj, QStringLiteral("trn"));
    Update(*dobj);
    ExpectFields(QStringLiteral("doTurnpoint"), key,
                 {{"trnPositionLatitudeDecimal", D(46.123611)}, {"trnPositionLatitudeDegree", D(46)},
                  {"trnPositionLatitudeMinute", D(7)}, {"trnPositionLatitudeSecond", D(25)},
                  {"trnPositionLongitudeDecimal", D(7.987654321)}, {"trnPositionLongitudeSecond", D(15.555)},
                  {"trnPositionAltitude", L(1234)}},
                 "latitude changed");
    List("cboLongitude2")->setCurrentIndex(1);
    control.Save(*dobj, QStringLiteral("trn"));
    ExpectFields(QStringLiteral("doTurnpoint"), key, {{"trnPositionLongitudeDecimal", D(7.987654321)}}, "not stored yet");
    Update(*dobj);
    ExpectFields(QStringLiteral("doTurnpoint"), key,
                 {{"trnPositionLongitudeDecimal", D(7.987667)}, {"trnPositionLongitudeDirection", "W"},
                  {"trnPositionLongitudeSecond", D(15.6)}},
                 "hemisphere changed");
}

// A position the record does not hold shows empty boxes, which the checks refuse and a save
// keeps Null; it never becomes 0°, 0°.
TEST_F(PositionValues, MissingValuesShowEmptyAndStayNull)
{
    struct Case {
        const char* label;
        int32_t format;
        Fields stored;
        Boxes shown;
        int32_t check;
        const char* focused;
        Fields saved;
    } cases[] = {
        {"new turnpoint", enumGeoFormatDMS, {},
         {{"txtLatitude2Degree", ""}, {"txtLatitude2Minute", ""}, {"txtLatitude2Second", ""},
          {"txtLongitude2Degree", ""}, {"txtAltitude2", ""}},
         enumCheckErrorRequired, "txtLatitude2Second",
         {{"trnPositionType", "GEO"}, {"trnPositionLatitudeDecimal", Null()}, {"trnPositionLongitudeDecimal", Null()},
          {"trnPositionAltitude", Null()}}},
        {"no longitude", enumGeoFormatD, {{"trnPositionLatitudeDecimal", D(45)}, {"trnPositionLatitudeDirection", "N"}},
         {{"txtLatitude0Degree", "45.000000"}, {"txtLongitude0Degree", ""}}, enumCheckErrorRequired,
         "txtLongitude0Degree", {{"trnPositionLatitudeDecimal", D(45)}, {"trnPositionLongitudeDecimal", Null()}}},
        {"easting without northing", enumGeoFormatD,
         {{"trnPositionType", "SWG"}, {"trnPositionEastings", D(600)}},
         {{"txtEastings", "600.000"}, {"txtNorthings", ""}, {"txtAltitudePlane", ""}}, enumCheckErrorRequired,
         "txtNorthings", {{"trnPositionEastings", D(600)}, {"trnPositionNorthings", Null()}}},
    };
    for (const Case& c : cases) {
        VXPositionControl& control = Place(enumModeTurnpoint, c.format, true);
        const int32_t key = StoreTurnpoint(c.stored);
        VXDatabase::CDataObjectPtr dobj = Read(QStringLiteral("doTurnpoint"), key);
        control.Fill(*dobj, QStringLiteral("trn"));
        ExpectBoxes(c.shown, c.label);
        EXPECT_EQ(control.CheckTypesAndRequired(), c.check) << c.label;
        EXPECT_EQ(Focused().toStdString(), c.focused) << c.label;
        control.Save(*dobj, QStringLiteral("trn"));
        Update(*dobj);
        ExpectFields(QStringLiteral("doTurnpoint"), key, c.saved, c.label);
    }

    // In a result the missing landing of a disabled control passes and stays Null.
    VXPositionControl& control = Place(enumModeResult, enumGeoFormatD, false);
    const int32_t key = StoreResult({});
    VXDatabase::CDataObjectPtr dobj = Read(QStringLiteral("doResult"), key);
    control.setEnabled(false);
    control.Fill(*dobj, QStringLiteral("res"));
    EXPECT_EQ(control.CheckTypesAndRequired(), enumCheckErrorOK);
    control.Save(*dobj, QStringLiteral("res"));
    Update(*dobj);
    ExpectFields(QStringLiteral("doResult"), key,
                 {{"resPositionType", "GEO"}, {"resPositionLatitudeDecimal", Null()}, {"gedName", Null()}}, "result");
}

// The default datum and zone are the options' alone: no save of a position, in whatever datum
// or zone it was entered or shown, changes them.
TEST_F(PositionValues, NoSaveChangesTheDefaultDatumOrZone)
{
    struct Case {
        const char* label;
        int32_t mode;
        int32_t type;
        Boxes typed;
        const char* chosen; // datum chosen in the list, or the default's
    } cases[] = {
        {"turnpoint in another datum", enumModeTurnpoint, enumPositionTypeGeo,
         {{"txtLatitude0Degree", "47.5"}, {"txtLongitude0Degree", "12.25"}}, "WGS84"},
        {"landing in another datum", enumModeResult, enumPositionTypeGeo,
         {{"txtLatitude0Degree", "47.5"}, {"txtLongitude0Degree", "12.25"}}, "Adindan"},
        {"result without a landing", enumModeResult, enumPositionTypeGeo,
         {{"txtLatitude0Degree", ""}, {"txtLongitude0Degree", ""}}, nullptr},
        {"UTM turnpoint in another zone", enumModeTurnpoint, enumPositionTypeUTM,
         {{"txtEastings", "300"}, {"txtNorthings", "5260"}, {"txtMapZone", "33"}}, nullptr},
        {"UTM landing in another zone", enumModeResult, enumPositionTypeUTM,
         {{"txtEastings", "300"}, {"txtNorthings", "5260"}, {"txtMapZone", "34"}}, nullptr},
    };
    for (const Case& c : cases) {
        m_settings.SetDefaultGeoDate(QStringLiteral("European 1950"));
        m_settings.SetDefaultMapZone(QStringLiteral("32"));
        const bool result = c.mode == enumModeResult;
        VXPositionControl& control = Place(c.mode, enumGeoFormatD, !result);
        const QString field = result ? QStringLiteral("resPositionType") : QStringLiteral("trnPositionType");
        VXDatabase::CDataObjectPtr dobj =
            result ? Read(QStringLiteral("doResult"), StoreResult({})) : Read(QStringLiteral("doTurnpoint"), StoreTurnpoint({}));
        control.Fill(*dobj, field);
        control.setPositionType(c.type);
        ASSERT_EQ(control.MapDate(), QStringLiteral("European 1950")) << c.label;
        if (c.chosen)
            List("cboMapDate0")->setCurrentText(QLatin1String(c.chosen));
        Type(c.typed);
        control.Save(*dobj, field);
        EXPECT_EQ(m_settings.GetDefaultGeoDate(), QStringLiteral("European 1950")) << c.label;
        EXPECT_EQ(m_settings.GetDefaultMapZone(), QStringLiteral("32")) << c.label;
    }
}

TEST_F(PositionValues, ClearPutsZeroInEveryBoxAndFillKeepsAnUnknownType)
{
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatD, true);
    control.Clear();
    for (const char* name : {"txtLatitude0Degree", "txtLongitude2Second", "txtEastings", "txtDistanceAbsolute"})
        EXPECT_EQ(Box(name)->text(), QStringLiteral("0")) << name;
    control.setPositionType(enumPositionTypeUTM);
    // A code the control does not know keeps the current type and fills that type's boxes.
    const int32_t key = StoreTurnpoint({{"trnPositionType", "utm"}, {"trnPositionEastings", D(300)},
                                        {"trnPositionNorthings", D(4000)}, {"trnPositionMapZone", L(31)}});
    control.Fill(*Read(QStringLiteral("doTurnpoint"), key), QStringLiteral("trn"));
    EXPECT_EQ(control.PositionType(), enumPositionTypeUTM);
    EXPECT_EQ(Box("txtEastings")->text(), QStringLiteral("300.000"));
    EXPECT_EQ(Box("txtMapZone")->text(), QStringLiteral("31"));
}

TEST_F(PositionValues, FillFailsWithItsOwnErrorAndTheCause)
{
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatD, true);
    VXDatabase::CDataObject partial;
    partial.Add(3, VXDatabase::dbText, false, Variant("GEO"), QStringLiteral("trnPositionType"));
    try {
        control.Fill(partial, QStringLiteral("trnPositionType"));
        FAIL() << "Fill of a record without its fields succeeded";
    } catch (const Automation::Error& e) {
        EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80040200u));
        EXPECT_EQ(e.Source(), QStringLiteral("VXControls.VXPositionControl.Fill"));
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Problems filling values: <Error/5/")))
            << e.Description().toStdString();
    }
    // The boxes keep what was filled before the error, and the control still works.
    EXPECT_EQ(Box("txtLatitude0Degree")->text(), QStringLiteral("0"));
    Box("txtLatitude0Degree")->setText(QStringLiteral("x"));
    EXPECT_TRUE(control.Modified());
}

} // namespace
