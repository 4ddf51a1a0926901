// The module loader over dlopen and the folders of modules (see Module.h).
#include "Module.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

namespace Com {

namespace {

const QString kSource = QStringLiteral("Com.Module");

[[noreturn]] void CantCreate(const QString& detail)
{
    Automation::Raise(errCantCreateObject, kSource,
                      QStringLiteral("ActiveX component can't create object: ") + detail);
}

QString LoaderError()
{
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}

} // namespace

Module::Module(void* handle, CreateObjectFunction create, QString path)
    : m_handle(handle), m_create(create), m_path(std::move(path))
{
}

Module::~Module()
{
    dlclose(m_handle);
}

std::shared_ptr<Module> Module::Load(const QString& path)
{
    // Never a bare name: dlopen would search the system's library folders for it.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    dlerror();
    // RTLD_LOCAL keeps the plug-ins' like-named classes apart. RTLD_NODELETE keeps the code mapped
    // after the last close: an error a plug-in raised is still being caught, and its vtable read,
    // while the unwinding releases the last object of that plug-in.
    void* handle = dlopen(QFile::encodeName(absolute).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        CantCreate(LoaderError());
    dlerror();
    void* symbol = dlsym(handle, CreateObjectSymbol);
    if (!symbol) {
        const QString text = LoaderError();
        dlclose(handle);
        CantCreate(text.isEmpty() ? absolute + QStringLiteral(": no ") + QLatin1String(CreateObjectSymbol) : text);
    }
    if (void* loaded = dlsym(handle, LoadedFromSymbol))
        reinterpret_cast<void (*)(const char*)>(loaded)(QFile::encodeName(absolute).constData());
    dlerror();
    return std::shared_ptr<Module>(new Module(handle, reinterpret_cast<CreateObjectFunction>(symbol), absolute));
}

std::shared_ptr<Module> Module::FindLoaded(const QString& fileName)
{
    struct Search {
        QString fileName;
        QString path;
    } search{fileName, QString()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            if (!info->dlpi_name || !info->dlpi_name[0])
                return 0; // the program itself
            const QString path = QFile::decodeName(info->dlpi_name);
            if (QStringView(path).mid(path.lastIndexOf(u'/') + 1).compare(s->fileName, Qt::CaseInsensitive) != 0)
                return 0;
            s->path = path;
            return 1;
        },
        &search);
    return search.path.isEmpty() ? nullptr : Load(search.path);
}

QString Module::Folder() const
{
    return QFileInfo(m_path).absolutePath();
}

std::shared_ptr<IObject> Module::CreateObject(const QString& className)
{
    const QByteArray name = className.toUtf8();
    IObject* object = m_create(name.constData());
    if (!object)
        CantCreate(m_path + QStringLiteral(" offers no class ") + className);
    std::shared_ptr<Module> self = shared_from_this();
    return std::shared_ptr<IObject>(object, [self](IObject* o) { delete o; });
}

QString ModuleFolder(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return QString();
    const QString file = QFile::decodeName(info.dli_fname);
    // The program itself is reported by the name it was started with, which may be relative.
    if (!file.startsWith(u'/'))
        return ApplicationFolder();
    return QFileInfo(file).absolutePath();
}

namespace {

QString& LoadedPath()
{
    static QString path;
    return path;
}

} // namespace

void SetLoadedPath(const char* path)
{
    LoadedPath() = QFile::decodeName(path);
}

QString ThisModuleFolder()
{
    if (const QString& loaded = LoadedPath(); !loaded.isEmpty())
        return QFileInfo(loaded).absolutePath();
    return ModuleFolder(reinterpret_cast<const void*>(&ThisModuleFolder));
}

QString ApplicationFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

} // namespace Com
