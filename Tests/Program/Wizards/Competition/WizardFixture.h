// The competition wizard as the tests run it: a scratch application folder with the build's
// formula plug-ins and language files and an empty data folder, the program's values pointing
// into it, catalogue files made there from the build's template, and a script that answers each
// page of the wizard as it comes up.
#pragma once

#include "../Common/WizardDoubles.h"

#include <Competition/CWizardCompetition.h>

#include <CDatabase.h>
#include <FormulaPlugins.h>
#include <modMain.h>

#include <Dao/Database.h>
#include <Dao/Recordset.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace WizardTest {

// The build's formula plug-ins, loaded once for the whole run from a folder of their own.
inline const FormulaCollection& Plugins(Automation::IMessageBox* box)
{
    static QTemporaryDir folder;
    static FormulaCollection formulas = [] {
        const QDir build(QStringLiteral(VX_APP_DIR));
        for (const QString& name :
             build.entryList({QStringLiteral("VXFormula*.so"), QStringLiteral("VXLang*.eng")}, QDir::Files))
            QFile::copy(build.filePath(name), folder.filePath(name));
        return LoadFormulaPlugins(folder.path());
    }();
    for (int i = 1; i <= formulas.Count(); ++i)
        formulas.Item(i)->setMessageBox(box);
    return formulas;
}

// Answers the modal windows in the order they come up: each new one gets the next step, run
// once the window has entered its loop. A window left open by its step (a failed check) gets no
// second step; a window that finds no step left is cancelled and counted.
class PageScript {
public:
    using Step = std::function<void(QWidget*)>;
    explicit PageScript(std::deque<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    // The captions and object names of the windows, in the order they came up.
    QStringList captions;
    QStringList windows;
    int unexpected = 0;
    bool Done() const { return m_steps.empty(); }

private:
    void Poll()
    {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || window->property("vxScripted").toBool())
            return;
        window->setProperty("vxScripted", true);
        captions << window->windowTitle();
        windows << window->objectName();
        if (m_steps.empty()) {
            ++unexpected;
            QMetaObject::invokeMethod(window, "reject", Qt::QueuedConnection);
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        QPointer<QWidget> guard(window);
        QTimer::singleShot(0, window, [guard, step] {
            if (guard)
                step(guard);
        });
    }
    std::deque<Step> m_steps;
    QTimer m_timer;
};

template <typename T>
T* Find(QWidget* window, const char* name)
{
    T* child = window->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(child) << window->objectName().toStdString() << " has no " << name;
    return child;
}
inline void Click(QWidget* window, const char* button)
{
    if (auto* b = Find<QPushButton>(window, button))
        b->click();
}
inline void Type(QWidget* window, const char* box, const QString& text)
{
    if (auto* line = window->findChild<QLineEdit*>(QLatin1String(box)))
        line->setText(text);
    else if (auto* plain = window->findChild<QPlainTextEdit*>(QLatin1String(box)))
        plain->setPlainText(text);
    else if (auto* combo = window->findChild<QComboBox*>(QLatin1String(box)); combo && combo->isEditable())
        combo->setEditText(text);
    else
        ADD_FAILURE() << "no text box " << box;
}
inline QString Text(QWidget* window, const char* box)
{
    if (auto* line = window->findChild<QLineEdit*>(QLatin1String(box)))
        return line->text();
    if (auto* combo = window->findChild<QComboBox*>(QLatin1String(box)))
        return combo->currentText();
    ADD_FAILURE() << "no text box " << box;
    return {};
}
inline void Choose(QWidget* window, const char* combo, int index)
{
    if (auto* box = Find<QComboBox>(window, combo))
        box->setCurrentIndex(index);
}
// Steps that only move on.
inline PageScript::Step Press(const char* button)
{
    return [button](QWidget* w) { Click(w, button); };
}

class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_data = m_dir.filePath(QStringLiteral("Data"));
        QDir().mkpath(m_data);
        modMain::ProgramContext& program = *m_services.context;
        program.AppFolder = m_dir.path();
        program.DataFolder = m_data;
        program.TemplatesFolder = QStringLiteral(VX_APP_DIR "/Templates");
        program.WizardScratchPath = m_data + QStringLiteral("/__new__.mdb");
        program.StandardCatalogPath = m_data + QStringLiteral("/Standard Catalog.mdb");
        program.Formulas = Plugins(&m_services.messages);
        MakeCatalog(modMain::StandardCatalogPath, 0);
    }

    // An empty catalogue file of the FAI class.
    static void MakeCatalog(const QString& path, int faiClass)
    {
        VXDatabase::CDatabase catalog;
        catalog.Create(path, modMain::TemplatesFolder, VXDatabase::enumFileCatalog);
        catalog.OpenDB();
        catalog.DatabaseObject().Execute(QStringLiteral("UPDATE tblCompetition SET comFAIClass = ?"),
                                         {Automation::Variant(faiClass)});
        catalog.CloseDB();
    }

    // A catalogue of class 3 with a manufacturer's two gliders, two regions, an attribute with a
    // value, a report string and the turnpoints given as (ID, name, region key or 0).
    struct TurnpointRow {
        const char* id;
        const char* name;
        int origin; // 1 Bern (CHE), 2 Tirol (AUT), 0 none (the template has a region of its own)
    };
    QString SampleCatalog(const QString& name, const std::vector<TurnpointRow>& turnpoints, int faiClass = 3)
    {
        const QString path = m_data + QLatin1Char('/') + name;
        MakeCatalog(path, faiClass);
        VXDatabase::CDatabase catalog;
        catalog.setPath(path);
        catalog.OpenDB();
        const Dao::Database& db = catalog.DatabaseObject();
        db.Execute(QStringLiteral("INSERT INTO tblManufacturer (manPk, manName) VALUES (1, 'Skyworks')"));
        db.Execute(QStringLiteral("INSERT INTO tblGlider (gliName, gliFAIClass, manPk) VALUES ('Aero', 3, 1), ('Zenit', 3, 1)"));
        db.Execute(QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (11, 756, 'Bern'), (12, 40, 'Tirol')"));
        db.Execute(QStringLiteral("INSERT INTO tblAttribute (attPk, attName) VALUES (1, 'Club')"));
        db.Execute(QStringLiteral("INSERT INTO tblAttributeValue (attPk, avaValue) VALUES (1, 'Eagles')"));
        db.Execute(QStringLiteral("INSERT INTO tblReportString (rstCategory, rstText) VALUES ('TITLE', 'Task Result')"));
        for (const TurnpointRow& t : turnpoints)
            db.Execute(QStringLiteral("INSERT INTO tblTurnpoint (trnID, trnName, trnPositionType, oriPk) VALUES (?, ?, 'GEO', ?)"),
                       {Automation::Variant(QString::fromUtf8(t.id)), Automation::Variant(QString::fromUtf8(t.name)),
                        t.origin ? Automation::Variant(10 + t.origin) : Automation::Variant::Null()});
        catalog.CloseDB();
        return path;
    }

    // The key of the catalogue's turnpoint with that name.
    static int Key(const QString& catalogPath, const QString& name)
    {
        return Automation::CLng(Value(catalogPath, QStringLiteral("SELECT trnPk FROM tblTurnpoint WHERE trnName = '%1'").arg(name)));
    }

    static Automation::Variant Value(const QString& path, const QString& sql)
    {
        VXDatabase::CDatabase db;
        db.setPath(path);
        db.OpenDB();
        Automation::Variant value = Automation::Variant::Null();
        {
            Dao::Recordset rs = db.DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot);
            if (!rs.EOF_())
                value = rs.Fields(0).Value();
            rs.Close();
        }
        db.CloseDB();
        return value;
    }
    static QStringList Column(const QString& path, const QString& sql)
    {
        VXDatabase::CDatabase db;
        db.setPath(path);
        db.OpenDB();
        QStringList values;
        {
            Dao::Recordset rs = db.DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot);
            for (; !rs.EOF_(); rs.MoveNext())
                values << Automation::CStr(rs.Fields(0).Value());
            rs.Close();
        }
        db.CloseDB();
        return values;
    }

    // The data folder's files but the standard catalogue and the catalogues of the test.
    QStringList NewFiles(const QStringList& known = {}) const
    {
        QStringList files = QDir(m_data).entryList(QDir::Files);
        files.removeAll(QStringLiteral("Standard Catalog.mdb"));
        for (const QString& name : known)
            files.removeAll(name);
        return files;
    }

    // Runs the wizard with the steps; the script is checked to have been used up.
    int32_t Run(CWizardCompetition& wizard, std::deque<PageScript::Step> steps, QStringList* captions = nullptr)
    {
        PageScript script(std::move(steps));
        const int32_t result = wizard.Run();
        EXPECT_TRUE(script.Done()) << "steps left over";
        EXPECT_EQ(script.unexpected, 0) << "windows without a step: " << script.windows.join(QLatin1Char(',')).toStdString();
        if (captions)
            *captions = script.captions;
        return result;
    }

    // Page 1 filled and left with Next (FAI class 3, the first formula, GAP).
    static PageScript::Step StartPage(const QString& name = QStringLiteral("Alpine Open"))
    {
        return [name](QWidget* w) {
            Type(w, "txtName", name);
            Choose(w, "cboFAIClass", 2);
            Click(w, "cmdNext");
        };
    }
    // Page 4 with the catalogue typed in and Next.
    static PageScript::Step CatalogPage(const QString& path)
    {
        return [path](QWidget* w) {
            Type(w, "txtFileName", path);
            Click(w, "cmdNext");
        };
    }
    // Page 4 with the catalogue typed in, the picker opened on it, then Next; and the picker
    // answered with every turnpoint.
    static PageScript::Step TurnpointsPage(const QString& path)
    {
        return [path](QWidget* w) {
            Type(w, "txtFileName", path);
            Click(w, "cmdTurnpoints");
            Click(w, "cmdNext");
        };
    }
    static PageScript::Step PickAll()
    {
        return [](QWidget* picker) {
            Click(picker, "cmdSelectAll");
            Click(picker, "cmdOK");
        };
    }
    static PageScript::Step FilePage(const QString& name)
    {
        return [name](QWidget* w) {
            Type(w, "txtFileName", name);
            Click(w, "cmdFinish");
        };
    }

    QTemporaryDir m_dir;
    ProgramServices m_services{m_dir.path()};
    QString m_data;
};

} // namespace WizardTest
