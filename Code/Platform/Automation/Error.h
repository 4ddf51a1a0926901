// The one exception type of the system: a numbered error with its source and description,
// as the automation runtime raised them. Library errors are numbered from the automation
// error base; a public operation that wraps a cause appends the cause's chain text to its
// own description, so the whole chain of causes travels in one text.
#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace Automation {

// Hex 80040000 as a signed 32-bit number: library errors are this base plus their offset.
inline constexpr int32_t vbObjectError = static_cast<int32_t>(0x80040000u);

// Numbers of the runtime errors the system raises itself.
enum RuntimeError : int32_t {
    errCancelled = 1,            // raised by the progress window after Cancel
    errInvalidProcedureCall = 5,
    errOverflow = 6,
    errSubscriptOutOfRange = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errPathFileAccess = 75,
    errObjectNotSet = 91,
    errInvalidUseOfNull = 94,
    errCantCreateObject = 429,
    errKeyAlreadyAssociated = 457,
};

class Error : public std::exception {
public:
    Error(int32_t number, QString source, QString description);
    // A runtime error with its standard description and an empty source.
    explicit Error(int32_t number);

    int32_t Number() const { return m_number; }
    const QString& Source() const { return m_source; }
    const QString& Description() const { return m_description; }

    const char* what() const noexcept override;

private:
    int32_t m_number;
    QString m_source;
    QString m_description;
    mutable std::string m_what;
};

// The standard description of a runtime error number ("Overflow" for 6); an
// application-defined text for numbers the runtime does not know.
QString ErrorDescription(int32_t number);

[[noreturn]] void Raise(int32_t number, const QString& source = {}, const QString& description = {});

// "<Error/" number "/" source "/" description ">": how a re-raised error carries its cause.
QString ErrorText(const Error& error);

// A description as a person reads it: the chain's own texts in their order, without the
// "<Error/number/source/" heads and their closing ">" that carry the causes.
QString ReadableErrorText(const QString& description);

// The first cause of the error's chain, the one the others wrap, with its number, its source and
// its own text alone; the error itself when its description holds no chain. Each cause is
// appended last to the text that wraps it (ErrorText), so the last head opens it.
Error InnermostCause(const Error& error);

// The number of an internal error: an exception that is none of the system's own errors.
inline constexpr int32_t errInternal = 51;

// Inside a catch block: the exception being handled as the system's error: its own error as it
// is, out of memory as error 7, any other exception as errInternal with its message and the
// given source, so that nothing reaches a caller or the user without a number.
Error CurrentError(const QString& source);

// Inside a catch block: raises the exception being handled again when it is the system's own
// error, and any other (out of memory, a library's exception) as errInternal with its message
// and source, so that callers only ever have one kind of exception to handle.
[[noreturn]] void RaiseAsOwnError(const QString& source);

// Runs operation; only the system's own error leaves it.
template <typename Operation>
decltype(auto) OwnErrorsOnly(const QString& source, Operation&& operation)
{
    try {
        return operation();
    } catch (...) {
        RaiseAsOwnError(source);
    }
}

} // namespace Automation
