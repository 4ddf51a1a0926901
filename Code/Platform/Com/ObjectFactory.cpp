// The calling module's table of registered classes and the search for a class's module (see
// ObjectFactory.h).
#include "ObjectFactory.h"

#include "Module.h"

#include <QDir>
#include <QRegularExpression>

#include <vector>

namespace Com {

namespace {

struct RegisteredClass {
    QString progId;
    QString className;
    std::function<IObject*()> factory;
};

// Built on first use, since registrations run during static initialisation in any order.
std::vector<RegisteredClass>& Classes()
{
    static std::vector<RegisteredClass> classes;
    return classes;
}

[[noreturn]] void CantCreate(const QString& detail)
{
    Automation::Raise(errCantCreateObject, QStringLiteral("Com.CreateObject"),
                      QStringLiteral("ActiveX component can't create object: ") + detail);
}

std::shared_ptr<IObject> Created(IObject* object, const QString& progId)
{
    if (!object)
        CantCreate(progId);
    return std::shared_ptr<IObject>(object);
}

} // namespace

Registration::Registration(const QString& progId, std::function<IObject*()> factory)
{
    Classes().push_back({progId, progId.mid(progId.indexOf(u'.') + 1), std::move(factory)});
}

std::shared_ptr<IObject> CreateObject(const QString& progId)
{
    for (const RegisteredClass& c : Classes())
        if (c.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return Created(c.factory(), progId);

    const qsizetype dot = progId.indexOf(u'.');
    const QString library = progId.left(dot);
    const QString className = progId.mid(dot + 1);
    // The library part names a file in the application folder: nothing in it may lead elsewhere
    // or act as a wildcard.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (dot <= 0 || className.isEmpty() || !plainName.match(library).hasMatch())
        CantCreate(QStringLiteral("\"%1\" is no programmatic identifier").arg(progId));

    // Identifiers ignore letter case, as the system's registry did; so do the file names here.
    // A library the program is linked with first, then a plug-in in the application folder.
    const QString plugin = library + QStringLiteral(".so");
    const QString linked = QStringLiteral("lib") + plugin;
    for (const QString& name : {linked, plugin})
        if (std::shared_ptr<Module> module = Module::FindLoaded(name))
            return module->CreateObject(className);
    const QDir folder(ApplicationFolder());
    for (const QString& name : {plugin, linked}) {
        const QStringList found = folder.entryList({name}, QDir::Files, QDir::Name);
        if (!found.isEmpty())
            return Module::Load(folder.filePath(found.first()))->CreateObject(className);
    }
    CantCreate(QStringLiteral("%1: no module %2 in %3").arg(progId, plugin, folder.path()));
}

IObject* CreateRegisteredObject(const char* className)
{
    const QString name = QString::fromUtf8(className);
    for (const RegisteredClass& c : Classes())
        if (c.className.compare(name, Qt::CaseInsensitive) == 0)
            return c.factory();
    return nullptr;
}

} // namespace Com
