// The wizards that build a new database file, as the New command meets them. The wizards'
// library registers one factory per kind of file by one explicit call at start-up; the New
// command offers a kind once its wizard is registered and is disabled while neither is.
#pragma once

#include "KindRegistry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class INewFileWizard {
public:
    virtual ~INewFileWizard() = default;
    // The files open in the program's competition windows. The wizard refuses to build its file
    // under one of them: on Linux a rename succeeds under an open window, whose later saves would
    // go into the replaced file.
    virtual void SetOpenPaths(const QStringList& paths) = 0;
    // Runs the pages; 1 when the wizard finished and built the file, 0 when it was cancelled.
    // A failure is raised as the system's error after the wizard has cleaned up.
    virtual int32_t Run() = 0;
    // The new file's path once Run returned 1.
    virtual QString NewPath() const = 0;
};

namespace NewFileWizards {

// The values of enumFileType.
enum class Kind { Competition = 1, Catalog = 2 };

using Factory = std::function<std::unique_ptr<INewFileWizard>()>;

using Registry = KindRegistry<Kind, Factory>;

// A new wizard of the kind, none when nothing is registered for it.
inline std::unique_ptr<INewFileWizard> Create(Kind kind)
{
    const Factory factory = Registry::Find(kind);
    return factory ? factory() : nullptr;
}

} // namespace NewFileWizards
