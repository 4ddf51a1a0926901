#include "EnumError.h"

#include <exception>

namespace VXDatabase {

QString ErrorSource(const QString& className, const QString& member)
{
    return QStringLiteral("VXDatabase.") + className + QLatin1Char('.') + member;
}

QString CurrentErrorText()
{
    return Automation::ErrorText(Automation::CurrentError(QStringLiteral("VXDatabase")));
}

void RaiseFailure(int32_t number, const QString& source, const QString& text)
{
    Automation::Raise(number, source, text + CurrentErrorText());
}

} // namespace VXDatabase
