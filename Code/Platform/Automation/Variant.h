// The automation value: Empty, Null, Boolean, Byte, Integer, Long, Single, Double, Currency,
// Date or String, with the runtime's conversion functions (CStr, CLng, CDbl, ...), Val,
// IsNumeric and its comparison of values. Every record value of the system is one of these.
// Conversions follow the automation runtime on purpose (banker's rounding, Null refused with
// error 94, unconvertible text refused with 13, out-of-range results with 6), because stored
// files and scores were made under exactly these rules.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace Automation {

// The type numbers of VarType().
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
    Byte = 17,
};

// A fixed-point amount in ten-thousandths, as the automation currency type keeps it.
struct Currency {
    int64_t scaled = 0;
    static Currency FromDouble(double value); // half-even to 4 decimals; error 6 outside its range
    double ToDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Currency, Currency) = default;
};

// A date-time: days since 30 December 1899, the time of day as the fraction.
struct Date {
    double value = 0.0;
    friend bool operator==(Date, Date) = default;
};

class Variant {
public:
    Variant() = default; // Empty
    Variant(bool v) : m_value(v) {}
    Variant(uint8_t v) : m_value(v) {}
    Variant(int16_t v) : m_value(v) {}
    Variant(int32_t v) : m_value(v) {}
    Variant(float v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(Currency v) : m_value(v) {}
    Variant(Date v) : m_value(v) {}
    Variant(const QString& v) : m_value(v) {}
    Variant(QString&& v) : m_value(std::move(v)) {}
    Variant(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    Variant(const char16_t* v) : m_value(QString::fromUtf16(v)) {}
    // No automation type holds these; callers must choose Long, Double or Currency.
    Variant(long) = delete;
    Variant(long long) = delete;
    Variant(unsigned) = delete;
    Variant(unsigned long) = delete;
    Variant(unsigned long long) = delete;

    static Variant Null();

    VarType Type() const;
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsNull() const { return std::holds_alternative<NullValue>(m_value); }
    bool IsString() const { return std::holds_alternative<QString>(m_value); }
    bool IsDate() const { return std::holds_alternative<Date>(m_value); }
    // Boolean, Byte, Integer, Long, Single, Double, Currency or Date: a value with a number.
    bool HasNumber() const;

    // Direct reads for callers that checked Type(); they do not convert.
    const QString& StringValue() const { return std::get<QString>(m_value); }
    bool BoolValue() const { return std::get<bool>(m_value); }
    Date DateValue() const { return std::get<Date>(m_value); }
    Currency CurrencyValue() const { return std::get<Currency>(m_value); }

    // The number of any numeric kind as a double (True as -1, a date as its day count).
    // Only for HasNumber() values.
    double NumberValue() const;

    // Same type and same value; this is identity, not the runtime's comparison (see Compare).
    friend bool operator==(const Variant& a, const Variant& b) { return a.m_value == b.m_value; }

private:
    struct NullValue {
        friend bool operator==(NullValue, NullValue) { return true; }
    };
    std::variant<std::monostate, NullValue, bool, uint8_t, int16_t, int32_t, float, double, Currency, Date,
                 QString>
        m_value;
};

// The name the runtime gives a value's type ("Long", "String", ...).
QString TypeName(const Variant& v);

// Conversions. Null fails with 94 (CStr, CLng, ...), text that is no number with 13, a result
// outside the target's range with 6. Texts are read under the current regional settings.
QString CStr(const Variant& v);
bool CBool(const Variant& v);
uint8_t CByte(const Variant& v);
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
float CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);
Date CDate(const Variant& v);

// The number at the start of a text: blanks, tabs and line feeds anywhere are skipped, a point
// is the decimal point whatever the regional settings, E or D starts an exponent, &H and &O
// start hexadecimal and octal numbers; no number gives 0. Beyond the double range: error 6.
double Val(const QString& text);

// True for Empty, Booleans, numbers and texts that CDbl reads; False for Null and dates.
bool IsNumeric(const Variant& v);

// The runtime's comparison of two values (binary text comparison):
// Null on either side has no result; Empty is 0 against a number and "" against a text;
// numbers of every kind compare by value (True is -1, a date its day count); texts compare by
// character code; a number is less than any text. Result: <0, 0, >0, or nullopt for Null.
std::optional<int> Compare(const Variant& a, const Variant& b);

// Half-even rounding to a whole number, as CLng and CInt round.
double RoundHalfEven(double value);

} // namespace Automation
