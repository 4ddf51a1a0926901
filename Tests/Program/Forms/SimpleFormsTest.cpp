// The five simple record forms and their controller, driven through their real widgets on a
// competition file made from the template and read back from the file.
#include "FormDoubles.h"

#include <AttributeForm.h>
#include <AttributeValueForm.h>
#include <GliderForm.h>
#include <OriginForm.h>
#include <RegisterForms.h>
#include <ReportStringForm.h>
#include <TopicForms.h>
#include <modHelp.h>

#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using Automation::Variant;

namespace {

class SimpleFormsTest : public FormTestBase {
protected:
    static QLineEdit* Text(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); }
    static QComboBox* Combo(QWidget* form, const char* name)
    {
        return form->findChild<QComboBox*>(QLatin1String(name));
    }
};

// What one form is given for a new record, what the file then holds, and what "Next" keeps.
struct NextCase {
    const char* topic;
    std::function<std::unique_ptr<CRecordForm>(SimpleFormsTest&)> open;
    std::function<void(QWidget*)> input;
    const char* countFrom;
    const char* stored; // a query whose first value is the stored text
    Variant expected;
    std::function<QString(QWidget*)> kept;
    QString keptValue;
    const char* focusAfter;
};

TEST_F(SimpleFormsTest, NextStoresTheRecordAndKeepsTheFormsCarryOver)
{
    const std::vector<NextCase> cases = {
        {"Attribute", [](SimpleFormsTest& t) { return t.Open<AttributeForm>("Attribute"); },
            [](QWidget* f) { Text(f, "txtName")->setText("Licence"); }, "tblAttribute",
            "SELECT attName FROM tblAttribute", Variant("Licence"),
            [](QWidget* f) { return Text(f, "txtName")->text(); }, "", "txtName"},
        {"AttributeValue", [](SimpleFormsTest& t) { return t.Open<AttributeValueForm>("AttributeValue"); },
            [](QWidget* f) {
                Combo(f, "cboAttribute")->setEditText("Club");
                Text(f, "txtValue")->setText("Alpine");
            },
            "tblAttributeValue",
            "SELECT attName || '/' || avaValue FROM tblAttributeValue JOIN tblAttribute USING (attPk)",
            Variant("Club/Alpine"), [](QWidget* f) { return Combo(f, "cboAttribute")->currentText(); }, "Club",
            "txtValue"},
        {"ReportString", [](SimpleFormsTest& t) { return t.Open<ReportStringForm>("ReportString"); },
            [](QWidget* f) {
                Combo(f, "cboCategory")->setCurrentIndex(1);
                Text(f, "txtText")->setText("Provisional");
            },
            "tblReportString", "SELECT rstCategory || '/' || rstText FROM tblReportString",
            Variant("STATUS/Provisional"),
            [](QWidget* f) { return QString::number(Combo(f, "cboCategory")->currentIndex()); }, "1", "txtText"},
        {"Glider", [](SimpleFormsTest& t) { return t.Open<GliderForm>("Glider"); },
            [](QWidget* f) {
                Combo(f, "cboManufacturer")->setEditText("Skyworks");
                Text(f, "txtModel")->setText("Zephyr");
                Combo(f, "cboFAIClass")->setCurrentIndex(1);
            },
            "tblGlider",
            "SELECT manName || '/' || gliName || '/' || gliFAIClass FROM tblGlider JOIN tblManufacturer USING (manPk)",
            Variant("Skyworks/Zephyr/2"),
            [](QWidget* f) { return QString::number(Combo(f, "cboFAIClass")->currentIndex()); }, "1",
            "cboManufacturer"},
        {"Origin", [](SimpleFormsTest& t) { return t.Open<OriginForm>("Origin"); },
            [](QWidget* f) {
                auto* nation = Combo(f, "cboNation");
                nation->setCurrentIndex(nation->findData(276));
                Text(f, "txtRegion")->setText("Bavaria");
                Text(f, "txtRegionShort")->setText("BY");
            },
            "tblOrigin WHERE oriRegion = 'Bavaria'",
            "SELECT natPk || '/' || oriRegion || '/' || oriRegionShort FROM tblOrigin WHERE oriRegion = 'Bavaria'",
            Variant("276/Bavaria/BY"), [](QWidget* f) { return Combo(f, "cboNation")->currentData().toString(); },
            "276", "txtRegion"},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.topic);
        auto form = c.open(*this);
        ASSERT_TRUE(m_loaded);
        c.input(form.get());
        Click(form.get(), "cmdNextObject");
        EXPECT_TRUE(m_messages.shown.isEmpty()) << qPrintable(m_messages.shown.join('\n'));
        EXPECT_TRUE(m_messages.errors.isEmpty());
        EXPECT_EQ(Count(*m_db, QLatin1String(c.countFrom)), 1);
        EXPECT_EQ(Value(*m_db, QLatin1String(c.stored)), c.expected);
        ASSERT_FALSE(m_window.refreshed.empty());
        EXPECT_EQ(m_window.refreshed.back().first, QLatin1String(c.topic));
        EXPECT_EQ(m_window.refreshed.back().second, form->PrimaryKey());
        EXPECT_TRUE(form->isVisible()) << "the form stays open for the next record";
        EXPECT_EQ(c.kept(form.get()), c.keptValue);
        ASSERT_TRUE(form->focusWidget());
        EXPECT_EQ(form->focusWidget()->objectName(), QLatin1String(c.focusAfter)) << "where the next record starts";
        EXPECT_FALSE(m_busy.busy);
        // The next record starts empty but for what is carried over.
        for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
            if (box->property("Tag").isValid()) {
                EXPECT_TRUE(box->text().isEmpty()) << qPrintable(box->objectName());
            }
        }
    }
}

TEST_F(SimpleFormsTest, FormsComeFromTheTopicRegistry)
{
    Forms::RegisterTopicForms();
    for (const char* topic : {"Attribute", "AttributeValue", "ReportString", "Glider", "Origin"}) {
        std::unique_ptr<IRecordForm> form = TopicForms::TopicForm(QLatin1String(topic));
        ASSERT_TRUE(form) << topic;
        EXPECT_EQ(form->Widget()->objectName(), QLatin1String(topic) + QStringLiteral("Form"));
    }
    EXPECT_FALSE(TopicForms::TopicForm(QStringLiteral("Result12"), QStringLiteral("DIRECT")))
        << "the result forms come with their own library";
}

TEST_F(SimpleFormsTest, ADuplicateIsRefusedAndTheInputStays)
{
    AddAttribute("Licence");
    auto form = Open<AttributeForm>("Attribute");
    Text(form.get(), "txtName")->setText("licence");
    Click(form.get(), "cmdOK");
    EXPECT_EQ(m_messages.shown, QStringList{modMain::AppLanguage->BuildMessage("MessageAttributeExists")})
        << m_messages.errors.join("\n").replace("\r", "\n").toStdString();
    EXPECT_EQ(m_messages.styles.back(), Automation::vbExclamation);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Text(form.get(), "txtName")->text(), "licence");
    EXPECT_EQ(Count(*m_db, "tblAttribute"), 1);
    EXPECT_TRUE(form->Detail().DataObject()->Fields("attName")->Value().IsNull()) << "the record is as it was";
    EXPECT_EQ(form->PrimaryKey(), 0);
}

TEST_F(SimpleFormsTest, AMissingValueIsNamedAndTheNationStaysChosen)
{
    auto form = Open<OriginForm>("Origin");
    auto* nation = Combo(form.get(), "cboNation");
    nation->setCurrentIndex(nation->findData(40));
    Click(form.get(), "cmdNextObject");
    ASSERT_EQ(m_messages.shown.size(), 1);
    EXPECT_EQ(m_messages.shown.front(), "Please enter a value for 'Region'.");
    EXPECT_EQ(nation->currentData().toInt(), 40);
    EXPECT_EQ(Count(*m_db, "tblOrigin WHERE natPk = 40"), 0);
    EXPECT_EQ(m_window.refreshed.size(), 0u);
}

TEST_F(SimpleFormsTest, AValueThatDoesNotSuitItsFieldIsRefusedByName)
{
    // None of the five forms has a free number box; a form may re-bind a box at any time, and
    // the binder reads the Tag at every walk.
    auto form = Open<AttributeForm>("Attribute");
    Text(form.get(), "txtName")->setProperty("Tag", "Data=doAttribute,attPk");
    Text(form.get(), "txtName")->setText("twelve");
    Click(form.get(), "cmdOK");
    EXPECT_EQ(m_messages.shown, QStringList{"The value of 'Attribute' is not valid."});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Count(*m_db, "tblAttribute"), 0);
}

TEST_F(SimpleFormsTest, ANewManufacturerIsAddedWithTheGlider)
{
    m_db->DatabaseObject().Execute(QStringLiteral("UPDATE tblCompetition SET comFAIClass = 3"));
    m_db->CloseDB();
    m_db->OpenDB();
    auto form = Open<GliderForm>("Glider");
    EXPECT_EQ(Combo(form.get(), "cboFAIClass")->currentIndex(), 2) << "a new glider starts with the class";
    EXPECT_EQ(Combo(form.get(), "cboManufacturer")->count(), 0);
    Combo(form.get(), "cboManufacturer")->setEditText("Aerolite");
    Text(form.get(), "txtModel")->setText("Kite");
    Combo(form.get(), "cboFAIClass")->setCurrentIndex(0);
    Click(form.get(), "cmdNextObject");
    EXPECT_EQ(Combo(form.get(), "cboFAIClass")->currentIndex(), 0) << "the class chosen, not the competition's";
    EXPECT_EQ(Combo(form.get(), "cboManufacturer")->count(), 1) << "the list was read again";
    Click(form.get(), "cmdCancel");
    EXPECT_EQ(Value(*m_db, "SELECT manName FROM tblManufacturer"), Variant("Aerolite"));

    auto again = Open<GliderForm>("Glider");
    EXPECT_EQ(Combo(again.get(), "cboManufacturer")->itemText(0), "Aerolite");
}

TEST_F(SimpleFormsTest, AClassOutsideTheListGivesNoClass)
{
    for (const char* stored : {"7", "0", "NULL"}) {
        SCOPED_TRACE(stored);
        m_db->DatabaseObject().Execute(QStringLiteral("UPDATE tblCompetition SET comFAIClass = ") + QLatin1String(stored));
        m_db->CloseDB();
        m_db->OpenDB();
        auto form = Open<GliderForm>("Glider");
        ASSERT_TRUE(m_loaded);
        EXPECT_EQ(Combo(form.get(), "cboFAIClass")->currentIndex(), -1);
        EXPECT_TRUE(m_messages.errors.isEmpty());
    }
}

TEST_F(SimpleFormsTest, AStoredValueKeepsItsAttribute)
{
    auto dobj = m_db->CreateDataObject(QStringLiteral("doAttributeValue"));
    dobj->Fields("attName")->setValue(Variant("Club"));
    dobj->Fields("avaValue")->setValue(Variant("Alpine"));
    const int key = m_db->AddDataObject(*dobj, VXDatabase::enumOverwriteRaiseError);
    auto form = Open<AttributeValueForm>("AttributeValue", enumModeExisting, key);
    EXPECT_EQ(Combo(form.get(), "cboAttribute")->currentText(), "Club");
    EXPECT_FALSE(Combo(form.get(), "cboAttribute")->isEnabled());
    EXPECT_TRUE(Text(form.get(), "txtValue")->isEnabled());
    EXPECT_FALSE(form->findChild<QPushButton*>("cmdNextObject")->isVisible());
    EXPECT_TRUE(form->findChild<QPushButton*>("cmdFirst")->isVisible());
    EXPECT_TRUE(form->findChild<QPushButton*>("cmdOK")->isDefault());
    EXPECT_EQ(form->windowTitle(), "Userdefinable Pilot Attributes");
    Text(form.get(), "txtValue")->setText("Coastal");
    Click(form.get(), "cmdOK");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Value(*m_db, QStringLiteral("SELECT avaValue FROM tblAttributeValue WHERE avaPk = %1").arg(key)),
              Variant("Coastal"));
}

TEST_F(SimpleFormsTest, TheButtonsCloseUpForAStoredRecord)
{
    const int key = AddAttribute("Licence");
    auto created = Open<AttributeForm>("Attribute");
    const QPoint cancelDesigned = created->findChild<QPushButton*>("cmdCancel")->pos();
    const QPoint nextDesigned = created->findChild<QPushButton*>("cmdNextObject")->pos();
    EXPECT_EQ(created->windowTitle(), "New Pilot Attribute");
    auto stored = Open<AttributeForm>("Attribute", enumModeExisting, key);
    EXPECT_EQ(stored->findChild<QPushButton*>("cmdCancel")->pos(), nextDesigned);
    EXPECT_EQ(stored->findChild<QPushButton*>("cmdHelp")->pos(), cancelDesigned);
    EXPECT_EQ(modHelp::HelpContextOf(stored.get()), 5400);
    Click(stored.get(), "cmdHelp");
    EXPECT_EQ(m_messages.shown.size(), 1) << "no help file in the tests' folder";
}

class NavigationTest : public SimpleFormsTest {
protected:
    void SetUp() override
    {
        SimpleFormsTest::SetUp();
        for (const char* name : {"Alpha", "Bravo", "Charlie"})
            AddAttribute(name);
        m_window.selected = 1;
        m_form = Open<AttributeForm>("Attribute", enumModeExisting, m_window.keys.at(1));
    }
    QString Shown() const { return Text(m_form.get(), "txtName")->text(); }
    std::unique_ptr<AttributeForm> m_form;
};

TEST_F(NavigationTest, ButtonsMoveThroughTheWindowsList)
{
    EXPECT_EQ(Shown(), "Bravo");
    Click(m_form.get(), "cmdNext");
    EXPECT_EQ(Shown(), "Charlie");
    Click(m_form.get(), "cmdLast");
    EXPECT_EQ(m_window.beeps, 1) << "already the last";
    EXPECT_EQ(Shown(), "Charlie");
    Click(m_form.get(), "cmdFirst");
    EXPECT_EQ(Shown(), "Alpha");
    Click(m_form.get(), "cmdPrev");
    EXPECT_EQ(Shown(), "Alpha");
    EXPECT_EQ(m_window.moves, (std::vector<int32_t>{2, 3, 0, 1}));
    EXPECT_TRUE(m_questions.isEmpty()) << "nothing changed, nothing asked";
}

TEST_F(NavigationTest, CtrlWithAnArrowMovesFromAnyControl)
{
    QLineEdit* name = Text(m_form.get(), "txtName");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "Charlie");
    QTest::keyClick(name, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "Alpha");
    QTest::keyClick(name, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "Charlie");
    QTest::keyClick(name, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "Bravo");
    // Other modifiers and keys pass to the control.
    QTest::keyClick(name, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(name, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(name, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "Bravo");
    EXPECT_EQ(m_window.moves.size(), 4u);
}

struct QuestionCase {
    const char* name;
    const char* answer;
    const char* shownAfter;
    const char* storedBravo;
};

TEST_F(NavigationTest, TheSaveQuestionsThreeAnswers)
{
    const std::vector<QuestionCase> cases = {
        {"Yes saves and moves", "cmdYes", "Charlie", "Bravo 2"},
        {"No drops the change and moves", "cmdNo", "Charlie", "Bravo"},
        {"Cancel stays on the record", "cmdCancel", "Bravo 2", "Bravo"},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_db->DatabaseObject().Execute(QStringLiteral("UPDATE tblAttribute SET attName = 'Bravo' WHERE attPk = ?1"),
                                       {Variant(m_window.keys.at(1))});
        m_window.selected = 1;
        m_form = Open<AttributeForm>("Attribute", enumModeExisting, m_window.keys.at(1));
        m_questions.clear();
        Text(m_form.get(), "txtName")->setText("Bravo 2");
        AnswerQuestionWith(c.answer);
        Click(m_form.get(), "cmdNext");
        ASSERT_EQ(m_questions.size(), 1);
        EXPECT_EQ(m_questions.front(), modMain::AppLanguage->BuildMessage("QuestionSaveChanges"));
        EXPECT_EQ(Shown(), c.shownAfter);
        EXPECT_EQ(
            Value(*m_db, QStringLiteral("SELECT attName FROM tblAttribute WHERE attPk = %1").arg(m_window.keys.at(1))),
            Variant(c.storedBravo));
    }
}

TEST_F(NavigationTest, TheQuestionSwitchedOffSavesWithoutAsking)
{
    modMain::AppSettings->SaveShowForm(QStringLiteral("ShowAskSaveDetail"), 0);
    Text(m_form.get(), "txtName")->setText("Bravo 2");
    Click(m_form.get(), "cmdNext");
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(Shown(), "Charlie");
    EXPECT_EQ(Count(*m_db, "tblAttribute WHERE attName = 'Bravo 2'"), 1);
}

TEST_F(NavigationTest, CancelNeverAsks)
{
    Text(m_form.get(), "txtName")->setText("Changed");
    Click(m_form.get(), "cmdCancel");
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(Count(*m_db, "tblAttribute WHERE attName = 'Changed'"), 0);
}

TEST_F(NavigationTest, ARefusedSaveKeepsTheInputAndAMoveAsks)
{
    Text(m_form.get(), "txtName")->setText("Alpha");
    Click(m_form.get(), "cmdOK");
    ASSERT_EQ(m_messages.shown.size(), 1) << "the duplicate is refused";
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_EQ(Shown(), "Alpha");
    EXPECT_EQ(m_form->Detail().DataObject()->Fields("attName")->Value(), Variant("Bravo"));
    EXPECT_EQ(m_form->PrimaryKey(), m_window.keys.at(1));
    AnswerQuestionWith("cmdCancel");
    Click(m_form.get(), "cmdNext");
    EXPECT_EQ(m_questions.size(), 1) << "the refused input still counts as changed";
    EXPECT_EQ(Shown(), "Alpha");
}

} // namespace
