// Creation by programmatic identifier and the module loader, against modules the tests build:
// found in a folder, loaded, asked for an object that is used through an interface of this
// program; and the errors of every way creation can fail.
#include "TestInterface.h"

#include <Com/Module.h>
#include <Com/ObjectFactory.h>

#include "VBAssert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Com;

namespace {

// A class registered in the test program itself, not in a module. Its greeting says "Hi " where
// the module's says "Hello ", so a test can tell which registry answered.
class CRegistered : public ITestObject {
public:
    QString Greeting(const QString& name) const override { return QStringLiteral("Hi ") + name; }
    // ThisModuleFolder is asked from the test program here, so it gives the application folder,
    // which the letter-case test checks.
    QString Folder() const override { return ThisModuleFolder(); }
    void Fail(int32_t) override {}
};

// Being a namespace-scope object, it registers the class before any test runs. The tests reach it
// as "vxcomtest.CREGISTERED" and as "CRegistered".
const Registration registered(QStringLiteral("VXComTest.CRegistered"), [] { return new CRegistered; });

QString TestModulePath(const QString& name)
{
    return QDir(ApplicationFolder()).filePath(name);
}

TEST(ModuleLoader, FindsLoadsAndCreatesAnObjectOfAModule)
{
    const QDir folder(ApplicationFolder());
    // Sorted by name, index 0 is the module that exports the creation function. The second
    // matching file lacks that function.
    const QStringList found = folder.entryList({QStringLiteral("VXComTest*.so")}, QDir::Files, QDir::Name);
    ASSERT_EQ(found, (QStringList{"VXComTestModule.so", "VXComTestNoExport.so"}));

    std::shared_ptr<Module> module = Module::Load(folder.filePath(found[0]));
    EXPECT_EQ(module->Folder(), folder.absolutePath());
    // Once the module is loaded, the class name alone is enough. QueryInterface raises a type
    // mismatch when the object lacks ITestObject.
    std::shared_ptr<ITestObject> object = QueryInterface<ITestObject>(module->CreateObject("CTestObject"));
    EXPECT_EQ(object->Greeting("pilot"), "Hello pilot");
    EXPECT_EQ(object->Folder(), folder.absolutePath()); // the module's own answer, through dladdr

    // The object holds its module: releasing the loader's handle first changes nothing.
    module.reset();
    EXPECT_EQ(object->Greeting("again"), "Hello again");
}

TEST(ModuleLoader, CreatesByProgrammaticIdentifierInAnyLetterCase)
{
    // Both spellings reach the same class in the module.
    for (const char* progId : {"VXComTestModule.CTestObject", "VXComTestModule.ctestobject"}) {
        std::shared_ptr<ITestObject> object = CreateObject<ITestObject>(progId);
        EXPECT_EQ(object->Greeting("x"), "Hello x") << progId;
    }
    std::shared_ptr<ITestObject> local = CreateObject<ITestObject>("vxcomtest.CREGISTERED");
    EXPECT_EQ(local->Greeting("x"), "Hi x");
    EXPECT_EQ(local->Folder(), ApplicationFolder());
}

TEST(ModuleLoader, EachModuleKeepsItsOwnClasses)
{
    // The result is thrown away. The call is made only so that the module gets loaded.
    CreateObject("VXComTestModule.CTestObject"); // the module is loaded from here on
    // The program's own lookup does not find the module's CPlain, yet it finds the program's
    // CRegistered by its class name alone.
    EXPECT_EQ(CreateRegisteredObject("CPlain"), nullptr);
    std::unique_ptr<IObject> own(CreateRegisteredObject("CRegistered"));
    EXPECT_NE(own, nullptr);
}

TEST(ModuleLoader, AnErrorRaisedInsideAModuleReachesTheCaller)
{
    std::shared_ptr<ITestObject> object = CreateObject<ITestObject>("VXComTestModule.CTestObject");
    try {
        // The number, source and description raised inside the module arrive here unchanged, as an
        // Automation::Error.
        object->Fail(Automation::vbObjectError + 513);
        FAIL() << "no error";
    } catch (const Automation::Error& e) {
        EXPECT_EQ(e.Number(), Automation::vbObjectError + 513);
        EXPECT_EQ(e.Source(), "VXComTestModule.CTestObject.Fail");
        EXPECT_EQ(e.Description(), "raised inside");
    }
}

TEST(ModuleLoader, AnObjectWithoutTheInterfaceIsATypeMismatch)
{
    EXPECT_VB_ERROR(CreateObject<ITestObject>("VXComTestModule.CPlain"), Automation::errTypeMismatch);
    // A null object is also a mismatch, not a null result.
    EXPECT_VB_ERROR(QueryInterface<ITestObject>(nullptr), Automation::errTypeMismatch);
}

TEST(ModuleLoader, CreationFailuresAreError429WithTheirCause)
{
    QTemporaryDir dir;
    const QString notAModule = dir.filePath("VXFake.so");
    {
        QFile file(notAModule);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds text, not a shared object, so loading fails on its format, and the error
        // must name its path.
        file.write("not an ELF file, only text\n");
    }
    struct Case {
        std::function<void()> create;
        QString cause; // a part of the description
    } cases[] = {
        {[] { CreateObject("NoLibraryPart"); }, "NoLibraryPart"},
        {[] { CreateObject("VXComTestModule."); }, "VXComTestModule."},
        {[] { CreateObject("VXNoSuchModule.CMain"); }, "VXNoSuchModule.so"},
        {[] { CreateObject("../tests/VXComTestModule.CTestObject"); }, "no programmatic identifier"},
        {[] { CreateObject("sub/VXComTestModule.CTestObject"); }, "no programmatic identifier"},
        {[] { CreateObject("VXComTestModule.CNoSuchClass"); }, "CNoSuchClass"},
        {[] { CreateObject("VXComTestNoExport.CMain"); }, "VXCreateObject"},
        {[] { Module::Load(TestModulePath("VXComTestMissing.so")); }, "No such file"},
        {[&] { Module::Load(notAModule); }, notAModule},
    };
    // The cases cover a name without a dot, an empty class part, a module file that does not exist
    // (the expected name adds .so), a path inside the identifier, an unknown class, a module
    // without the creation function, a missing file, and a file of text.
    for (const Case& c : cases) {
        try {
            c.create();
            // Unlike FAIL, ADD_FAILURE lets the loop go on to the remaining cases.
            ADD_FAILURE() << "no error for " << c.cause.toStdString();
        } catch (const Automation::Error& e) {
            // Every cause shares one number and one opening of the description. Only the rest of
            // the description names the cause.
            EXPECT_EQ(e.Number(), errCantCreateObject) << e.what();
            EXPECT_TRUE(e.Description().startsWith("ActiveX component can't create object")) << e.what();
            EXPECT_TRUE(e.Description().contains(c.cause)) << e.what() << " lacks " << c.cause.toStdString();
        }
    }
}

} // namespace
