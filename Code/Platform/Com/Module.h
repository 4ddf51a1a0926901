// Plug-in modules: shared objects opened with dlopen that export the one creation function of
// Object.h. An object created by a module holds the module, so the module outlives the last of
// its objects whatever order the holders release them in. The folder a module was loaded from is
// where a plug-in finds its own files (language texts, settings).
#pragma once

#include "Object.h"

#include <QString>

#include <memory>

namespace Com {

class Module : public std::enable_shared_from_this<Module> {
public:
    // Opens the module at the path and finds its creation function. A file that is missing, is no
    // module, or lacks the function: error 429, with the loader's own text in the description.
    static std::shared_ptr<Module> Load(const QString& path);

    // A library that this process has already loaded, by its file name in any letter case
    // ("libVXClasses.so"), or null.
    static std::shared_ptr<Module> FindLoaded(const QString& fileName);

    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // A new object of the module's class of that name; error 429 when the module has none.
    std::shared_ptr<IObject> CreateObject(const QString& className);

    const QString& Path() const { return m_path; }
    QString Folder() const;

private:
    Module(void* handle, CreateObjectFunction create, QString path);

    void* m_handle;
    CreateObjectFunction m_create;
    QString m_path;
};

// The folder of the executable or shared object that holds the address (dladdr).
QString ModuleFolder(const void* address);
// The folder of the module that calls it: every module links its own copy of this library, so
// the copy answers for the module it is part of. For a plug-in it is the folder of the path the
// program loaded it through last: the system keeps one copy of a module reached through several
// links (program folders that link the same build) and names it by the first path.
QString ThisModuleFolder();
// What Module::Load tells a plug-in it loaded (the exported function of the macro in
// ObjectFactory.h calls it).
void SetLoadedPath(const char* path);
// The name of that exported function.
inline constexpr char LoadedFromSymbol[] = "VXModuleLoadedFrom";
// The application folder: the folder of the running program.
QString ApplicationFolder();

} // namespace Com
