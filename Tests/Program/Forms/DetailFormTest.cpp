// The record-form controller's roads when a hook refuses or raises, when the load fails and when
// the work after the commit fails, on the attribute and glider forms of a competition file; and
// the read-only state of a finished competition on all five forms.
#include "FormDoubles.h"

#include <AttributeForm.h>
#include <AttributeValueForm.h>
#include <GliderForm.h>
#include <OriginForm.h>
#include <ReportStringForm.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using Automation::Variant;

namespace {

// The attribute form with hooks a test scripts: each raises, refuses or writes as set.
class HookedAttributeForm : public AttributeForm {
public:
    // A hook left empty answers true, so each case scripts only the hook it tests.
    std::function<bool()> check, beforeUpdate, afterUpdate;
    std::function<void()> beforeMove;
    int navigations = 0;

    bool Check() override { return check ? check() : true; }
    bool BeforeUpdate() override { return beforeUpdate ? beforeUpdate() : true; }
    bool AfterUpdate() override { return afterUpdate ? afterUpdate() : true; }
    // BeforeMoveRecordset returns nothing, so a script can only raise in it.
    void BeforeMoveRecordset() override
    {
        if (beforeMove)
            beforeMove();
    }
    void AfterNavigationHandler() override { ++navigations; }
};

// Raises an Automation error numbered vbObjectError + 999. [[noreturn]] lets lambdas declared to
// return bool end in this call without a return statement.
[[noreturn]] void Fail()
{
    Automation::Raise(Automation::vbObjectError + 999, QStringLiteral("Test.Hook"), QStringLiteral("Hook failed"));
}

class DetailFormTest : public FormTestBase {
protected:
    // findChild gives null when there is no txtName. The tests dereference the result without
    // checking.
    static QLineEdit* Name(QWidget* form) { return form->findChild<QLineEdit*>(QStringLiteral("txtName")); }
};

// One hook case: a trace name, a script that sets the hooks (and may write to the file), and
// whether an error box is expected.
struct HookCase {
    const char* name;
    std::function<void(HookedAttributeForm&, VXDatabase::CDatabase&)> script;
    bool errorBox;
};

TEST_F(DetailFormTest, ARefusingOrRaisingHookLeavesNothingStored)
{
    // Inserts a report-string row directly, so a count of tblReportString shows whether a hook's
    // write survived.
    const auto writeOther = [](VXDatabase::CDatabase& db) {
        db.DatabaseObject().Execute(
            QStringLiteral("INSERT INTO tblReportString (rstCategory, rstText) VALUES ('TITLE', 'x')"));
    };
    // Hooks that answer False expect no box. Hooks that raise expect one "Error saving object"
    // box.
    const std::vector<HookCase> cases = {
        {"Check answers False", [](HookedAttributeForm& f, auto&) { f.check = [] { return false; }; }, false},
        {"Check raises", [](HookedAttributeForm& f, auto&) { f.check = []() -> bool { Fail(); }; }, true},
        {"BeforeUpdate raises", [](HookedAttributeForm& f, auto&) { f.beforeUpdate = []() -> bool { Fail(); }; }, true},
        {"AfterUpdate answers False after writing",
         [writeOther](HookedAttributeForm& f, VXDatabase::CDatabase& db) {
             f.afterUpdate = [&db, writeOther] {
                 writeOther(db);
                 return false;
             };
         },
         false},
        {"AfterUpdate raises after writing",
         [writeOther](HookedAttributeForm& f, VXDatabase::CDatabase& db) {
             f.afterUpdate = [&db, writeOther]() -> bool {
                 writeOther(db);
                 Fail();
             };
         },
         true},
    };
    // Each case opens a fresh form. The error list is cleared first so that ErrorTitles shows only
    // this case's boxes.
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.errors.clear();
        auto form = Open<HookedAttributeForm>("Attribute");
        c.script(*form, *m_db);
        int rowsWhileShown = -1;
        // Counts the rows while the error box is up. A count of 0 then proves the rollback
        // happened before the box was shown, not after. The value stays -1 if no box appears.
        m_messages.onError = [&] { rowsWhileShown = Count(*m_db, "tblReportString"); };
        Name(form.get())->setText("Licence");
        Click(form.get(), "cmdOK");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(Count(*m_db, "tblAttribute"), 0);
        EXPECT_EQ(Count(*m_db, "tblReportString"), 0) << "the hooks' writes are rolled back with the record";
        EXPECT_TRUE(m_window.refreshed.empty());
        // A key of 0 means the form was given no stored record.
        EXPECT_EQ(form->PrimaryKey(), 0);
        EXPECT_TRUE(form->Detail().DataObject()->Fields("attName")->Value().IsNull());
        EXPECT_EQ(Name(form.get())->text(), "Licence") << "the input stays";
        // ErrorTitles keeps each error text up to its first '\r'. So "Error saving object\r..."
        // gives "Error saving object".
        EXPECT_EQ(ErrorTitles(), c.errorBox ? QStringList{"Error saving object"} : QStringList{});
        if (c.errorBox) {
            EXPECT_TRUE(m_messages.errors.front().contains("Vexal.CDetailForm.Save"));
            EXPECT_EQ(rowsWhileShown, 0) << "rolled back before the box is shown";
        }
        // Cleared because the lambda captures this iteration's rowsWhileShown by reference, and
        // that variable ends with the iteration.
        m_messages.onError = nullptr;
        EXPECT_TRUE(m_messages.shown.isEmpty()) << "the controller adds no message of its own";
        // m_ended records calls to the end-program function; none may happen on these paths.
        EXPECT_TRUE(m_ended.empty());
        EXPECT_FALSE(m_busy.busy);
    }
}

TEST_F(DetailFormTest, AnUpdateRefusedByAfterUpdateKeepsTheStoredRecord)
{
    const int key = AddAttribute("Licence");
    auto form = Open<HookedAttributeForm>("Attribute", enumModeExisting, key);
    // In existing mode a refusal by AfterUpdate leaves the stored name "Licence" rather than
    // "Licence 2", and the form keeps its key.
    form->afterUpdate = [] { return false; };
    Name(form.get())->setText("Licence 2");
    Click(form.get(), "cmdOK");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Value(*m_db, "SELECT attName FROM tblAttribute"), Variant("Licence"));
    EXPECT_EQ(form->PrimaryKey(), key);
}

TEST_F(DetailFormTest, ARaisingBeforeMoveStillShowsTheNextRecord)
{
    AddAttribute("Alpha");
    AddAttribute("Bravo");
    // The form starts on the first key, so cmdNext moves the fake window's selection from 0 to 1.
    auto form = Open<HookedAttributeForm>("Attribute", enumModeExisting, m_window.keys.at(0));
    form->beforeMove = [] { Fail(); };
    Click(form.get(), "cmdNext");
    EXPECT_EQ(ErrorTitles(), QStringList{"Error moving record"});
    EXPECT_EQ(Name(form.get())->text(), "Bravo");
    EXPECT_EQ(form->Detail().DataObject()->Fields("attName")->Value(), Variant("Bravo"));
    EXPECT_EQ(form->navigations, 1);
    // The selection is already last (1), so the fake MoveRecordset returns false and counts a
    // beep. The navigation handler is still expected to run.
    Click(form.get(), "cmdNext");
    EXPECT_EQ(form->navigations, 2) << "also when the parent refused the move";
}

TEST_F(DetailFormTest, AFailedLoadClosesTheFormAndLeavesTheRecord)
{
    auto glider = m_db->CreateDataObject(QStringLiteral("doGlider"));
    glider->Fields("manName")->setValue(Variant("Skyworks"));
    glider->Fields("gliName")->setValue(Variant("Zephyr"));
    glider->Fields("gliFAIClass")->setValue(Variant(1));
    const int key = m_db->AddDataObject(*glider, VXDatabase::enumOverwriteRaiseError);
    // The test drops this view so that loading the glider form fails.
    m_db->DatabaseObject().Execute(QStringLiteral("DROP VIEW lvwManufacturer"));

    // Built by hand because Show itself runs the load here, unlike Open, which calls Load
    // directly.
    auto form = std::make_unique<GliderForm>();
    form->setDatabase(m_db.get());
    form->setMode(enumModeExisting);
    form->setTopic("Glider");
    form->setPrimaryKey(key);
    form->setParentForm(&m_window);
    form->Show(); // returns at once: a form whose load failed is never shown
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ErrorTitles(), QStringList{"Error loading form"});
    EXPECT_TRUE(m_messages.errors.front().contains("Vexal.CDetailForm.Form_Load"));
    // The stored row is unchanged, read back as "Zephyr/1".
    EXPECT_EQ(Value(*m_db, "SELECT gliName || '/' || gliFAIClass FROM tblGlider"), Variant("Zephyr/1"));
    EXPECT_FALSE(m_busy.busy);
}

TEST_F(DetailFormTest, AFailureAfterTheCommitStoresOnceAndCloses)
{
    auto form = Open<HookedAttributeForm>("Attribute");
    // failRefresh makes RefreshListView raise after it records the call, so the failure comes
    // after the record is committed.
    m_window.failRefresh = true;
    Name(form.get())->setText("Licence");
    Click(form.get(), "cmdNextObject");
    // Count appends the WHERE clause to the table name. Exactly one row shows the record was not
    // stored a second time.
    EXPECT_EQ(Count(*m_db, "tblAttribute WHERE attName = 'Licence'"), 1);
    EXPECT_EQ(ErrorTitles(), QStringList{"Error saving object"});
    EXPECT_FALSE(form->isVisible()) << "the controls still hold the stored record";
}

// The attribute form explaining write errors itself, as the pilot and turnpoint forms do.
class ExplainingAttributeForm : public AttributeForm {
public:
    // Offering a handler sends write errors to HandleSaveError. It records each error number, and
    // its answer decides whether the error box is also shown.
    bool OffersHandleSaveError() const override { return true; }
    bool HandleSaveError(int32_t number, VXDatabase::CDataObjectPtr&, int32_t) override
    {
        numbers.push_back(number);
        return handled;
    }
    std::vector<int32_t> numbers;
    bool handled = true;
};

TEST_F(DetailFormTest, AWriteErrorGoesToTheFormsHandlerOrTheErrorBox)
{
    // A file whose attribute table went away refuses every write with an error of its own.
    m_db->DatabaseObject().Execute(QStringLiteral("ALTER TABLE tblAttribute RENAME TO tblGone"));
    {
        // A form without a handler shows the error box and stays open with its input.
        auto form = Open<AttributeForm>("Attribute");
        Name(form.get())->setText("Licence");
        Click(form.get(), "cmdOK");
        EXPECT_EQ(ErrorTitles(), QStringList{"Error saving object"});
        EXPECT_TRUE(form->isVisible());
    }
    m_messages.errors.clear();
    // With handled true no box appears; with false the box appears as well. In both cases the
    // handler is called once and the form stays open without a key.
    for (bool handled : {true, false}) {
        SCOPED_TRACE(handled);
        auto form = Open<ExplainingAttributeForm>("Attribute");
        form->handled = handled;
        Name(form.get())->setText("Licence");
        Click(form.get(), "cmdOK");
        EXPECT_EQ(form->numbers.size(), 1u);
        EXPECT_EQ(ErrorTitles(), handled ? QStringList{} : QStringList{"Error saving object"});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->PrimaryKey(), 0);
        m_messages.errors.clear();
    }
}

struct FinishedCase {
    const char* topic;
    // Returns the form as a CRecordForm so that forms of different types share one case list.
    std::function<std::unique_ptr<CRecordForm>(DetailFormTest&)> open;
    bool helpEnabled;
};

TEST_F(DetailFormTest, AFinishedCompetitionOpensItsFormsReadOnly)
{
    m_db->DatabaseObject().Execute(QStringLiteral("UPDATE tblCompetition SET comFinished = -1"));
    // Closed and reopened after the update, so the changed finished flag is in place when the file
    // is opened.
    m_db->CloseDB();
    m_db->OpenDB();
    const std::vector<FinishedCase> cases = {
        {"Attribute", [](DetailFormTest& t) { return t.Open<AttributeForm>("Attribute"); }, true},
        {"AttributeValue", [](DetailFormTest& t) { return t.Open<AttributeValueForm>("AttributeValue"); }, false},
        {"ReportString", [](DetailFormTest& t) { return t.Open<ReportStringForm>("ReportString"); }, true},
        {"Glider", [](DetailFormTest& t) { return t.Open<GliderForm>("Glider"); }, true},
        {"Origin", [](DetailFormTest& t) { return t.Open<OriginForm>("Origin"); }, true},
    };
    const QStringList browsing = {"cmdCancel", "cmdFirst", "cmdPrev", "cmdNext", "cmdLast"};
    for (const FinishedCase& c : cases) {
        SCOPED_TRACE(c.topic);
        auto form = c.open(*this);
        ASSERT_TRUE(m_loaded);
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            // Every data-bound box (one with a Tag) and both saving buttons must be disabled.
            if (w->property("Tag").isValid() || name == "cmdOK" || name == "cmdNextObject") {
                EXPECT_FALSE(w->isEnabled()) << qPrintable(name);
            }
            // Cancel and the four browsing buttons stay enabled, so a finished competition can
            // still be looked through.
            if (browsing.contains(name)) {
                EXPECT_TRUE(w->isEnabled()) << qPrintable(name);
            }
        }
        // Help is expected to be enabled on every form except the attribute value form.
        EXPECT_EQ(form->findChild<QWidget*>("cmdHelp")->isEnabled(), c.helpEnabled);
    }
}

} // namespace
