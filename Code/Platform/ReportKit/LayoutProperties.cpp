// The designer's property panel rules (see LayoutProperties.h).
#include "LayoutProperties.h"

#include "LayoutEditor.h"

namespace ReportKit {

// Whether the panel shows the property for the item at path. kind falls back to Text where no page
// object is found, but each test on kind is paired with isObject, so the fallback never counts. X
// and Y, for instance, apply to page objects and tables, not to line definitions or columns.
bool CLayoutProperties::Has(const LayoutPath& path, Property property) const
{
    const PageObject* object = ObjectAt(m_layout, path);
    const ObjectKind kind = object ? object->kind : ObjectKind::Text;
    const bool isObject = object != nullptr;
    const bool table = path.kind == LayoutPath::Table;
    const bool row = path.kind == LayoutPath::Row;
    const bool column = path.kind == LayoutPath::Column;
    const bool text = isObject && kind == ObjectKind::Text;
    switch (property) {
    case Property::Name: return isObject || table;
    case Property::Text: return text || column;
    case Property::Condition: return isObject || row || column;
    case Property::Format: return column;
    case Property::File: return isObject && kind == ObjectKind::Picture;
    case Property::Variable: return isObject && (kind == ObjectKind::Picture || kind == ObjectKind::Drawing);
    case Property::X:
    case Property::Y: return isObject || table;
    case Property::Width: return isObject || table || column;
    case Property::Height: return isObject || table || row;
    case Property::Pen: return isObject && (kind == ObjectKind::Line || kind == ObjectKind::Rectangle);
    case Property::Font: return text || row;
    case Property::Align: return text || column;
    case Property::Page: return path.kind == LayoutPath::Page;
    }
    return false;
}

// Sets a text property. A pattern or condition that does not parse returns false, with the
// parser's message in error and nothing changed. A property with no field on the items found is
// passed over and still returns true.
bool CLayoutProperties::SetText(const LayoutPath& path, Property property, const QString& text, QString* error)
{
    PageObject* object = ObjectAt(m_layout, path);
    Column* column = ColumnAt(m_layout, path);
    // A column's path also leads to its line, so row is cleared for a column, and a column's
    // condition goes to the column alone.
    RowDefinition* row = column ? nullptr : RowAt(m_layout, path);
    TableObject* table = TableAt(m_layout, path);
    switch (property) {
    case Property::Name:
        if (object)
            object->name = text.trimmed();
        else if (table)
            table->name = text.trimmed();
        break;
    case Property::Text: {
        const std::optional<CTextPattern> pattern = CTextPattern::Parse(text, error);
        if (!pattern)
            return false;
        if (object)
            object->text = *pattern;
        else if (column)
            column->text = *pattern;
        break;
    }
    case Property::Condition: {
        const std::optional<CCondition> condition = CCondition::Parse(text, error);
        if (!condition)
            return false;
        if (object)
            object->condition = *condition;
        else if (column)
            column->condition = *condition;
        else if (row)
            row->condition = *condition;
        break;
    }
    case Property::Format:
        if (column)
            column->format = text;
        break;
    case Property::File:
        if (object)
            object->file = text.trimmed();
        break;
    case Property::Variable:
        if (object)
            object->variable = text.trimmed();
        break;
    default: break;
    }
    return true;
}

// Stores the value as given, without a range check; false means the property has no field on this
// item.
bool CLayoutProperties::SetNumber(const LayoutPath& path, Property property, double value)
{
    PageObject* object = ObjectAt(m_layout, path);
    Column* column = ColumnAt(m_layout, path);
    RowDefinition* row = column ? nullptr : RowAt(m_layout, path);
    // A line's or a column's path also leads to its table, so table is cleared there: a column's
    // width must not resize the table's frame.
    TableObject* table = column || row ? nullptr : TableAt(m_layout, path);
    QRectF* rect = object ? &object->rect : table ? &table->rect : nullptr;
    // moveLeft and moveTop keep the size, while setWidth and setHeight keep the top-left corner: a
    // frame at x 10 with width 50, set to width 60, ends at 70.
    if (property == Property::X && rect)
        rect->moveLeft(value);
    else if (property == Property::Y && rect)
        rect->moveTop(value);
    else if (property == Property::Width && rect)
        rect->setWidth(value);
    else if (property == Property::Width && column)
        column->width = value;
    else if (property == Property::Height && rect)
        rect->setHeight(value);
    else if (property == Property::Height && row)
        row->height = value;
    else if (property == Property::Pen && object)
        object->pen = value;
    else
        return false;
    return true;
}

bool CLayoutProperties::SetFont(const LayoutPath& path, const FontSpec& font)
{
    PageObject* object = ObjectAt(m_layout, path);
    // Clearing row for a column's path keeps a column from changing its line's font.
    RowDefinition* row = ColumnAt(m_layout, path) ? nullptr : RowAt(m_layout, path);
    FontSpec* target = object ? &object->font : row ? &row->font : nullptr;
    if (!target)
        return false;
    *target = font;
    // A blank family gives way to FontSpec()'s own, so the stored font always has a family.
    if (font.family.trimmed().isEmpty())
        target->family = FontSpec().family;
    return true;
}

bool CLayoutProperties::SetAlignment(const LayoutPath& path, Qt::Alignment align)
{
    if (PageObject* object = ObjectAt(m_layout, path))
        object->align = align;
    else if (Column* column = ColumnAt(m_layout, path))
        column->align = align;
    else
        return false;
    return true;
}

// Where the page's paper stands in kNamedPapers, or kOtherPaper when no entry matches; PaperOf
// maps that index back.
int CLayoutProperties::PaperIndex(const QPageSize& pageSize)
{
    for (int i = 0; i < kOtherPaper; ++i) {
        if (pageSize.id() == kNamedPapers[static_cast<size_t>(i)].id)
            return i;
    }
    return kOtherPaper;
}

QPageSize CLayoutProperties::PaperOf(int index, const QSizeF& sizeMm)
{
    // Any index outside the named papers, kOtherPaper included, makes an exact size from sizeMm
    // that is not snapped to a standard paper.
    if (index >= 0 && index < kOtherPaper)
        return QPageSize(kNamedPapers[static_cast<size_t>(index)].id);
    return QPageSize(sizeMm, QPageSize::Millimeter, {}, QPageSize::ExactMatch);
}

// Replaces the page size, orientation and margins together.
void CLayoutProperties::SetPage(int paper, const QSizeF& sizeMm, QPageLayout::Orientation orientation,
                                const QMarginsF& margins)
{
    m_layout.pageSize = PaperOf(paper, sizeMm);
    m_layout.orientation = orientation;
    m_layout.margins = margins;
}

} // namespace ReportKit
