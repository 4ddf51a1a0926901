// Conditions of layout objects (see Condition.h): a small tokenizer and a parser into
// alternatives of comparisons, evaluated against the names the job holds at that moment.
#include "Condition.h"

#include "KitTypes.h"

#include <Automation/Error.h>

namespace ReportKit {

namespace {

// Every token starts as End, so the Tokenizer returns End once the text is used up, and it keeps
// returning End on later calls; number is only set for Number tokens.
struct Token {
    enum Kind { End, Word, Text, Number, Equal, NotEqual, Bad } kind = End;
    QString text;
    double number = 0.0;
};

// A name may contain dots but not start with one, so "Order.Total" reads as one Word token.
bool IsNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); }

// Holds only a reference to the text; it is only used inside Parse, while Parse's own argument is
// still alive.
class Tokenizer {
public:
    explicit Tokenizer(const QString& text) : m_text(text) {}

    Token Next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        Token t;
        if (m_pos >= m_text.size())
            return t;
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('=')) {
            ++m_pos;
            t.kind = Token::Equal;
        } else if (c == QLatin1Char('!') && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == QLatin1Char('=')) {
            m_pos += 2;
            t.kind = Token::NotEqual;
        } else if (c == QLatin1Char('"')) {
            t = QuotedText();
        } else if (c.isDigit() || (c == QLatin1Char('-') && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            t = NumberToken();
        } else if (IsNameStart(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
                ++m_pos;
            t.kind = Token::Word;
            t.text = m_text.mid(start, m_pos - start);
        } else {
            t.kind = Token::Bad;
            t.text = QString(c);
        }
        return t;
    }

private:
    // Two quotes in a row give one quote in the text: "a""b" yields a"b. Without a closing quote
    // the token is Bad, and its text becomes the reason shown in the parse error.
    Token QuotedText()
    {
        Token t;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c != QLatin1Char('"')) {
                t.text += c;
            } else if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('"')) {
                t.text += c;
                ++m_pos;
            } else {
                t.kind = Token::Text;
                return t;
            }
        }
        t.kind = Token::Bad;
        t.text = QStringLiteral("an unclosed quote");
        return t;
    }

    Token NumberToken()
    {
        Token t;
        const qsizetype start = m_pos;
        if (m_text[m_pos] == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
            ++m_pos;
        t.text = m_text.mid(start, m_pos - start);
        bool ok = false;
        t.number = t.text.toDouble(&ok);
        t.kind = ok ? Token::Number : Token::Bad;
        return t;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

// Keywords are matched without regard to case, so "AND" and "Or" join comparisons, and no name
// spelled like a keyword can be an operand.
bool IsKeyword(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

enum class Kind { Text, Number, Boolean };

// A date counts as a number because its value is a day number; every other type code compares as
// text.
Kind NameKind(const NameEntry& entry)
{
    switch (entry.type) {
    case kitTypeNumeric:
    case kitTypeDate: return Kind::Number;
    case kitTypeBoolean: return Kind::Boolean;
    default: return Kind::Text;
    }
}

} // namespace

std::optional<CCondition> CCondition::Parse(const QString& text, QString* error)
{
    CCondition condition;
    condition.m_source = text;
    Tokenizer tokenizer(text);
    Token t = tokenizer.Next();
    // A blank or empty text gives a condition with no alternatives, which Evaluate treats as
    // always true.
    if (t.kind == Token::End)
        return condition;

    auto fail = [&](const QString& why) -> std::optional<CCondition> {
        if (error)
            *error = QStringLiteral("condition '%1': %2").arg(text, why);
        return std::nullopt;
    };
    // On success it moves t on to the next token, so the caller sees what follows the operand; on
    // failure t is left unchanged for the error.
    auto operand = [&](Operand& op) -> bool {
        switch (t.kind) {
        case Token::Word:
            if (IsKeyword(t, "and") || IsKeyword(t, "or"))
                return false;
            op.kind = Operand::Name;
            if (!condition.m_names.contains(t.text))
                condition.m_names.append(t.text);
            break;
        case Token::Text: op.kind = Operand::Text; break;
        case Token::Number:
            op.kind = Operand::Number;
            op.number = t.number;
            break;
        default: return false;
        }
        op.text = t.text;
        t = tokenizer.Next();
        return true;
    };

    // An empty first alternative is created up front so that back() always has a list to append
    // the comparison to.
    condition.m_alternatives.emplace_back();
    for (;;) {
        Comparison comparison;
        if (!operand(comparison.left))
            return fail(QStringLiteral("a name, a quoted text or a number expected"));
        if (t.kind != Token::Equal && t.kind != Token::NotEqual)
            return fail(QStringLiteral("\"=\" or \"!=\" expected"));
        comparison.negated = t.kind == Token::NotEqual;
        t = tokenizer.Next();
        if (!operand(comparison.right))
            return fail(QStringLiteral("a name, a quoted text or a number expected after the comparison"));
        condition.m_alternatives.back().push_back(std::move(comparison));
        if (t.kind == Token::End)
            return condition;
        // "or" starts a new alternative and "and" adds to the current one, which gives "and" the
        // tighter binding: "a=1 and b=2 or c=3" becomes [[a=1, b=2], [c=3]].
        if (IsKeyword(t, "or"))
            condition.m_alternatives.emplace_back();
        else if (!IsKeyword(t, "and"))
            return fail(QStringLiteral("\"and\" or \"or\" expected"));
        t = tokenizer.Next();
    }
}

std::optional<bool> CCondition::Evaluate(const NameLookup& lookup) const
{
    if (m_alternatives.empty())
        return true;
    // Every name must be defined, whichever branch decides: a layout that names an unknown
    // name is a fault of the layout even when the other side of an "or" would have held.
    for (const QString& name : m_names) {
        if (!lookup(name))
            return std::nullopt;
    }
    for (const auto& comparisons : m_alternatives) {
        bool holds = true;
        for (const Comparison& c : comparisons) {
            // Dereferencing is only correct because Equal returns nothing only when a name lookup
            // fails, and the loop above has already found every name.
            const bool equal = *Equal(c.left, c.right, lookup);
            // The comparison fails when the equality result matches negated: "=" with unequal
            // sides gives false == false, and "!=" with equal sides gives true == true.
            if (equal == c.negated) {
                holds = false;
                break;
            }
        }
        if (holds)
            return true;
    }
    return false;
}

std::optional<bool> CCondition::Equal(const Operand& a, const Operand& b, const NameLookup& lookup)
{
    const NameEntry* entryA = a.kind == Operand::Name ? lookup(a.text) : nullptr;
    const NameEntry* entryB = b.kind == Operand::Name ? lookup(b.text) : nullptr;
    if ((a.kind == Operand::Name && !entryA) || (b.kind == Operand::Name && !entryB))
        return std::nullopt;

    // The kind follows a fixed order: boolean beats number, and number beats text. A numeric name
    // compared with the quoted text "1" therefore compares as numbers.
    Kind kind = Kind::Text;
    for (const NameEntry* e : {entryA, entryB}) {
        if (!e)
            continue;
        const Kind k = NameKind(*e);
        if (k == Kind::Boolean || (k == Kind::Number && kind == Kind::Text))
            kind = k;
    }
    // Two number literals compare by value, so 1 = 1.0 holds; a number literal against a quoted
    // text still compares the texts as written.
    if (kind == Kind::Text && a.kind == Operand::Number && b.kind == Operand::Number)
        kind = Kind::Number;

    if (kind == Kind::Text) {
        // Texts compare exactly and case-sensitively, with a name's contents in place of the name.
        const QString& left = entryA ? entryA->contents : a.text;
        const QString& right = entryB ? entryB->contents : b.text;
        return left == right;
    }

    // A name with an empty value counts as 0. A value with no number gives nothing, which makes
    // the comparison unequal rather than failing it.
    auto numberOf = [](const Operand& op, const NameEntry* entry) -> std::optional<double> {
        if (op.kind == Operand::Number)
            return op.number;
        if (!entry)
            return ReadNumber(op.text);
        const Automation::Variant value = NameValue(*entry);
        if (value.IsEmpty())
            return 0.0;
        if (value.HasNumber())
            return value.NumberValue();
        return std::nullopt;
    };
    auto booleanOf = [](const Operand& op, const NameEntry* entry) -> std::optional<bool> {
        if (op.kind == Operand::Number)
            return op.number != 0.0;
        if (!entry)
            return ReadBoolean(op.text);
        const Automation::Variant value = NameValue(*entry);
        if (value.IsEmpty())
            return false;
        if (value.HasNumber())
            return value.NumberValue() != 0.0;
        return std::nullopt;
    };

    if (kind == Kind::Boolean) {
        const auto left = booleanOf(a, entryA);
        const auto right = booleanOf(b, entryB);
        // When a side cannot be read as a boolean, the result is false (unequal), never nothing.
        return left && right && *left == *right;
    }
    // A quoted text compared with a date name is read as a date first ("15.03.2023" would
    // otherwise read as a number with grouped thousands under some regional settings).
    const bool dates = (entryA && entryA->type == kitTypeDate) || (entryB && entryB->type == kitTypeDate);
    auto valueOf = [&](const Operand& op, const NameEntry* entry) -> std::optional<double> {
        // A date that does not parse is not an error here: it falls back to being read as a
        // number.
        if (dates && !entry && op.kind == Operand::Text) {
            try {
                return Automation::CDate(Automation::Variant(op.text)).value;
            } catch (const Automation::Error&) {
            }
        }
        return numberOf(op, entry);
    };
    const std::optional<double> left = valueOf(a, entryA);
    const std::optional<double> right = valueOf(b, entryB);
    return left && right && *left == *right;
}

} // namespace ReportKit
