// The pilot form's rules without the form: which configurable fields show, where the catalogue
// is found, what a pilot is refused for and which save errors name a taken field.
#include <PilotFormRules.h>

#include <Automation/DateTime.h>
#include <EnumError.h>

#include <QSet>

#include <gtest/gtest.h>

namespace {

using Automation::Variant;
using namespace PilotFormRules;

TEST(PilotFormRules, ACompetitionShowsTheFieldsItsConfigurationSwitchesOn)
{
    struct Case {
        const char* name;
        bool catalog;
        Variant flag;
        bool shown;
    };
    const Case cases[] = {
        {"flag on", false, Variant(true), true},
        {"flag off", false, Variant(false), false},
        {"flag never stored", false, Variant::Null(), false},
        {"flag empty", false, Variant(), false},
        {"a stored -1", false, Variant(int32_t(-1)), true},
        {"a catalogue, flag off", true, Variant(false), true},
        {"a catalogue, flag never stored", true, Variant::Null(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldShown(c.catalog, c.flag), c.shown);
    }
}

TEST(PilotFormRules, TheCatalogueIsFoundWhereItWasOrInTheDataFolder)
{
    struct Case {
        const char* name;
        QString stored;
        QSet<QString> files;
        CatalogPlace::Kind kind;
        QString path;
    };
    const QString stored = QStringLiteral("/home/meet/old/Catalog.mdb");
    const QString moved = QStringLiteral("/opt/vexal/Data/Catalog.mdb");
    const Case cases[] = {
        {"where it was", stored, {stored, moved}, CatalogPlace::Stored, stored},
        {"moved with the competition", stored, {moved}, CatalogPlace::Moved, moved},
        {"nowhere", stored, {}, CatalogPlace::Missing, QString()},
        // A stored folder has no file name to look for.
        {"a folder", QStringLiteral("/home/meet/old/"), {QStringLiteral("/opt/vexal/Data/")}, CatalogPlace::Missing,
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CatalogPlace place = FindCatalog(c.stored, QStringLiteral("/opt/vexal/Data"),
                                               [&c](const QString& path) { return c.files.contains(path); });
        EXPECT_EQ(place.kind, c.kind);
        EXPECT_EQ(place.path, c.path);
    }
}

TEST(PilotFormRules, APilotIsRefusedForAHalfGliderARegionWithoutNationOrAMissingBirthdate)
{
    const auto entries = [](const char* manufacturer, const char* model, const char* region, bool nation,
                            const char* birthdate, bool shown, bool catalog) {
        Entries e;
        e.manufacturer = QLatin1String(manufacturer);
        e.model = QLatin1String(model);
        e.region = QLatin1String(region);
        e.nationChosen = nation;
        e.birthdate = QLatin1String(birthdate);
        e.birthdateShown = shown;
        e.catalogFile = catalog;
        return e;
    };
    struct Case {
        const char* name;
        Entries entries;
        Fault fault;
    };
    const Case cases[] = {
        {"complete", entries("Ozone", "Enzo", "Tirol", true, "1.2.1980", true, false), PilotOK},
        {"nothing optional", entries("", "", "", false, "1.2.1980", true, false), PilotOK},
        {"a manufacturer alone", entries("Ozone", "", "", false, "1.2.1980", true, false), IncompleteGlider},
        {"a model alone", entries("", "Enzo", "", false, "1.2.1980", true, false), IncompleteGlider},
        {"a region without nation", entries("", "", "Tirol", false, "1.2.1980", true, false), IncompleteRegion},
        {"a region without the nation's box", [&] {
             Entries e = entries("", "", "Tirol", false, "1.2.1980", true, false);
             e.nationShown = false;
             return e;
         }(), RegionWithoutShownNation},
        {"the glider is named first", entries("Ozone", "", "Tirol", false, "", true, false), IncompleteGlider},
        {"no birthdate", entries("", "", "", false, "", true, false), IncompleteBirthdate},
        {"no birthdate asked for", entries("", "", "", false, "", false, false), PilotOK},
        {"a catalogue pilot without birthdate", entries("", "", "", false, "", true, true), PilotOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(c.entries), c.fault);
    }
    EXPECT_EQ(FaultMessage(IncompleteGlider), QStringLiteral("MessagePilotIncompleteGlider"));
    EXPECT_EQ(FaultMessage(IncompleteRegion), QStringLiteral("MessagePilotIncompleteRegion"));
    EXPECT_EQ(FaultMessage(RegionWithoutShownNation), QStringLiteral("MessagePilotIncompleteRegionNationHidden"));
    EXPECT_EQ(FaultMessage(IncompleteBirthdate), QStringLiteral("MessagePilotIncompleteBirthdate"));
    EXPECT_EQ(FaultMessage(PilotOK), QString());
}

TEST(PilotFormRules, ATakenNumberOrIDNamesItsField)
{
    const std::optional<Duplicate> sign = DuplicateOf(VXDatabase::enumErrorPilotSignExists);
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->sign);
    EXPECT_EQ(sign->field, QStringLiteral("pilNumber"));
    EXPECT_EQ(sign->message, QStringLiteral("MessagePilotSignExists"));
    const std::optional<Duplicate> id = DuplicateOf(VXDatabase::enumErrorPilotIDExists);
    ASSERT_TRUE(id);
    EXPECT_FALSE(id->sign);
    EXPECT_EQ(id->field, QStringLiteral("pilIDGlobal"));
    EXPECT_EQ(id->message, QStringLiteral("MessagePilotIDExists"));
    EXPECT_FALSE(DuplicateOf(VXDatabase::enumErrorPilotSignExists + 100));
    EXPECT_FALSE(DuplicateOf(0));
}

// A pilot typed who is a pilot of the file by one name with the ID is told whose ID it is; one of
// both names is left to the form's message of an existing pilot.
TEST(PilotFormRules, APilotFoundByOneNameIsNamedByWhatMakesTheTwoOne)
{
    const Variant none = Variant::Null();
    const auto text = [](const char* t) { return Variant(QString::fromUtf8(t)); };
    const Variant born1970 = Variant(Automation::DateSerial(1970, 5, 1));
    const QList<Variant> annaMeier{text("Meier"), text("Anna"), text("CH-2"), born1970};
    const struct {
        const char* name;
        QList<Variant> typed;
        const char* message; // none: the form's message of an existing pilot
        const char* field;
    } cases[] = {
        {"both names", {text("MEIER"), text("anna"), none, none}, nullptr, nullptr},
        {"one name and the ID", {text("Graf"), text("Anna"), text("CH-2"), none}, "MessagePilotIDExists", "pilIDGlobal"},

    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Duplicate> same = SamePilotOf(c.typed, annaMeier);
        ASSERT_EQ(bool(same), c.message != nullptr);
        if (!same)
            continue;
        EXPECT_EQ(same->message, QString::fromLatin1(c.message));
        EXPECT_EQ(same->field, QString::fromLatin1(c.field));
        EXPECT_FALSE(same->sign);
    }
}

// A tie asks for what tells the tied pilots apart, in a box shown and empty; a box hidden that
// would tell is named with how to show it; a field in which the tied hold the same (two pilots
// without an ID) is never asked for, since entering it brings the refusal back.
TEST(PilotFormRules, ATieAsksOnlyForWhatTellsTheTiedPilotsApart)
{
    struct Case {
        const char* what;
        TieBoxes boxes; // ID shown, empty, tells; birthdate shown, empty, tells
        const char* message;
        TieFocus focus;
    };
    const Case cases[] = {
        {"both shown, empty, telling", {true, true, true, true, true, true}, "MessagePilotTie", FocusID},
        {"the ID shown, the birthdate given", {true, true, true, true, false, true}, "MessagePilotTieEnterID", FocusID},
        {"the birthdate shown, the ID given", {true, false, true, true, true, true}, "MessagePilotTieEnterBirthdate",
         FocusBirthdate},
        {"the ID hidden, the birthdate given", {false, true, true, true, false, true}, "MessagePilotTieShowID",
         FocusLastName},
        {"both hidden", {false, true, true, false, true, true}, "MessagePilotTieShowFields", FocusLastName},
        {"the birthdate hidden, the ID given", {true, false, true, false, true, true}, "MessagePilotTieShowBirthdate",
         FocusLastName},
        {"a hidden birthdate telling, a shown ID asked", {true, true, true, false, true, true},
         "MessagePilotTieEnterID", FocusID},
        // The tied hold no ID, or one ID: entering one tells nothing.
        {"no IDs, the birthdate shown", {true, true, false, true, true, true}, "MessagePilotTieEnterBirthdate",
         FocusBirthdate},
        {"no IDs, the birthdate hidden", {true, true, false, false, true, true}, "MessagePilotTieShowBirthdate",
         FocusLastName},
        {"no birthdays, both hidden", {false, true, true, false, true, false}, "MessagePilotTieShowID", FocusLastName},
        {"no birthdays, the birthdate shown and given", {true, true, true, true, false, false},
         "MessagePilotTieEnterID", FocusID},
        {"neither tells, both shown", {true, true, false, true, true, false}, "MessagePilotTieUntold", FocusLastName},
        {"neither tells, both given", {true, false, false, true, false, false}, "MessagePilotTieUntold",
         FocusLastName},
        {"neither tells, both hidden", {false, true, false, false, true, false}, "MessagePilotTieUntold",
         FocusLastName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TieAdvice advice = TieAdviceFor(c.boxes);
        EXPECT_EQ(advice.message, QLatin1String(c.message));
        EXPECT_EQ(advice.focus, c.focus);
    }
}

} // namespace
