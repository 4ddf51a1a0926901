// What the control library shares among all its controls: the one settings object and the one
// language object (each made on first use), the folder whose Vexal.ini and language files they
// read, and the reporter that receives an error raised inside one of the controls' event
// handlers, where no caller could take it.
#pragma once

#include <Automation/Error.h>

#include <QString>

#include <functional>

class CLanguage;
class CSettings;

namespace VXControls {

// The folder the library was loaded from, unless another was set.
QString LibraryFolder();
// For a host that keeps the settings and language files of its controls elsewhere (the tests
// give every case a folder of its own); an empty folder returns to the library's own.
void SetLibraryFolder(const QString& folder);

CSettings& Settings();
CLanguage& Language();

using ErrorReporter = std::function<void(const Automation::Error&)>;
// The program installs its error box here at start-up. Without one, errors go to the log.
void SetErrorReporter(ErrorReporter reporter);
void ReportError(const Automation::Error& error);

// The error behind an exception caught with catch (...): the runtime error as it is, any other
// exception as error 51 with its text.
Automation::Error CurrentError();

} // namespace VXControls
