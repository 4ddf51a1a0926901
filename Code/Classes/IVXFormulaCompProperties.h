// The dialog of a competition's formula settings, as a formula plug-in offers it.
#pragma once

#include <Com/Object.h>

#include <QString>

#include <cstdint>

class IVXFormulaCompProperties : public virtual Com::IObject {
public:
    // The competition's settings text before Show (may be empty); after Show the new text, or
    // the empty text when the user cancelled, in which case the caller keeps its own.
    virtual void setFormulaParameter(const QString& value) = 0;
    virtual QString FormulaParameter() const = 0;
    virtual void setFAIClass(int32_t value) = 0;
    virtual int32_t FAIClass() const = 0;
    // False for a competition marked finished: the dialog only shows the settings.
    virtual void setInputEnabled(bool value) = 0;
    virtual bool InputEnabled() const = 0;
    // Modal; returns when the dialog is closed.
    virtual void Show() = 0;
};
