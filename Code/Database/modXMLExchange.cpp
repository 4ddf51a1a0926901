// The exchange documents' shared parts: the table list of the whole-database document, reading a
// document whole, and writing one in memory before it replaces its file.
#include "modXMLExchange.h"

#include "modImportFile.h"

#include "modValues.h"

#include <Automation/Error.h>
#include <Automation/SafeFile.h>
#include <Automation/XMLBounds.h>

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

using namespace Automation;

namespace VXDatabase::modXMLExchange {

const std::vector<ExchangeTable>& DatabaseTables()
{
    static const std::vector<ExchangeTable> tables = {
        {"tblAttribute", {"attPk", "attName"}, {}},
        {"tblAttributeValue", {"avaPk", "attPk", "avaValue"}, {}},
        {"tblGeoDate",
            {"gedPk", "gedName", "gedEllipsoid", "gedDelta", "gedDelta1f", "gedDeltaX", "gedDeltaY", "gedDeltaZ"}, {}},
        {"tblNation", {"natPk", "natName", "natCode2", "natCode3", "natNumber"}, {}},
        // The region names follow the two columns the format has always had, so that readers
        // that know only those still find them first; converting a file keeps its regions.
        {"tblOrigin", {"oriPk", "natPk", "oriRegion", "oriRegionShort"}, {}},
        {"tblTurnpoint",
            {"trnPk", "trnName", "trnID", "trnPositionType", "trnPositionLatitudeDecimal",
                "trnPositionLatitudeDirection", "trnPositionLongitudeDecimal", "trnPositionLongitudeDirection",
                "trnPositionEastings", "trnPositionNorthings", "trnPositionAltitude", "trnPositionMapZone", "geoPk",
                "oriPk"},
            {"trnPositionEastings", "trnPositionNorthings", "trnPositionMapZone"}},
        {"tblManufacturer", {"manPk", "manName"}, {}},
        {"tblGlider", {"gliPk", "gliName", "gliFAIClass", "manPk"}, {}},
        {"tblReportString", {"rstPk", "rstCategory", "rstText"}, {}},
        {"tblFormulaCompetition", {"forPk", "forParameter"}, {}},
        {"tblCompetition",
            {"comPk", "comName", "comLocation", "comDateFrom", "comDateTo", "comFAIClass", "comSponsor",
                "comSponsorGraphic", "comRange", "comMeetDirName", "comMeetDirAddress1", "comMeetDirAddress2",
                "comMeetDirCountry", "comMeetDirZipCity", "comMeetDirPhone", "comMeetDirMobile", "comMeetDirEMail",
                "comComment", "attPk1", "attPk2", "attPk3", "attPk4", "comFinished", "comFormulaID",
                "comCatalogDatabase", "comPilotBirthdate", "comPilotNation", "comPilotRegion", "comPilotSign",
                "comPilotGlider", "comPilotSponsor", "comPilotRank", "comPilotID"},
            {"comLocation", "comSponsor", "comSponsorGraphic", "comRange", "comMeetDirName", "comMeetDirAddress1",
                "comMeetDirAddress2", "comMeetDirCountry", "comMeetDirZipCity", "comMeetDirPhone", "comMeetDirMobile",
                "comMeetDirEMail", "comComment", "attPk1", "attPk2", "attPk3", "attPk4"}},
        {"tblPilot",
            {"pilPk", "pilIDGlobal", "pilFirstName", "pilLastName", "pilSex", "pilBirthday", "pilNumber", "gliPk",
                "oriPk", "pilSponsor", "pilRank", "pilAddress1", "pilAddress2", "pilAddressZIPCity",
                "pilAddressCountry", "pilAddressPhone", "pilAddressEMail", "pilAddressMobile", "pilComment", "avaPk1",
                "avaPk2", "avaPk3", "avaPk4", "pilCompetitionScore", "pilCompetitionPlace", "pilTaskPlaceSum"},
            {"pilBirthday", "pilNumber", "gliPk", "oriPk", "pilSponsor", "pilRank", "avaPk1", "avaPk2", "avaPk3",
                "avaPk4", "pilCompetitionScore", "pilCompetitionPlace", "pilTaskPlaceSum"}},
        {"tblPilotAttribute", {"patPk", "pilPk", "avaPk"}, {}},
        {"tblFormulaTask", {"fotPk", "fotFormulaID", "tasPk", "fotParameter"}, {}},
        {"tblResult",
            {"resPk", "pilPk", "tasPk", "resStatus", "resTurnpointsReached", "resPositionType",
                "resPositionLatitudeDecimal", "resPositionLatitudeDirection", "resPositionLatitudeDegree",
                "resPositionLatitudeMinute", "resPositionLatitudeSecond", "resPositionLongitudeDecimal",
                "resPositionLongitudeDirection", "resPositionLongitudeDegree", "resPositionLongitudeMinute",
                "resPositionLongitudeSecond", "resPositionEastings", "resPositionNorthings", "resPositionCirceled",
                "resPositionAbsolute", "resPositionMapZone", "geoPk", "resSSTime", "resESTime", "resEstimated",
                "resPenaltyValue", "resPenaltyType", "resPenaltyValueAbsolute", "resComment", "resDirectScore",
                "resDirectPlace", "resTime", "resSpeed", "resDistance", "resDistanceReal", "resReachedES",
                "resArrivalScore", "resDepartureScore", "resSpeedScore", "resDistanceScore", "resScore",
                "resCommentCompute", "resPlaceES", "resPlace"},
            {"resPositionLatitudeDecimal", "resPositionLatitudeDirection", "resPositionLatitudeDegree",
                "resPositionLatitudeMinute", "resPositionLatitudeSecond", "resPositionLongitudeDecimal",
                "resPositionLongitudeDirection", "resPositionLongitudeDegree", "resPositionLongitudeMinute",
                "resPositionLongitudeSecond", "resPositionEastings", "resPositionNorthings", "resPositionCirceled",
                "resPositionAbsolute", "resPositionMapZone", "geoPk", "resSSTime", "resESTime", "resEstimated",
                "resPenaltyValue", "resDirectScore", "resTime", "resArrivalScore", "resDepartureScore", "resSpeedScore",
                "resScore"}},
        {"tblTask",
            {"tasPk", "tasDate", "tasName", "tasResultsType", "tasStartType", "tasTaskType", "tasPositionType",
                "tasDistance", "tasSSDistance", "tasSSOpen", "tasSSClose", "tasESClose", "tasNeedsComputing",
                "tasLastPilotFilter", "tasTopScore", "tasTopSpeed", "tasTopDistance", "tasPilotsLaunched",
                "tasPilotsTotal", "tasPilotsGoal", "tasPilotsES", "tasPilotsLO", "tasRankWeight",
                "tasRankInternational"},
            {"tasPilotsTotal"}},
        {"tblTaskTurnpoint",
            {"ttpPk", "tasPk", "trnPk", "ttpNr", "ttpNrText", "ttpTimeGateType", "ttpDistanceDiff", "ttpDistanceTotal",
                "ttpCircle"},
            {"ttpCircle"}},
        {"tblTeamScoring", {"temPk", "temWhereClause", "temName", "temPlace", "temScore", "temTaskPlaceSum"}, {}},
    };
    return tables;
}

const ExchangeTable* DatabaseTable(const QString& name)
{
    for (const ExchangeTable& table : DatabaseTables())
        if (table.name == name)
            return &table;
    return nullptr;
}

QStringView XMLDocument::Keep(QStringView text)
{
    constexpr qsizetype kBlock = 1 << 20;
    if (m_blocks.empty() || m_blocks.back().size() + text.size() > m_blocks.back().capacity()) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlock, text.size()));
    }
    QString& block = m_blocks.back();
    const qsizetype start = block.size();
    block.append(text);
    return QStringView(block).mid(start, text.size());
}

XMLDocument XMLDocument::Load(const QString& path, int32_t number, const QString& source)
{
    const QString what = QStringLiteral("Cannot read the document '") + path + QStringLiteral("': ");
    const QByteArray bytes = modImportFile::ReadImportFile(path, number, source);
    // A document the plain reader takes keeps within the bounds: it declares no entity, and the
    // reader takes no element of more attributes than the bound.
    XMLDocument plain;
    if (plain.ReadPlain(bytes))
        return plain;
    if (const QString fault = Automation::XMLBeyondBounds(bytes); !fault.isEmpty())
        Raise(number, source, what + fault + QLatin1Char('.'));
    return Read(bytes, number, source, what, Reader::General);
}

XMLDocument XMLDocument::Read(const QByteArray& bytes, int32_t number, const QString& source, const QString& what,
                              Reader reader)
{
    // The plain reader takes only what it reads exactly as the general reader does; at the
    // first thing it does not know, the general reader reads the document from its beginning.
    if (reader != Reader::General) {
        XMLDocument plain;
        if (plain.ReadPlain(bytes))
            return plain;
        if (reader == Reader::Plain)
            Raise(number, source, what + QStringLiteral("the document is not of the form the program writes."));
    }
    XMLDocument document;
    document.ReadGeneral(bytes, number, source, what);
    return document;
}

void XMLDocument::Add(XMLNode&& node, const std::vector<int>& open)
{
    const int index = int(m_nodes.size());
    m_nodes.push_back(std::move(node));
    if (!open.empty())
        m_nodes[size_t(open.back())].children.push_back(index);
}

namespace {

bool IsNameStart(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsNameCharacter(char16_t c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The text of an attribute value with its references replaced; none for a reference the plain
// reader leaves to the general one.
std::optional<QString> Unescaped(QStringView value)
{
    static const struct {
        QStringView name;
        char16_t character;
    } kNamed[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'&') {
            text.append(value[i]);
            continue;
        }
        const qsizetype stop = value.indexOf(u';', i + 1);
        if (stop < 0 || stop - i > 12)
            return std::nullopt;
        const QStringView name = value.sliced(i + 1, stop - i - 1);
        i = stop;
        if (name.startsWith(u'#')) {
            const bool hex = name.startsWith(u"#x");
            const QStringView digits = name.sliced(hex ? 2 : 1);
            char32_t code = 0;
            for (QChar digit : digits) {
                const char16_t c = digit.unicode();
                const int d = c >= u'0' && c <= u'9'           ? c - u'0'
                    : hex && c >= u'a' && c <= u'f'            ? c - u'a' + 10
                    : hex && c >= u'A' && c <= u'F'            ? c - u'A' + 10
                                                               : -1;
                if (d < 0 || digits.size() > 8)
                    return std::nullopt;
                code = code * (hex ? 16 : 10) + char32_t(d);
            }
            // The characters XML carries; any other reference is a fault the general reader names.
            const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
                || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
            if (digits.isEmpty() || !allowed)
                return std::nullopt;
            text.append(QChar::fromUcs4(code));
            continue;
        }
        const auto named = std::find_if(std::begin(kNamed), std::end(kNamed), [&](const auto& n) { return n.name == name; });
        if (named == std::end(kNamed))
            return std::nullopt;
        text.append(QChar(named->character));
    }
    return text;
}

} // namespace

// The form the program writes its documents in, read straight from the text: UTF-8 without a
// byte order mark, declaration, document type, comment, processing instruction, character data or
// text other than blanks between the elements; lines broken by LF alone; names of ASCII letters,
// digits, '_', '-' and '.'; values of characters other than controls and U+FFFD to U+FFFF, with the
// five named references and character references. The nodes, names, values and lines are those the
// general reader gives. False, with the document left to be read again, at anything else,
// a fault of the document or an element past the bound of attributes too: its message is the
// general reader's or the bounds'.
bool XMLDocument::ReadPlain(const QByteArray& bytes)
{
    if (!bytes.startsWith('<') || bytes.contains('\r'))
        return false;
    m_text = QString::fromUtf8(bytes);
    const char16_t* p = reinterpret_cast<const char16_t*>(m_text.constData());
    const char16_t* const end = p + m_text.size();
    qint64 line = 1;
    const auto skipBlanks = [&] {
        const char16_t* from = p;
        for (; p < end && IsBlank(*p); ++p)
            line += *p == u'\n';
        return p > from;
    };
    const auto name = [&]() -> QStringView {
        const char16_t* from = p;
        if (p >= end || !IsNameStart(*p))
            return {};
        while (p < end && IsNameCharacter(*p))
            ++p;
        return QStringView(from, p);
    };
    std::vector<int> open; // the elements not yet ended, innermost last
    // Rows of one table repeat the names of the row before; sharing them saves a copy of every
    // name of every row, and the names found distinct are not compared again.
    QString lastElement;
    std::vector<int>* lastElements = nullptr;
    std::vector<QString> lastNames;
    size_t distinctNames = 0; // the first of lastNames known to differ from each other
    size_t attributesBefore = 0; // of the element before
    bool ended = false;       // the root element ended
    while (p < end) {
        if (skipBlanks())
            continue;
        if (*p != u'<' || ++p >= end)
            return false;
        if (*p == u'/') {
            ++p;
            const QStringView ending = name();
            if (open.empty() || ending.isEmpty() || ending != m_nodes[size_t(open.back())].name)
                return false;
            skipBlanks();
            if (p >= end || *p != u'>')
                return false;
            ++p;
            open.pop_back();
            ended = open.empty();
            continue;
        }
        const QStringView element = name();
        if (ended || element.isEmpty())
            return false;
        XMLNode node;
        if (element != lastElement || !lastElements) {
            lastElement = element.toString();
            lastElements = &m_byName[lastElement];
        }
        node.name = lastElement;
        node.attributes.reserve(attributesBefore);
        bool empty = false; // <element/>
        size_t same = 0;    // how many of the names are those of the element before
        for (;;) {
            const bool blank = skipBlanks();
            if (p >= end)
                return false;
            if (*p == u'>' || *p == u'/') {
                empty = *p == u'/';
                if (empty && (++p >= end || *p != u'>'))
                    return false;
                ++p;
                break;
            }
            const QStringView attribute = name();
            if (!blank || attribute.isEmpty() || node.attributes.size() >= size_t(Automation::kMaxXMLAttributes))
                return false;
            skipBlanks();
            if (p >= end || *p != u'=')
                return false;
            ++p;
            skipBlanks();
            if (p >= end || (*p != u'"' && *p != u'\''))
                return false;
            const char16_t quote = *p++;
            const char16_t* from = p;
            bool references = false;
            for (; p < end && *p != quote; ++p) {
                const char16_t c = *p;
                // A blank or line break in a value is read as a space, a '<' is a fault: the
                // general reader's to read or name.
                if (c < 0x20 || c == u'<' || c >= 0xFFFD)
                    return false;
                references = references || c == u'&';
            }
            if (p >= end)
                return false;
            const QStringView raw(from, p);
            ++p;
            QStringView value = raw;
            if (references) {
                const std::optional<QString> text = Unescaped(raw);
                if (!text)
                    return false;
                value = Keep(*text);
            }
            const size_t i = node.attributes.size();
            if (i >= lastNames.size())
                lastNames.emplace_back();
            if (lastNames[i] != attribute) {
                lastNames[i] = attribute.toString();
                distinctNames = std::min(distinctNames, i);
            } else if (same == i) {
                ++same;
            }
            node.attributes.push_back({lastNames[i], value});
        }
        // Two values of one name are a fault; the names of the element before were found distinct.
        const size_t count = node.attributes.size();
        attributesBefore = count;
        if (same < count || distinctNames < count) {
            for (size_t i = 1; i < count; ++i)
                for (size_t j = 0; j < i; ++j)
                    if (node.attributes[i].name == node.attributes[j].name)
                        return false;
            distinctNames = count;
        }
        node.line = line;
        const int index = int(m_nodes.size());
        if (open.empty() && index > 0)
            return false;
        Add(std::move(node), open);
        lastElements->push_back(index);
        if (empty)
            ended = open.empty();
        else
            open.push_back(index);
    }
    return ended && !m_nodes.empty();
}

void XMLDocument::ReadGeneral(const QByteArray& bytes, int32_t number, const QString& source, const QString& what)
{
    std::vector<int> open; // the elements not yet ended, innermost last
    // Rows of one table repeat the names of the row before; sharing them saves a copy of every
    // name of every row.
    QString lastElement;
    std::vector<QString> lastNames;
    QXmlStreamReader reader(bytes);
    // Names are taken as written: a prefixed attribute names no column.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            XMLNode node;
            node.line = reader.lineNumber();
            if (reader.qualifiedName() != lastElement)
                lastElement = reader.qualifiedName().toString();
            node.name = lastElement;
            const QXmlStreamAttributes attributes = reader.attributes();
            node.attributes.reserve(size_t(attributes.size()));
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                const QStringView name = attributes[i].qualifiedName();
                if (size_t(i) >= lastNames.size())
                    lastNames.emplace_back();
                if (lastNames[size_t(i)] != name)
                    lastNames[size_t(i)] = name.toString();
                node.attributes.push_back({lastNames[size_t(i)], Keep(attributes[i].value())});
            }
            const int index = int(m_nodes.size());
            Add(std::move(node), open);
            m_byName[lastElement].push_back(index);
            open.push_back(index);
            break;
        }
        case QXmlStreamReader::EndElement: open.pop_back(); break;
        case QXmlStreamReader::Characters:
            if (!open.empty() && !reader.isWhitespace())
                Add({XMLNode::Text, QStringLiteral("#text"), {}, {}}, open);
            break;
        case QXmlStreamReader::Comment:
            if (!open.empty())
                Add({XMLNode::Comment, QStringLiteral("#comment"), {}, {}}, open);
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!open.empty())
                Add({XMLNode::ProcessingInstruction, reader.processingInstructionTarget().toString(), {}, {}}, open);
            break;
        default: break;
        }
    }
    if (reader.hasError())
        Raise(number, source,
            what + reader.errorString()
                + QStringLiteral(" (line %1, column %2).").arg(reader.lineNumber()).arg(reader.columnNumber()));
    if (m_nodes.empty())
        Raise(number, source, what + QStringLiteral("the document has no root element."));
}

const std::vector<int>& XMLDocument::ElementsByTagName(const QString& name) const
{
    static const std::vector<int> none;
    const auto found = m_byName.constFind(name);
    return found == m_byName.constEnd() ? none : *found;
}

XMLWriter::XMLWriter() : m_stream(&m_buffer)
{
    // One element a line, without indentation: a refusal of a row read back names its line, and
    // the line tells the director which row it is. Whitespace between elements is no node to any
    // reader of the format.
    m_stream.setAutoFormatting(true);
    m_stream.setAutoFormattingIndent(0);
}

void XMLWriter::Save(const QString& path, const QString& source)
{
    // The stream leaves out what XML cannot carry and only flags it; a document that silently
    // lost characters of a value must not replace the file.
    if (m_stream.hasError())
        Raise(errInvalidProcedureCall, source,
            QStringLiteral("A value holds a character that an XML document cannot carry, such as a control "
                           "character; '")
                + path + QStringLiteral("' was not written."));
    // The stream breaks the line before every element, the root's too: the document begins with
    // its root.
    if (m_buffer.startsWith('\n'))
        m_buffer.remove(0, 1);
    // Written whole beside the old file and only then put in its place; never over a database.
    QString why;
    if (!Automation::WriteFileWhole(path, m_buffer, &why))
        Raise(errPathFileAccess, source, QStringLiteral("Cannot write '") + path + QStringLiteral("': ") + why + QLatin1Char('.'));
}

void SetAttributeFromField(XMLWriter& writer, const QString& name, const Dao::Field& field)
{
    SetAttributeFromValue(writer, name, field.Value());
}

void SetAttributeFromValue(XMLWriter& writer, const QString& name, const Variant& value)
{
    if (value.IsNull())
        return;
    try {
        writer.Attribute(name, modTools::ValueToXMLText(value));
    } catch (...) {
        modImportFile::RaiseAt(QStringLiteral("The field '%1'").arg(name));
    }
}

QString PlainText(const Variant& value)
{
    return value.IsNull() ? QString() : CStr(value);
}

} // namespace VXDatabase::modXMLExchange
