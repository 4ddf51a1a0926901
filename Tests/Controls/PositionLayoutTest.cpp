// The position control's frames and rows, its type list, datum lists and input behaviour, the
// properties a host form stores, and errors inside its event handlers.
#include "PositionFixture.h"

#include "ui_PositionHostForm.h"

#include <QDir>
#include <QTest>

#include <functional>
#include <string>

namespace {

// Shown uses isHidden, the widget's own hidden flag, so a row counts as shown even while its frame
// or the dialog is hidden. Enabled uses isEnabled, which also follows the parents.
class PositionLayout : public PositionFixture {
protected:
    bool Shown(const char* name) const { return !Child(name)->isHidden(); }
    bool Enabled(const char* name) const { return Child(name)->isEnabled(); }
    // The item data of each entry of the type list, in list order.
    QList<int> TypeValues() const
    {
        QList<int> values;
        for (int i = 0; i < List("cboPositionType")->count(); ++i)
            values << List("cboPositionType")->itemData(i).toInt();
        return values;
    }
};

// For each case a new control is placed, with or without the type selector, and given a type.
// Exactly the named frame must be shown, and every frame sits full width and 53 high: at y 28
// below the selector, or at y 0 without it. The "DMSS" case shows format 3 sharing fraGeo2 with
// format 2.
TEST_F(PositionLayout, FramesAndRowsFollowTypeFormatModeAndFlags)
{
    struct Case {
        const char* label;
        int32_t type;
        int32_t format;
        int32_t mode;
        bool altitude;
        bool selector;
        // Object name of the only frame that may be shown.
        const char* frame;
        // Expected state of the zone row; checked only for the types the cases place in fraPlane.
        bool zone;
        // Whether the altitude rows are shown.
        bool altitudeRows;
        // Whether the altitude rows are enabled; false only in the two task-mode cases.
        bool altitudeEnabled;
        // Whether the distance rows are shown; true only in the cases with mode 1 or 2.
        bool distanceRows;
    } cases[] = {
        {"D", 1, 0, 0, true, false, "fraGeo0", true, true, true, false},
        {"DM selector", 1, 1, 0, true, true, "fraGeo1", true, true, true, false},
        {"DMS", 1, 2, 0, false, true, "fraGeo2", true, false, true, false},
        {"DMSS", 1, 3, 0, true, true, "fraGeo2", true, true, true, false},
        {"UTM", 2, 0, 0, true, true, "fraPlane", true, true, true, false},
        {"SWG", 4, 0, 0, true, true, "fraPlane", false, true, true, false},
        {"ABM task", 8, 0, 1, true, false, "fraPlane", false, true, false, true},
        {"CIR task", 16, 0, 1, true, false, "fraCirceled", true, true, false, true},
        {"ABS result", 32, 0, 2, false, true, "fraAbsolute", true, false, false, true},
    };
    const char* frames[] = {"fraGeo0", "fraGeo1", "fraGeo2", "fraPlane", "fraCirceled", "fraAbsolute"};
    for (const Case& c : cases) {
        VXPositionControl& control = Place(c.mode, c.format, c.altitude, c.selector);
        control.setPositionType(c.type);
        EXPECT_EQ(control.PositionType(), c.type) << c.label;
        for (const char* frame : frames) {
            // Compared as std::string, since comparing the two pointers would test identity, not
            // text.
            EXPECT_EQ(Shown(frame), std::string(frame) == c.frame) << c.label << ": " << frame;
            EXPECT_EQ(Child(frame)->geometry(), QRect(0, c.selector ? 28 : 0, control.width(), 53)) << c.label;
        }
        EXPECT_EQ(Shown("lblType") && Shown("cboPositionType"), c.selector) << c.label;
        if (c.type == 2 || c.type == 4 || c.type == 8)
            EXPECT_EQ(Shown("txtMapZone") && Shown("lblMapZone"), c.zone) << c.label;
        // One altitude row per frame kind, all following the same flags. They are hidden when
        // altitude is off, as in "DMS" and "ABS result", and shown but disabled in task mode, as
        // in "ABM task" and "CIR task".
        for (const char* row : {"txtAltitude0", "lblAltitude2Unit", "txtAltitudePlane", "lblAltitudeAbsolute"}) {
            EXPECT_EQ(Shown(row), c.altitudeRows) << c.label << ": " << row;
            EXPECT_EQ(Enabled(row), c.altitudeEnabled) << c.label << ": " << row;
        }
        for (const char* row : {"txtDistanceCirceled", "lblDistanceAbsoluteUnit"})
            EXPECT_EQ(Shown(row), c.distanceRows) << c.label << ": " << row;
    }
}

// An unknown format leaves the shown frame as it is, and an unknown type is refused. The control
// therefore stays geographic, and a later known format still arranges its frame.
TEST_F(PositionLayout, UnknownTypesAndFormatsChangeNoFrame)
{
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatDM, true);
    control.setPositionFormat(9);
    EXPECT_TRUE(Shown("fraGeo1")); // the geographic frames keep their state
    EXPECT_FALSE(Shown("fraPlane"));
    control.setPositionFormat(enumGeoFormatD);
    control.setPositionType(64);
    EXPECT_EQ(control.PositionType(), enumPositionTypeGeo);
    EXPECT_TRUE(Shown("fraGeo0"));
}

// In task mode, the circled altitude label, box and unit stay disabled after the control is
// enabled again, while the other boxes follow the control's flag. A disabled control reports
// itself unmodified.
TEST_F(PositionLayout, EnabledFollowsIntoEveryChildButTheTaskAltitude)
{
    VXPositionControl& control = Place(enumModeTask, enumGeoFormatD, true, false);
    control.setEnabled(false);
    EXPECT_FALSE(Enabled("txtLatitude0Degree"));
    EXPECT_FALSE(control.Modified());
    control.setEnabled(true);
    EXPECT_TRUE(Enabled("txtLatitude0Degree"));
    EXPECT_TRUE(Enabled("txtDistanceCirceled"));
    for (const char* name : {"lblAltitudeCirceled", "txtAltitudeCirceled", "lblAltitudeCirceledUnit"})
        EXPECT_FALSE(Enabled(name)) << name;
}

// The control's Enabled follows its own QWidget flag, set here through the base class as a locking
// form would. While disabled, the check passes a wrong latitude. Disabling only the host dialog
// changes none of this: the property reads the control's own flag, and a False stored through the
// Enabled property stays False across the host's changes.
TEST_F(PositionLayout, LockingTheWidgetDisablesTheControl)
{
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatD, true);
    Box("txtLatitude0Degree")->setText(QStringLiteral("x"));
    QWidget& widget = control;
    widget.setEnabled(false); // as a form that locks every control of a finished competition
    EXPECT_FALSE(control.Enabled());
    EXPECT_EQ(control.CheckTypesAndRequired(), enumCheckErrorOK);
    widget.setEnabled(true);
    EXPECT_TRUE(control.Enabled());
    EXPECT_EQ(control.CheckTypesAndRequired(), enumCheckErrorWrongType);
    // A disabled host leaves the control's own flag alone, also one stored as False.
    m_host->setEnabled(false);
    EXPECT_TRUE(control.Enabled());
    m_host->setEnabled(true);
    control.setProperty("Enabled", false);
    m_host->setEnabled(false);
    m_host->setEnabled(true);
    EXPECT_FALSE(control.Enabled());
}

// From the type list, Tab must visit only the boxes and lists of the frame shown, in the order
// given. Each case lists the whole expected chain, so its length sets how many Tabs are sent.
TEST_F(PositionLayout, TabOrderPassesOverHiddenBoxes)
{
    struct Case {
        int32_t type;
        int32_t mode;
        QStringList order;
    } cases[] = {
        {enumPositionTypeGeo, enumModeTurnpoint,
         {"cboPositionType", "txtLatitude0Degree", "cboLatitude0", "txtLongitude0Degree", "cboLongitude0", "cboMapDate0",
          "txtAltitude0"}},
        {enumPositionTypeCirceled, enumModeTurnpoint, {"cboPositionType", "txtAltitudeCirceled"}},
        {enumPositionTypeAbsolute, enumModeResult, {"cboPositionType", "txtDistanceAbsolute"}},
    };
    for (const Case& c : cases) {
        VXPositionControl& control = Place(c.mode, enumGeoFormatD, true);
        // Mask 0 so that the type set next is not refused.
        control.setAvailablePositionTypes(0);
        control.setPositionType(c.type);
        Child("cboPositionType")->setFocus();
        QStringList order{Focused()};
        for (int i = 1; i < c.order.size(); ++i) {
            // Tab goes to whichever widget holds the focus now, since the focus moves with each
            // key.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << Focused();
        }
        EXPECT_EQ(order, c.order) << c.type;
    }
}

// Mask 0 lists every type of the mode: turnpoint and task get the same five, and result adds 32. A
// mask keeps only those of its bits the mode lists, so 48 gives both 16 and 32 in result mode but
// only 16 in turnpoint mode.
TEST_F(PositionLayout, TypeListPerModeAndMask)
{
    struct Case {
        int32_t mode;
        int32_t mask;
        QList<int> values;
    } cases[] = {
        {enumModeTurnpoint, 0, {1, 2, 4, 8, 16}},
        {enumModeTask, 0, {1, 2, 4, 8, 16}},
        {enumModeResult, 0, {1, 2, 4, 8, 16, 32}},
        {enumModeTurnpoint, 3, {1, 2}},
        {enumModeResult, 48, {16, 32}},
        {enumModeTurnpoint, 48, {16}},
    };
    for (const Case& c : cases) {
        VXPositionControl& control = Place(c.mode, enumGeoFormatD, true);
        control.setAvailablePositionTypes(c.mask);
        EXPECT_EQ(TypeValues(), c.values) << c.mode << "/" << c.mask;
    }
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatD, true);
    control.setAvailablePositionTypes(3);
    EXPECT_EQ(List("cboPositionType")->currentText(), QStringLiteral("Geographic"));
    // A type outside the mask is refused, and the control stays geographic.
    control.setPositionType(enumPositionTypeCirceled);
    EXPECT_EQ(control.PositionType(), enumPositionTypeGeo);
    control.setPositionTypeString(QStringLiteral("UTM"));
    EXPECT_EQ(control.PositionTypeString(), QStringLiteral("UTM"));
    // The string setter matches exactly: "UTM" is taken, while "geo" is not and leaves the type as
    // it was, and the static converter gives 0 for it. 3, a value no single list entry carries,
    // converts to an empty string.
    control.setPositionTypeString(QStringLiteral("geo"));
    EXPECT_EQ(control.PositionType(), enumPositionTypeUTM);
    EXPECT_EQ(VXPositionControl::PositionTypeStringToEnum(QStringLiteral("geo")), 0);
    EXPECT_EQ(VXPositionControl::PositionTypeEnumToString(3), QString());
    // The user's choice makes the type current.
    List("cboPositionType")->setCurrentIndex(0);
    EXPECT_EQ(control.PositionType(), enumPositionTypeGeo);
    EXPECT_TRUE(Shown("fraGeo0"));
}

// The datum lists are filled from tblGeoDate and select the settings' default datum by name. The
// steps below check a duplicate name, an unknown default, a typed search, a control without a
// database and a renamed datum.
TEST_F(PositionLayout, DatumListsAndMapDate)
{
    // Two rows share one name so the test can see which key the lists select.
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblGeoDate (gedPk, gedName) VALUES (900, 'Zz Local'), "
                                                  "(901, 'Zz Local')"));
    // Set before Place, so the lists built with the control already select it.
    m_settings.SetDefaultGeoDate(QStringLiteral("Zz Local"));
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatDMS, true);
    for (const char* list : {"cboMapDate0", "cboMapDate1", "cboMapDate2"}) {
        EXPECT_EQ(List(list)->currentText(), QStringLiteral("Zz Local")) << list;
        EXPECT_EQ(List(list)->currentData().toInt(), 901) << list; // the later of two equal names
    }
    EXPECT_EQ(control.MapDate(), QStringLiteral("Zz Local"));
    // EXPECT_VB_ERROR expects the setter to raise error 382; the next line shows the datum
    // selected before is kept.
    EXPECT_VB_ERROR(control.setMapDate(QStringLiteral("WGS84")), 382);
    EXPECT_EQ(control.MapDate(), QStringLiteral("Zz Local"));

    // A default the file does not hold selects none: the list's first datum is nobody's choice.
    m_settings.SetDefaultGeoDate(QStringLiteral("no such datum"));
    // Clear selects the default datum again, which here has nothing to find.
    control.Clear();
    EXPECT_EQ(List("cboMapDate2")->currentIndex(), -1);
    EXPECT_EQ(control.MapDate(), QString());

    // Typing into a datum list searches it.
    List("cboMapDate2")->setFocus();
    // Two keys are typed into the list, and MapDate then names the datum the search found in the
    // template's list.
    QTest::keyClicks(List("cboMapDate2"), QStringLiteral("ch"));
    EXPECT_EQ(control.MapDate(), QStringLiteral("CH-1903"));

    // Without a database the lists are left alone.
    control.Unload();
    // With the database unbound, Clear does not select again, so the datum found by typing stays
    // even with a known default.
    m_settings.SetDefaultGeoDate(QStringLiteral("WGS84"));
    control.Clear();
    EXPECT_EQ(control.MapDate(), QStringLiteral("CH-1903"));

    // A datum renamed in the file since the lists were built is listed under its new name at the
    // next fill, and a text typed into the editable list gives way to the datum selected.
    control.setDatabase(m_db->DatabaseObject());
    // The rename happens after the lists were filled, so only the next Clear can show the new
    // name.
    m_db->DatabaseObject().Execute(QStringLiteral("UPDATE tblGeoDate SET gedName = 'Aa Renamed' WHERE gedPk = 901"));
    m_settings.SetDefaultGeoDate(QStringLiteral("Aa Renamed"));
    control.Clear();
    for (const char* list : {"cboMapDate0", "cboMapDate1", "cboMapDate2"})
        EXPECT_EQ(List(list)->currentData().toInt(), 901) << list;
    // Switches to the D format so that the edit text below goes into the list of the frame now
    // shown.
    control.setPositionFormat(enumGeoFormatD);
    List("cboMapDate0")->setEditText(QStringLiteral("typed"));
    control.Clear();
    EXPECT_EQ(control.MapDate(), QStringLiteral("Aa Renamed"));
}

// Typing a complete coordinate part moves the focus on. The longitude degree part is complete at
// the digit count of the setting ("08" with 2, "008" with 3), and minutes and whole seconds at two
// digits. Decimal seconds move on only after a decimal ("15.5" in DMSS), a complete second part
// moves on to the hemisphere list, and DM minutes and D degrees never move.
TEST_F(PositionLayout, FocusMovesOnWhenACoordinatePartIsComplete)
{
    struct Case {
        int32_t format;
        int digits;
        const char* box;
        const char* keys;
        const char* focused;
    } cases[] = {
        {enumGeoFormatDMS, 2, "txtLongitude2Degree", "8", "txtLongitude2Degree"},
        {enumGeoFormatDMS, 2, "txtLongitude2Degree", "08", "txtLongitude2Minute"},
        {enumGeoFormatDMS, 3, "txtLongitude2Degree", "08", "txtLongitude2Degree"},
        {enumGeoFormatDMS, 3, "txtLongitude2Degree", "008", "txtLongitude2Minute"},
        {enumGeoFormatDMS, 2, "txtLatitude2Minute", "30", "txtLatitude2Second"},
        {enumGeoFormatDMS, 2, "txtLatitude2Second", "15", "cboLatitude2"},
        {enumGeoFormatDMSS, 2, "txtLatitude2Second", "15", "txtLatitude2Second"},
        {enumGeoFormatDMSS, 2, "txtLongitude2Second", "15.5", "cboLongitude2"},
        {enumGeoFormatDM, 3, "txtLongitude1Degree", "120", "txtLongitude1Minute"},
        {enumGeoFormatDM, 2, "txtLongitude1Minute", "30", "txtLongitude1Minute"},
        {enumGeoFormatD, 2, "txtLatitude0Degree", "45", "txtLatitude0Degree"},
    };
    for (const Case& c : cases) {
        // Stored before Place so that the new control counts digits with it.
        m_settings.SetDigitsLongitude(c.digits);
        Place(enumModeTurnpoint, c.format, true);
        Box(c.box)->setFocus();
        // Cleared first so that the keys make up the whole text.
        Box(c.box)->clear();
        QTest::keyClicks(Box(c.box), QString::fromUtf8(c.keys));
        EXPECT_EQ(Focused().toStdString(), c.focused) << c.box << " " << c.keys << " digits " << c.digits;
    }
    // Deleting one character of three with the setting at 2 moves on too.
    m_settings.SetDigitsLongitude(2);
    Place(enumModeTurnpoint, enumGeoFormatDMS, true);
    Box("txtLongitude2Degree")->setText(QStringLiteral("120"));
    Box("txtLongitude2Degree")->setFocus();
    Box("txtLongitude2Degree")->end(false);
    QTest::keyClick(Box("txtLongitude2Degree"), Qt::Key_Backspace);
    EXPECT_EQ(Focused(), QStringLiteral("txtLongitude2Minute"));
}

// Fill puts 47.25 into the DMS boxes, with the degree box showing "47", while the focus stays in
// the altitude box where the user left it.
TEST_F(PositionLayout, FillWritesBoxesWithoutMovingTheFocus)
{
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatDMS, true);
    Box("txtAltitude2")->setFocus();
    const int32_t key = StoreTurnpoint({{"trnPositionType", "GEO"}, {"trnPositionLatitudeDecimal", D(47.25)},
                                        {"trnPositionLongitudeDecimal", D(11.5)}});
    // The prefix "trn" matches the stored field names, such as trnPositionType.
    control.Fill(*Read(QStringLiteral("doTurnpoint"), key), QStringLiteral("trn"));
    EXPECT_EQ(Box("txtLatitude2Degree")->text(), QStringLiteral("47"));
    EXPECT_EQ(Focused(), QStringLiteral("txtAltitude2"));
}

TEST_F(PositionLayout, TextBoxesSelectTheirWholeTextOnFocus)
{
    // However the focus comes, what is typed replaces the value; a click into a box that has the
    // focus already places the caret as usual.
    const struct {
        const char* way;
        std::function<void(QLineEdit*)> enter;
    } ways[] = {
        {"a mouse click", [](QLineEdit* box) { QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center()); }},
        {"a click at the end of the text", [](QLineEdit* box) {
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
         }},
        {"Tab from the type list", [](QLineEdit* box) {
             QWidget* type = box->window()->findChild<QWidget*>(QStringLiteral("cboPositionType"));
             type->setFocus();
             QTest::keyClick(type, Qt::Key_Tab);
         }},
        {"an access key", [](QLineEdit* box) { box->setFocus(Qt::ShortcutFocusReason); }},
        {"the program", [](QLineEdit* box) { box->setFocus(Qt::OtherFocusReason); }},
    };
    for (const auto& way : ways) {
        // SCOPED_TRACE names the way in every failure inside the loop.
        SCOPED_TRACE(way.way);
        Place(enumModeResult, enumGeoFormatDMS, false);
        Box("txtLatitude2Degree")->setText(QStringLiteral("13"));
        Box("txtLatitude2Minute")->setText(QStringLiteral("25"));
        Box("txtLatitude2Second")->setText(QStringLiteral("40"));
        // The focus starts elsewhere, so each way must bring it into the degree box anew.
        Box("txtLongitude2Degree")->setFocus();
        way.enter(Box("txtLatitude2Degree"));
        ASSERT_EQ(Focused(), QStringLiteral("txtLatitude2Degree"));
        EXPECT_EQ(Box("txtLatitude2Degree")->selectedText(), QStringLiteral("13"));
        // Key by key into whichever box has the focus, as the focus moves on by itself.
        for (const char key : std::string("130400"))
            QTest::keyClick(QApplication::focusWidget(), key);
        // Traced: "1" and "3" replace the selected "13" and complete the degrees. The minute box
        // then selects "25", and "0" and "4" replace it and complete it. Finally "0" and "0"
        // replace the selected "40".
        EXPECT_EQ(Box("txtLatitude2Degree")->text(), QStringLiteral("13"));
        EXPECT_EQ(Box("txtLatitude2Minute")->text(), QStringLiteral("04"));
        EXPECT_EQ(Box("txtLatitude2Second")->text(), QStringLiteral("00"));
    }
    Place(enumModeTurnpoint, enumGeoFormatD, true);
    QLineEdit* altitude = Box("txtAltitude0");
    altitude->setText(QStringLiteral("1234"));
    // A first click into a box without the focus selects all of "1234". The second click, into a
    // box that has the focus, places the caret at the end and selects nothing.
    QTest::mouseClick(altitude, Qt::LeftButton, {}, altitude->rect().center());
    EXPECT_EQ(altitude->selectedText(), QStringLiteral("1234"));
    QTest::mouseClick(altitude, Qt::LeftButton, {}, QPoint(altitude->width() - 3, altitude->height() / 2));
    EXPECT_EQ(altitude->selectedText(), QString()) << "the second click places the caret";
    EXPECT_EQ(altitude->cursorPosition(), 4);
    // findChildren searches the whole tree, so the boxes of hidden frames count too; 23 are
    // expected.
    EXPECT_EQ(m_control->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^txt"))).size(), 23);
}

// Modified compares the boxes with a snapshot taken at the first painting or at the last Fill;
// grab paints the control offscreen.
TEST_F(PositionLayout, ModifiedComparesWithTheLastFillOrTheFirstPainting)
{
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatD, true);
    control.grab(); // the first painting takes the snapshot
    EXPECT_FALSE(control.Modified());
    Box("txtAltitude0")->setText(QStringLiteral("00"));
    control.grab(); // later paintings do not
    EXPECT_TRUE(control.Modified());

    const int32_t key = StoreTurnpoint({{"trnPositionType", "GEO"}, {"trnPositionLatitudeDecimal", D(47.25)},
                                        {"trnPositionLongitudeDecimal", D(11.5)}, {"trnPositionAltitude", L(640)}});
    // The stored altitude 640 becomes the snapshot. Typing "5" makes it "6405", and Backspace
    // returns it to "640", equal to the snapshot, so Modified is false again.
    control.Fill(*Read(QStringLiteral("doTurnpoint"), key), QStringLiteral("trn"));
    EXPECT_FALSE(control.Modified());
    Box("txtAltitude0")->setFocus();
    Box("txtAltitude0")->end(false);
    QTest::keyClick(Box("txtAltitude0"), '5');
    EXPECT_TRUE(control.Modified());
    QTest::keyClick(Box("txtAltitude0"), Qt::Key_Backspace);
    EXPECT_FALSE(control.Modified());
    // No hemisphere stored reads as south.
    EXPECT_EQ(List("cboLatitude0")->currentIndex(), 1);
    List("cboLatitude0")->setCurrentIndex(0);
    EXPECT_TRUE(control.Modified());
    // A disabled control reports no change even though the hemisphere now differs from the
    // snapshot.
    control.setEnabled(false);
    EXPECT_FALSE(control.Modified());
}

// An error raised inside a selection handler reaches the reporter set in the library exactly once,
// and the control keeps working afterwards.
TEST_F(PositionLayout, ErrorInAHandlerReachesTheReporter)
{
    QList<Automation::Error> reported;
    VXControls::SetErrorReporter([&reported](const Automation::Error& e) { reported.append(e); });
    VXPositionControl& control = Place(enumModeTurnpoint, enumGeoFormatD, true);
    // An entry whose item value is no number: choosing it fails inside the selection handler.
    List("cboPositionType")->addItem(QStringLiteral("Broken"), QStringLiteral("x"));
    List("cboPositionType")->setCurrentIndex(List("cboPositionType")->count() - 1);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.at(0).Number(), Automation::errTypeMismatch);
    // The control goes on working.
    List("cboPositionType")->setCurrentIndex(1);
    EXPECT_EQ(control.PositionType(), enumPositionTypeUTM);
    // Reset because the lambda holds a reference to reported, a local that ends with this test.
    VXControls::SetErrorReporter({});
}

// The designer form stores the control's properties, and setupUi sets them back; each expected
// value here is what the form holds.
TEST_F(PositionLayout, HostFormStoresThePersistedProperties)
{
    QDialog form;
    Ui::PositionHostForm ui;
    ui.setupUi(&form);
    VXPositionControl* control = ui.ctrlPosition;
    EXPECT_FALSE(control->Enabled());
    EXPECT_EQ(control->PositionType(), enumPositionTypeCirceled);
    EXPECT_EQ(control->PositionFormat(), enumGeoFormatDMS);
    EXPECT_EQ(control->Mode(), enumModeResult);
    EXPECT_EQ(control->property("CirceledDistance").toDouble(), 12.5);
    EXPECT_TRUE(control->Altitude());
    EXPECT_EQ(control->CheckErrorText(), QStringLiteral("stored text"));
    EXPECT_TRUE(control->PositionTypeSelector());
    EXPECT_EQ(control->AvailablePositionTypes(), 49);
    EXPECT_EQ(control->property("MapDate").toString(), QStringLiteral("CH-1903"));
    EXPECT_EQ(control->property("Tag").toString(), QStringLiteral("Data=doResult,IntFromItemData,resPositionType"));
    // The binder finds the control by its interface.
    EXPECT_EQ(qobject_cast<IVXPositionControl*>(form.findChild<QWidget*>(QStringLiteral("ctrlPosition"))),
              static_cast<IVXPositionControl*>(control));
    // The host's first sizing arranges the frames with the stored values.
    form.show();
    EXPECT_FALSE(control->findChild<QWidget*>(QStringLiteral("fraCirceled"))->isHidden());
    EXPECT_EQ(control->findChild<QWidget*>(QStringLiteral("fraCirceled"))->y(), 28);
}

} // namespace
