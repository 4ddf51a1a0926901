// A plug-in module for the tests: registers two classes and exports them through the one
// creation function; one class offers ITestObject, the other offers nothing but IObject.
#include "TestInterface.h"

#include <Com/Module.h>
#include <Com/ObjectFactory.h>

namespace {

class CTestObject : public ITestObject {
public:
    QString Greeting(const QString& name) const override { return QStringLiteral("Hello ") + name; }
    QString Folder() const override { return Com::ThisModuleFolder(); }
    void Fail(int32_t number) override
    {
        Automation::Raise(number, QStringLiteral("VXComTestModule.CTestObject.Fail"), QStringLiteral("raised inside"));
    }
};

class CPlain : public virtual Com::IObject {};

const Com::Registration testObject(QStringLiteral("VXComTestModule.CTestObject"), [] { return new CTestObject; });
const Com::Registration plain(QStringLiteral("VXComTestModule.CPlain"), [] { return new CPlain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
