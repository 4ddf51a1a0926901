// Discovery of formula plug-ins in folders that the tests fill with the fake modules under
// plug-in names: matching in any letter case, keys by identifier, and the failures that stop
// the start-up.
#include <CLanguage.h>
#include <CSettings.h>
#include <FormulaPlugins.h>

#include <Com/ObjectFactory.h>

#include "QStringPrinter.h"
#include "VBAssert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class PluginFolder : public ::testing::Test {
protected:
    // Inside the build tree: a temporary folder may forbid running code from it.
    PluginFolder() : m_dir(QStringLiteral(VX_FORMULA_MODULE_DIR "/plugins-XXXXXX")) {}

    QString Folder() const { return m_dir.path(); }
    QString Place(const QString& module, const QString& name) const
    {
        const QString target = m_dir.filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VX_FORMULA_MODULE_DIR "/") + module + QStringLiteral(".so"), target));
        return target;
    }

    QTemporaryDir m_dir;
};

TEST_F(PluginFolder, FindsEveryFormulaModuleInAnyLetterCase)
{
    Place("FakeFormula7", "VXFormulaGAP.so");
    Place("FakeFormula8", "vxformulapwc.SO");
    Place("FakeFormula8", "Other.so");           // not a formula module by its name
    Place("FakeFormula8", "VXFormulaOld.so.bak");
    const FormulaCollection formulas = LoadFormulaPlugins(Folder());
    ASSERT_EQ(formulas.Count(), 2);
    EXPECT_EQ(formulas.Item("7")->FormulaName(), "Fake 7");
    EXPECT_EQ(formulas.Item("8")->FormulaName(), "Fake 8");
    EXPECT_EQ(formulas.Item("8")->FormulaID(), 8);
    // Each plug-in finds its own folder, where its language file lies.
    EXPECT_EQ(formulas.Item("7")->DefaultTaskParameter("RACE"), QDir(Folder()).absolutePath());
}

TEST_F(PluginFolder, APluginsClassesStayInItsModule)
{
    Place("FakeFormula7", "VXFormulaGAP.so");
    const FormulaCollection formulas = LoadFormulaPlugins(Folder());
    ASSERT_EQ(formulas.Count(), 1);
    // The plug-in links this library; its CMain must not have landed in this library's classes.
    EXPECT_VB_ERROR(Com::CreateObject("VXClasses.CMain"), Com::errCantCreateObject);
    EXPECT_NE(Com::CreateObject<CSettings>("VXClasses.CSettings"), nullptr);
    EXPECT_NE(Com::CreateObject<CLanguage>("vxclasses.clanguage"), nullptr);
}

TEST_F(PluginFolder, AFolderWithoutPluginsGivesNone)
{
    EXPECT_EQ(LoadFormulaPlugins(Folder()).Count(), 0);
    EXPECT_EQ(LoadFormulaPlugins(Folder() + "/missing").Count(), 0);
}

TEST_F(PluginFolder, TwoPluginsWithOneIdentifierNameBothFiles)
{
    const QString first = Place("FakeFormula7", "VXFormulaA.so");
    const QString second = Place("FakeFormula7", "VXFormulaB.so");
    try {
        LoadFormulaPlugins(Folder());
        FAIL() << "no error";
    } catch (const Automation::Error& e) {
        EXPECT_EQ(e.Number(), Automation::errKeyAlreadyAssociated);
        EXPECT_TRUE(e.Description().contains(first)) << e.what();
        EXPECT_TRUE(e.Description().contains(second)) << e.what();
    }
}

TEST_F(PluginFolder, AModuleThatIsNoFormulaStopsTheLoad)
{
    struct Case {
        const char* module; // null: a file that is no module at all
        int32_t number;
    } cases[] = {
        {"FakeNoContract", Automation::errTypeMismatch},
        {nullptr, Com::errCantCreateObject},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir(QStringLiteral(VX_FORMULA_MODULE_DIR "/broken-XXXXXX"));
        const QString path = dir.filePath("VXFormulaBroken.so");
        if (c.module) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(VX_FORMULA_MODULE_DIR "/") + c.module + ".so", path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("text");
        }
        try {
            LoadFormulaPlugins(dir.path());
            ADD_FAILURE() << "no error";
        } catch (const Automation::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_TRUE(e.Description().contains(path)) << e.what();
        }
    }
}

} // namespace
