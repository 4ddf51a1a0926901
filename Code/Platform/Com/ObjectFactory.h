// Creation of objects by programmatic identifier, "<library>.<class>" ("VXClasses.CSettings",
// "VXFormulaGAP.CMain"). A library registers its creatable classes at static initialisation with
// a Registration and exports them through VX_COM_EXPORT_REGISTERED_CLASSES; CreateObject finds
// the class in the calling module itself, else in the library of that name that the process has
// loaded, else in the module of that name in the application folder.
//
// Each module that links this library holds its own table of classes (the library is built with
// hidden symbols), so modules never see each other's tables except through their exported
// function, and two plug-ins may both name their main class "CMain".
#pragma once

#include "Module.h"

#include "Object.h"

#include <QString>

#include <functional>
#include <memory>

namespace Com {

class Registration {
public:
    Registration(const QString& progId, std::function<IObject*()> factory);
};

// A new object of the class; error 429 for an identifier that no module offers, a module that
// cannot be loaded or one without the creation function.
std::shared_ptr<IObject> CreateObject(const QString& progId);

template <typename T>
std::shared_ptr<T> CreateObject(const QString& progId)
{
    return QueryInterface<T>(CreateObject(progId), progId);
}

// The object of a class registered in the calling module under any library name and the class
// name given; null when there is none. What a module's exported function answers.
IObject* CreateRegisteredObject(const char* className);

} // namespace Com

// Defines the module's exported creation function over the classes it registered.
#define VX_COM_EXPORT_REGISTERED_CLASSES()                                                         \
    extern "C" __attribute__((visibility("default"))) Com::IObject* VXCreateObject(const char* className) \
    {                                                                                              \
        return Com::CreateRegisteredObject(className);                                            \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) void VXModuleLoadedFrom(const char* path)   \
    {                                                                                              \
        Com::SetLoadedPath(path);                                                                  \
    }
