// The dialogs in which the user names the source and the target file of the main window's three
// imports. The wizards' library registers them by one explicit call at start-up; the import
// commands keep their menu items disabled while their dialog is not registered.
#pragma once

#include "KindRegistry.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

class IImportDialog {
public:
    virtual ~IImportDialog() = default;
    // The file of the competition window in front, before Show: an import into an existing file
    // offers it as its database, whatever the last import's was, so that OK does not read into
    // another file than the one the director sees. A dialog whose database is a new file leaves
    // its field as it was.
    virtual void ProposeDatabase(const QString& path) = 0;
    // Shows the dialog modally and returns when it has closed.
    virtual void Show() = 0;
    // True when the user cancelled (Cancel, Escape or the close box).
    virtual bool Canceled() const = 0;
    // The file to read, which the dialog requires to exist.
    virtual QString ImportPath() const = 0;
    // The database file: the file to create for the conversion, the file to fill for pilots and
    // turnpoints.
    virtual QString OutputPath() const = 0;
};

namespace ImportDialogs {

// ImportForm (conversion of a database), ImportPilotForm, ImportTurnpointForm.
enum class Kind { Database, Pilot, Turnpoint };

using Factory = std::function<std::unique_ptr<IImportDialog>(QWidget* parent)>;

using Registry = KindRegistry<Kind, Factory>;

// A new dialog of the kind, none when nothing is registered for it.
inline std::unique_ptr<IImportDialog> Create(Kind kind, QWidget* parent)
{
    const Factory factory = Registry::Find(kind);
    return factory ? factory(parent) : nullptr;
}

} // namespace ImportDialogs
