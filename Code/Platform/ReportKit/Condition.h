// The condition of a layout object, a line definition or a column: comparisons joined by "and"
// and "or" ("and" binds first), each of two operands with "=" or "!=" between them. An operand
// is a name, a quoted text ("ResultsGoal", with "" for a quote inside) or a number (12, -1.5).
// An empty condition always holds.
//
// When a numeric, date or boolean name takes part, both sides compare by value in that kind
// (" 1" and "1" are the same number; a boolean is true, false or a number other than 0); a text
// that does not read as such a value is unequal to it. Otherwise both sides compare as texts,
// exactly, a number by the way it is written.
#pragma once

#include "Names.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ReportKit {

class CCondition {
public:
    CCondition() = default;  // always holds

    // Nothing, with the reason in *error, when the text is not a condition.
    static std::optional<CCondition> Parse(const QString& text, QString* error = nullptr);

    const QString& Source() const { return m_source; }
    bool IsEmpty() const { return m_alternatives.empty(); }
    // The names it compares, each once.
    const QStringList& Names() const { return m_names; }

    // Nothing when one of its names is not defined in the scope.
    std::optional<bool> Evaluate(const NameLookup& lookup) const;

private:
    struct Operand {
        enum Kind { Name, Text, Number } kind = Text;
        QString text;  // the name, the text, or the number as written
        double number = 0.0;
    };
    struct Comparison {
        Operand left, right;
        bool negated = false;
    };
    static std::optional<bool> Equal(const Operand& a, const Operand& b, const NameLookup& lookup);

    QString m_source;
    // Alternatives joined by "or", each a list of comparisons joined by "and".
    std::vector<std::vector<Comparison>> m_alternatives;
    QStringList m_names;
};

} // namespace ReportKit
