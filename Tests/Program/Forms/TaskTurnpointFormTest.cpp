// The task turnpoint editor through its real widgets on a course held in memory: the provisional
// number of a new member, the gates kept on one member each, the radius as typed, the frames of
// a circled-distance task, the datum question, the read-only dialog and what Modified tells.
#include "CourseFixture.h"

#include <Automation/RegionalSettings.h>

#include <TaskTurnpointForm.h>
#include <VXPositionControl.h>

#include <CSettings.h>
#include <modMain.h>

#include <QGroupBox>
#include <QLineEdit>

using Automation::Variant;
using VXDatabase::CDataObjectCollectionPtr;
using VXDatabase::CDataObjectPtr;

namespace {

class TaskTurnpointFormTest : public CourseTestBase {
protected:
    void SetUp() override
    {
        CourseTestBase::SetUp();
        m_tp = {AddTurnpoint("A1", "Alpha", "GEO", 0), AddTurnpoint("B2", "Bravo", "GEO", 10),
                AddTurnpoint("C3", "Charlie", "GEO", 20), AddTurnpoint("D4", "Delta", "GEO", 30)};
    }
    std::unique_ptr<TaskTurnpointForm> Editor(const CDataObjectCollectionPtr& course, int mode, const CDataObjectPtr& member,
                                              const char* type = "GEO", bool inputEnabled = true)
    {
        auto editor = std::make_unique<TaskTurnpointForm>();
        editor->setDatabase(m_db.get());
        editor->setMode(mode);
        editor->setDataObject(member ? member : m_db->CreateDataObject(QStringLiteral("doTaskTurnpoint")));
        editor->setDataObjectCollection(course);
        editor->setTaskPositionType(QLatin1String(type));
        editor->setInputEnabled(inputEnabled);
        m_loaded = editor->Load();
        editor->show();
        return editor;
    }
    static void Choose(QWidget* editor, const QString& id)
    {
        QComboBox* combo = Combo(editor, "cboID");
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(id + QLatin1Char(' '))) {
                combo->setCurrentIndex(i);
                emit combo->activated(i);
            }
    }
    static QString Gate(const CDataObjectPtr& m)
    {
        return CDAOFormBinder::Null2EmptyString(m->Fields("ttpTimeGateType")->Value());
    }
    QList<int> m_tp;
};

TEST_F(TaskTurnpointFormTest, ANewMemberTakesTheNumberAfterTheLastAndItsCatalogueValues)
{
    CDataObjectCollectionPtr course = Course({Member(m_tp[0]), Member(m_tp[1]), Member(m_tp[2])});
    auto editor = Editor(course, 0, nullptr);
    ASSERT_TRUE(m_loaded);
    EXPECT_EQ(editor->windowTitle(), modMain::AppLanguage->LoadString("TaskTurnpointForm", "frmCaptionNew"));
    EXPECT_EQ(editor->findChild<QGroupBox*>("fraFrom")->title(), "From 'Charlie' to");
    EXPECT_EQ(Combo(editor.get(), "cboID")->count(), 4) << "the catalogue turnpoints of the task's type";
    Choose(editor.get(), "D4");
    Click(editor.get(), "cmdOK");
    ASSERT_TRUE(m_box.shown.isEmpty()) << m_box.shown.join('\n').toStdString();
    ASSERT_EQ(course->Count(), 4);
    const CDataObjectPtr added = course->Item(QStringLiteral("4"));
    EXPECT_EQ(Automation::CLng(added->Fields("ttpNr")->Value()), 4);
    EXPECT_EQ(Automation::CLng(added->Fields("trnPk")->Value()), m_tp[3]);
    EXPECT_EQ(Automation::CStr(added->Fields("trnName")->Value()), "Delta");
    EXPECT_EQ(Automation::CStr(added->Fields("trnID")->Value()), "D4");
    EXPECT_NEAR(Automation::CDbl(added->Fields("trnPositionLatitudeDecimal")->Value()), 46.0 + 30 / 111.195, 1e-6);
    EXPECT_TRUE(editor->Modified());
}

TEST_F(TaskTurnpointFormTest, EachGateStaysOnOneMember)
{
    struct Case {
        int edited;
        int gate; // entry of cboTime: 1 SS, 2 ES
        QStringList gatesAfter;
    };
    const Case cases[] = {
        {1, 1, {"", "SS", "ES"}}, // SS moves off the first member; ES stays
        {1, 2, {"SS", "ES", ""}}, // ES moves off the last one; SS stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        CDataObjectCollectionPtr course = Course({Member(m_tp[0], "SS"), Member(m_tp[1]), Member(m_tp[2], "ES")});
        auto editor = Editor(course, 1, course->Item(c.edited + 1));
        Combo(editor.get(), "cboTime")->setCurrentIndex(c.gate);
        Click(editor.get(), "cmdOK");
        QStringList gates;
        for (const CDataObjectPtr& m : *course)
            gates << Gate(m);
        EXPECT_EQ(gates, c.gatesAfter);
    }
}

TEST_F(TaskTurnpointFormTest, TheRadiusIsStoredAsTypedWithPointOrComma)
{
    struct Case {
        int gate;
        const char* typed;
        double stored;
        bool boxEnabled;
    };
    const Case cases[] = {{1, "0.4", 0.4, true}, {1, "0,4", 0.4, true}, {2, "1,25", 1.25, true}, {0, nullptr, 0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "no gate");
        CDataObjectCollectionPtr course = Course({Member(m_tp[0]), Member(m_tp[1])});
        auto editor = Editor(course, 1, course->Item(2), "GEO");
        Combo(editor.get(), "cboTime")->setCurrentIndex(c.gate);
        QLineEdit* radius = Text(editor.get(), "dblDistance");
        EXPECT_EQ(radius->isEnabled(), c.boxEnabled);
        if (c.typed)
            radius->setText(QLatin1String(c.typed));
        Click(editor.get(), "cmdOK");
        EXPECT_FALSE(editor->isVisible());
        EXPECT_DOUBLE_EQ(Automation::CDbl(course->Item(2)->Fields("ttpCircle")->Value()), c.stored);
    }
}

// The radius shows the regional decimal separator, as every other number of the windows does.
TEST_F(TaskTurnpointFormTest, TheRadiusIsShownWithTheRegionalDecimalSeparator)
{
    for (const char* regional : {"en-US", "de-DE"}) {
        SCOPED_TRACE(regional);
        Automation::ScopedRegionalSettings settings(Automation::RegionalSettings::Named(QLatin1String(regional)));
        const QChar separator = Automation::RegionalSettings::Current().decimalSeparator;
        CDataObjectCollectionPtr course = Course({Member(m_tp[0]), Member(m_tp[1], "ES", Variant(0.4))});
        auto editor = Editor(course, 1, course->Item(2));
        QLineEdit* radius = Text(editor.get(), "dblDistance");
        EXPECT_EQ(radius->text(), QStringLiteral("0") + separator + QStringLiteral("4"));
        Combo(editor.get(), "cboTime")->setCurrentIndex(0);
        EXPECT_EQ(radius->text(), QStringLiteral("0") + separator + QStringLiteral("0"));
    }
}

TEST_F(TaskTurnpointFormTest, ARadiusThatIsNoNumberIsRefusedBeforeAnythingIsWritten)
{
    CDataObjectCollectionPtr course = Course({Member(m_tp[0]), Member(m_tp[1], "ES", Variant(0.4))});
    auto editor = Editor(course, 1, course->Item(2));
    Choose(editor.get(), "D4");
    Text(editor.get(), "dblDistance")->setText(QStringLiteral("0.4 km"));
    Click(editor.get(), "cmdOK");
    ASSERT_EQ(m_box.shown.size(), 1);
    EXPECT_EQ(m_box.shown.at(0), modMain::AppLanguage->BuildMessage("MessageInvalidValue", Variant("Radius")));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Automation::CLng(course->Item(2)->Fields("trnPk")->Value()), m_tp[1]) << "the member is unchanged";
    EXPECT_DOUBLE_EQ(Automation::CDbl(course->Item(2)->Fields("ttpCircle")->Value()), 0.4);
}

TEST_F(TaskTurnpointFormTest, ACircledDistanceTaskNamesThePreviousTurnpointAndHasNoDistanceAtTheStart)
{
    const int c1 = AddTurnpoint("K1", "Kilo", "CIR");
    const int c2 = AddTurnpoint("L2", "Lima", "CIR");
    CDataObjectCollectionPtr course = Course({Member(c1), Member(c2)});
    const QString from = modMain::AppLanguage->LoadString("TaskTurnpointForm", "fraPositionFrom");
    {
        auto editor = Editor(course, 1, course->Item(2), "CIR");
        EXPECT_EQ(editor->findChild<QGroupBox*>("fraPosition")->title(), from + " 'Kilo'");
        EXPECT_TRUE(editor->findChild<VXPositionControl*>()->Enabled());
        EXPECT_EQ(editor->findChild<QGroupBox*>("fraFrom")->title(),
                  "1" + modMain::AppLanguage->LoadString("TaskTurnpointForm", "fraFromTurnpoint"));
    }
    {
        auto editor = Editor(course, 1, course->Item(1), "CIR");
        EXPECT_FALSE(editor->findChild<VXPositionControl*>()->Enabled()) << "the start has no distance to enter";
        EXPECT_EQ(editor->findChild<QGroupBox*>("fraFrom")->title(),
                  modMain::AppLanguage->LoadString("TaskTurnpointForm", "fraFromStart"));
    }
    {
        auto editor = Editor(Course({}), 0, nullptr, "CIR");
        EXPECT_FALSE(editor->findChild<VXPositionControl*>()->Enabled());
    }
    {
        auto editor = Editor(course, 0, nullptr, "CIR");
        EXPECT_EQ(editor->findChild<QGroupBox*>("fraPosition")->title(), from + " 'Lima'");
        Choose(editor.get(), "K1");
        Text(editor->findChild<VXPositionControl*>(), "txtDistanceCirceled")->setText(QStringLiteral("12.5"));
        Click(editor.get(), "cmdOK");
        ASSERT_EQ(course->Count(), 3);
        EXPECT_DOUBLE_EQ(Automation::CDbl(course->Item(3)->Fields("ttpDistanceDiff")->Value()), 12.5);
    }
}

// A turnpoint read in another datum than the others of the task, or in none, is asked about in
// words that name its datum and what OK does with it; the member edited is not one of the others.
// No keeps the dialog, Yes adds or keeps the turnpoint.
TEST_F(TaskTurnpointFormTest, ADifferentDatumIsAskedAboutAndNoKeepsTheDialog)
{
    const int swiss = AddTurnpoint("E5", "Echo", "GEO", 5, "CH-1903");
    const int none = AddTurnpoint("F6", "Foxtrot", "GEO", 6, "");
    struct Case {
        const char* what;
        std::vector<int> course; // catalogue turnpoints, in the course's order
        int edited;              // the member edited (from 1), 0 for a new one
        const char* chosen;
        const char* question;    // the message key, none when nothing is asked
        const char* datum;
    };
    const Case cases[] = {
        {"a new one in WGS84 beside one in CH-1903", {swiss}, 0, "A1", "MessageTaskTurnpointDifferentMapDates", "WGS84"},
        {"a member changed to WGS84 beside one in CH-1903", {swiss, m_tp[1]}, 2, "A1",
         "MessageTaskTurnpointDifferentMapDatesChange", "WGS84"},
        {"a new one without a datum", {m_tp[0]}, 0, "F6", "MessageTaskTurnpointNoMapDate", ""},
        {"a member changed to one without a datum", {m_tp[0], m_tp[1]}, 2, "F6", "MessageTaskTurnpointNoMapDateChange", ""},
        {"the only member changed to CH-1903", {m_tp[0]}, 1, "E5", nullptr, ""},
        {"a new one in the datum of the others", {m_tp[0], m_tp[1]}, 0, "C3", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<CDataObjectPtr> members;
        for (int trnPk : c.course)
            members.push_back(Member(trnPk));
        CDataObjectCollectionPtr course = Course(members);
        const int count = course->Count();
        auto editor = Editor(course, c.edited ? 1 : 0, c.edited ? course->Item(c.edited) : nullptr);
        Choose(editor.get(), c.chosen);
        m_box.shown.clear();
        m_box.answers = {Automation::vbNo};
        Click(editor.get(), "cmdOK");
        if (!c.question) {
            EXPECT_TRUE(m_box.shown.isEmpty()) << m_box.shown.join(" | ").toStdString();
            EXPECT_FALSE(editor->isVisible());
            continue;
        }
        ASSERT_EQ(m_box.shown.size(), 1);
        EXPECT_EQ(m_box.shown.at(0), modMain::AppLanguage->BuildMessage(QLatin1String(c.question), Variant(c.datum)));
        EXPECT_FALSE(m_box.shown.at(0).contains(QStringLiteral("datum .")));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(course->Count(), count);
        m_box.answers = {Automation::vbYes};
        Click(editor.get(), "cmdOK");
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(course->Count(), c.edited ? count : count + 1);
    }
}

TEST_F(TaskTurnpointFormTest, AReadOnlyDialogLeavesOnlyCancel)
{
    for (const char* type : {"GEO", "CIR"}) {
        SCOPED_TRACE(type);
        CDataObjectCollectionPtr course = Course({Member(m_tp[0]), Member(m_tp[1], "ES", Variant(0.4))});
        auto editor = Editor(course, 1, course->Item(2), type, false);
        ASSERT_TRUE(m_loaded);
        EXPECT_TRUE(Control(editor.get(), "cmdCancel")->isEnabled());
        for (const char* name : {"cmdOK", "cmdHelp", "cboID", "cboTime", "dblDistance", "txtID"})
            EXPECT_FALSE(Control(editor.get(), name)->isEnabled()) << name;
        EXPECT_FALSE(editor->findChild<VXPositionControl*>()->Enabled());
    }
}

TEST_F(TaskTurnpointFormTest, ModifiedTellsWhetherOkChangedTheMember)
{
    struct Case {
        const char* what;
        std::function<void(TaskTurnpointForm&)> act;
        bool modified;
    };
    const Case cases[] = {
        {"Cancel after a change", [](TaskTurnpointForm& e) { Choose(&e, "C3"); Click(&e, "cmdCancel"); }, false},
        {"OK unchanged", [](TaskTurnpointForm& e) { Click(&e, "cmdOK"); }, false},
        {"OK with the radius alone changed",
         [](TaskTurnpointForm& e) { Text(&e, "dblDistance")->setText(QStringLiteral("0,5")); Click(&e, "cmdOK"); }, true},
        {"OK with another gate", [](TaskTurnpointForm& e) { Combo(&e, "cboTime")->setCurrentIndex(1); Click(&e, "cmdOK"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDataObjectCollectionPtr course = Course({Member(m_tp[0]), Member(m_tp[1], "ES", Variant(0.4))});
        const CDataObjectPtr before = course->Item(2)->Clone();
        auto editor = Editor(course, 1, course->Item(2));
        c.act(*editor);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(editor->Modified(), c.modified);
        if (!c.modified) {
            for (const char* field : {"trnPk", "ttpTimeGateType", "ttpCircle", "trnName"})
                EXPECT_EQ(Automation::CStr(course->Item(2)->Fields(field)->Value()),
                          Automation::CStr(before->Fields(field)->Value())) << field;
        }
    }
}

} // namespace

// The catalogue turnpoint is shown in the format of the options, as every other position is.
TEST_F(TaskTurnpointFormTest, TheTurnpointIsShownInTheFormatOfTheOptions)
{
    const int32_t kept = modMain::AppSettings->GetWGS84InputFormat();
    const struct {
        int32_t format;
        const char* boxes[3];
        const char* texts[3];
    } cases[] = {
        {0, {"txtLatitude0Degree", nullptr, nullptr}, {"46.089932", nullptr, nullptr}},
        {1, {"txtLatitude1Degree", "txtLatitude1Minute", nullptr}, {"46", "05.396", nullptr}},
        {2, {"txtLatitude2Degree", "txtLatitude2Minute", "txtLatitude2Second"}, {"46", "05", "23.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        modMain::AppSettings->SetWGS84InputFormat(c.format);
        CDataObjectCollectionPtr course = Course({Member(m_tp[0])});
        auto editor = Editor(course, 0, nullptr);
        ASSERT_TRUE(m_loaded);
        Choose(editor.get(), "B2");
        QWidget* position = editor->findChild<QWidget*>(QStringLiteral("ctrlPosition"));
        ASSERT_TRUE(position);
        EXPECT_TRUE(position->findChild<QWidget*>(QStringLiteral("fraGeo%1").arg(c.format))->isVisible());
        for (int i = 0; i < 3 && c.boxes[i]; ++i)
            EXPECT_EQ(position->findChild<QLineEdit*>(QLatin1String(c.boxes[i]))->text(), QLatin1String(c.texts[i]))
                << c.boxes[i];
    }
    modMain::AppSettings->SetWGS84InputFormat(kept);
}
