// The binder over real widgets and records of a competition file: what each control kind shows
// of a field, what it writes back, when it counts as changed, the check, the field sizes and the
// lists of combo boxes.
#include "FormsFixture.h"

#include <CDAOFormBinder.h>

#include <Automation/DateTime.h>
#include <Automation/RegionalSettings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <functional>

using Automation::Date;
using Automation::Variant;
using VXDatabase::CDataObjectPtr;

namespace {

// Builds one widget of the test form from its Tag.
using Maker = std::function<QWidget*(QWidget*)>;

template <typename W>
Maker Make(const char* tag, std::function<void(W*)> setup = {})
{
    return [tag, setup](QWidget* parent) {
        auto* w = new W(parent);
        w->setObjectName(QStringLiteral("ctl"));
        w->setProperty("Tag", QString::fromUtf8(tag));
        if (setup)
            setup(w);
        return w;
    };
}

void ThreeItems(QComboBox* c)
{
    c->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    c->setItemData(0, 10);
    c->setItemData(1, 65); // 'A'
    c->setItemData(2, 30);
    c->setCurrentIndex(-1);
}

QString StateOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return QString::number(c->currentIndex()) + QLatin1Char('|') + c->currentText();
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return QString::number(int(b->checkState()));
    if (auto* r = qobject_cast<QRadioButton*>(w))
        return r->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto* t = qobject_cast<QTimeEdit*>(w))
        return t->time().toString(QStringLiteral("HH:mm:ss"));
    if (auto* d = qobject_cast<QDateEdit*>(w))
        return d->date().toString(Qt::ISODate);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return {};
}

class BinderTest : public FormsFixture {
protected:
    void SetUp() override
    {
        m_db = NewFile();
        m_task = m_db->CreateDataObject(QStringLiteral("doTask"));
        m_origin = m_db->CreateDataObject(QStringLiteral("doOrigin"));
        m_nations = m_db->DatabaseObject().OpenRecordset(QStringLiteral("lvwNation"), Dao::dbOpenDynaset);
    }

    // A form holding the one widget, bound to the task and the origin record.
    QWidget* Bind(const Maker& make)
    {
        m_form = std::make_unique<QWidget>();
        new QVBoxLayout(m_form.get());
        m_control = make(m_form.get());
        m_form->layout()->addWidget(m_control);
        m_binder.Init(m_form.get(), m_task, {m_nations});
        m_binder.AddRecordset(m_db->DatabaseObject().OpenRecordset(QStringLiteral("lvwAttribute")));
        m_binder.setDataObject(m_task); // the origin is a second source, added the same way
        return m_control;
    }
    void AddOrigin()
    {
        m_binder.Init(m_form.get(), m_origin, {m_nations});
    }

    Automation::ScopedRegionalSettings m_regional{Automation::RegionalSettings::Named(QStringLiteral("en-GB"))};
    std::unique_ptr<VXDatabase::CDatabase> m_db;
    CDataObjectPtr m_task;
    CDataObjectPtr m_origin;
    Dao::Recordset m_nations;
    std::unique_ptr<QWidget> m_form;
    QWidget* m_control = nullptr;
    CDAOFormBinder m_binder;
};

struct FillCase {
    const char* name;
    Maker make;
    const char* field;
    Variant value;
    QString shown;
};

TEST_F(BinderTest, FillShowsEachKindOfControl)
{
    const Date noon = Automation::TimeSerial(12, 30, 5);
    const Date day = Automation::DateSerial(2024, 7, 14);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const std::vector<FillCase> cases = {
        {"text", Make<QLineEdit>("Data=doTask,tasName"), "tasName", Variant("Alpha"), "Alpha"},
        {"text of Null", Make<QLineEdit>("Data=doTask,tasName"), "tasName", Variant::Null(), ""},
        {"number in regional form", Make<QLineEdit>("Data=doTask,tasDistance"), "tasDistance", Variant(12.5), "12.5"},
        {"plain text box", Make<QPlainTextEdit>("Data=doTask,tasName"), "tasName", Variant("Line"), "Line"},
        {"time text of Null", Make<QLineEdit>("Data=doTask,tasSSOpen,Time"), "tasSSOpen", Variant::Null(), "00:00:00"},
        {"time text", Make<QLineEdit>("Data=doTask,tasSSOpen,Time"), "tasSSOpen", Variant(noon), "12:30:05"},
        {"label", Make<QLabel>("Data=doTask,tasName"), "tasName", Variant("Caption"), "Caption"},
        {"check box Null", Make<QCheckBox>("Data=doTask,tasNeedsComputing"), "tasNeedsComputing", Variant::Null(), "0"},
        {"check box True", Make<QCheckBox>("Data=doTask,tasNeedsComputing"), "tasNeedsComputing", Variant(true), "2"},
        {"check box False", Make<QCheckBox>("Data=doTask,tasNeedsComputing"), "tasNeedsComputing", Variant(false), "0"},
        {"date picker", Make<QDateEdit>("Data=doTask,tasDate"), "tasDate", Variant(day), "2024-07-14"},
        {"date picker of Null shows today", Make<QDateEdit>("Data=doTask,tasDate"), "tasDate", Variant::Null(), today},
        {"time picker of Null", Make<QTimeEdit>("Data=doTask,tasSSOpen,Time"), "tasSSOpen", Variant::Null(),
            "00:00:00"},
        {"time picker", Make<QTimeEdit>("Data=doTask,tasSSOpen,Time"), "tasSSOpen", Variant(noon), "12:30:05"},
        {"option chosen", Make<QRadioButton>("Data=doTask,tasTaskType,FREE"), "tasTaskType", Variant("FREE"), "on"},
        {"option not chosen", Make<QRadioButton>("Data=doTask,tasTaskType,RACE"), "tasTaskType", Variant("FREE"),
            "off"},
        {"IntFromItemData", Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromItemData", ThreeItems), "tasPilotsTotal",
            Variant(30), "2|c"},
        {"IntFromItemData not listed shows nothing",
            Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromItemData",
                [](QComboBox* c) { ThreeItems(c), c->setCurrentIndex(1); }),
            "tasPilotsTotal", Variant(99), "-1|"},
        {"AsciiFromItemData", Make<QComboBox>("Data=doTask,tasName,AsciiFromItemData", ThreeItems), "tasName",
            Variant("Ax"), "1|b"},
        {"IntFromIndex", Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromIndex", ThreeItems), "tasPilotsTotal",
            Variant(2), "2|c"},
        {"IntFromIndex beyond the list shows nothing",
            Make<QComboBox>(
                "Data=doTask,tasPilotsTotal,IntFromIndex", [](QComboBox* c) { ThreeItems(c), c->setCurrentIndex(0); }),
            "tasPilotsTotal", Variant(3), "-1|"},
        {"IntFromIndex of Null clears",
            Make<QComboBox>(
                "Data=doTask,tasPilotsTotal,IntFromIndex", [](QComboBox* c) { ThreeItems(c), c->setCurrentIndex(0); }),
            "tasPilotsTotal", Variant::Null(), "-1|"},
        {"StringFromIndex",
            Make<QComboBox>("Data=doTask,tasTaskType,StringFromIndex;DataList=RACE,SPEEDRUN,FREE", ThreeItems),
            "tasTaskType", Variant("FREE"), "2|c"},
        {"StringFromIndex of a blank",
            Make<QComboBox>("Data=doTask,tasTaskType,StringFromIndex;DataList= ,SS,ES", ThreeItems), "tasTaskType",
            Variant(" "), "0|a"},
        {"editable combo without conversion",
            Make<QComboBox>("Data=doTask,tasName",
                [](QComboBox* c) {
                    c->setEditable(true);
                    ThreeItems(c);
                }),
            "tasName", Variant("typed"), "-1|typed"},
        {"editable combo with a listed text",
            Make<QComboBox>("Data=doTask,tasName",
                [](QComboBox* c) {
                    c->setEditable(true);
                    ThreeItems(c);
                }),
            "tasName", Variant("b"), "1|b"},
        {"control without Data block", Make<QLineEdit>("Layout=Max,Form,60", [](QLineEdit* e) { e->setText("kept"); }),
            "tasName", Variant("Alpha"), "kept"},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = Bind(c.make);
        m_task->Fields(c.field)->setValue(c.value);
        m_binder.Fill(0);
        EXPECT_EQ(StateOf(w), c.shown);
        EXPECT_FALSE(m_binder.Filling());
    }
}

TEST_F(BinderTest, RefListsComeFromTheirRecordsetAndSelectByKey)
{
    QWidget* w = Bind(Make<QComboBox>("Data=doOrigin,natPk,Ref;DataList=lvwNation,natPk,natCode3+natName"));
    AddOrigin();
    auto* combo = static_cast<QComboBox*>(w);
    m_origin->Fields("natPk")->setValue(Variant(276));
    m_binder.Fill(0);
    EXPECT_EQ(combo->count(), 249);
    EXPECT_EQ(combo->currentData().toInt(), 276);
    EXPECT_TRUE(combo->currentText().startsWith(QLatin1String("DEU ")));

    // A key not in the list selects nothing, and a save of the untouched list keeps the key;
    // Null clears it and saves Null.
    m_origin->Fields("natPk")->setValue(Variant(9999));
    m_binder.Fill(1);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(m_binder.FieldModified());
    m_binder.Save();
    EXPECT_EQ(m_origin->Fields("natPk")->Value(), Variant(9999));
    m_origin->Fields("natPk")->setValue(Variant::Null());
    m_binder.Fill(1);
    EXPECT_EQ(combo->currentIndex(), -1);
    m_binder.Save();
    EXPECT_TRUE(m_origin->Fields("natPk")->Value().IsNull());
    combo->setCurrentIndex(3);
    m_binder.Save();
    EXPECT_EQ(m_origin->Fields("natPk")->Value(), Variant(combo->itemData(3).toInt()));
}

TEST_F(BinderTest, DataListsJoinTheirFieldsAndFilterOnAnotherControl)
{
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblNation (natName, natCode3) VALUES ('', 'EMP')"));
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblNation (natName, natCode3) VALUES ('Nocode', NULL)"));
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblAttribute (attName) VALUES ('O''Neill')"));
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblAttribute (attName) VALUES ('Other')"));
    m_nations.Requery();
    m_form = std::make_unique<QWidget>();
    auto* nation = new QComboBox(m_form.get());
    nation->setProperty("Tag", "Data=doOrigin,natPk,Ref;DataList=lvwNation,natPk,natCode3+natName");
    auto* filterText = new QLineEdit(m_form.get());
    filterText->setObjectName("txtFilter");
    filterText->setText("O'Neill");
    auto* byText = new QComboBox(m_form.get());
    byText->setProperty("Tag", "DataList=lvwAttribute,attPk,attName,attName,txtFilter");
    auto* byItemData = new QComboBox(m_form.get());
    byItemData->setObjectName("cboNation");
    byItemData->setProperty("Tag", "DataList=lvwAttribute,attPk,attName,attPk,cboNone,ItemData");
    auto* none = new QComboBox(m_form.get());
    none->setObjectName("cboNone");
    auto* untouched = new QComboBox(m_form.get());
    untouched->addItem("design");
    untouched->setProperty("Tag", "Data=doOrigin,oriRegion");

    m_binder.Init(m_form.get(), m_origin, {m_nations});
    m_binder.AddRecordset(m_db->DatabaseObject().OpenRecordset(QStringLiteral("lvwAttribute")));
    m_binder.RefreshDataList(nation);
    EXPECT_EQ(nation->itemText(nation->findText("EMP", Qt::MatchStartsWith)), "EMP ") << "the blank stays";
    EXPECT_GE(nation->findText("Nocode", Qt::MatchExactly), 0) << "an empty code gives the name alone";

    m_binder.RefreshDataList(byText);
    ASSERT_EQ(byText->count(), 1);
    EXPECT_EQ(byText->itemText(0), "O'Neill");
    // Nothing chosen in the filter combo filters on 0, which no attribute has.
    m_binder.RefreshDataList(byItemData);
    EXPECT_EQ(byItemData->count(), 0);
    m_binder.RefreshDataList(untouched);
    EXPECT_EQ(untouched->count(), 1) << "no DataList block keeps the list";
}

struct SaveCase {
    const char* name;
    Maker make;
    std::function<void(QWidget*)> input;
    const char* field;
    Variant stored;
};

void Type(QWidget* w, const char* text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(QString::fromUtf8(text));
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(QString::fromUtf8(text));
}

TEST_F(BinderTest, SaveWritesEachKindOfControl)
{
    const auto typed = [](const char* text) { return [text](QWidget* w) { Type(w, text); }; };
    const auto pick
        = [](int index) { return [index](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(index); }; };
    const std::vector<SaveCase> cases = {
        {"empty text is Null", Make<QLineEdit>("Data=doTask,tasName"), typed(""), "tasName", Variant::Null()},
        {"decimal comma", Make<QLineEdit>("Data=doTask,tasDistance"), typed("3,5"), "tasDistance", Variant(3.5)},
        {"decimal point", Make<QLineEdit>("Data=doTask,tasDistance"), typed("3.5"), "tasDistance", Variant(3.5)},
        {"leading number", Make<QLineEdit>("Data=doTask,tasDistance"), typed("12km"), "tasDistance", Variant(12.0)},
        {"double quotes", Make<QLineEdit>("Data=doTask,tasName"), typed("The \"big\" one"), "tasName",
            Variant("The 'big' one")},
        {"time text 00:00:00 is the zero time, not Null", Make<QLineEdit>("Data=doTask,tasSSOpen,Time"),
            typed("00:00:00"), "tasSSOpen", Variant(Date{0.0})},
        {"time picker at midnight is Null", Make<QTimeEdit>("Data=doTask,tasSSOpen,Time"),
            [](QWidget* w) { static_cast<QTimeEdit*>(w)->setTime(QTime(0, 0)); }, "tasSSOpen", Variant::Null()},
        {"time picker", Make<QTimeEdit>("Data=doTask,tasSSOpen,Time"),
            [](QWidget* w) { static_cast<QTimeEdit*>(w)->setTime(QTime(10, 15, 0)); }, "tasSSOpen",
            Variant(Automation::TimeSerial(10, 15, 0))},
        {"date picker keeps the date alone", Make<QDateEdit>("Data=doTask,tasDate"),
            [](QWidget* w) { static_cast<QDateEdit*>(w)->setDate(QDate(2024, 7, 14)); }, "tasDate",
            Variant(Automation::DateSerial(2024, 7, 14))},
        {"greyed check box is True", Make<QCheckBox>("Data=doTask,tasNeedsComputing"),
            [](QWidget* w) { static_cast<QCheckBox*>(w)->setCheckState(Qt::PartiallyChecked); }, "tasNeedsComputing",
            Variant(true)},
        {"cleared check box is False", Make<QCheckBox>("Data=doTask,tasNeedsComputing"), [](QWidget*) {},
            "tasNeedsComputing", Variant(false)},
        {"IntFromItemData with nothing chosen is 0",
            Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromItemData", ThreeItems), pick(-1), "tasPilotsTotal",
            Variant(int16_t(0))},
        {"IntFromItemData", Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromItemData", ThreeItems), pick(2),
            "tasPilotsTotal", Variant(30)},
        {"AsciiFromItemData with nothing chosen is a blank",
            Make<QComboBox>("Data=doTask,tasName,AsciiFromItemData", ThreeItems), pick(-1), "tasName", Variant(" ")},
        {"AsciiFromItemData", Make<QComboBox>("Data=doTask,tasName,AsciiFromItemData", ThreeItems), pick(1), "tasName",
            Variant("A")},
        {"IntFromIndex with nothing chosen", Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromIndex", ThreeItems),
            pick(-1), "tasPilotsTotal", Variant(-1)},
        {"StringFromIndex blank",
            Make<QComboBox>("Data=doTask,tasTaskType,StringFromIndex;DataList= ,SS,ES", ThreeItems), pick(0),
            "tasTaskType", Variant(" ")},
        {"StringFromIndex", Make<QComboBox>("Data=doTask,tasTaskType,StringFromIndex;DataList= ,SS,ES", ThreeItems),
            pick(2), "tasTaskType", Variant("ES")},
        {"StringFromIndex without list is Null", Make<QComboBox>("Data=doTask,tasTaskType,StringFromIndex", ThreeItems),
            pick(2), "tasTaskType", Variant::Null()},
        {"editable combo saves text, also into a number",
            Make<QComboBox>("Data=doTask,tasDistance", [](QComboBox* c) { c->setEditable(true); }), typed("4 \"km\""),
            "tasDistance", Variant("4 'km'")},
        {"label writes nothing", Make<QLabel>("Data=doTask,tasName", [](QLabel* l) { l->setText("x"); }),
            [](QWidget*) {}, "tasName", Variant("before")},
        {"option not chosen leaves the field", Make<QRadioButton>("Data=doTask,tasName,RACE"), [](QWidget*) {},
            "tasName", Variant("before")},
        {"option chosen", Make<QRadioButton>("Data=doTask,tasName,RACE"),
            [](QWidget* w) { static_cast<QRadioButton*>(w)->setChecked(true); }, "tasName", Variant("RACE")},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = Bind(c.make);
        m_task->Fields(c.field)->setValue(Variant("before"));
        c.input(w);
        m_binder.Save();
        EXPECT_EQ(m_task->Fields(c.field)->Value(), c.stored)
            << qPrintable(Automation::TypeName(m_task->Fields(c.field)->Value()));
    }
}

TEST_F(BinderTest, SavedRecordIsStoredAndReadBack)
{
    QWidget* w = Bind(Make<QLineEdit>("Data=doTask,tasName"));
    static_cast<QLineEdit*>(w)->setText("Day one");
    m_binder.Save();
    const int key = m_db->AddDataObject(*m_task, 2);
    EXPECT_EQ(
        Value(*m_db, QStringLiteral("SELECT tasName FROM tblTask WHERE tasPk = %1").arg(key)), Variant("Day one"));
}

struct ModifiedCase {
    const char* name;
    Maker make;
    const char* field;
    Variant value;
    std::function<void(QWidget*)> input;
    bool modified;
};

TEST_F(BinderTest, FieldModifiedComparesEachKindWithItsField)
{
    const auto none = [](QWidget*) {};
    const auto typed = [](const char* text) { return [text](QWidget* w) { Type(w, text); }; };
    const std::vector<ModifiedCase> cases = {
        {"text unchanged", Make<QLineEdit>("Data=doTask,tasName"), "tasName", Variant("A"), none, false},
        {"text case changed", Make<QLineEdit>("Data=doTask,tasName"), "tasName", Variant("A"), typed("a"), true},
        {"text emptied", Make<QLineEdit>("Data=doTask,tasName"), "tasName", Variant("A"), typed(""), true},
        {"text on Null", Make<QLineEdit>("Data=doTask,tasName"), "tasName", Variant::Null(), typed("x"), true},
        {"text on an empty text untouched", Make<QLineEdit>("Data=doTask,tasName"), "tasName", Variant(""), none,
            false},
        {"text on an empty text typed", Make<QLineEdit>("Data=doTask,tasName"), "tasName", Variant(""), typed("x"),
            true},
        {"number as comma", Make<QLineEdit>("Data=doTask,tasDistance"), "tasDistance", Variant(2.5), typed("2,5"),
            false},
        {"number changed", Make<QLineEdit>("Data=doTask,tasDistance"), "tasDistance", Variant(2.5), typed("2.6"), true},
        {"time text on Null still 00:00:00", Make<QLineEdit>("Data=doTask,tasSSOpen,Time"), "tasSSOpen",
            Variant::Null(), none, false},
        {"time text changed", Make<QLineEdit>("Data=doTask,tasSSOpen,Time"), "tasSSOpen", Variant::Null(),
            typed("10:00:00"), true},
        {"date picker on Null showing today", Make<QDateEdit>("Data=doTask,tasDate"), "tasDate", Variant::Null(), none,
            false},
        {"date picker moved", Make<QDateEdit>("Data=doTask,tasDate"), "tasDate",
            Variant(Automation::DateSerial(2024, 1, 2)),
            [](QWidget* w) { static_cast<QDateEdit*>(w)->setDate(QDate(2024, 1, 3)); }, true},
        {"check box on Null ticked", Make<QCheckBox>("Data=doTask,tasNeedsComputing"), "tasNeedsComputing",
            Variant::Null(), [](QWidget* w) { static_cast<QCheckBox*>(w)->setChecked(true); }, true},
        {"check box unchanged", Make<QCheckBox>("Data=doTask,tasNeedsComputing"), "tasNeedsComputing", Variant(true),
            none, false},
        {"IntFromItemData unchanged", Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromItemData", ThreeItems),
            "tasPilotsTotal", Variant(30), none, false},
        {"IntFromItemData on Null", Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromItemData", ThreeItems),
            "tasPilotsTotal", Variant::Null(), [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(1); },
            false},
        {"StringFromIndex changed",
            Make<QComboBox>("Data=doTask,tasTaskType,StringFromIndex;DataList=RACE,SPEEDRUN,FREE", ThreeItems),
            "tasTaskType", Variant("FREE"), [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(0); }, true},
        {"label never", Make<QLabel>("Data=doTask,tasName"), "tasName", Variant("A"),
            [](QWidget* w) { static_cast<QLabel*>(w)->setText("B"); }, false},
    };
    for (const ModifiedCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = Bind(c.make);
        m_task->Fields(c.field)->setValue(c.value);
        m_binder.Fill(0);
        c.input(w);
        EXPECT_EQ(m_binder.FieldModified(), c.modified);
    }
}

TEST_F(BinderTest, DirtyHoldsUntilTheNextInit)
{
    Bind(Make<QLineEdit>("Data=doTask,tasName"));
    m_binder.Fill(0);
    EXPECT_FALSE(m_binder.FieldModified());
    m_binder.SetDirty();
    EXPECT_TRUE(m_binder.FieldModified());
    m_binder.Init(m_form.get(), m_task);
    EXPECT_FALSE(m_binder.FieldModified());
}

TEST_F(BinderTest, FieldNotEmptyLooksAtTextAndChosenEntries)
{
    QWidget* w = Bind(Make<QComboBox>("Data=doTask,tasPilotsTotal,IntFromIndex", ThreeItems));
    EXPECT_FALSE(m_binder.FieldNotEmpty());
    static_cast<QComboBox*>(w)->setCurrentIndex(0);
    EXPECT_TRUE(m_binder.FieldNotEmpty());
    static_cast<QComboBox*>(w)->setCurrentIndex(-1);
    auto* text = new QLineEdit(m_form.get());
    text->setObjectName("txtName");
    text->setProperty("Tag", "Data=doTask,tasName");
    EXPECT_FALSE(m_binder.FieldNotEmpty());
    text->setText(" ");
    EXPECT_TRUE(m_binder.FieldNotEmpty());
}

TEST_F(BinderTest, CheckReportsTheFirstFailingControlInCreationOrder)
{
    struct CheckCase {
        const char* name;
        const char* tag;
        const char* text;
        bool requiredName;
        int result;
    };
    const std::vector<CheckCase> cases = {
        {"blanks pass the required test", "Data=doTask,tasName", "  ", true, enumCheckOK},
        {"empty required text", "Data=doTask,tasName", "", true, enumCheckMissing},
        {"decimal point", "Data=doTask,tasDistance", "3.5", false, enumCheckOK},
        {"decimal comma", "Data=doTask,tasDistance", "3,5", false, enumCheckOK},
        {"letters in a number", "Data=doTask,tasDistance", "abc", false, enumCheckInvalid},
        {"impossible date", "Data=doTask,tasDate", "31/02/2024", false, enumCheckInvalid},
        {"date", "Data=doTask,tasDate", "14/07/2024", false, enumCheckOK},
        {"text type is not tested", "Data=doTask,tasTaskType", "anything", false, enumCheckOK},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = Bind(Make<QLineEdit>(c.tag, [&c](QLineEdit* e) { e->setText(QString::fromUtf8(c.text)); }));
        m_task->Fields("tasName")->setRequired(c.requiredName);
        QWidget* failing = nullptr;
        EXPECT_EQ(m_binder.CheckTypesAndRequired(failing), c.result);
        EXPECT_EQ(failing, c.result == enumCheckOK ? nullptr : w);
    }

    // Two failing controls: the one created first is reported, wherever it stands.
    Bind(Make<QComboBox>("Data=doTask,tasName"));
    auto* second = new QLineEdit(m_form.get());
    second->setObjectName("txtDistance");
    second->setProperty("Tag", "Data=doTask,tasDistance");
    second->setText("x");
    static_cast<QVBoxLayout*>(m_form->layout())->insertWidget(0, second);
    m_task->Fields("tasName")->setRequired(true);
    QWidget* failing = nullptr;
    EXPECT_EQ(m_binder.CheckTypesAndRequired(failing), enumCheckMissing);
    EXPECT_EQ(failing, m_control);
}

TEST_F(BinderTest, FieldSizesFollowTheColumns)
{
    m_form = std::make_unique<QWidget>();
    const auto box = [this](const char* tag) {
        auto* e = new QLineEdit(m_form.get());
        e->setObjectName(QString::fromLatin1(tag).section(QLatin1Char(','), 1, 1));
        e->setProperty("Tag", tag);
        return e;
    };
    QLineEdit* text = box("Data=doTask,tasName");
    QLineEdit* date = box("Data=doTask,tasDate");
    QLineEdit* number = box("Data=doTask,tasPilotsTotal");
    auto* plain = new QPlainTextEdit(m_form.get());
    plain->setObjectName("txtType");
    plain->setProperty("Tag", "Data=doTask,tasTaskType");
    m_binder.Init(m_form.get(), m_task);
    m_binder.SetFormFieldSizes();
    EXPECT_EQ(text->maxLength(), 50);
    EXPECT_EQ(date->maxLength(), 11);
    EXPECT_EQ(number->maxLength(), QLineEdit().maxLength()) << "a Long field is not limited";
    plain->setPlainText("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(plain->toPlainText(), "ABCDEFGHIJ");
}

TEST_F(BinderTest, SourcesAreKeyedStrictly)
{
    Bind(Make<QLineEdit>("Data=doTask,tasName"));
    EXPECT_VB_ERROR(m_binder.AddRecordset(m_nations), Automation::errKeyAlreadyAssociated);
    EXPECT_VB_ERROR(m_binder.setDataObject(m_origin), Automation::errInvalidProcedureCall);
    // A Tag naming a source the binder lacks ends the walk with the error.
    Bind(Make<QLineEdit>("Data=doPilot,pilLastName"));
    EXPECT_VB_ERROR(m_binder.Fill(0), Automation::errInvalidProcedureCall);
    EXPECT_FALSE(m_binder.Filling()) << "cleared however the fill ends";
}

TEST_F(BinderTest, HandlersSeeFillingWhileTheBinderWrites)
{
    QWidget* w = Bind(Make<QLineEdit>("Data=doTask,tasName"));
    std::vector<bool> seen;
    QObject::connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, [&] { seen.push_back(m_binder.Filling()); });
    m_task->Fields("tasName")->setValue(Variant("From record"));
    m_binder.Fill(0);
    static_cast<QLineEdit*>(w)->setText("typed");
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(BinderConversions, NullAndEmptyValues)
{
    Automation::ScopedRegionalSettings regional(Automation::RegionalSettings::Named(QStringLiteral("en-GB")));
    EXPECT_EQ(CDAOFormBinder::Null2EmptyString(Variant::Null()), "");
    EXPECT_EQ(CDAOFormBinder::Null2EmptyString(Variant(5)), "5");
    EXPECT_EQ(CDAOFormBinder::Null2EmptyTime(Variant::Null()).value, 0.0);
    EXPECT_EQ(CDAOFormBinder::Null2EmptyTime(Variant("")).value, 0.0);
    EXPECT_EQ(CDAOFormBinder::Null2EmptyTimeString(Variant::Null()), "00:00:00");
    EXPECT_EQ(CDAOFormBinder::Null2EmptyTimeString(Variant(Automation::TimeSerial(9, 5, 0))), "09:05:00");
    EXPECT_EQ(Automation::DatePart(CDAOFormBinder::Null2EmptyDate(Variant(0))).value,
              Automation::DatePart(Automation::Now()).value);
}

} // namespace
