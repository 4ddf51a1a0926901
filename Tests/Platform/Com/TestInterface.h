// The interface that the test module's object offers and the test program calls, as a formula
// plug-in's main object offers the formula contract.
#pragma once

#include <Com/Object.h>

#include <QString>

class ITestObject : public virtual Com::IObject {
public:
    virtual QString Greeting(const QString& name) const = 0;
    // The folder the module found itself in.
    virtual QString Folder() const = 0;
    // Raises the error numbered so, from inside the module.
    virtual void Fail(int32_t number) = 0;
};
