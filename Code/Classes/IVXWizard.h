// What a wizard page of a formula plug-in reads and writes of the wizard that shows it: the
// competition's formula settings text, the FAI class of the new competition, and where to go
// when the page closes.
#pragma once

#include <QString>

#include <cstdint>

enum enumWizardState : int32_t {
    enumWizardCancel = 0,
    enumWizardFinish = 1,
    enumWizardNext = 2,
    enumWizardPrevious = 3,
};

class IVXWizard {
public:
    virtual ~IVXWizard() = default;
    // The settings text that the wizard stores with the new competition.
    virtual QString FormulaParameter() const = 0;
    virtual void setFormulaParameter(const QString& value) = 0;
    virtual int32_t FAIClass() const = 0;
    // Set by the page before it closes; the wizard reads it when Show returns.
    virtual void setState(enumWizardState state) = 0;
    // Asked by a page before Cancel, Escape or its close box throw the wizard away; False keeps
    // the page open. pageChanged tells whether the page's own controls were changed.
    virtual bool ConfirmCancel(bool /*pageChanged*/) { return true; }
};
