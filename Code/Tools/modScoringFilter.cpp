// Parsing and rebuilding the condition texts of the scoring runs (see modScoringFilter.h). A small
// hand-written scanner rather than a pattern: the refusal names the place where the text stops
// being what the dialog builds, which is what a meet director needs to find a damaged entry.
#include "modScoringFilter.h"

#include <Dao/SqlLiteral.h>

#include <QStringList>

#include <limits>

using Automation::Variant;

namespace modScoringFilter {

namespace {

const QStringList& PilotColumns()
{
    static const QStringList columns = {
        QStringLiteral("oriPk"),  QStringLiteral("natPk"),  QStringLiteral("pilSex"), QStringLiteral("gliFAIClass"),
        QStringLiteral("avaPk1"), QStringLiteral("avaPk2"), QStringLiteral("avaPk3"), QStringLiteral("avaPk4"),
    };
    return columns;
}

const QStringList& TeamColumns()
{
    static const QStringList columns = {
        QStringLiteral("natPk"),  QStringLiteral("oriPk"),  QStringLiteral("avaPk1"),
        QStringLiteral("avaPk2"), QStringLiteral("avaPk3"), QStringLiteral("avaPk4"),
    };
    return columns;
}

const QStringList& TeamClauseColumns()
{
    static const QStringList columns = TeamColumns() + QStringList{QStringLiteral("manPk")};
    return columns;
}

struct Rules {
    const QStringList* columns;
    bool allowText;
    bool allowAnd;
    bool allowOr;
    bool single; // one condition, no joiner
    const char* what;
};

struct Condition {
    QString column;
    Variant value; // a Long or a String
};

struct Parsed {
    QList<Condition> conditions;
    QStringList joiners; // " AND " or " OR " between them
};

// Reports the position one-based, so a refusal at index 0 reads "at character 1"; rules.what names
// the kind of text in the message.
[[noreturn]] void Refuse(const Rules& rules, const QString& text, qsizetype at, const QString& reason)
{
    Automation::Raise(enumErrorScoringFilter, QStringLiteral("Vexal.modScoringFilter"),
                      QStringLiteral("The %1 \"%2\" is not one the scoring dialog builds: %3 at character %4.")
                          .arg(QLatin1String(rules.what), text, reason)
                          .arg(at + 1));
}

bool IsWordChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// Keeps references to the text and the rules, so both must outlive the scanner; m_pos only moves
// forward, and each read leaves it just after what it consumed.
class Scanner {
public:
    Scanner(const QString& text, const Rules& rules) : m_text(text), m_rules(rules) {}

    // Reads a condition, then either the end of the text or a joiner with at least one blank on
    // each side; blanks after the last condition are accepted. An empty text is refused with "a
    // column expected", so the callers that allow empty text test for it first.
    Parsed Parse()
    {
        Parsed parsed;
        for (;;) {
            parsed.conditions.append(ReadCondition());
            const qsizetype blanks = SkipBlanks();
            if (AtEnd())
                return parsed;
            const qsizetype wordAt = m_pos;
            const QString word = ReadWord();
            const bool isAnd = word.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0;
            const bool isOr = word.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0;
            // "natPk='x'AND oriPk=2" has no blank before AND and is refused here. "natPk=1AND"
            // never gets this far, because ReadValue refuses a letter right after the digits.
            if (blanks == 0 || (!isAnd && !isOr))
                Refuse(m_rules, m_text, wordAt, QStringLiteral("AND or OR expected"));
            // A single-condition text refuses every joiner, even one that allowAnd or allowOr
            // would permit.
            if (m_rules.single || (isAnd && !m_rules.allowAnd) || (isOr && !m_rules.allowOr))
                Refuse(m_rules, m_text, wordAt, QStringLiteral("%1 is not allowed here").arg(word.toUpper()));
            // "natPk=1 OR" at the very end finds no blank after OR and is refused at the end
            // position. "ORoriPk" is read as one word and refused above.
            if (SkipBlanks() == 0)
                Refuse(m_rules, m_text, m_pos, QStringLiteral("a blank expected"));
            parsed.joiners.append(isAnd ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        }
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }

    // Only the space character counts as a blank; a tab stops the skip and then fails as an
    // unexpected character.
    qsizetype SkipBlanks()
    {
        const qsizetype from = m_pos;
        while (!AtEnd() && m_text[m_pos] == QLatin1Char(' '))
            ++m_pos;
        return m_pos - from;
    }

    QString ReadWord()
    {
        const qsizetype from = m_pos;
        while (!AtEnd() && IsWordChar(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(from, m_pos - from);
    }

    // The matching loop stores the list's own spelling, so "NATPK = 3" yields the column "natPk".
    // The lists hold no two names equal except for case, so at most one entry matches.
    Condition ReadCondition()
    {
        SkipBlanks();
        const qsizetype columnAt = m_pos;
        const QString word = ReadWord();
        Condition condition;
        for (const QString& column : *m_rules.columns)
            if (word.compare(column, Qt::CaseInsensitive) == 0)
                condition.column = column;
        if (condition.column.isEmpty())
            Refuse(m_rules, m_text, columnAt,
                   word.isEmpty() ? QStringLiteral("a column expected")
                                  : QStringLiteral("the column %1 is not one of %2")
                                        .arg(word, m_rules.columns->join(QStringLiteral(", "))));
        SkipBlanks();
        if (AtEnd() || m_text[m_pos] != QLatin1Char('='))
            Refuse(m_rules, m_text, m_pos, QStringLiteral("\"=\" expected"));
        ++m_pos;
        SkipBlanks();
        condition.value = ReadValue();
        return condition;
    }

    // A quoted text ends at a single apostrophe, and a doubled one stands for one apostrophe:
    // 'O''Neil' yields O'Neil. Quoted text is refused outright when allowText is off.
    Variant ReadValue()
    {
        const qsizetype from = m_pos;
        if (!AtEnd() && m_text[m_pos] == QLatin1Char('\'')) {
            if (!m_rules.allowText)
                Refuse(m_rules, m_text, from, QStringLiteral("a whole number expected"));
            QString value;
            ++m_pos;
            for (;;) {
                if (AtEnd())
                    Refuse(m_rules, m_text, from, QStringLiteral("the quoted text is not closed"));
                const QChar c = m_text[m_pos++];
                if (c != QLatin1Char('\'')) {
                    value.append(c);
                } else if (!AtEnd() && m_text[m_pos] == QLatin1Char('\'')) {
                    value.append(c);
                    ++m_pos;
                } else {
                    return Variant(value);
                }
            }
        }
        // Accepts an optional minus and ASCII digits only; the < 128 test rejects digits of other
        // scripts that isDigit accepts.
        const bool negative = !AtEnd() && m_text[m_pos] == QLatin1Char('-');
        if (negative)
            ++m_pos;
        const qsizetype digitsAt = m_pos;
        int64_t number = 0;
        while (!AtEnd() && m_text[m_pos].isDigit() && m_text[m_pos].unicode() < 128) {
            number = number * 10 + (m_text[m_pos].unicode() - '0');
            // The running limit is one above the int32 maximum so that -2147483648 can still be
            // read. Checking at each digit keeps the int64 from overflowing.
            if (number > int64_t(std::numeric_limits<int32_t>::max()) + 1)
                Refuse(m_rules, m_text, from, QStringLiteral("the number is too large"));
            ++m_pos;
        }
        if (m_pos == digitsAt)
            Refuse(m_rules, m_text, from,
                   m_rules.allowText ? QStringLiteral("a whole number or a quoted text expected")
                                     : QStringLiteral("a whole number expected"));
        // Refuses a value such as "12abc" instead of stopping the number at the letter.
        if (!AtEnd() && IsWordChar(m_text[m_pos]))
            Refuse(m_rules, m_text, from, QStringLiteral("a whole number expected"));
        if (negative)
            number = -number;
        // This final range check refuses +2147483648, which passed the running limit only because
        // of its minus case.
        if (number > std::numeric_limits<int32_t>::max() || number < std::numeric_limits<int32_t>::min())
            Refuse(m_rules, m_text, from, QStringLiteral("the number is too large"));
        return Variant(static_cast<int32_t>(number));
    }

    const QString& m_text;
    const Rules& m_rules;
    qsizetype m_pos = 0;
};

// trimmed() removes all whitespace, not only spaces, so a text of tabs counts as blank here.
bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Rebuilds a condition without blanks around "=". Text is quoted again through Dao::SqlLiteral
// instead of reusing the input's quoting.
QString ConditionText(const Condition& condition)
{
    if (condition.value.IsString())
        return condition.column + QLatin1Char('=') + Dao::SqlLiteral(condition.value.StringValue());
    return condition.column + QLatin1Char('=') + QString::number(Automation::CLng(condition.value));
}

} // namespace

// Parse returns exactly one joiner fewer than conditions, so joiner i-1 always sits between
// conditions i-1 and i. Example: "natpk = 5 and oriPk=2" becomes "natPk=5 AND oriPk=2".
QString PilotFilter(const QString& filter)
{
    if (IsBlank(filter))
        return QString();
    static const Rules rules{&PilotColumns(), true, true, true, false, "pilot filter"};
    const Parsed parsed = Scanner(filter, rules).Parse();
    QString rebuilt = ConditionText(parsed.conditions[0]);
    for (qsizetype i = 1; i < parsed.conditions.size(); ++i)
        rebuilt += parsed.joiners[i - 1] + ConditionText(parsed.conditions[i]);
    return rebuilt;
}

// Only numbers joined by OR are accepted. "tasPk=3 OR tasPk=7" gives {3, 7}; a repeated key is
// kept as often as it is written.
QList<int32_t> TaskFilterKeys(const QString& filter)
{
    QList<int32_t> keys;
    if (IsBlank(filter))
        return keys;
    static const QStringList columns = {QStringLiteral("tasPk")};
    static const Rules rules{&columns, false, false, true, false, "task filter"};
    for (const Condition& condition : Scanner(filter, rules).Parse().conditions)
        keys.append(Automation::CLng(condition.value));
    return keys;
}

// An empty list gives the empty text.
QString TaskFilterText(const QList<int32_t>& keys)
{
    QStringList parts;
    for (int32_t key : keys)
        parts.append(QStringLiteral("tasPk=") + QString::number(key));
    return parts.join(QStringLiteral(" OR "));
}

// Returns the list's spelling for a case-insensitive match. Anything else, blank included, is
// refused at character 1; the Rules object here only supplies the name used in the message.
QString TeamCriterion(const QString& criterion)
{
    const QString word = criterion.trimmed();
    for (const QString& column : TeamColumns())
        if (word.compare(column, Qt::CaseInsensitive) == 0)
            return column;
    static const Rules rules{&TeamColumns(), false, false, false, true, "team criterion"};
    Refuse(rules, criterion, 0,
           QStringLiteral("the column is not one of %1").arg(TeamColumns().join(QStringLiteral(", "))));
}

// A single condition with a whole number. There is no blank test here, so empty text is refused,
// and blanks around "=" are accepted even though the rebuilt form has none.
TeamClause ParseTeamWhereClause(const QString& clause)
{
    static const Rules rules{&TeamClauseColumns(), false, false, false, true, "team where clause"};
    const Parsed parsed = Scanner(clause, rules).Parse();
    return {parsed.conditions[0].column, Automation::CLng(parsed.conditions[0].value)};
}

// Produces the same form that ParseTeamWhereClause reads back: ("natPk", 12) gives "natPk=12".
QString TeamWhereClause(const QString& criterion, int32_t key)
{
    return criterion + QLatin1Char('=') + QString::number(key);
}

} // namespace modScoringFilter
