// The common base of every object that crosses a library or plug-in boundary by creation, and
// the one C function a plug-in module exports to create its objects. Objects are held in
// std::shared_ptr in place of reference counting; an interface is taken from an object with
// QueryInterface, which fails as the runtime failed when an object lacks the interface asked for.
#pragma once

#include <Automation/Error.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace Com {

// "ActiveX component can't create object": unknown identifier, missing module or missing export.
inline constexpr int32_t errCantCreateObject = 429;

// Interfaces derive from IObject virtually, so that one class can implement several of them
// and still be one IObject. Its type stays visible even where this library's own symbols are
// hidden, so that every module names the same type.
class __attribute__((visibility("default"))) IObject {
public:
    virtual ~IObject() = default;
};

// The function every module exports under CreateObjectSymbol: a new object of the class named
// (UTF-8, the part of the programmatic identifier after the library name, "CMain" of
// "VXFormulaGAP.CMain"), or null when the module has no such class. The caller owns the object.
extern "C" {
using CreateObjectFunction = IObject* (*)(const char* className);
}
inline constexpr char CreateObjectSymbol[] = "VXCreateObject";

// The interface T of the object; error 13 (type mismatch) when the object does not offer it,
// as assigning such an object to a variable of the interface failed. The result shares the
// ownership of the object, so it keeps a plug-in's module loaded as the object does.
template <typename T>
std::shared_ptr<T> QueryInterface(const std::shared_ptr<IObject>& object, const QString& what = QString())
{
    if (!object)
        Automation::Raise(Automation::errTypeMismatch, QStringLiteral("Com.QueryInterface"),
                          Automation::ErrorDescription(Automation::errTypeMismatch) + QStringLiteral(": no object"));
    std::shared_ptr<T> offered = std::dynamic_pointer_cast<T>(object);
    if (!offered)
        Automation::Raise(Automation::errTypeMismatch, QStringLiteral("Com.QueryInterface"),
                          Automation::ErrorDescription(Automation::errTypeMismatch)
                              + (what.isEmpty() ? QString() : QStringLiteral(": ") + what
                                                                  + QStringLiteral(" does not offer the interface")));
    return offered;
}

} // namespace Com
