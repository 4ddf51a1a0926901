// The layout file: XML of the kit's own, UTF-8, lengths in millimetres, booleans "true" or
// "false". One root element:
//
//   <layout version="1">
//     <page size="A4" orientation="portrait" left="10" top="10" right="10" bottom="10"/>
//         size: A3, A4, A5, Letter or Legal; or width="..." height="..." for any other paper.
//         orientation: portrait or landscape. left, top, right, bottom: the margins.
//     Page objects, drawn in this order on every page whose variables meet their condition:
//     <text name="" x="" y="" width="" height="" font="Sans Serif" size="10" bold="false"
//           italic="false" align="left" condition="">Task {Task.Name}</text>
//     <picture x="" y="" width="" height="" file="LogoVexal.bmp"/>  or  variable="Report.Logo"
//     <line x="" y="" width="" height="" pen="0.2"/>       from (x, y) to (x + width, y + height)
//     <rectangle x="" y="" width="" height="" pen="0.2"/>
//     <drawing x="" y="" width="" height="" variable="Formula.Diagram"/>  drawn by the caller
//     Named tables, filled line by line by the print job:
//     <table name="ResultTable" x="" y="" width="" height="">
//       <row condition='Table.LineType = "ResultsGoal"' height="5" font="" size="" bold="" italic="">
//         <column width="20" align="right" format="0.00" condition="" wrap="false">{Result.Score}</column>
//             wrap: a text too wide for the column goes on under itself and the line grows;
//             without it, the text is cut and ends in an ellipsis.
//       </row>
//       <footer><row height="5">...</row></footer>
//     </table>
//   </layout>
//
// Every attribute but x, y, width and height of an object and width of a column is optional;
// a text's and a column's font comes from its own attributes over the kit's defaults, a column
// takes its row's font. align is left, center or right. Names, conditions and embedded names
// are those of Condition.h and TextPattern.h. Any other element, a length that is not a number
// or a condition that does not parse makes the file no layout: a layout read in part would
// print a wrong list without telling anyone.
#include "Layout.h"

#include "KitTypes.h"

#include <Automation/SafeFile.h>
#include <Automation/XMLBounds.h>

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace ReportKit {

namespace {

// Thrown inside the reader only; ReadLayout turns it into kitNotALayout.
struct BadLayout {
    // The failure's message, already prefixed by Fail with the XML line it was raised at;
    // ReadLayout shows it unless the stream itself found the XML not well formed.
    QString reason;
};

// Reads one layout from a stream, element by element; anything it cannot accept goes to Fail,
// which throws, so no partly filled layout leaves by a normal return. Each Read method is entered
// on its start element and leaves the stream at that element's end. The calling loop's
// readNextStartElement then moves on to the next sibling.
class Reader {
public:
    explicit Reader(QXmlStreamReader& xml) : m_xml(xml) {}

    // The root and its version come first, then page, table and page object elements in any order,
    // each appended to its list in file order. A second <page> finds no branch but Fail, as does
    // any unknown element; a file with no <page> leaves the Layout's own page values in place.
    void ReadRoot(Layout& layout)
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("layout"))
            Fail(QStringLiteral("the root element is not <layout>"));
        // version falls back to "1", so an absent attribute passes; any other value, such as "2",
        // fails with that value quoted.
        if (Text(QStringLiteral("version"), QStringLiteral("1")) != QLatin1String("1"))
            Fail(QStringLiteral("layout version %1 is not known").arg(Text(QStringLiteral("version"), {})));
        bool pageSeen = false;
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("page") && !pageSeen) {
                ReadPage(layout);
                pageSeen = true;
            } else if (name == QLatin1String("table")) {
                layout.tables.push_back(ReadTable());
            } else if (auto kind = ObjectKindOf(name)) {
                layout.objects.push_back(ReadObject(*kind));
            } else {
                Fail(QStringLiteral("<%1> does not belong here").arg(name.toString()));
            }
        }
    }

    // Being [[noreturn]] lets Boolean and Alignment end on this call without a return after it.
    [[noreturn]] void Fail(const QString& reason)
    {
        throw BadLayout{QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(reason)};
    }

private:
    static std::optional<ObjectKind> ObjectKindOf(QStringView name)
    {
        if (name == QLatin1String("text"))
            return ObjectKind::Text;
        if (name == QLatin1String("picture"))
            return ObjectKind::Picture;
        if (name == QLatin1String("line"))
            return ObjectKind::Line;
        if (name == QLatin1String("rectangle"))
            return ObjectKind::Rectangle;
        if (name == QLatin1String("drawing"))
            return ObjectKind::Drawing;
        return std::nullopt;
    }

    // The attribute's raw value, or fallback when the element lacks it; an attribute that is
    // present but empty gives the empty text, not fallback.
    QString Text(const QString& attribute, const QString& fallback) const
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        return attributes.hasAttribute(attribute) ? attributes.value(attribute).toString() : fallback;
    }

    // Without fallback the attribute is required, so a missing x, y, width or height fails and
    // names the element. Accepted values run from 0 to 10000 inclusive: "-1", "2e4" and "abc" all
    // fail, while "0" passes and is left to callers that need more than zero.
    double Length(const QString& attribute, std::optional<double> fallback = std::nullopt)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (!attributes.hasAttribute(attribute)) {
            if (!fallback)
                Fail(QStringLiteral("<%1> needs the attribute %2").arg(m_xml.name().toString(), attribute));
            return *fallback;
        }
        bool ok = false;
        const double value = attributes.value(attribute).toDouble(&ok);
        // "nan" reads as a number, and compares neither below nor above a bound.
        if (!ok || !std::isfinite(value) || value < 0 || value > 10000)
            Fail(QStringLiteral("%1=\"%2\" is not a length in millimetres")
                     .arg(attribute, attributes.value(attribute).toString()));
        return value;
    }

    // Only the exact words "true" and "false" count, so "True" or "1" fail; a missing attribute
    // gives fallback.
    bool Boolean(const QString& attribute, bool fallback)
    {
        const QString value = Text(attribute, fallback ? QStringLiteral("true") : QStringLiteral("false"));
        if (value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("false"))
            return false;
        Fail(QStringLiteral("%1=\"%2\" is neither true nor false").arg(attribute, value));
    }

    // An absent align means left; the three words map to Qt's horizontal flags, and AlignText maps
    // them back.
    Qt::Alignment Alignment()
    {
        const QString value = Text(QStringLiteral("align"), QStringLiteral("left"));
        if (value == QLatin1String("left"))
            return Qt::AlignLeft;
        if (value == QLatin1String("center"))
            return Qt::AlignHCenter;
        if (value == QLatin1String("right"))
            return Qt::AlignRight;
        Fail(QStringLiteral("align=\"%1\" is not left, center or right").arg(value));
    }

    // Each attribute overrides base only where present, so a bare <text> keeps every default of
    // FontSpec(). size goes through Length, which already refuses negatives, so only 0 is left for
    // the check below.
    FontSpec Font(const FontSpec& base)
    {
        FontSpec font = base;
        font.family = Text(QStringLiteral("font"), base.family);
        font.size = Length(QStringLiteral("size"), base.size);
        if (font.size <= 0)
            Fail(QStringLiteral("a font size must be above 0"));
        font.bold = Boolean(QStringLiteral("bold"), base.bold);
        font.italic = Boolean(QStringLiteral("italic"), base.italic);
        return font;
    }

    // A missing condition attribute is parsed as an empty source; a parse failure refuses the
    // whole file with the parser's message.
    CCondition Condition()
    {
        QString error;
        auto condition = CCondition::Parse(Text(QStringLiteral("condition"), {}), &error);
        if (!condition)
            Fail(error);
        return *condition;
    }

    // Parsing the element text here makes a pattern with bad embedded names refuse the file at
    // load, before anything is printed.
    CTextPattern Pattern(const QString& text)
    {
        QString error;
        auto pattern = CTextPattern::Parse(text, &error);
        if (!pattern)
            Fail(error);
        return *pattern;
    }

    // All four are required lengths; x=10 y=20 width=50 height=5 spans 10 to 60 across and 20 to
    // 25 down.
    QRectF Rect()
    {
        return QRectF(Length(QStringLiteral("x")), Length(QStringLiteral("y")), Length(QStringLiteral("width")),
                      Length(QStringLiteral("height")));
    }

    // The text inside an element that may hold nothing else.
    QString Content()
    {
        // ErrorOnUnexpectedElement turns a child element into a stream error instead of reading
        // past it; on success the stream stands on the end tag, so callers must not skip the
        // element again.
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            Fail(QStringLiteral("<%1> holds an element").arg(m_xml.name().toString()));
        return text;
    }

    // A named size wins over width and height; without one, both of those are required.
    void ReadPage(Layout& layout)
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        if (attributes.hasAttribute(QLatin1String("size"))) {
            const QString size = attributes.value(QLatin1String("size")).toString();
            bool known = false;
            // Names compare case-sensitively, so "a4" fails; the loop runs through every entry,
            // and a match sets pageSize.
            for (const NamedPaper& paper : kNamedPapers) {
                if (size == QLatin1String(paper.name)) {
                    layout.pageSize = QPageSize(paper.id);
                    known = true;
                }
            }
            if (!known)
                Fail(QStringLiteral("the paper size %1 is not known").arg(size));
        } else {
            // Both pass Length's 0 to 10000 range, so only a zero is left to refuse here.
            const QSizeF size(Length(QStringLiteral("width")), Length(QStringLiteral("height")));
            if (size.width() <= 0 || size.height() <= 0)
                Fail(QStringLiteral("the page has no size"));
            // ExactMatch keeps the given millimetres instead of letting Qt snap them to a nearby
            // standard paper.
            layout.pageSize = QPageSize(size, QPageSize::Millimeter, {}, QPageSize::ExactMatch);
        }
        const QString orientation = Text(QStringLiteral("orientation"), QStringLiteral("portrait"));
        if (orientation == QLatin1String("portrait"))
            layout.orientation = QPageLayout::Portrait;
        else if (orientation == QLatin1String("landscape"))
            layout.orientation = QPageLayout::Landscape;
        else
            Fail(QStringLiteral("orientation=\"%1\" is neither portrait nor landscape").arg(orientation));
        // Each margin left out is 10 mm.
        layout.margins = QMarginsF(Length(QStringLiteral("left"), 10), Length(QStringLiteral("top"), 10),
                                   Length(QStringLiteral("right"), 10), Length(QStringLiteral("bottom"), 10));
        // Moves to </page> so that the root loop goes on with the next sibling.
        m_xml.skipCurrentElement();
    }

    // Reads the attributes every kind shares, name, frame and condition; the kind then decides
    // which others are read.
    PageObject ReadObject(ObjectKind kind)
    {
        PageObject object;
        object.kind = kind;
        object.name = Text(QStringLiteral("name"), {});
        object.rect = Rect();
        object.condition = Condition();
        switch (kind) {
        case ObjectKind::Text:
            object.font = Font(FontSpec());
            object.align = Alignment();
            // Content has already consumed the element through its end tag, so the text case
            // returns here and never reaches skipCurrentElement.
            object.text = Pattern(Content());
            return object;
        case ObjectKind::Picture:
            object.file = Text(QStringLiteral("file"), {});
            object.variable = Text(QStringLiteral("variable"), {});
            // Exactly one of file and variable must be given: both empty or both set fail.
            if (object.file.isEmpty() == object.variable.isEmpty())
                Fail(QStringLiteral("a picture needs either a file or a variable"));
            break;
        case ObjectKind::Drawing:
            object.variable = Text(QStringLiteral("variable"), {});
            if (object.variable.isEmpty())
                Fail(QStringLiteral("a drawing needs its variable"));
            break;
        case ObjectKind::Line:
        // The pen width defaults to 0.2 mm.
        case ObjectKind::Rectangle: object.pen = Length(QStringLiteral("pen"), 0.2); break;
        }
        // For every kind but text, moves the stream to the element's end.
        m_xml.skipCurrentElement();
        return object;
    }

    RowDefinition ReadRow()
    {
        RowDefinition row;
        row.condition = Condition();
        // The height defaults to 5 mm; Length lets 0 through, and it is refused below.
        row.height = Length(QStringLiteral("height"), 5.0);
        if (row.height <= 0)
            Fail(QStringLiteral("a row needs a height above 0"));
        // Columns read no font of their own and print with this row's.
        row.font = Font(FontSpec());
        // Reads columns up to the row's end tag; Content consumes each column whole, so the next
        // call reaches its sibling.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("column"))
                Fail(QStringLiteral("<%1> does not belong in a row").arg(m_xml.name().toString()));
            Column column;
            // Each column must give its width.
            column.width = Length(QStringLiteral("width"));
            column.align = Alignment();
            column.format = Text(QStringLiteral("format"), {});
            column.condition = Condition();
            column.wrap = Boolean(QStringLiteral("wrap"), false);
            column.text = Pattern(Content());
            row.columns.push_back(std::move(column));
        }
        return row;
    }

    TableObject ReadTable()
    {
        TableObject table;
        table.name = Text(QStringLiteral("name"), {});
        if (table.name.isEmpty())
            Fail(QStringLiteral("a table needs its name"));
        table.rect = Rect();
        // A second <footer> falls through to the last branch and fails.
        bool footerSeen = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("row")) {
                table.rows.push_back(ReadRow());
            } else if (m_xml.name() == QLatin1String("footer") && !footerSeen) {
                footerSeen = true;
                // Reads only rows, up to </footer>; the outer loop then resumes, so <row> elements
                // after the footer still join the body lines.
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() != QLatin1String("row"))
                        Fail(QStringLiteral("<%1> does not belong in a footer").arg(m_xml.name().toString()));
                    table.footer.push_back(ReadRow());
                }
            } else {
                Fail(QStringLiteral("<%1> does not belong in a table").arg(m_xml.name().toString()));
            }
        }
        // The footer must leave some height for body lines: a 10 mm table with two 5 mm footer
        // lines fails, while one 5 mm footer line passes.
        if (table.FooterHeight() >= table.rect.height())
            Fail(QStringLiteral("the footer of table %1 leaves no room for lines").arg(table.name));
        return table;
    }

    QXmlStreamReader& m_xml;
};

// Ten significant digits hide binary noise: 0.1 + 0.2 is written as "0.3", 12.5 as "12.5", and
// 20.0 as "20".
QString Number(double value) { return QString::number(value, 'g', 10); }
QString BooleanText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Center is tested before right, and everything else, AlignLeft included, is written as left, the
// three words Alignment reads.
QString AlignText(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (align & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

void WriteRect(QXmlStreamWriter& xml, const QRectF& rect)
{
    xml.writeAttribute(QStringLiteral("x"), Number(rect.x()));
    xml.writeAttribute(QStringLiteral("y"), Number(rect.y()));
    xml.writeAttribute(QStringLiteral("width"), Number(rect.width()));
    xml.writeAttribute(QStringLiteral("height"), Number(rect.height()));
}

void WriteFont(QXmlStreamWriter& xml, const FontSpec& font)
{
    xml.writeAttribute(QStringLiteral("font"), font.family);
    xml.writeAttribute(QStringLiteral("size"), Number(font.size));
    xml.writeAttribute(QStringLiteral("bold"), BooleanText(font.bold));
    xml.writeAttribute(QStringLiteral("italic"), BooleanText(font.italic));
}

// A blank source is left out; reading it back parses the absent attribute as an empty condition.
void WriteCondition(QXmlStreamWriter& xml, const CCondition& condition)
{
    if (!condition.Source().trimmed().isEmpty())
        xml.writeAttribute(QStringLiteral("condition"), condition.Source());
}

// Height and font are always written, so the reader's defaults never replace a row's values.
// Format, condition and wrap are written only when set, and the reader's fallbacks give them back.
void WriteRow(QXmlStreamWriter& xml, const RowDefinition& row)
{
    xml.writeStartElement(QStringLiteral("row"));
    WriteCondition(xml, row.condition);
    xml.writeAttribute(QStringLiteral("height"), Number(row.height));
    WriteFont(xml, row.font);
    for (const Column& column : row.columns) {
        xml.writeStartElement(QStringLiteral("column"));
        xml.writeAttribute(QStringLiteral("width"), Number(column.width));
        xml.writeAttribute(QStringLiteral("align"), AlignText(column.align));
        if (!column.format.isEmpty())
            xml.writeAttribute(QStringLiteral("format"), column.format);
        WriteCondition(xml, column.condition);
        if (column.wrap)
            xml.writeAttribute(QStringLiteral("wrap"), BooleanText(true));
        // writeCharacters escapes markup characters, so the pattern's source reads back unchanged
        // as the column's element text.
        xml.writeCharacters(column.text.Source());
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

const char* ElementName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return "text";
    case ObjectKind::Picture: return "picture";
    case ObjectKind::Line: return "line";
    case ObjectKind::Rectangle: return "rectangle";
    case ObjectKind::Drawing: return "drawing";
    }
    // Reached only by a value outside the enum's named ones.
    return "text";
}

} // namespace

QFont FontSpec::ToFont() const
{
    QFont font(family);
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    // Latin text needs no shaping; shaped, "ff" or "fi" become one ligature glyph, which a PDF
    // reader's text search no longer finds as the letters that were printed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The footer lines' heights summed: two 5 mm lines give 10, the figure ReadTable compares with the
// table's frame.
double TableObject::FooterHeight() const
{
    double height = 0;
    for (const RowDefinition& row : footer)
        height += row.height;
    return height;
}

// The size is stored without orientation, so landscape swaps it: A4's 210 × 297 becomes 297 × 210.
QSizeF Layout::PageSizeMm() const
{
    const QSizeF size = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

// Names in order of first use: page objects before tables, a table's body lines before its footer,
// a condition before its item's text, each name listed once.
QStringList Layout::UsedNames() const
{
    QStringList names;
    auto add = [&names](const QStringList& more) {
        for (const QString& name : more) {
            if (!names.contains(name))
                names.append(name);
        }
    };
    for (const PageObject& object : objects) {
        add(object.condition.Names());
        add(object.text.Names());
        if (!object.variable.isEmpty())
            add({object.variable});
    }
    for (const TableObject& table : tables) {
        for (const auto* rows : {&table.rows, &table.footer}) {
            for (const RowDefinition& row : *rows) {
                add(row.condition.Names());
                for (const Column& column : row.columns) {
                    add(column.condition.Names());
                    add(column.text.Names());
                }
            }
        }
    }
    return names;
}

// kitLayoutNotFound when the path is no regular file, a folder included; kitNotALayout when the
// file cannot be opened, the bounds check refuses it or parsing fails; kitOK otherwise. error,
// when given, gets a sentence naming the path.
int ReadLayout(const QString& path, Layout& layout, QString* error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("The layout file %1 does not exist.").arg(path);
        return kitLayoutNotFound;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The layout file %1 cannot be read: %2").arg(path, file.errorString());
        return kitNotALayout;
    }
    const QByteArray bytes = file.readAll();
    // A non-empty answer from the bounds check is taken as the reason to refuse the bytes before
    // any parsing.
    if (const QString fault = Automation::XMLBeyondBounds(bytes); !fault.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not a report layout: %2.").arg(path, fault);
        return kitNotALayout;
    }
    QXmlStreamReader xml(bytes);
    Layout read;
    try {
        Reader reader(xml);
        reader.ReadRoot(read);
        // Reads on past </layout> so that a fault after it, such as broken markup, still refuses
        // the file.
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            reader.Fail(xml.errorString());
    } catch (const BadLayout& bad) {
        // When the stream found the XML not well formed, its own message and line replace the
        // reader's reason, which may only be a consequence of the broken markup.
        if (error) {
            *error = QStringLiteral("%1 is not a report layout: %2")
                         .arg(path, xml.hasError() && xml.error() == QXmlStreamReader::NotWellFormedError
                                        ? QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())
                                        : bad.reason);
        }
        return kitNotALayout;
    }
    // Only a complete read replaces the caller's layout; every failure above returns with it
    // unchanged.
    layout = std::move(read);
    return kitOK;
}

// Looks only at the file's start: true when the first element found is <layout>, with nothing
// beyond it checked, so ReadLayout may still refuse the file.
bool HoldsLayout(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // The root element comes after the prolog and the comments, within the file's first bytes.
    QXmlStreamReader xml(file.read(4096));
    // Stops at the first start element or at the end of those 4096 bytes, where the cut-off data
    // simply ends the loop.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    return xml.isStartElement() && xml.name() == QLatin1String("layout");
}

// Writes the page first, then every page object, then every table; since ReadRoot appends each
// kind in file order, reading the file back keeps both lists in order.
bool WriteLayout(const Layout& layout, const QString& path, QString* error)
{
    Automation::SafeFile file(path);
    if (!file.Open()) {
        if (error)
            *error = file.ErrorString();
        return false;
    }
    QXmlStreamWriter xml(file.Device());
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("layout"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));

    xml.writeStartElement(QStringLiteral("page"));
    // A size matching an entry of kNamedPapers is written by name; any other is written as its
    // width and height in millimetres, which ReadPage makes into an exact size again.
    QString paperName;
    for (const NamedPaper& paper : kNamedPapers) {
        if (layout.pageSize.id() == paper.id)
            paperName = QLatin1String(paper.name);
    }
    if (!paperName.isEmpty()) {
        xml.writeAttribute(QStringLiteral("size"), paperName);
    } else {
        // The size without orientation, which is written as its own attribute; PageSizeMm swaps
        // the two when the layout is used.
        const QSizeF size = layout.pageSize.size(QPageSize::Millimeter);
        xml.writeAttribute(QStringLiteral("width"), Number(size.width()));
        xml.writeAttribute(QStringLiteral("height"), Number(size.height()));
    }
    xml.writeAttribute(QStringLiteral("orientation"), layout.orientation == QPageLayout::Landscape
                                                          ? QStringLiteral("landscape")
                                                          : QStringLiteral("portrait"));
    xml.writeAttribute(QStringLiteral("left"), Number(layout.margins.left()));
    xml.writeAttribute(QStringLiteral("top"), Number(layout.margins.top()));
    xml.writeAttribute(QStringLiteral("right"), Number(layout.margins.right()));
    xml.writeAttribute(QStringLiteral("bottom"), Number(layout.margins.bottom()));
    xml.writeEndElement();

    for (const PageObject& object : layout.objects) {
        xml.writeStartElement(QLatin1String(ElementName(object.kind)));
        if (!object.name.isEmpty())
            xml.writeAttribute(QStringLiteral("name"), object.name);
        WriteRect(xml, object.rect);
        WriteCondition(xml, object.condition);
        switch (object.kind) {
        case ObjectKind::Text:
            WriteFont(xml, object.font);
            xml.writeAttribute(QStringLiteral("align"), AlignText(object.align));
            xml.writeCharacters(object.text.Source());
            break;
        case ObjectKind::Picture:
            // A picture with a file writes only the file, and the variable only when the file is
            // empty, so the file holds exactly one, as ReadObject requires.
            if (!object.file.isEmpty())
                xml.writeAttribute(QStringLiteral("file"), object.file);
            else
                xml.writeAttribute(QStringLiteral("variable"), object.variable);
            break;
        case ObjectKind::Drawing: xml.writeAttribute(QStringLiteral("variable"), object.variable); break;
        case ObjectKind::Line:
        case ObjectKind::Rectangle: xml.writeAttribute(QStringLiteral("pen"), Number(object.pen)); break;
        }
        xml.writeEndElement();
    }
    for (const TableObject& table : layout.tables) {
        xml.writeStartElement(QStringLiteral("table"));
        xml.writeAttribute(QStringLiteral("name"), table.name);
        WriteRect(xml, table.rect);
        for (const RowDefinition& row : table.rows)
            WriteRow(xml, row);
        if (!table.footer.empty()) {
            xml.writeStartElement(QStringLiteral("footer"));
            for (const RowDefinition& row : table.footer)
                WriteRow(xml, row);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Nothing is committed after a failed write; the old layout stays.
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("'%1' could not be written: %2").arg(path, file.Device()->errorString());
        return false;
    }
    if (!file.Commit()) {
        if (error)
            *error = file.ErrorString();
        return false;
    }
    return true;
}

} // namespace ReportKit
