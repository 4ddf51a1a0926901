// How the import reads and names the rows of a document: plain decimals, keys, attributes by
// name, and the refusal every check raises.
#include "ImportXMLParts.h"

#include "EnumError.h"
#include "modImportFile.h"

#include <Automation/Error.h>
#include <Automation/QuotedValue.h>

#include <charconv>

using namespace Automation;

namespace VXDatabase::modImportXML::detail {

using modImportFile::WholeNumber;

QString UpdateSource()
{
    return ErrorSource(QStringLiteral("CDatabase"), QStringLiteral("UpdateDBFromXML"));
}

[[noreturn]] void Refuse(const QString& text)
{
    Raise(enumErrorImportXML, UpdateSource(), text);
}

// A plain decimal number as the writer spells it ("-12.5", "7"), read without the field's
// general conversion; anything else is left to the field.
std::optional<double> PlainDecimal(QStringView text)
{
    if (text.size() > 40)
        return std::nullopt;
    char ascii[41] = {};
    int n = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == 'E' || u == 'e' || u == '+'))
            return std::nullopt;
        ascii[n++] = char(u);
    }
    double value = 0;
    const auto [stop, error] = std::from_chars(ascii, ascii + n, value);
    if (n == 0 || error != std::errc() || stop != ascii + n)
        return std::nullopt;
    return value;
}

// How messages name a row of the document and one of its attributes: as the director knows the
// record, by its kind and its name where the row gives one, and where it stands in the document.
// The program's own documents are written on one line, so the name says more than the line.
QString ElementName(const QString& table, const XMLNode& row)
{
    struct Kind {
        const char* table;
        const char* word;
        const char* name; // the column that names the record, or none
    };
    static const Kind kinds[] = {
        {"tblPilot", "pilot", nullptr},
        {"tblTurnpoint", "turnpoint", "trnName"},
        {"tblGlider", "glider", "gliName"},
        {"tblTask", "task", "tasName"},
        {"tblResult", "result", nullptr},
        {"tblNation", "nation", "natName"},
        {"tblOrigin", "region", "oriRegion"},
        {"tblAttribute", "attribute", "attName"},
        {"tblAttributeValue", "attribute value", "avaValue"},
        {"tblPilotAttribute", "pilot's attribute value", nullptr},
        {"tblTaskTurnpoint", "turnpoint of a task", nullptr},
        {"tblCompetition", "competition", "comName"},
    };
    QString word = QStringLiteral("row of '%1'").arg(table);
    QString name;
    for (const Kind& kind : kinds)
        if (table.compare(QLatin1String(kind.table), Qt::CaseInsensitive) == 0) {
            word = QLatin1String(kind.word);
            if (kind.name)
                name = ColumnText(row, kind.name).trimmed();
            else if (qstrcmp(kind.table, "tblPilot") == 0)
                name = PilotNameInDocument(row);
            break;
        }
    const QString where = QStringLiteral("in line %1 of the document").arg(row.line);
    return name.isEmpty() ? QStringLiteral("The %1 %2").arg(word, where)
                          : QStringLiteral("The %1 '%2' %3").arg(word, QuoteBeginning(name), where);
}

QString ColumnText(const XMLNode& row, const char* column)
{
    const modXMLExchange::XMLAttribute* attribute = AttributeOf(row, column);
    return attribute ? attribute->value.toString() : QString();
}

QString PilotNameInDocument(const XMLNode& row)
{
    return (ColumnText(row, "pilFirstName") + QLatin1Char(' ') + ColumnText(row, "pilLastName")).trimmed();
}

QString FieldName(const modXMLExchange::XMLAttribute& attribute)
{
    return QStringLiteral("the field '%1' with the value '%2'").arg(attribute.name, QuoteBeginning(attribute.value));
}

// The lowest key a row of the table holds. The key of a formula's competition parameters is the
// formula's number, and a catalogue, which has no formula, keeps its row under 0; every other key
// is given out by the file from 1.
int32_t LowestKey(const QString& table)
{
    return table == QLatin1String("tblFormulaCompetition") ? 0 : 1;
}

const modXMLExchange::XMLAttribute* AttributeOf(const XMLNode& row, const char* name)
{
    // The fold takes one character to one, so a name of another length is passed over uncompared.
    const QLatin1StringView wanted(name);
    for (const modXMLExchange::XMLAttribute& attribute : row.attributes)
        if (attribute.name.size() == wanted.size() && attribute.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &attribute;
    return nullptr;
}

// The key a row's field refers to; none for an empty field. A text that is no whole number is
// refused, naming the row and the field.
std::optional<int32_t> KeyIn(const QString& table, const XMLNode& row, const modXMLExchange::XMLAttribute& field)
{
    const std::optional<int32_t> key = WholeNumber(field.value);
    if (!key && !field.value.isEmpty())
        Refuse(QStringLiteral("%1: the field '%2' holds '%3', which is no key.")
                   .arg(ElementName(table, row), field.name, QuoteBeginning(field.value)));
    return key;
}

} // namespace VXDatabase::modImportXML::detail
