// Data objects and data-object collections in memory: field lookup, copies that share or do not
// share their fields, comparison, the text form, and the sort of a collection.
#include <CDataObjectCollection.h>

#include <Automation/DateTime.h>
#include <Automation/RegionalSettings.h>

#include "VBAssert.h"

using namespace Automation;
using namespace VXDatabase;

namespace {

CDataObjectPtr Object(std::initializer_list<std::pair<QString, Variant>> fields, int32_t type = dbText)
{
    auto dobj = std::make_shared<CDataObject>();
    for (const auto& [name, value] : fields)
        dobj->Add(50, type, false, value, name);
    return dobj;
}

QString Text(const CDataObject& dobj, const QString& field)
{
    return CStr(dobj.Fields(field)->Value());
}

TEST(CDataObject, FieldsAreFoundInAnyCaseAndNamesAreUnique)
{
    auto pilot = Object({{"pilPk", Variant(int32_t(17))}, {"pilLastName", Variant("Meier")}});
    EXPECT_TRUE(pilot->HasField("PILPK"));
    EXPECT_EQ(CLng(pilot->Fields("PilPk")->Value()), 17);
    EXPECT_EQ(pilot->Item(2)->Name(), "pilLastName");
    EXPECT_FALSE(pilot->HasField("pilFirstName"));
    EXPECT_VB_ERROR(pilot->Add(10, dbText, false, Variant(), "PILLASTNAME"), errKeyAlreadyAssociated);
    EXPECT_VB_ERROR(pilot->Fields("pilFirstName"), errInvalidProcedureCall);
    EXPECT_VB_ERROR(pilot->Fields(3), errSubscriptOutOfRange);
    EXPECT_EQ(pilot->Count(), 2);
}

TEST(CDataObject, CloneCopiesAndRefillShares)
{
    auto a = Object({{"gliPk", Variant(int32_t(1))}, {"gliName", Variant("Sport 2")}});
    a->setName("doGlider");
    auto clone = a->Clone();
    EXPECT_TRUE(clone->Name().isEmpty());
    EXPECT_TRUE(clone->IsEqual(*a));
    clone->Fields("gliName")->setValue(Variant("Other"));
    EXPECT_EQ(Text(*a, "gliName"), "Sport 2");

    auto b = Object({{"gliPk", Variant(int32_t(2))}, {"gliName", Variant("B")}});
    a->Refill(*b);
    EXPECT_EQ(a->Name(), "doGlider");
    a->Fields("gliName")->setValue(Variant("written through A"));
    EXPECT_EQ(Text(*b, "gliName"), "written through A");
}

TEST(CDataObject, IsEqualLooksOnlyAtItsOwnFields)
{
    auto ab = Object({{"a", Variant(int16_t(5))}, {"b", Variant::Null()}});
    auto abc = Object({{"a", Variant(int32_t(5))}, {"b", Variant::Null()}, {"c", Variant("x")}});
    EXPECT_TRUE(ab->IsEqual(*abc));
    EXPECT_FALSE(abc->IsEqual(*ab));
    for (const Variant& other : {Variant(int32_t(0)), Variant("")}) {
        auto b = Object({{"a", Variant(int16_t(5))}, {"b", other}});
        EXPECT_FALSE(ab->IsEqual(*b));
        EXPECT_FALSE(b->IsEqual(*ab));
    }
}

TEST(CDataObject, FillFieldsFromTakesOnlyWhatBothHave)
{
    auto target = Object({{"a", Variant("old a")}, {"b", Variant("old b")}});
    target->FillFieldsFrom(*Object({{"A", Variant("new a")}, {"z", Variant("ignored")}}));
    EXPECT_EQ(Text(*target, "a"), "new a");
    EXPECT_EQ(Text(*target, "b"), "old b");
    EXPECT_EQ(target->Count(), 2);
}

TEST(CDataObjectText, WritesOneLinePerField)
{
    ScopedRegionalSettings scope(RegionalSettings::Named("de-DE"));
    EXPECT_EQ(CDataObject().ToString(), "");
    auto dobj = Object({{"resPk", Variant(int32_t(3))}, {"resDistance", Variant(12.5)}, {"resStatus", Variant::Null()},
                        {"resComment", Variant("a=b")}});
    EXPECT_EQ(dobj->ToString(), "resPk=3\r\nresDistance=12,5\r\nresStatus=\r\nresComment=a=b\r\n");
}

TEST(CDataObjectText, ReadsWholeNamesAtTheStartOfALine)
{
    auto dobj = std::make_shared<CDataObject>();
    dobj->Add(0, dbDate, false, Variant::Null(), "Time");
    dobj->Add(0, dbDouble, false, Variant(1.0), "Distance");
    dobj->Add(50, dbText, false, Variant("keep"), "Comment");
    dobj->Add(50, dbText, false, Variant("x"), "Status");
    dobj->FromString("StartTime=10:00:00\r\nTime=11:30:00\r\nDistance=1,5\r\nStatus=\r\nDistance=9\r\nNote=Comment=no");
    EXPECT_EQ(dobj->Fields("Time")->Value(), Variant(TimeSerial(11, 30, 0)));
    EXPECT_EQ(dobj->Fields("Distance")->Value(), Variant(1.5)); // the first line counts
    EXPECT_EQ(Text(*dobj, "Comment"), "keep");                   // not read out of another value
    EXPECT_EQ(Text(*dobj, "Status"), "");
}

TEST(CDataObjectText, EmptyValuesAndTheLastLine)
{
    auto numbers = std::make_shared<CDataObject>();
    numbers->Add(0, dbLong, false, Variant(int32_t(7)), "a");
    numbers->FromString("a=");
    EXPECT_EQ(numbers->Fields("a")->Value(), Variant(0.0));
    numbers->FromString("a=4\n");
    EXPECT_EQ(numbers->Fields("a")->Value(), Variant(4.0));

    auto date = std::make_shared<CDataObject>();
    date->Add(0, dbDate, false, Variant::Null(), "d");
    EXPECT_VB_ERROR(date->FromString("d=\r\n"), errSubscriptOutOfRange);
}

TEST(CDataObjectText, ReadsBackWhatItWroteUnderTheRegionalSettings)
{
    for (const char* locale : {"en-US", "de-DE", "en-GB"}) {
        SCOPED_TRACE(locale);
        ScopedRegionalSettings scope(RegionalSettings::Named(locale));
        auto written = std::make_shared<CDataObject>();
        written->Add(0, dbDate, false, Variant(JoinDate({2026, 3, 4})), "resDate");
        written->Add(0, dbDate, false, Variant(TimeSerial(14, 5, 9)), "resStartTime");
        written->Add(0, dbDate, false, Variant(JoinDate({2026, 3, 4, 17, 0, 1})), "resLandingTime");
        written->Add(0, dbDouble, false, Variant(1234.75), "resDistance");
        written->Add(0, dbText, false, Variant("Müller"), "pilLastName");
        auto read = std::make_shared<CDataObject>();
        for (const CFieldPtr& field : *written)
            read->Add(field->Size(), field->DataType(), false, Variant::Null(), field->Name());
        read->FromString(written->ToString());
        EXPECT_TRUE(read->IsEqual(*written)) << written->ToString().toStdString();
    }
}

CDataObjectCollectionPtr Turnpoints(std::initializer_list<std::pair<int, int>> numberAndRadius)
{
    auto c = std::make_shared<CDataObjectCollection>();
    c->setKeyField("ttpNr");
    for (const auto& [number, radius] : numberAndRadius)
        c->Add(Object({{"ttpPk", Variant(int32_t(number * 10))}, {"tasPk", Variant(int32_t(0))},
                       {"ttpNr", Variant(int32_t(number))}, {"ttpRadius", Variant(int32_t(radius))}}),
               QString::number(number));
    return c;
}

QList<int> Numbers(const CDataObjectCollection& c)
{
    QList<int> out;
    for (const CDataObjectPtr& member : c)
        out << CLng(member->Fields("ttpNr")->Value());
    return out;
}

TEST(CDataObjectCollection, KeysAreTextPositionsAreNumbers)
{
    auto c = Turnpoints({{7, 0}, {3, 0}, {5, 0}});
    EXPECT_EQ(CLng(c->Item("3")->Fields("ttpNr")->Value()), 3);
    EXPECT_EQ(CLng(c->Item(3)->Fields("ttpNr")->Value()), 5);
    c->Add(Turnpoints({{4, 0}})->Item(1), "4", CDataObjectCollection::Position(QString("5")));
    EXPECT_EQ(Numbers(*c), (QList<int>{7, 3, 4, 5}));
    EXPECT_VB_ERROR(c->Add(c->Item(1), "7"), errKeyAlreadyAssociated);
}

TEST(CDataObjectCollection, SelectorValueWritesEveryMember)
{
    auto c = Turnpoints({{1, 0}, {2, 0}});
    c->setSelectorValue(9); // no selector field yet: only stored
    EXPECT_EQ(CLng(c->Item(1)->Fields("tasPk")->Value()), 0);
    c->setSelectorField("tasPk");
    c->setSelectorValue(42);
    for (const CDataObjectPtr& member : *c)
        EXPECT_EQ(member->Fields("tasPk")->Value(), Variant(int32_t(42)));
    c->Add(Object({{"other", Variant(int32_t(1))}}));
    EXPECT_VB_ERROR(c->setSelectorValue(43), errInvalidProcedureCall);
    EXPECT_EQ(c->SelectorValue(), 43);
    EXPECT_EQ(CLng(c->Item(2)->Fields("tasPk")->Value()), 43);

    auto empty = c->CloneEmpty();
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->SelectorValue(), 43);
    EXPECT_EQ(empty->SelectorField(), "tasPk");
    EXPECT_EQ(empty->KeyField(), "ttpNr");
}

TEST(CDataObjectCollection, SortRules)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, int>> members; // ttpNr, ttpRadius
        int order;
        QString field1, field2;
        QList<int> expected;
    } cases[] = {
        {"ascending", {{3, 0}, {1, 0}, {2, 0}}, enumSortAscending, "ttpNr", "", {1, 2, 3}},
        {"any other order descends", {{3, 0}, {1, 0}, {2, 0}}, 0, "ttpNr", "", {3, 2, 1}},
        {"ties come out reversed", {{1, 5}, {2, 5}, {3, 5}}, enumSortAscending, "ttpRadius", "", {3, 2, 1}},
        {"second field breaks ties", {{1, 5}, {2, 5}, {3, 4}}, enumSortAscending, "ttpRadius", "ttpNr", {3, 1, 2}},
        {"second value 0 counts as none", {{1, 0}, {2, 5}}, enumSortAscending, "ttpRadius", "ttpRadius", {1, 2}},
        {"descending with second field", {{1, 5}, {2, 5}, {3, 9}}, enumSortDescending, "ttpRadius", "ttpNr",
         {3, 2, 1}},
    };
    for (const Case& c : cases) {
        auto collection = Turnpoints(c.members);
        collection->Sort(c.order, c.field1, c.field2);
        EXPECT_EQ(Numbers(*collection), c.expected) << c.what;
        EXPECT_EQ(CLng(collection->Item(QString::number(c.expected.first()))->Fields("ttpNr")->Value()),
                  c.expected.first())
            << c.what << ": members keep their keys";
    }
}

TEST(CDataObjectCollection, FailedSortLeavesTheOrder)
{
    auto c = Turnpoints({{3, 0}, {1, 0}});
    c->Item(2)->Fields("ttpNr")->setValue(Variant(int32_t(3))); // two members now share key 3
    EXPECT_VB_ERROR(c->Sort(enumSortAscending, "ttpRadius"), errKeyAlreadyAssociated);
    EXPECT_EQ(CLng(c->Item(1)->Fields("ttpPk")->Value()), 30);
    EXPECT_VB_ERROR(c->Sort(enumSortAscending, "missing"), errInvalidProcedureCall);
    c->setKeyField("");
    EXPECT_VB_ERROR(c->Sort(enumSortAscending, "ttpNr"), errInvalidProcedureCall);
    EXPECT_EQ(CLng(c->Item(1)->Fields("ttpPk")->Value()), 30);
}

} // namespace
