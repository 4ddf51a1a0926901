// The program's own record forms opened by the window's commands, as a director works with
// them: the keys the forms take for record moves, and the lists, the tree and the panel after
// the file was compacted under them.
#include "CommandsFixture.h"

#include <CRecordForm.h>
#include <RegisterForms.h>

#include <QLabel>
#include <QLineEdit>

namespace {

class FormsInWindowTest : public CommandsFixture {
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        Forms::RegisterTopicForms();
        // A changed record is saved without the question when the form leaves it.
        modMain::AppSettings->SaveShowForm("ShowAskSaveDetail", 0);
        m_onForm.setInterval(10);
        QObject::connect(&m_onForm, &QTimer::timeout, [this] {
            auto* form = qobject_cast<CRecordForm*>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            m_onForm.stop();
            ++m_formsSeen;
            m_steps(*form);
            if (form->isVisible())
                form->reject();
        });
    }

    void TearDown() override
    {
        m_onForm.stop();
        CommandsFixture::TearDown();
    }

    // Runs the command, whose record form gets the steps once it is shown modally and is then
    // cancelled, unless the steps closed it.
    void WithForm(const char* command, std::function<void(CRecordForm&)> steps)
    {
        m_steps = std::move(steps);
        m_formsSeen = 0;
        m_onForm.start();
        Item(QString::fromLatin1(command))->trigger();
        m_onForm.stop();
        EXPECT_EQ(m_formsSeen, 1) << command << " showed no record form";
    }

    template <typename T>
    static T* Control(CRecordForm& form, const char* name)
    {
        T* control = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    QTimer m_onForm;
    std::function<void(CRecordForm&)> m_steps;
    int m_formsSeen = 0;
};

TEST_F(FormsInWindowTest, CtrlArrowsInTheHeaderFormsJumpWordsAndNeitherSaveNorMove)
{
    for (bool catalog : {false, true}) {
        SCOPED_TRACE(catalog ? "catalogue form" : "competition form");
        const QString path = catalog ? NewCatalog() : NewCompetition();
        const QString stored = Automation::CStr(Read(path, "SELECT comName FROM tblCompetition"));
        CompetitionMDIForm* window = Open(path);
        ASSERT_NE(window, nullptr);
        Activate(window);
        m_box.prompts.clear();
        WithForm("mnuFileProperties", [&](CRecordForm& form) {
            auto* name = Control<QLineEdit>(form, "txtName");
            ASSERT_TRUE(name);
            name->setFocus();
            name->end(false);
            QTest::keyClicks(name, " 2026");
            const int end = int(name->text().size());
            QTest::keyClick(name, Qt::Key_Left, Qt::ControlModifier);
            EXPECT_EQ(name->cursorPosition(), end - 4) << "Ctrl+Left is no word jump";
            QTest::keyClick(name, Qt::Key_Right, Qt::ControlModifier);
            EXPECT_EQ(name->cursorPosition(), end) << "Ctrl+Right is no word jump";
            QTest::keyClick(name, Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(name, Qt::Key_Up, Qt::ControlModifier);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(name->text(), stored + " 2026");
        });
        EXPECT_TRUE(m_box.prompts.isEmpty()) << m_box.prompts.join(" | ").toStdString();
        EXPECT_EQ(Automation::CStr(Read(path, "SELECT comName FROM tblCompetition")), stored)
            << "a key saved the header past its OK";
        EXPECT_EQ(TestProgram::EndRequests(), 0);
        Close(window);
    }
}

TEST_F(FormsInWindowTest, CtrlArrowsInANewRecordsFormOverAListWithNothingSelectedStay)
{
    struct Case {
        const char* name;
        const char* topic;
        const char* field;  // a text box of the form
        const char* rows;   // records of the list, none for an empty list
    };
    const Case cases[] = {
        {"the first glider of an empty list", "Glider", "txtModel", nullptr},
        {"the first attribute of an empty list", "Attribute", "txtName", nullptr},
        {"a new origin, none of two selected", "Origin", "txtRegion",
         "INSERT INTO tblOrigin (natPk, oriRegion) SELECT natPk, 'Bavaria' FROM tblNation WHERE natCode3 = 'DEU' "
         "UNION ALL SELECT natPk, 'Savoie' FROM tblNation WHERE natCode3 = 'FRA'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = NewCompetition(QString::fromLatin1(c.topic) + ".mdb");
        if (c.rows)
            Change(path, QString::fromLatin1(c.rows));
        CompetitionMDIForm* window = Open(path);
        ASSERT_NE(window, nullptr);
        Activate(window);
        ASSERT_TRUE(window->SelectNode(QString::fromLatin1(c.topic)));
        QTreeWidget* list = List(window, QString::fromLatin1(c.topic));
        list->clearSelection();
        list->setCurrentItem(nullptr);
        m_box.prompts.clear();
        m_box.styles.clear();
        WithForm("mnuEditAdd", [&](CRecordForm& form) {
            auto* box = Control<QLineEdit>(form, c.field);
            ASSERT_TRUE(box);
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right})
                QTest::keyClick(box, key, Qt::ControlModifier);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.Detail().mode(), 0);
        });
        // A new glider starts with the competition's class, so the form leaves a changed record
        // and saves it first, which its missing model refuses; no key reaches the error box.
        for (int style : m_box.styles)
            EXPECT_NE(style & 0x70, Automation::vbCritical) << m_box.prompts.join(" | ").toStdString();
        if (QLatin1String(c.topic) != QLatin1String("Glider"))
            EXPECT_TRUE(m_box.prompts.isEmpty()) << m_box.prompts.join(" | ").toStdString();
        EXPECT_EQ(TestProgram::EndRequests(), 0);
        Close(window);
    }
}

TEST_F(FormsInWindowTest, AfterCompressionTheListsTheTreeAndThePanelWorkOnTheCompactedFile)
{
    const QString path = NewCompetition("cup.mdb", 1);
    Change(path, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES "
                 "(1, 'Anna', 'Alpha'), (2, 'Bert', 'Beta'), (3, 'Carl', 'Gamma')");
    Change(path, "INSERT INTO tblResult (pilPk, tasPk) SELECT pilPk, 1 FROM tblPilot");
    Change(path, "INSERT INTO tblManufacturer (manPk, manName) VALUES (1, 'Ozone')");
    Change(path, "INSERT INTO tblGlider (gliPk, manPk, gliName, gliFAIClass) VALUES (1, 1, 'Alpina', 1), "
                 "(2, 1, 'Buzz', 1)");
    CompetitionMDIForm* window = Open(path);
    ASSERT_NE(window, nullptr);
    Activate(window);
    // Every list filled before the compaction; the glider list is the one shown.
    Select(window, "Pilot", {2});
    ASSERT_TRUE(window->SelectNode("Result1"));
    Select(window, "Glider", {1});
    List(window, "Glider")->setCurrentItem(List(window, "Glider")->topLevelItem(0));
    m_box.prompts.clear();

    Item("mnuFileCompress")->trigger();
    EXPECT_TRUE(m_box.prompts.isEmpty()) << m_box.prompts.join(" | ").toStdString();
    EXPECT_EQ(List(window, "Glider")->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("K1"));

    // A record form moves through the list shown.
    WithForm("mnuEditProperties", [&](CRecordForm& form) {
        auto* model = Control<QLineEdit>(form, "txtModel");
        ASSERT_TRUE(model);
        EXPECT_EQ(model->text(), QStringLiteral("Alpina"));
        QTest::keyClick(model, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(model->text(), QStringLiteral("Buzz"));
    });
    EXPECT_EQ(List(window, "Glider")->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("K2"));

    // Another list refills and deletes.
    Select(window, "Pilot", {2});
    m_box.answers = {Automation::vbYes};
    Item("mnuEditDelete")->trigger();
    EXPECT_EQ(m_box.prompts, QStringList{Message("QuestionPilotDelete", "1")});
    EXPECT_EQ(Keys(window, "Pilot"), (QList<int>{1, 3}));
    EXPECT_EQ(Column(path, "SELECT pilPk FROM tblPilot ORDER BY pilPk").join(','), QStringLiteral("1,3"));

    // The tree's result node and the summary panel.
    ASSERT_TRUE(window->SelectNode("Result1"));
    EXPECT_EQ(List(window, "Result")->topLevelItemCount(), 2);
    ASSERT_TRUE(window->SelectNode("Competition"));
    // As the competition form's OK refills it.
    window->FillCompetitionValues();
    EXPECT_EQ(Child<QLabel>(window, "lblPilotsValue")->text(), QStringLiteral("2"));

    EXPECT_EQ(m_box.prompts.size(), 1) << m_box.prompts.join(" | ").toStdString();
    EXPECT_EQ(TestProgram::EndRequests(), 0);
    EXPECT_FALSE(m_pointer.busy);
}

} // namespace
