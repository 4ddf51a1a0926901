// The competition window as the program opens it: the real main window, offscreen, in an
// application folder of the test's own with the English language file; two formulas of the
// test (identifiers 1 and 2); competition and catalogue files made from the built template.
#pragma once

#include "CompetitionMDIForm.h"
#include "MainForm.h"
#include "TestProgram.h"
#include "TopicForms.h"
#include "modMain.h"

#include <CDatabase.h>
#include <CReportCollection.h>
#include <CSettings.h>

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

class TestFormula final : public IVXFormula {
public:
    TestFormula(int32_t id, QString name) : m_id(id), m_name(std::move(name)) {}
    int32_t FormulaID() const override { return m_id; }
    QString FormulaName() const override { return m_name; }
    std::shared_ptr<IVXFormulaCompWizard> CompetitionWizardForm() override { return nullptr; }
    std::shared_ptr<IVXFormulaCompProperties> CompetitionPropertiesForm() override { return nullptr; }
    std::shared_ptr<IVXFormulaTaskProperties> TaskPropertiesForm() override { return nullptr; }
    double RoundValue(double d, enumRound) const override { return d; }
    QString FormatValue(double& d, enumRound) const override { return QString::number(d); }
    std::shared_ptr<IVXFormulaTaskResult> TaskResultCalculator() override { return nullptr; }
    std::shared_ptr<IVXFormulaCompResult> CompetitionResultCalculator() override { return nullptr; }
    QString DefaultTaskParameter(const QString&) const override { return QString(); }
    QString DefaultCompetitionParameter(int32_t) const override { return QString(); }

private:
    int32_t m_id;
    QString m_name;
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_app = m_dir.path();
        ASSERT_TRUE(QDir(m_app).mkpath("Data"));
        ASSERT_TRUE(QDir(m_app).mkpath("reports"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/VXLang.eng"), m_app + "/VXLang.eng"));
        TestProgram::SetUp(*m_context, m_app);
        m_context->ReportsFolder = m_app + "/reports";
        modMain::RegisterClipboardFormats();
        m_context->Formulas.Add(std::make_shared<TestFormula>(1, "Test GAP"), "1");
        m_context->Formulas.Add(std::make_shared<TestFormula>(2, "Test PWC"), "2");
        m_context->ReportCatalogue = std::make_shared<CReportCollection>();
        m_context->TaskResultReportKey.clear();
        m_context->CompetitionResultReportKey.clear();
        CSettings& settings = *modMain::AppSettings;
        settings.SaveShowForm("ReloadAtStart", 0);
        settings.SetFirstStart(false);
        settings.SaveCompressDBOnClose(false);
        CompetitionMDIForm::RegisterWindowFactory();
        m_frame = std::make_unique<MainForm>();
        m_frame->resize(1000, 700);
        m_frame->show();
    }

    void TearDown() override
    {
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* name : {"mnuEditAdd", "mnuEditDelete", "mnuEditCopy", "mnuEditPaste", "mnuEditProperties",
                                 "mnuFileProperties"})
            CompetitionMDIForm::RegisterCommand(name, nullptr);
        CompetitionMDIForm::SetReportRun(nullptr);
        TopicForms::Registry().clear();
    }

    MainForm& Frame() { return *m_frame; }
    QAction* Item(const QString& name) { return m_frame->findChild<QAction*>(name); }

    // A competition file named by the test, with a name, the formula 1 and class 1 unless the
    // test changes them.
    QString NewCompetition(const QString& name = QStringLiteral("cup.mdb"), int tasks = 0)
    {
        const QString path = m_app + "/Data/" + name;
        VXDatabase::CDatabase db;
        db.Create(path, QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
        db.OpenDB();
        Execute(db, "UPDATE tblCompetition SET comName = 'Alpine Open', comFormulaID = 1, comFAIClass = 1, "
                    "comLocation = 'Kössen', comMeetDirName = 'Anna Berg'");
        for (int i = 1; i <= tasks; ++i) {
            // Task i flies on day i of June 2026 (day number 46174 is 1 June 2026).
            Execute(db, "INSERT INTO tblTask (tasName, tasDate) VALUES (?1, ?2)",
                    {Automation::Variant(QStringLiteral("Task %1").arg(i)), Automation::Variant(46173.0 + i)});
        }
        db.CloseDB();
        return path;
    }

    QString NewCatalog(const QString& name = QStringLiteral("catalog.mdb"))
    {
        const QString path = m_app + "/Data/" + name;
        VXDatabase::CDatabase db;
        db.Create(path, QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCatalog);
        db.OpenDB();
        Execute(db, "UPDATE tblCompetition SET comName = 'Club catalogue', comMeetDirName = NULL");
        db.CloseDB();
        return path;
    }

    // Runs SQL on a closed file.
    static void Change(const QString& path, const QString& sql, const QList<Automation::Variant>& params = {})
    {
        Dao::Database db = Dao::OpenDatabase(path);
        db.Execute(sql, params);
        db.Close();
    }

    static Automation::Variant Read(const QString& path, const QString& sql)
    {
        Dao::Database db = Dao::OpenDatabase(path);
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot);
        Automation::Variant value = rs.EOF_() ? Automation::Variant::Null() : rs.Fields(0).Value();
        rs.Close();
        db.Close();
        return value;
    }

    static void Execute(VXDatabase::CDatabase& db, const char* sql, const QList<Automation::Variant>& params = {})
    {
        db.DatabaseObject().Execute(QString::fromUtf8(sql), params);
    }

    // Opens the file through the frame as File Open does; the window that shows it, or none.
    CompetitionMDIForm* Open(const QString& path)
    {
        m_frame->OpenCompetitionWindow(path);
        // The new window's activation arrives through the event loop.
        QTest::qWait(20);
        for (ICompetitionWindow* window : m_frame->CompetitionWindows()) {
            if (window->DatabasePath() == path)
                return dynamic_cast<CompetitionMDIForm*>(window);
        }
        return nullptr;
    }

    int OpenWindows() const
    {
        int count = 0;
        for (QMdiSubWindow* sub : m_frame->Workspace()->subWindowList())
            count += sub->isVisible() ? 1 : 0;
        return count;
    }

    void Close(CompetitionMDIForm* window)
    {
        window->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename T>
    static T* Child(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

    static QString NodeText(CompetitionMDIForm* window, const QString& key)
    {
        QTreeWidgetItem* node = window->Node(key);
        return node ? node->text(0) : QStringLiteral("<none>");
    }

    QTemporaryDir m_dir;
    QString m_app;
    // The program's values as the test sets them; the next test finds them as they were.
    modMain::ScopedProgramContext m_context;
    std::unique_ptr<MainForm> m_frame;
};
