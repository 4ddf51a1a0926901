// The designer's checks of a layout (see LayoutCheck.h). The texts of the errors are those the
// report plug-in gives the same codes when a print job meets them.
#include "LayoutCheck.h"

#include "KitTypes.h"

#include <QSet>

namespace ReportKit {

namespace {

// Gives the lowercase word that DescribePath puts in parentheses after a page object's number. A
// kind value outside the five cases falls back to "text".
const char* KindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return "text";
    case ObjectKind::Picture: return "picture";
    case ObjectKind::Line: return "line";
    case ObjectKind::Rectangle: return "rectangle";
    case ObjectKind::Drawing: return "user drawing";
    }
    return "text";
}

// Collects the problems of one CheckLayout call in the order its methods are called, so the list
// follows the order of the layout's items. It keeps a reference to the layout, which must outlive
// the checker.
class Checker {
public:
    // Each entry goes into the field set or the variable set by isField, and repeated names
    // collapse. A name given once as a field and once as a variable ends up in both sets.
    Checker(const std::vector<NameEntry>& names, const QStringList& printTimeNames, const Layout& layout)
        : m_printTime(printTimeNames.begin(), printTimeNames.end()), m_layout(layout)
    {
        for (const NameEntry& entry : names)
            (entry.isField ? m_fields : m_variables).insert(entry.name);
    }

    // Page objects see the variables only; table lines see fields and variables.
    void Names(const QStringList& names, bool line, const LayoutPath& where)
    {
        // Each name in the list is judged on its own, so a name used twice in one expression gives
        // two problems. Variables pass everywhere and fields pass only on table lines. Example: a
        // field "Total" used in a page object's text is not a variable, and line is false, so it
        // reaches the second branch and becomes a kitUnknownName error that says it is a field.
        for (const QString& name : names) {
            if (m_variables.contains(name) || (line && m_fields.contains(name)))
                continue;
            const QString place = DescribePath(m_layout, where);
            // The print-time test comes before the field test. A name that is both a field and a
            // print-time name therefore gives only a warning with code 0 on a page object.
            if (m_printTime.contains(name)) {
                problems.push_back({false, 0,
                                    QStringLiteral("Defined only when printing, not shown here: %1 (%2)").arg(name, place),
                                    where});
            } else if (!line && m_fields.contains(name)) {
                problems.push_back({true, kitUnknownName,
                                    QStringLiteral("Unknown variable or field in expression: %1 is a field, which only "
                                                   "table lines show (%2)")
                                        .arg(name, place),
                                    where});
            } else {
                problems.push_back({true, kitUnknownName,
                                    QStringLiteral("Unknown variable or field in expression: %1 (%2)").arg(name, place),
                                    where});
            }
        }
    }

    // What the layout file cannot hold: such a layout would not read back.
    void Broken(const QString& text, const LayoutPath& where)
    {
        // With an empty path, DescribePath gives "page", so a paper error reads "page: the paper
        // needs a width and a height".
        problems.push_back({true, kitNotALayout, DescribePath(m_layout, where) + QStringLiteral(": ") + text, where});
    }

    // Public so that CheckLayout can append the missing-table error itself and return the list.
    std::vector<LayoutProblem> problems;

private:
    QSet<QString> m_variables, m_fields, m_printTime;
    const Layout& m_layout;
};

} // namespace

std::vector<LayoutProblem> CheckLayout(const Layout& layout, const std::vector<NameEntry>& names,
                                       const QStringList& printTimeNames)
{
    Checker checker(names, printTimeNames, layout);
    const QSizeF paper = layout.pageSize.size(QPageSize::Millimeter);
    // A paper size must be valid and must also give a positive width and height in millimetres.
    if (!layout.pageSize.isValid() || paper.width() <= 0 || paper.height() <= 0)
        checker.Broken(QStringLiteral("the paper needs a width and a height"), {});
    for (int i = 0; i < static_cast<int>(layout.objects.size()); ++i) {
        const PageObject& object = layout.objects[static_cast<size_t>(i)];
        const LayoutPath where{LayoutPath::Object, i};
        // The trimmed tests count a file or variable made only of spaces as missing.
        if (object.kind == ObjectKind::Picture && object.file.trimmed().isEmpty() && object.variable.trimmed().isEmpty())
            checker.Broken(QStringLiteral("a picture needs a picture file or a variable"), where);
        if (object.kind == ObjectKind::Drawing && object.variable.trimmed().isEmpty())
            checker.Broken(QStringLiteral("a user drawing needs its variable"), where);
        // Every kind contributes the names in its condition. Only text objects contribute the
        // names in their text as well.
        QStringList used = object.condition.Names();
        if (object.kind == ObjectKind::Text)
            used += object.text.Names();
        // The variable is looked up exactly as written; the emptiness test here is untrimmed. Only
        // pictures and user drawings name a variable.
        if (!object.variable.isEmpty() && (object.kind == ObjectKind::Picture || object.kind == ObjectKind::Drawing))
            used += object.variable;
        checker.Names(used, false, where);
    }
    for (int t = 0; t < static_cast<int>(layout.tables.size()); ++t) {
        const TableObject& table = layout.tables[static_cast<size_t>(t)];
        if (table.name.trimmed().isEmpty())
            checker.Broken(QStringLiteral("a table needs a name"), {LayoutPath::Table, t});
        for (int other = 0; other < t; ++other) {
            if (!table.name.isEmpty() && layout.tables[static_cast<size_t>(other)].name == table.name)
                checker.Broken(QStringLiteral("another table has the same name"), {LayoutPath::Table, t});
        }
        // Footer lines that take exactly the table's height also fail, because nothing would be
        // left for the body lines.
        if (table.FooterHeight() >= table.rect.height())
            checker.Broken(QStringLiteral("the footer lines leave no room for the table's lines"), {LayoutPath::Table, t});
        // Body lines are checked before footer lines, which matches the order of the designer's
        // tree.
        for (const bool footer : {false, true}) {
            const std::vector<RowDefinition>& rows = footer ? table.footer : table.rows;
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                const RowDefinition& row = rows[static_cast<size_t>(r)];
                if (row.height <= 0)
                    checker.Broken(QStringLiteral("a line needs a height above 0"), {LayoutPath::Row, t, r, footer});
                // Line conditions are checked with line set to true, so fields are accepted there.
                checker.Names(row.condition.Names(), true, {LayoutPath::Row, t, r, footer});
                for (int c = 0; c < static_cast<int>(row.columns.size()); ++c) {
                    const Column& column = row.columns[static_cast<size_t>(c)];
                    // The condition's names and the text's names go in as one list, condition
                    // first, so their problems appear in that order.
                    checker.Names(column.condition.Names() + column.text.Names(), true,
                                  {LayoutPath::Column, t, r, footer, c});
                }
            }
        }
    }
    // This check comes last and has an empty path. Double-clicking it in the designer therefore
    // selects the page.
    if (layout.tables.empty())
        checker.problems.push_back({true, kitNoTable, QStringLiteral("No table object found"), {}});
    return checker.problems;
}

// An index outside the layout gives the plain word "page object" or "table" instead of indexing
// past the end. Row and column numbers are not range-checked; they are only printed.
QString DescribePath(const Layout& layout, const LayoutPath& path)
{
    switch (path.kind) {
    case LayoutPath::Page: return QStringLiteral("page");
    case LayoutPath::Object: {
        if (path.object < 0 || path.object >= static_cast<int>(layout.objects.size()))
            return QStringLiteral("page object");
        const PageObject& object = layout.objects[static_cast<size_t>(path.object)];
        // Indexes are shown counting from 1, and a name goes inside the parentheses. Example:
        // index 1, a text object named Title, gives "page object 2 (text Title)".
        QString text = QStringLiteral("page object %1 (%2").arg(path.object + 1).arg(QLatin1String(KindName(object.kind)));
        if (!object.name.isEmpty())
            text += QLatin1Char(' ') + object.name;
        return text + QLatin1Char(')');
    }
    case LayoutPath::Table:
    case LayoutPath::Row:
    case LayoutPath::Column: {
        if (path.object < 0 || path.object >= static_cast<int>(layout.tables.size()))
            return QStringLiteral("table");
        QString text = QStringLiteral("table ") + layout.tables[static_cast<size_t>(path.object)].name;
        if (path.kind == LayoutPath::Table)
            return text;
        // Example: {Column, 0, 2, false, 0} on a table named ResultTable gives "table ResultTable,
        // line definition 3, column 1".
        text += (path.footer ? QStringLiteral(", footer line %1") : QStringLiteral(", line definition %1")).arg(path.row + 1);
        if (path.kind == LayoutPath::Column)
            text += QStringLiteral(", column %1").arg(path.column + 1);
        return text;
    }
    }
    // Reached only for a kind value outside the enum.
    return {};
}

} // namespace ReportKit
