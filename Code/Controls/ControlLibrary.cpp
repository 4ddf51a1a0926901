// The library-wide objects of the control library (see ControlLibrary.h).
#include "ControlLibrary.h"

#include "CLanguage.h"
#include "CSettings.h"

#include <QDebug>
#include <QFileInfo>

#include <dlfcn.h>

#include <exception>

namespace VXControls {

namespace {

constexpr int32_t errInternal = 51;

QString& FolderOverride()
{
    static QString folder;
    return folder;
}

ErrorReporter& Reporter()
{
    static ErrorReporter reporter;
    return reporter;
}

QString LoadedFrom()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

QString LibraryFolder()
{
    if (!FolderOverride().isEmpty())
        return FolderOverride();
    static const QString folder = LoadedFrom();
    return folder;
}

void SetLibraryFolder(const QString& folder)
{
    FolderOverride() = folder;
}

CSettings& Settings()
{
    static CSettings settings;
    return settings;
}

CLanguage& Language()
{
    static CLanguage language;
    return language;
}

void SetErrorReporter(ErrorReporter reporter)
{
    Reporter() = std::move(reporter);
}

void ReportError(const Automation::Error& error)
{
    if (Reporter()) {
        try {
            Reporter()(error);
            return;
        } catch (...) {
            // A reporter that fails itself must not take the event loop down; the log keeps it.
        }
    }
    qWarning().noquote() << "VXControls:" << Automation::ErrorText(error);
}

Automation::Error CurrentError()
{
    return Automation::CurrentError(QStringLiteral("VXControls"));
}

} // namespace VXControls
