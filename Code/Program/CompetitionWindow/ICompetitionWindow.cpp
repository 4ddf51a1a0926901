/*
 * Holds the program's single competition window factory in a function-local static, created on
 * first use; SetCompetitionWindowFactory overwrites it, and the other two functions only read it.
 */
#include "ICompetitionWindow.h"

#include "Automation/Error.h"

namespace {

CompetitionWindowFactory& Factory()
{
    static CompetitionWindowFactory factory;
    return factory;
}

} // namespace

void SetCompetitionWindowFactory(CompetitionWindowFactory factory)
{
    Factory() = std::move(factory);
}

bool HasCompetitionWindowFactory()
{
    return static_cast<bool>(Factory());
}

ICompetitionWindow* CreateCompetitionWindow()
{
    if (!Factory()) {
        Automation::Raise(Automation::errCantCreateObject, QStringLiteral("Vexal.CreateCompetitionWindow"),
                          QStringLiteral("No competition window is available"));
    }
    ICompetitionWindow* window = Factory()();
    // A returned object without a window widget is deleted before the raise, so a caller gets
    // either a usable window or an error.
    if (!window || !window->Window()) {
        delete window;
        Automation::Raise(Automation::errCantCreateObject, QStringLiteral("Vexal.CreateCompetitionWindow"),
                          QStringLiteral("The competition window could not be created"));
    }
    return window;
}
