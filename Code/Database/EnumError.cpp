#include "EnumError.h"

#include <exception>

namespace VXDatabase {

QString ErrorSource(const QString& className, const QString& member)
{
    return QStringLiteral("VXDatabase.") + className + QLatin1Char('.') + member;
}

QString CurrentErrorText()
{
    try {
        throw;
    } catch (const Automation::Error& error) {
        return Automation::ErrorText(error);
    } catch (const std::exception& error) {
        return Automation::ErrorText(
            Automation::Error(Automation::errInternal, QStringLiteral("VXDatabase"),
                              QString::fromLocal8Bit(error.what())));
    } catch (...) {
        return Automation::ErrorText(
            Automation::Error(Automation::errInternal, QStringLiteral("VXDatabase"), QStringLiteral("Internal error")));
    }
}

void RaiseFailure(int32_t number, const QString& source, const QString& text)
{
    Automation::Raise(number, source, text + CurrentErrorText());
}

} // namespace VXDatabase
