// The dialog of a task's formula settings, as a formula plug-in offers it.
#pragma once

#include <Com/Object.h>

#include <QString>

class IVXFormulaTaskProperties : public virtual Com::IObject {
public:
    // The task's settings text before Show; after Show the new text, or the empty text when
    // the user cancelled.
    virtual void setFormulaParameter(const QString& value) = 0;
    virtual QString FormulaParameter() const = 0;
    // The task's type keyword as the task record holds it: "RACE", "SPEEDRUN", "FREE", "HEADING".
    virtual void setTaskType(const QString& value) = 0;
    virtual QString TaskType() const = 0;
    // False for a competition marked finished.
    virtual void setInputEnabled(bool value) = 0;
    virtual bool InputEnabled() const = 0;
    virtual void Show() = 0;
};
