/*
 * Builds, describes and reads back the system's numbered errors. ErrorText writes a cause as a
 * "<Error/number/source/" head closed by ">". ReadableErrorText and InnermostCause parse that same
 * form back with ChainHead. CurrentError and RaiseAsOwnError rethrow the exception being handled
 * in order to sort it by type, so they work only inside a catch block.
 */
#include "Error.h"

#include <QRegularExpression>

#include <new>

namespace Automation {

Error::Error(int32_t number, QString source, QString description)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description))
{
    // An empty description takes the standard text for the number.
    if (m_description.isEmpty())
        m_description = ErrorDescription(number);
}

Error::Error(int32_t number) : Error(number, QString(), QString()) {}

const char* Error::what() const noexcept
{
    // Built on the first call and cached in the mutable m_what.
    if (m_what.empty())
        m_what = ErrorText(*this).toStdString();
    return m_what.c_str();
}

QString ErrorDescription(int32_t number)
{
    switch (number) {
    case errCancelled: return QStringLiteral("Cancelled by the user");
    case errInvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case errOverflow: return QStringLiteral("Overflow");
    case errSubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case errDivisionByZero: return QStringLiteral("Division by zero");
    case errTypeMismatch: return QStringLiteral("Type mismatch");
    case errFileNotFound: return QStringLiteral("File not found");
    case errPathFileAccess: return QStringLiteral("Path/File access error");
    case errObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case errInvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case errCantCreateObject: return QStringLiteral("ActiveX component can't create object");
    case errKeyAlreadyAssociated:
        return QStringLiteral("This key is already associated with an element of this collection");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

void Raise(int32_t number, const QString& source, const QString& description)
{
    throw Error(number, source, description);
}

QString ErrorText(const Error& error)
{
    // For example, Error(6, "Calc", "") gives "<Error/6/Calc/Overflow>".
    return QStringLiteral("<Error/") + QString::number(error.Number()) + QLatin1Char('/') + error.Source()
        + QLatin1Char('/') + error.Description() + QLatin1Char('>');
}

namespace {

// The head of one level of a chain as ErrorText writes it, with its number and source.
const QRegularExpression& ChainHead()
{
    // The number may be negative, as library errors are. The source may not contain a slash or an
    // angle bracket.
    static const QRegularExpression head(QStringLiteral("<Error/(-?\\d+)/([^/<>]*)/"));
    return head;
}

} // namespace

// For example, "Save failed <Error/6/Calc/Overflow>" has one head and one trailing closer, and
// reads "Save failed Overflow".
QString ReadableErrorText(const QString& description)
{
    // A cause is always appended last, so the closers of every head stand together at the end.
    QString text = description;
    const qsizetype heads = text.count(ChainHead());
    qsizetype end = text.size();
    for (qsizetype i = 0; i < heads && end > 0 && text[end - 1] == QLatin1Char('>'); ++i)
        --end;
    // Fewer trailing closers than heads means the text is returned unchanged.
    if (text.size() - end < heads)
        return description; // not the shape a chain has: shown as it is
    text.truncate(end);
    text.remove(ChainHead());
    return text.trimmed();
}

Error InnermostCause(const Error& error)
{
    const QString& text = error.Description();
    QRegularExpressionMatch last;
    int heads = 0;
    // Keeps the last head and counts all heads, which bounds how many closers are chopped.
    for (QRegularExpressionMatchIterator it = ChainHead().globalMatch(text); it.hasNext(); ++heads)
        last = it.next();
    if (!last.hasMatch())
        return error;
    // For example, "A <Error/5/X/B <Error/6/Y/C>>" leaves "C>>" after the last head, and chopping
    // gives Error(6, "Y", "C").
    QString own = text.mid(last.capturedEnd());
    for (int i = 0; i < heads && own.endsWith(QLatin1Char('>')); ++i)
        own.chop(1);
    return Error(last.captured(1).toInt(), last.captured(2), own);
}

Error CurrentError(const QString& source)
{
    try {
        throw;
    } catch (const Error& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return Error(7); // out of memory
    } catch (const std::exception& other) {
        return Error(errInternal, source, QString::fromLocal8Bit(other.what()));
    } catch (...) {
        return Error(errInternal, source, QString());
    }
}

void RaiseAsOwnError(const QString& source)
{
    // Unlike CurrentError, out of memory here falls to the std::exception branch and becomes
    // errInternal.
    try {
        throw;
    } catch (const Error&) {
        throw;
    } catch (const std::exception& error) {
        Raise(errInternal, source, QStringLiteral("Internal error: ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Raise(errInternal, source, QStringLiteral("Internal error: an unknown exception"));
    }
}

} // namespace Automation
