// The checks of the position control: the boxes of the current type, format and mode in their
// order, the answer, the message of a wrong value and the box that gets the focus.
#include "PositionFixture.h"

#include <CLanguage.h>

namespace {

// Empty subclass that gives these checks a test suite name of their own on top of the shared
// fixture.
class PositionChecks : public PositionFixture {};

// Each case gets a fresh control whose coordinate, plane and distance boxes hold valid defaults,
// so only the case's own texts can fail. The message is preset to "earlier" and the focus is put
// on the type list, so a nullptr message proves the check left the text alone and an empty focused
// name proves the focus stayed. In the cases, 0 comes with neither change, 1 (a blank box) moves
// the focus but keeps the text, and 2 does both.
TEST_F(PositionChecks, AnswerMessageAndFocusedBox)
{
    // One check: the control's type, format and mode, whether it shows altitude, the settings'
    // altitude unit, the texts set into boxes, and the answer, message key and focused box
    // expected.
    struct Case {
        const char* label;
        int32_t type;
        int32_t format;
        int32_t mode;
        bool altitude;
        // Altitude unit stored in the settings. The feet cases use 1, where 29525 passes and 29526
        // fails, just as 8999 and 9000 do in the cases with 0.
        int altitudeUnit;
        Boxes boxes;
        int32_t result;
        const char* message; // key in "Messages", or nullptr when the text is not set
        // Object name of the box expected to hold the focus afterwards; an empty string stands for
        // the type list.
        const char* focused;
    } cases[] = {
        {"D comma", 1, 0, 0, true, 0, {{"txtLatitude0Degree", "45,5"}, {"txtLongitude0Degree", "179.999999"}}, 0, nullptr, ""},
        {"D 90", 1, 0, 0, true, 0, {{"txtLatitude0Degree", "90"}}, 2, "MessageInvalidLatitudeDecimal", "txtLatitude0Degree"},
        {"D negative", 1, 0, 0, true, 0, {{"txtLatitude0Degree", "-0.1"}}, 2, "MessageInvalidLatitudeDecimal", "txtLatitude0Degree"},
        {"D blank", 1, 0, 0, true, 0, {{"txtLatitude0Degree", "  "}}, 1, nullptr, "txtLatitude0Degree"},
        {"D longitude 180", 1, 0, 0, true, 0, {{"txtLongitude0Degree", "180"}}, 2, "MessageInvalidLongitudeDecimal", "txtLongitude0Degree"},
        {"D altitude letter", 1, 0, 0, true, 0, {{"txtAltitude0", "12a"}}, 2, "MessageInvalidDouble", "txtAltitude0"},
        {"D altitude ignored", 1, 0, 0, false, 0, {{"txtAltitude0", "12a"}}, 0, nullptr, ""},
        {"DM minutes", 1, 1, 0, true, 0, {{"txtLatitude1Minute", "59.999"}, {"txtLongitude1Minute", "60"}}, 2, "MessageInvalidMinuteDecimal", "txtLongitude1Minute"},
        {"DM degree decimals", 1, 1, 0, true, 0, {{"txtLatitude1Degree", "4,"}}, 2, "MessageInvalidLatitudeDegree", "txtLatitude1Degree"},
        {"DMS seconds", 1, 2, 0, true, 0, {{"txtLatitude2Second", "59.9"}, {"txtLongitude2Minute", "5,5"}}, 2, "MessageInvalidMinute", "txtLongitude2Minute"},
        {"DMS minute point", 1, 3, 0, true, 0, {{"txtLatitude2Minute", "5.5"}}, 2, "MessageInvalidMinute", "txtLatitude2Minute"},
        {"DMS seconds before degrees", 1, 2, 0, true, 0, {{"txtLatitude2Second", "60"}, {"txtLatitude2Degree", "x"}}, 2, "MessageInvalidSecond", "txtLatitude2Second"},
        {"DMS longitude 179", 1, 2, 0, true, 0, {{"txtLongitude2Degree", "179"}}, 0, nullptr, ""},
        {"DMS longitude 180", 1, 2, 0, true, 0, {{"txtLongitude2Degree", "180"}}, 2, "MessageInvalidLongitudeDegree", "txtLongitude2Degree"},
        {"DMS altitude 8999", 1, 2, 0, true, 0, {{"txtAltitude2", "8999"}}, 0, nullptr, ""},
        {"DMS altitude 9000", 1, 2, 0, true, 0, {{"txtAltitude2", "9000"}}, 2, "MessageInvalidAltitude", "txtAltitude2"},
        {"feet to 8999 m", 1, 2, 0, true, 1, {{"txtAltitude2", "29525"}}, 0, nullptr, ""},
        {"feet to 9000 m", 1, 2, 0, true, 1, {{"txtAltitude2", "29526"}}, 2, "MessageInvalidAltitude", "txtAltitude2"},
        {"other format", 1, 7, 0, true, 0, {{"txtLatitude0Degree", "x"}}, 0, nullptr, ""},
        {"UTM zone", 2, 0, 0, true, 0, {{"txtMapZone", "32"}}, 0, nullptr, ""},
        {"UTM zone 32.0", 2, 0, 0, true, 0, {{"txtMapZone", "32.0"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone 3,2", 2, 0, 0, true, 0, {{"txtMapZone", "3,2"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone 100", 2, 0, 0, true, 0, {{"txtMapZone", "100"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone -1", 2, 0, 0, true, 0, {{"txtMapZone", "-1"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone 1", 2, 0, 0, true, 0, {{"txtMapZone", "1"}}, 0, nullptr, ""},
        {"UTM zone 60", 2, 0, 0, true, 0, {{"txtMapZone", " 60 "}}, 0, nullptr, ""},
        {"UTM zone 0", 2, 0, 0, true, 0, {{"txtMapZone", "0"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone 61", 2, 0, 0, true, 0, {{"txtMapZone", "61"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone 75", 2, 0, 0, true, 0, {{"txtMapZone", "75"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone 1e1", 2, 0, 0, true, 0, {{"txtMapZone", "1e1"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone band", 2, 0, 0, true, 0, {{"txtMapZone", "32T"}}, 2, "MessageInvalidMapZone", "txtMapZone"},
        {"UTM zone blank", 2, 0, 0, true, 0, {{"txtMapZone", ""}}, 1, nullptr, "txtMapZone"},
        {"SWG zone untested", 4, 0, 0, true, 0, {{"txtMapZone", "x"}}, 0, nullptr, ""},
        {"northing -9999.999", 8, 0, 0, true, 0, {{"txtNorthings", "-9999.999"}}, 0, nullptr, ""},
        {"northing -10000", 8, 0, 0, true, 0, {{"txtNorthings", "-10000"}}, 2, "MessageInvalidUTMN", "txtNorthings"},
        {"northing 10000", 8, 0, 0, true, 0, {{"txtNorthings", "10000"}}, 2, "MessageInvalidUTMN", "txtNorthings"},
        {"easting 1000", 4, 0, 0, true, 0, {{"txtEastings", "1000"}}, 2, "MessageInvalidUTME", "txtEastings"},
        {"easting blank", 4, 0, 0, true, 0, {{"txtEastings", ""}}, 1, nullptr, "txtEastings"},
        {"circled task blank", 16, 0, 1, true, 0, {{"txtDistanceCirceled", ""}}, 0, nullptr, ""},
        {"circled result 1000", 16, 0, 2, false, 0, {{"txtDistanceCirceled", "1000"}}, 2, "MessageInvalidDistance", "txtDistanceCirceled"},
        {"absolute result blank", 32, 0, 2, false, 0, {{"txtDistanceAbsolute", ""}}, 1, nullptr, "txtDistanceAbsolute"},
        {"absolute result 999.999", 32, 0, 2, false, 0, {{"txtDistanceAbsolute", "999.999"}}, 0, nullptr, ""},
        {"turnpoint distances untested", 16, 0, 0, true, 0, {{"txtDistanceCirceled", "x"}}, 0, nullptr, ""},
        {"task altitude untested", 16, 0, 1, true, 0, {{"txtAltitudeCirceled", "x"}}, 0, nullptr, ""},
        {"turnpoint circled altitude", 16, 0, 0, true, 0, {{"txtAltitudeCirceled", "-5"}}, 2, "MessageInvalidAltitude", "txtAltitudeCirceled"},
    };
    // Place builds a new host and control for each case, so no text, focus or message carries over
    // from the case before.
    for (const Case& c : cases) {
        // Stored ahead of both Place and the check, whichever of them reads it.
        m_settings.SetAltitudeUnit(c.altitudeUnit);
        VXPositionControl& control = Place(c.mode, 0, c.altitude);
        // A mask of 0 lists every type of the mode, while setPositionType refuses a type outside
        // the mask (see TypeListPerModeAndMask), so the mask is cleared before the type is set.
        control.setAvailablePositionTypes(0);
        control.setPositionType(c.type);
        // Format 7 in "other format" matches no frame, and the check answers 0 even with "x" in a
        // degree box.
        control.setPositionFormat(c.format);
        // Valid degrees in every geographic box; without them the untouched boxes would be blank
        // and answer 1, as in "D blank".
        for (const char* box : {"txtLatitude0Degree", "txtLongitude0Degree", "txtLatitude1Degree", "txtLongitude1Degree",
                                "txtLatitude2Degree", "txtLongitude2Degree"})
            Box(box)->setText(QStringLiteral("45"));
        // 32 is a valid zone as well as a valid plane and distance value, so these boxes pass
        // unless a case changes them.
        for (const char* box : {"txtEastings", "txtNorthings", "txtMapZone", "txtDistanceAbsolute"})
            Box(box)->setText(QStringLiteral("32"));
        Type(c.boxes);
        // The focus starts on the type list, which the last expectation falls back to whenever the
        // control does not move it.
        QWidget* before = Child("cboPositionType");
        before->setFocus();
        // Preset so that a check that writes no message can be told apart from one that writes an
        // empty one.
        control.setCheckErrorText(QStringLiteral("earlier"));
        EXPECT_EQ(control.CheckTypesAndRequired(), c.result) << c.label;
        // The expected text is built from the language file copied in SetUp; for a null key the
        // preset must survive.
        const QString message =
            c.message ? VXControls::Language().BuildMessage(QLatin1String(c.message)) : QStringLiteral("earlier");
        EXPECT_EQ(control.CheckErrorText(), message) << c.label;
        // An expected text of "?" is refused, so a case cannot pass with both sides giving that
        // same text.
        EXPECT_NE(message, QStringLiteral("?")) << c.label;
        EXPECT_EQ(Focused().toStdString(), *c.focused ? c.focused : "cboPositionType") << c.label;
    }
}

// A disabled control answers OK whatever its boxes hold and leaves the focus where it was; enabled
// again, the same wrong latitude fails.
TEST_F(PositionChecks, DisabledControlPassesWithoutMovingTheFocus)
{
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatD, true);
    Box("txtLatitude0Degree")->setText(QStringLiteral("x"));
    Box("txtLongitude0Degree")->setFocus();
    control.setEnabled(false);
    EXPECT_EQ(control.CheckTypesAndRequired(), enumCheckErrorOK);
    EXPECT_FALSE(Box("txtLatitude0Degree")->hasFocus());
    control.setEnabled(true);
    EXPECT_EQ(control.CheckTypesAndRequired(), enumCheckErrorWrongType);
    // A corrected box passes; the earlier message stays for a host that reads it late.
    Box("txtLatitude0Degree")->setText(QStringLiteral("45"));
    EXPECT_EQ(control.CheckTypesAndRequired(), enumCheckErrorOK);
    EXPECT_EQ(control.CheckErrorText(), VXControls::Language().BuildMessage(QStringLiteral("MessageInvalidLatitudeDecimal")));
}

} // namespace
