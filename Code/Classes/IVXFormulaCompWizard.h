// A page of a wizard: the formula plug-in's page of the competition wizard, and the program's
// own pages, so that the wizards drive every page alike (Wizard, Caption, Show each time).
#pragma once

#include "IVXWizard.h"

#include <Com/Object.h>

#include <QString>

class IVXFormulaCompWizard : public virtual Com::IObject {
public:
    // The wizard that shows the page; it outlives every Show of the page.
    virtual void setWizard(IVXWizard* wizard) = 0;
    // The wizard's caption, a blank, the page number, "/" and the number of pages.
    virtual void setCaption(const QString& value) = 0;
    // Modal; the page sets the wizard's State before it closes.
    virtual void Show() = 0;
};
