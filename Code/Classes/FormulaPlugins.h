// Discovery of the formula plug-ins: every module of the application folder whose name matches
// "VXFormula*.so" in any letter case is one plug-in, whose main object "<name>.CMain" is kept
// under the decimal text of its FormulaID.
#pragma once

#include "IVXFormula.h"

#include <Automation/Collection.h>

#include <QString>

#include <memory>

using FormulaCollection = Automation::Collection<std::shared_ptr<IVXFormula>>;

// A folder without plug-ins gives an empty collection. Nothing is skipped: a module that cannot
// be loaded or has no CMain fails with 429, a main object without the formula contract with 13,
// and a second plug-in with an identifier already taken with 457 naming both files.
FormulaCollection LoadFormulaPlugins(const QString& folder);
