// The text of a text object or a column: literal text with embedded names in braces, each with
// an optional format pattern after a bar: "Task {Task.Name}, {Task.Distance|0.0} km". "{{" and
// "}}" stand for a brace. A name without a pattern of its own takes the column's format.
#pragma once

#include "Names.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ReportKit {

class CTextPattern {
public:
    CTextPattern() = default;

    // Nothing, with the reason in *error, for an unclosed brace or a brace without a name.
    static std::optional<CTextPattern> Parse(const QString& text, QString* error = nullptr);

    const QString& Source() const { return m_source; }
    // The names it embeds, each once.
    const QStringList& Names() const { return m_names; }

    // Nothing when one of its names is not defined in the scope.
    std::optional<QString> Render(const NameLookup& lookup, const QString& defaultFormat = {}) const;

private:
    struct Segment {
        QString text;  // literal text, or the name
        QString format;
        bool isName = false;
    };
    QString m_source;
    std::vector<Segment> m_segments;
    QStringList m_names;
};

} // namespace ReportKit
