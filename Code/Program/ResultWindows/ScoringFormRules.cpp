#include "ScoringFormRules.h"

#include <QRegularExpression>

namespace ScoringFormRules {

QString CaptionWithoutMnemonic(const QString& caption)
{
    QString text = caption;
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

QString TaskFilter(const QStringList& taskKeys)
{
    QStringList clauses;
    for (const QString& key : taskKeys)
        clauses << QStringLiteral("tasPk = ") + key;
    return clauses.join(QStringLiteral(" OR "));
}

QString TeamCriteria(int32_t item)
{
    if (item == 1)
        return QStringLiteral("natPk");
    if (item == 2)
        return QStringLiteral("oriPk");
    if (item >= 11 && item <= 14)
        return QStringLiteral("avaPk") + QString::number(item - 10);
    return QString();
}

PilotFilter BuildPilotFilter(const QList<FilterChoice>& filters)
{
    PilotFilter result;
    const bool region = filters.size() > FilterRegion && filters.at(FilterRegion).checked;
    QStringList clauses;
    QStringList words;
    for (int kind = 0; kind < filters.size(); ++kind) {
        const FilterChoice& filter = filters.at(kind);
        if (!filter.checked)
            continue;
        if (kind == FilterNation && region)
            continue;
        if (filter.index < 0) {
            result.missing = CaptionWithoutMnemonic(filter.caption);
            return result;
        }
        const QString value = QString::number(filter.item);
        const QString word = CaptionWithoutMnemonic(filter.caption) + QStringLiteral(": ") + filter.text;
        if (kind == FilterRegion)
            words.prepend(word);
        else
            words << word;
        switch (kind) {
        case FilterNation: clauses << QStringLiteral("natPk=") + value; break;
        case FilterRegion: clauses.prepend(QStringLiteral("oriPk=") + value); break;
        // The sex list is the language file's, in the order of the stored numbers.
        case FilterSex: clauses << QStringLiteral("pilSex=") + QString::number(filter.index); break;
        case FilterFAIClass: clauses << QStringLiteral("gliFAIClass=") + value; break;
        default: clauses << QStringLiteral("avaPk%1=").arg(kind - FilterAttribute1 + 1) + value; break;
        }
    }
    result.filter = clauses.join(QStringLiteral(" AND "));
    result.text = words.join(QStringLiteral(", "));
    result.complete = true;
    return result;
}

bool AnyFilterChecked(const QList<FilterChoice>& filters)
{
    for (const FilterChoice& filter : filters) {
        if (filter.checked)
            return true;
    }
    return false;
}

} // namespace ScoringFormRules
