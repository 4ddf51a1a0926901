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
    if (const QString fault = Automation::XMLBeyondBounds(bytes); !fault.isEmpty())
        Raise(number, source, what + fault + QLatin1Char('.'));

    XMLDocument document;
    std::vector<int> open; // the elements not yet ended, innermost last
    auto add = [&](XMLNode&& node) {
        const int index = int(document.m_nodes.size());
        document.m_nodes.push_back(std::move(node));
        document.m_nodes[size_t(open.back())].children.push_back(index);
        return index;
    };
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
                node.attributes.push_back({lastNames[size_t(i)], document.Keep(attributes[i].value())});
            }
            int index = 0;
            if (open.empty())
                document.m_nodes.push_back(std::move(node));
            else
                index = add(std::move(node));
            document.m_byName[lastElement].push_back(index);
            open.push_back(index);
            break;
        }
        case QXmlStreamReader::EndElement: open.pop_back(); break;
        case QXmlStreamReader::Characters:
            if (!open.empty() && !reader.isWhitespace())
                add({XMLNode::Text, QStringLiteral("#text"), {}, {}});
            break;
        case QXmlStreamReader::Comment:
            if (!open.empty())
                add({XMLNode::Comment, QStringLiteral("#comment"), {}, {}});
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!open.empty())
                add({XMLNode::ProcessingInstruction, reader.processingInstructionTarget().toString(), {}, {}});
            break;
        default: break;
        }
    }
    if (reader.hasError())
        Raise(number, source,
            what + reader.errorString()
                + QStringLiteral(" (line %1, column %2).").arg(reader.lineNumber()).arg(reader.columnNumber()));
    if (document.m_nodes.empty())
        Raise(number, source, what + QStringLiteral("the document has no root element."));
    return document;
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
