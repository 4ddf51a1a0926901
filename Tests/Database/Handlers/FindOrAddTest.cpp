// The records found by a natural key (gliders, origins, map datums, report strings, attributes,
// attribute values, pilots, turnpoints) under the three overwrite modes, and the rules of the
// catalogue-like records that other records name: manufacturers, nation codes, short forms.
#include "HandlerFixture.h"

using namespace Automation;
using namespace VXDatabase;

namespace {

class FindOrAdd : public HandlerFixture {};

// A kind and how a record of it gets a natural key from one name.
struct Kind {
    const char* type;
    const char* table;
    const char* key;
    std::function<void(CDataObject&, const QString&)> name;
};

const Kind kKinds[] = {
    {"doGlider", "tblGlider", "gliPk",
     [](CDataObject& d, const QString& n) {
         d.Fields("manName")->setValue(Variant("Sky's Wings"));
         d.Fields("gliName")->setValue(Variant(n));
     }},
    {"doOrigin", "tblOrigin", "oriPk",
     [](CDataObject& d, const QString& n) {
         d.Fields("natPk")->setValue(Variant(int32_t(40)));
         d.Fields("oriRegion")->setValue(Variant(n));
     }},
    {"doGeoDate", "tblGeoDate", "gedPk",
     [](CDataObject& d, const QString& n) { d.Fields("gedName")->setValue(Variant(n)); }},
    {"doReportString", "tblReportString", "rstPk",
     [](CDataObject& d, const QString& n) {
         d.Fields("rstCategory")->setValue(Variant("TITLE"));
         d.Fields("rstText")->setValue(Variant(n));
     }},
    {"doAttribute", "tblAttribute", "attPk",
     [](CDataObject& d, const QString& n) { d.Fields("attName")->setValue(Variant(n)); }},
    {"doAttributeValue", "tblAttributeValue", "avaPk",
     [](CDataObject& d, const QString& n) {
         d.Fields("attName")->setValue(Variant("Club"));
         d.Fields("avaValue")->setValue(Variant(n));
     }},
    {"doPilot", "tblPilot", "pilPk",
     [](CDataObject& d, const QString& n) {
         d.Fields("pilFirstName")->setValue(Variant("Anna"));
         d.Fields("pilLastName")->setValue(Variant(n));
         d.Fields("pilSex")->setValue(Variant(int32_t(1)));
     }},
    {"doTurnpoint", "tblTurnpoint", "trnPk",
     [](CDataObject& d, const QString& n) {
         d.Fields("trnName")->setValue(Variant(n));
         d.Fields("trnPositionType")->setValue(Variant("GEO"));
     }},
};

TEST_F(FindOrAdd, OverwriteModesOnTheNaturalKey)
{
    // The name holds both quotes, and the second spelling differs in letter case only.
    const QString name = QStringLiteral("O'Brien \"Top\" \u00C9cole"),
                  sameName = QStringLiteral("o'brien \"TOP\" \u00E9cole");
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.type);
        auto make = [&](const QString& n) {
            CDataObjectPtr dobj = m_db->CreateDataObject(kind.type);
            kind.name(*dobj, n);
            return dobj;
        };
        auto exists = [&](int32_t key) {
            return Count(kind.table, QLatin1String(kind.key) + QStringLiteral("=?1"), {Variant(key)}) == 1;
        };
        const int32_t first = m_db->AddDataObject(*make(name), enumOverwriteRaiseError);
        const int rows = Count(kind.table);

        const Error refused = Raised([&] { m_db->AddDataObject(*make(sameName), enumOverwriteRaiseError); });
        EXPECT_EQ(refused.Number(), enumErrorRecordsetExists);
        EXPECT_EQ(refused.Description(), "Cannot add data object.");
        EXPECT_EQ(m_db->AddDataObject(*make(sameName), enumOverwriteReturnPk), first);
        EXPECT_EQ(Count(kind.table), rows);

        // Forced, the stored record takes the values under its own key, so that whatever refers
        // to it keeps it: here the name in its new spelling; a pilot or turnpoint, which a paste
        // or drag brings from another file, keeps the stored spelling of a text that agrees.
        CDataObjectPtr respelled = make(sameName);
        const int32_t forced = m_db->AddDataObject(*respelled, enumOverwriteForce);
        EXPECT_EQ(forced, first);
        EXPECT_EQ(Count(kind.table), rows);
        const CDataObjectPtr written = m_db->GetDataObject(kind.type, forced);
        const bool fromOutside = QLatin1String(kind.type) == QLatin1String("doPilot")
            || QLatin1String(kind.type) == QLatin1String("doTurnpoint");
        const CDataObjectPtr original = fromOutside ? make(name) : respelled;
        for (int f = 2; f <= respelled->Count(); ++f)
            if (!respelled->Item(f)->Value().IsNull() && respelled->Item(f)->Value().IsString())
                EXPECT_EQ(CStr(written->Fields(respelled->Item(f)->Name())->Value()),
                          CStr(original->Fields(respelled->Item(f)->Name())->Value()))
                    << respelled->Item(f)->Name().toStdString();

        // A modify that keeps its natural key is no conflict with itself.
        CDataObjectPtr stored = m_db->GetDataObject(kind.type, forced);
        EXPECT_EQ(m_db->UpdateDataObject(*stored, enumOverwriteRaiseError), forced);

        // A modify onto another record's natural key is a conflict like an add.
        const int32_t other = m_db->AddDataObject(*make("Other"), enumOverwriteRaiseError);
        CDataObjectPtr renamed = m_db->GetDataObject(kind.type, other);
        kind.name(*renamed, sameName);
        const Error updateRefused = Raised([&] { m_db->UpdateDataObject(*renamed, enumOverwriteRaiseError); });
        EXPECT_EQ(updateRefused.Number(), enumErrorRecordsetExists);
        EXPECT_EQ(updateRefused.Description(), QStringLiteral("Cannot update data object '") + kind.type + "'");
        EXPECT_EQ(m_db->UpdateDataObject(*renamed, enumOverwriteReturnPk), forced);
        EXPECT_TRUE(exists(forced));
        // Two records, each with what refers to it, never become one: a forced change onto
        // another record's natural key is refused like an unforced one.
        EXPECT_EQ(Raised([&] { m_db->UpdateDataObject(*renamed, enumOverwriteForce); }).Number(),
                  enumErrorRecordsetExists);
        EXPECT_TRUE(exists(forced));
        EXPECT_TRUE(exists(other));
    }
}

TEST_F(FindOrAdd, ModifyNeverAppends)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.type);
        CDataObjectPtr dobj = m_db->CreateDataObject(kind.type);
        kind.name(*dobj, "Nowhere");
        dobj->Item(1)->setValue(Variant(int32_t(4711)));
        const int rows = Count(kind.table);
        EXPECT_VB_ERROR(m_db->UpdateDataObject(*dobj, enumOverwriteRaiseError), enumErrorUpdateDataObject);
        EXPECT_EQ(Count(kind.table), rows);
    }
}

TEST_F(FindOrAdd, FindingOrAddingTwiceAddsOneRow)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.type);
        CDataObjectPtr dobj = m_db->CreateDataObject(kind.type);
        kind.name(*dobj, "Twice");
        const int rows = Count(kind.table);
        const int32_t key = m_db->AddDataObject(*dobj, enumOverwriteReturnPk);
        EXPECT_EQ(m_db->AddDataObject(*dobj, enumOverwriteReturnPk), key);
        EXPECT_EQ(Count(kind.table), rows + 1);
    }
}

TEST_F(FindOrAdd, GlidersAndTheirManufacturers)
{
    const int32_t x = Add("doGlider", {{"manName", "M"}, {"gliName", "X"}, {"gliFAIClass", Long(1)}});
    EXPECT_EQ(Count("tblManufacturer"), 1);
    const int32_t y = Add("doGlider", {{"manName", "m"}, {"gliName", "Y"}});
    EXPECT_EQ(Count("tblManufacturer"), 1);
    const int32_t xOfN = Add("doGlider", {{"manName", "N"}, {"gliName", "X"}});
    EXPECT_EQ(Count("tblManufacturer"), 2);
    EXPECT_EQ(Count("tblGlider"), 3);

    // The stored glider is answered as it is, whatever class the new one claims.
    EXPECT_EQ(Add("doGlider", {{"manName", "M"}, {"gliName", "X"}, {"gliFAIClass", Long(5)}}, enumOverwriteReturnPk),
              x);
    EXPECT_EQ(CLng(Scalar("SELECT gliFAIClass FROM tblGlider WHERE gliPk=?1", {Long(x)})), 1);

    struct {
        int32_t glider;
        const char* manufacturer;
        bool manufacturerStays;
    } deletes[] = {{x, "M", true}, {y, "M", false}, {xOfN, "N", false}};
    for (const auto& d : deletes) {
        m_db->DeleteDataObject("doGlider", d.glider, false);
        EXPECT_EQ(Count("tblManufacturer", "manName=?1", {Variant(d.manufacturer)}), d.manufacturerStays ? 1 : 0)
            << d.manufacturer;
    }
    EXPECT_VB_ERROR(m_db->DeleteDataObject("doGlider", x, false), enumErrorDeleteDataObject);
}

TEST_F(FindOrAdd, AGliderMovedToAnotherManufacturerLeavesTheFormerOne)
{
    const int32_t key = Add("doGlider", {{"manName", "M"}, {"gliName", "X"}});
    CDataObjectPtr glider = m_db->GetDataObject("doGlider", key);
    glider->Fields("manName")->setValue(Variant("N"));
    EXPECT_EQ(m_db->UpdateDataObject(*glider, enumOverwriteRaiseError), key);
    EXPECT_EQ(Count("tblManufacturer"), 2);
    EXPECT_EQ(CStr(m_db->GetDataObject("doGlider", key)->Fields("manName")->Value()), "N");
}

TEST_F(FindOrAdd, OriginsByNationCode)
{
    CDataObjectPtr byCode = Make("doOrigin", {{"natCode3", "aut"}, {"oriRegion", "Tyrol"}});
    const int32_t key = m_db->AddDataObject(*byCode, enumOverwriteRaiseError);
    EXPECT_EQ(CLng(byCode->Fields("natPk")->Value()), 40);
    EXPECT_EQ(CLng(Scalar("SELECT natPk FROM tblOrigin WHERE oriPk=?1", {Long(key)})), 40);

    // An unknown code stores nothing: the handler answers Null, the direct add reports it.
    const int rows = Count("tblOrigin");
    CDataObjectPtr unknown = Make("doOrigin", {{"natCode3", "XXX"}, {"oriRegion", "Atlantis"}});
    EXPECT_TRUE(m_db->AddDataObjectInternal(*unknown, enumOverwriteRaiseError).IsNull());
    EXPECT_VB_ERROR(m_db->AddDataObject(*unknown, enumOverwriteRaiseError), enumErrorDataObjectNotStored);
    EXPECT_EQ(Count("tblOrigin"), rows);
}

TEST_F(FindOrAdd, OriginShortFormsAreUniqueWithinANation)
{
    Add("doOrigin", {{"natPk", Long(40)}, {"oriRegion", "Tyrol"}, {"oriRegionShort", "T"}});
    Add("doOrigin", {{"natPk", Long(40)}, {"oriRegion", "Styria"}, {"oriRegionShort", ""}});
    struct {
        const char* region;
        Variant nation, shortForm;
        bool conflict;
    } cases[] = {
        {"East Tyrol", Long(40), "t", true},
        {"Carinthia", Long(40), "", false},
        {"Salzburg", Long(40), Variant::Null(), false},
        {"Ticino", Long(756), "T", false},
    };
    for (const auto& c : cases) {
        const int32_t before = Count("tblOrigin");
        if (c.conflict)
            EXPECT_VB_ERROR(
                Add("doOrigin", {{"natPk", c.nation}, {"oriRegion", c.region}, {"oriRegionShort", c.shortForm}}),
                enumErrorRecordsetExists);
        else
            Add("doOrigin", {{"natPk", c.nation}, {"oriRegion", c.region}, {"oriRegionShort", c.shortForm}});
        EXPECT_EQ(Count("tblOrigin"), before + (c.conflict ? 0 : 1)) << c.region;
    }
}

TEST_F(FindOrAdd, AForcedOverwriteByRegionNameDoesNotSearchTheShortForm)
{
    // Known fault, not mended here: the forced overwrite leaves two regions of one nation with the
    // short form "ST", and the origin's handler then refuses to save the one it wrote.
    LeavesUnsound(QStringLiteral("c.mdb"));
    const int32_t tyrol = Add("doOrigin", {{"natPk", Long(40)}, {"oriRegion", "Tyrol"}, {"oriRegionShort", "T"}});
    const int32_t styria = Add("doOrigin", {{"natPk", Long(40)}, {"oriRegion", "Styria"}, {"oriRegionShort", "ST"}});
    const int32_t key =
        Add("doOrigin", {{"natPk", Long(40)}, {"oriRegion", "Tyrol"}, {"oriRegionShort", "ST"}}, enumOverwriteForce);
    EXPECT_EQ(Count("tblOrigin", "oriPk IN (?1, ?2, ?3)", {Long(tyrol), Long(styria), Long(key)}), 2);
    EXPECT_EQ(Count("tblOrigin", "oriRegionShort='ST'"), 2);
}

TEST_F(FindOrAdd, MapDatumsAndReportStrings)
{
    const int32_t datum =
        Add("doGeoDate", {{"gedName", "Local 1"}, {"gedEllipsoid", "Bessel 1841"}, {"gedDeltaX", 5.0}});
    EXPECT_TRUE(Scalar("SELECT gedEllipsoid FROM tblGeoDate WHERE gedPk=?1", {Long(datum)}).IsNull());
    EXPECT_TRUE(Scalar("SELECT gedDeltaX FROM tblGeoDate WHERE gedPk=?1", {Long(datum)}).IsNull());
    EXPECT_EQ(Add("doGeoDate", {{"gedName", "wgs84"}}, enumOverwriteReturnPk), 243);

    Add("doReportString", {{"rstCategory", "TITLE"}, {"rstText", "Day 1"}});
    const int32_t comment = Add("doReportString", {{"rstCategory", "COMMENT"}, {"rstText", "Day 1"}});
    EXPECT_EQ(Count("tblReportString", "rstText='Day 1'"), 2);
    m_db->DeleteDataObject("doReportString", comment, false);
    m_db->DeleteDataObject("doReportString", comment, false);
    EXPECT_EQ(Count("tblReportString", "rstText='Day 1'"), 1);
}

TEST_F(FindOrAdd, DeletesByKeyFailOnAMissingRow)
{
    const int32_t origin = Add("doOrigin", {{"natPk", Long(40)}, {"oriRegion", "Tyrol"}});
    const int32_t datum = Add("doGeoDate", {{"gedName", "Local 1"}});
    struct {
        const char* type;
        const char* table;
        int32_t key;
    } cases[] = {{"doOrigin", "tblOrigin", origin}, {"doGeoDate", "tblGeoDate", datum}};
    for (const auto& c : cases) {
        const int rows = Count(c.table);
        m_db->DeleteDataObject(c.type, c.key, false);
        EXPECT_EQ(Count(c.table), rows - 1) << c.type;
        EXPECT_VB_ERROR(m_db->DeleteDataObject(c.type, c.key, false), enumErrorDeleteDataObject);
    }
}

} // namespace
