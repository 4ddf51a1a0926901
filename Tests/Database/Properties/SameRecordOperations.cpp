#include "SameRecordOperations.h"

#include "../Exchange/ExchangeFixture.h"

#include <NaturalKey.h>

#include <QFile>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <sstream>

using namespace Automation;
using namespace VXDatabase;

namespace Competitions {

namespace {

// A scratch folder with files made from the template, and the fixture's ways of reading them.
class Scratch : public ExchangeFixture {
public:
    using ExchangeFixture::FilePath;
    using ExchangeFixture::NewFile;
    using ExchangeFixture::TableDump;
    using ExchangeFixture::Value;
    using ExchangeFixture::WriteFile;
    void TestBody() override {}

    // A new file holding the competition as the handlers store it.
    std::unique_ptr<CDatabase> Filled(const Competition& competition, const QString& name)
    {
        return Filled([&](CDatabase& db) { Competitions::Fill(db, competition); }, name);
    }

    std::unique_ptr<CDatabase> Filled(const Filler& fill, const QString& name,
                                      int32_t type = enumFileCompetition)
    {
        std::unique_ptr<CDatabase> db = NewFile(name, type);
        fill(*db);
        return db;
    }

    QString Export(CDatabase& db, bool asStored)
    {
        const QString path = FilePath(QStringLiteral("export.xml"));
        db.ExportDB(path, enumDB4, enumExportXML, nullptr, asStored);
        return path;
    }
};

std::string Said(const QString& text)
{
    return text.toStdString();
}

// What differs between the records expected and those found, by key; empty when nothing.
template <typename Record>
std::string Differences(const char* what, const std::map<int32_t, Record>& expected,
                        const std::map<int32_t, Record>& actual)
{
    std::ostringstream out;
    for (const auto& [key, record] : expected) {
        const auto found = actual.find(key);
        if (found == actual.end())
            out << what << ' ' << key << " is gone: " << record << '\n';
        else if (!(found->second == record))
            out << what << ' ' << key << " is " << found->second << "\n  instead of " << record << '\n';
    }
    for (const auto& [key, record] : actual)
        if (!expected.count(key))
            out << what << ' ' << key << " was added: " << record << '\n';
    return out.str();
}

// The dump without the engine's own bookkeeping (the counters of the tables' keys), which is no
// record of the file.
QString RecordDump(const CDatabase& db)
{
    QString dump = Scratch::TableDump(db);
    for (qsizetype start; (start = dump.indexOf(QLatin1String("[sqlite_"))) >= 0;) {
        const qsizetype end = dump.indexOf(QLatin1String("\n["), start);
        dump.remove(start, end < 0 ? dump.size() - start : end + 1 - start);
    }
    return dump;
}

// The lines of one dump that the other lacks, a few of each.
std::string DumpDifferences(const QString& before, const QString& after)
{
    const QStringList a = before.split(QLatin1Char('\n'));
    const QStringList b = after.split(QLatin1Char('\n'));
    const QSet<QString> inA(a.begin(), a.end()), inB(b.begin(), b.end());
    std::ostringstream out;
    int shown = 0;
    for (const QString& line : a)
        if (!inB.contains(line) && shown++ < 6)
            out << "before: " << Said(line) << '\n';
    shown = 0;
    for (const QString& line : b)
        if (!inA.contains(line) && shown++ < 6)
            out << "after:  " << Said(line) << '\n';
    return out.str();
}

std::string SaveFaults(CDatabase& db)
{
    const QStringList faults = SoundFiles::Faults(db);
    return faults.isEmpty() ? std::string() : "the file is not sound: " + Said(faults.join(QStringLiteral("; ")));
}

// A refusal of the operation as a fault, naming it.
template <typename Operation> std::string Refused(const char* what, Operation operation)
{
    try {
        operation();
    } catch (const Error& e) {
        return std::string(what) + " refused: " + Said(e.Description());
    }
    return std::string();
}

// Runs the import, then holds the file's pilots to those expected and saves every record again.
template <typename Import>
std::string ImportedPilots(const char* what, CDatabase& db, const std::map<int32_t, PilotRecord>& expected,
                           Import import)
{
    std::string fault = Refused(what, import);
    if (fault.empty())
        fault = Differences("pilot", expected, Pilots(db));
    return fault.empty() ? SaveFaults(db) : fault;
}

std::map<int32_t, PilotRecord> SpelledOut(std::map<int32_t, PilotRecord> pilots)
{
    for (auto& [key, p] : pilots) {
        for (QString* text : {&p.first, &p.last, &p.id, &p.comment, &p.region})
            *text = modTools::SpelledOut(*text);
        if (p.resultComment.IsString())
            p.resultComment = Variant(modTools::SpelledOut(p.resultComment.StringValue()));
    }
    return pilots;
}

std::map<int32_t, TurnpointRecord> SpelledOut(std::map<int32_t, TurnpointRecord> turnpoints)
{
    for (auto& [key, t] : turnpoints)
        for (QString* text : {&t.name, &t.id, &t.region})
            *text = modTools::SpelledOut(*text);
    return turnpoints;
}

// The indexes 0 .. count-1 in the order of their sort keys, ties in their own order.
std::vector<size_t> InOrder(const std::vector<int>& keys, size_t count)
{
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys.at(a) < keys.at(b); });
    return order;
}

QString Attribute(const char* name, const QString& value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value.toHtmlEscaped());
}

// The index into Regions() of a record's region as read back; -1 for none, or for the
// waypoint import's region of no nation.
int RegionOf(const QString& region)
{
    for (size_t r = 0; r < Regions().size(); ++r)
        if (region == QLatin1String(Regions()[r].first) + QLatin1Char(' ') + QString::fromUtf8(Regions()[r].second))
            return int(r);
    return -1;
}

Filler Filling(const Competition& competition)
{
    return [competition](CDatabase& db) { Fill(db, competition); };
}

// The file's own export read back changes nothing in it, and every record can be saved.
std::string ReadBackUnchanged(Scratch& scratch, CDatabase& db, bool asStored)
{
    const std::map<int32_t, PilotRecord> pilots = Pilots(db);
    const std::map<int32_t, TurnpointRecord> turnpoints = Turnpoints(db);
    // The first export gives the file its ID; reading the export back changes nothing.
    const QString document = scratch.Export(db, asStored);
    const QString dump = RecordDump(db);
    std::string fault = Refused("the file's own export", [&] { db.ImportDBFromXML(document, nullptr); });
    if (fault.empty())
        fault = Differences("pilot", pilots, Pilots(db)) + Differences("turnpoint", turnpoints, Turnpoints(db));
    if (fault.empty() && RecordDump(db) != dump)
        fault = "the tables changed:\n" + DumpDifferences(dump, RecordDump(db));
    return fault.empty() ? SaveFaults(db) : fault;
}

} // namespace

std::string OwnExportReadBack(const Competition& competition, bool asStored)
{
    return OwnExportReadBack(Filling(competition), asStored);
}

std::string NewFileFromExport(const Competition& competition, bool asStored)
{
    return NewFileFromExport(Filling(competition), asStored);
}

std::string OwnExportReadBack(const Filler& fill, bool asStored)
{
    Scratch scratch;
    return ReadBackUnchanged(scratch, *scratch.Filled(fill, QStringLiteral("c.mdb")), asStored);
}

std::string NewFileFromExport(const Filler& fill, bool asStored)
{
    Scratch scratch;
    std::unique_ptr<CDatabase> db = scratch.Filled(fill, QStringLiteral("c.mdb"));
    const QString document = scratch.Export(*db, asStored);
    std::unique_ptr<CDatabase> copy = scratch.NewFile(QStringLiteral("copy.mdb"));
    std::string fault = Refused("the export into a new file", [&] { copy->ImportDBFromXML(document, nullptr); });
    if (!fault.empty())
        return fault;
    // The new file holds what the document spells.
    fault = asStored ? Differences("pilot", Pilots(*db), Pilots(*copy))
                           + Differences("turnpoint", Turnpoints(*db), Turnpoints(*copy))
                     : Differences("pilot", SpelledOut(Pilots(*db)), SpelledOut(Pilots(*copy)))
                           + Differences("turnpoint", SpelledOut(Turnpoints(*db)), SpelledOut(Turnpoints(*copy)));
    return fault.empty() ? SaveFaults(*copy) : fault;
}

std::string ImportDayTwoList(const Competition& competition, const DayTwoList& list)
{
    Scratch scratch;
    std::unique_ptr<CDatabase> db = scratch.Filled(competition, QStringLiteral("c.mdb"));
    const std::map<int32_t, PilotRecord> before = Pilots(*db);
    std::vector<std::pair<int32_t, PilotRecord>> stored(before.begin(), before.end());

    // The numbers handed round among the pilots that hold one.
    std::vector<size_t> numbered;
    for (size_t i = 0; i < stored.size(); ++i)
        if (!stored[i].second.number.IsNull())
            numbered.push_back(i);
    std::vector<int> numberKeys;
    for (size_t i : numbered)
        numberKeys.push_back(list.numbers.at(i));
    const std::vector<size_t> handed = InOrder(numberKeys, numbered.size());
    std::map<int32_t, PilotRecord> expected = before;
    for (size_t k = 0; k < numbered.size(); ++k)
        expected[stored[numbered[k]].first].number = stored[numbered[handed[k]]].second.number;

    QString rows;
    for (size_t i : InOrder(list.order, stored.size())) {
        const PilotRecord& p = stored[i].second;
        // Only an ID both hold makes a pilot of another name the same.
        const int last = list.last.at(i) == Renamed && p.id.isEmpty() ? AsStored : list.last.at(i);
        if (last == Renamed)
            expected[stored[i].first].last = Spelled(p.last, Renamed);
        QString row = QStringLiteral("<tblPilot") + Attribute("pilPk", QString::number(700 + i))
                      + Attribute("pilFirstName", Spelled(p.first, list.first.at(i)))
                      + Attribute("pilLastName", Spelled(p.last, last));
        if (!p.id.isEmpty())
            row += Attribute("pilIDGlobal", Spelled(p.id, list.id.at(i)));
        if (!p.comment.isEmpty())
            row += Attribute("pilComment", Spelled(p.comment, list.comment.at(i)));
        const Variant number = expected[stored[i].first].number;
        if (!number.IsNull())
            row += Attribute("pilNumber", CStr(number));
        rows += row + QStringLiteral("/>");
    }
    const QString path = scratch.FilePath(QStringLiteral("day2.xml"));
    Scratch::WriteFile(path,
                       (QStringLiteral("<VEXAL><tblPilot>") + rows + QStringLiteral("</tblPilot></VEXAL>")).toUtf8());
    return ImportedPilots("the day-2 list", *db, expected, [&] { db->ImportPilotsFromXML(path, nullptr); });
}

std::string ImportDayTwoText(const Competition& competition, const DayTwoList& list)
{
    Scratch scratch;
    std::unique_ptr<CDatabase> db = scratch.Filled(competition, QStringLiteral("c.mdb"));
    const std::map<int32_t, PilotRecord> before = Pilots(*db);
    const std::vector<std::pair<int32_t, PilotRecord>> stored(before.begin(), before.end());
    QString text = QStringLiteral("[Vexal-Import]\r\nVersion=3\r\n");
    for (size_t i : InOrder(list.order, stored.size())) {
        const PilotRecord& p = stored[i].second;
        // Only an ID both hold makes a pilot of another name the same; the text import finds
        // him and writes nothing of his.
        const int last = list.last.at(i) == Renamed && p.id.isEmpty() ? AsStored : list.last.at(i);
        text += QStringLiteral("[doPilot-%1]\r\npilFirstName=%2\r\npilLastName=%3\r\n")
                    .arg(i + 1)
                    .arg(Spelled(p.first, list.first.at(i)), Spelled(p.last, last));
        if (!p.id.isEmpty())
            text += QStringLiteral("pilIDGlobal=%1\r\n").arg(Spelled(p.id, list.id.at(i)));
        if (!p.number.IsNull())
            text += QStringLiteral("pilNumber=%1\r\n").arg(CStr(p.number));
    }
    const QString path = scratch.FilePath(QStringLiteral("day2.txt"));
    Scratch::WriteFile(path, text.toUtf8());
    ProgressDouble progress;
    return ImportedPilots("the day-2 text", *db, before, [&] {
        db->ImportFromIniText(path, scratch.FilePath(QStringLiteral("import.log")), progress);
    });
}

std::string PasteFromAnotherFile(const Competition& competition, const Paste& paste)
{
    Scratch scratch;
    std::unique_ptr<CDatabase> target = scratch.Filled(competition, QStringLiteral("target.mdb"));
    const std::map<int32_t, PilotRecord> pilots = Pilots(*target);
    const std::map<int32_t, TurnpointRecord> turnpoints = Turnpoints(*target);

    // The other file: the file's own records as another file spells them, then the others.
    Competition other;
    size_t i = 0;
    for (const auto& [key, p] : pilots) {
        other.pilots.push_back({Spelled(p.first, paste.pilots.at(i)).toStdString(),
                                Spelled(p.last, paste.pilots.at(i)).toStdString(), p.id.toStdString(),
                                p.comment.toStdString(), p.number.IsNull() ? 0 : CLng(p.number), RegionOf(p.region)});
        ++i;
    }
    i = 0;
    for (const auto& [key, t] : turnpoints) {
        other.turnpoints.push_back({Spelled(t.name, paste.turnpoints.at(i)).toStdString(), t.id.toStdString(),
                                    RegionOf(t.region)});
        ++i;
    }
    other.pilots.insert(other.pilots.end(), paste.others.pilots.begin(), paste.others.pilots.end());
    other.turnpoints.insert(other.turnpoints.end(), paste.others.turnpoints.begin(), paste.others.turnpoints.end());
    QList<int32_t> pilotKeys, turnpointKeys;
    {
        std::unique_ptr<CDatabase> source = scratch.Filled(other, QStringLiteral("source.mdb"));
        for (const auto& pilot : Pilots(*source))
            pilotKeys << pilot.first;
        for (const auto& turnpoint : Turnpoints(*source))
            turnpointKeys << turnpoint.first;
        source->CloseDB();
    }
    const QStringList messages{"number %s %s", "id %s %s", "turnpoint %s %s"};
    const QString source = scratch.FilePath(QStringLiteral("source.mdb"));
    std::string fault = Refused("the paste", [&] {
        target->InsertDataObjectsFrom(QStringLiteral("doPilot"), source, pilotKeys, nullptr, nullptr, messages);
        target->InsertDataObjectsFrom(QStringLiteral("doTurnpoint"), source, turnpointKeys, nullptr, nullptr, messages);
    });
    if (!fault.empty())
        return fault;
    // Without a question answered, the file keeps every record it held as it held it.
    std::map<int32_t, PilotRecord> pilotsAfter = Pilots(*target);
    std::map<int32_t, TurnpointRecord> turnpointsAfter = Turnpoints(*target);
    std::erase_if(pilotsAfter, [&](const auto& p) { return !pilots.count(p.first); });
    std::erase_if(turnpointsAfter, [&](const auto& t) { return !turnpoints.count(t.first); });
    fault = Differences("pilot", pilots, pilotsAfter) + Differences("turnpoint", turnpoints, turnpointsAfter);
    return fault.empty() ? SaveFaults(*target) : fault;
}

namespace {

// A stored turnpoint as the waypoint import weighs it.
struct StoredTurnpoint {
    int32_t key;
    QString name, id, type;
    int32_t origin; // 0: none
};

// What a file of the given names does to the stored turnpoints, worked out from the rule alone:
// a line is the turnpoint holding its name as ID, wherever it lies; else the turnpoint of the
// import's region (key 1) and of "GEO" whose name folds like it, of the ID agreeing where both
// hold one, else of another ID when it is the only one; else the one turnpoint of any region and
// position type whose name folds like it. Empty, with refused set, when two lines name one
// turnpoint, a line fits two, or the turnpoint it names would become the same as another.
std::vector<int32_t> MatchedTurnpoints(const std::vector<StoredTurnpoint>& stored, const QStringList& names,
                                       std::string& refused)
{
    const auto fold = [](const QString& text) { return NaturalKey::FoldedText(text); };
    // The stored turnpoint of the origin and "GEO" whose name folds like wanted and whose ID
    // agrees (anyID: or differs), other than but; 0 for none.
    const auto sameRecord = [&](const QString& wanted, int32_t origin, bool anyID, int32_t but) {
        int32_t found = 0;
        int strongest = -1;
        for (const StoredTurnpoint& t : stored) {
            const QString id = fold(t.id);
            const int strength = id.isEmpty() ? 0 : id == wanted ? 1 : anyID ? 0 : -1;
            if (t.key != but && t.origin == origin && t.type == QLatin1String("GEO") && fold(t.name) == wanted
                && strength > strongest) {
                found = t.key;
                strongest = strength;
            }
        }
        return found;
    };
    std::vector<int32_t> matched; // the key of each line's turnpoint, 0: a new one
    QSet<QString> targets;
    for (const QString& name : names) {
        const QString wanted = fold(name);
        int32_t holder = 0, origin = 1;
        for (const StoredTurnpoint& t : stored)
            if (!holder && !wanted.isEmpty() && fold(t.id) == wanted) {
                holder = t.key;
                origin = t.origin;
            }
        int32_t named = sameRecord(wanted, 1, false, 0);
        if (!named && !wanted.isEmpty()) {
            named = sameRecord(wanted, 1, true, 0);
            if (named && !holder && sameRecord(wanted, 1, true, named))
                refused = "the waypoint " + Said(name) + " fits two turnpoints";
        }
        if (named && holder && named != holder)
            refused = "the waypoint " + Said(name) + " is named like one turnpoint, and another holds its ID";
        int32_t match = holder ? holder : named;
        if (!named && !wanted.isEmpty()) {
            std::vector<const StoredTurnpoint*> agreeing;
            for (const StoredTurnpoint& t : stored)
                if (t.key != holder && fold(t.name) == wanted)
                    agreeing.push_back(&t);
            if (holder && !agreeing.empty())
                refused = "the waypoint " + Said(name) + " is named like one turnpoint, and another holds its ID";
            else if (agreeing.size() > 1)
                refused = "the waypoint " + Said(name) + " is named like two turnpoints of other regions";
            else if (!holder && agreeing.size() == 1) {
                match = agreeing.front()->key;
                origin = agreeing.front()->origin;
            }
        }
        if (match && sameRecord(wanted, origin, false, match))
            refused = "the waypoint " + Said(name) + " would make two turnpoints one";
        const QString target = match ? QString::number(match) : QStringLiteral("new ") + wanted;
        if (targets.contains(target))
            refused = "two lines name the turnpoint " + Said(name);
        targets.insert(target);
        matched.push_back(match);
    }
    return refused.empty() ? matched : std::vector<int32_t>();
}

} // namespace

std::string ImportWaypointFile(const Competition& competition, const WaypointFile& file)
{
    Scratch scratch;
    std::unique_ptr<CDatabase> db = scratch.Filled(competition, QStringLiteral("c.mdb"));
    const std::map<int32_t, TurnpointRecord> before = Turnpoints(*db);

    QByteArray lines;
    QStringList names;
    std::vector<StoredTurnpoint> stored;
    {
        Dao::Recordset rs = db->DatabaseObject().OpenRecordset(
            QStringLiteral("SELECT trnName, trnPositionLatitudeDecimal, trnPositionLongitudeDecimal, "
                           "trnPositionAltitude, trnPk, trnID, trnPositionType, IFNULL(oriPk, 0) "
                           "FROM tblTurnpoint ORDER BY trnPk"),
            Dao::dbOpenSnapshot);
        for (size_t i = 0; !rs.EOF_(); rs.MoveNext(), ++i) {
            const double shift = file.moved.at(i) ? 0.015625 : 0;
            const QString name = Spelled(CStr(rs.Fields(0).Value()), file.names.at(i));
            // As the import reads the field and stores it: trimmed, its letters composed.
            names << name.trimmed().normalized(QString::NormalizationForm_C);
            stored.push_back({CLng(rs.Fields(4).Value()), Text(rs.Fields(0).Value()), Text(rs.Fields(5).Value()),
                              Text(rs.Fields(6).Value()), CLng(rs.Fields(7).Value())});
            lines += QStringLiteral("%1,%2,%3,%4,45488.5000000, 0, 1, 3, 0, 65535,, 0, 0, 0,%5, 6, 0,17\r\n")
                         .arg(i + 1)
                         .arg(name)
                         .arg(CDbl(rs.Fields(1).Value()) + shift, 0, 'f', 6)
                         .arg(CDbl(rs.Fields(2).Value()), 0, 'f', 6)
                         .arg(qRound(CDbl(rs.Fields(3).Value()) / 0.3048))
                         .toUtf8();
        }
        rs.Close();
    }
    const QString waypointRegion = Text(Scratch::Value(
        *db, QStringLiteral("SELECT IFNULL(n.natCode3, '') || ' ' || IFNULL(o.oriRegion, '') FROM tblOrigin o "
                            "LEFT JOIN tblNation n ON n.natPk = o.natPk WHERE o.oriPk = 1")));
    std::string refusal;
    const std::vector<int32_t> matched = MatchedTurnpoints(stored, names, refusal);

    const QString path = scratch.FilePath(QStringLiteral("day2.wpt"));
    Scratch::WriteFile(path, "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n" + lines);
    OverwriteDouble question;
    question.answers = {file.replace ? modWaypoint::Overwrite::Replace : modWaypoint::Overwrite::Keep};
    const QString dump = RecordDump(*db);
    std::string fault = Refused("the waypoint file",
                                [&] { db->ImportTurnpointsFromWPT(path, nullptr, question.Question()); });
    if (!refusal.empty()) {
        // Refused as the rule says, and nothing written.
        if (fault.empty())
            return "the waypoint file was taken, though " + refusal;
        return RecordDump(*db) == dump ? SaveFaults(*db)
                                       : "a refused file changed the tables:\n" + DumpDifferences(dump, RecordDump(*db));
    }
    if (!fault.empty())
        return fault + " (expected to be taken)";
    // The turnpoints no line names stay as they are; a replaced one keeps its region, takes the
    // file's position and the waypoint's name as its name and ID, but keeps its own spelling
    // where the file's folds like it; the other lines are new turnpoints of the import's region,
    // named as the file spells them.
    std::map<int32_t, TurnpointRecord> after = Turnpoints(*db);
    std::map<int32_t, TurnpointRecord> expected = before;
    std::vector<TurnpointRecord> added;
    for (size_t i = 0; i < matched.size(); ++i) {
        const QString& name = names[qsizetype(i)];
        if (!matched[i]) {
            added.push_back({name, name, waypointRegion});
        } else if (file.replace) {
            TurnpointRecord& t = expected[matched[i]];
            t.id = CStr(NaturalKey::Kept(Variant(t.id), Variant(name)));
            t.name = CStr(NaturalKey::Kept(Variant(t.name), Variant(name)));
        }
    }
    std::vector<TurnpointRecord> addedFound;
    for (auto it = after.begin(); it != after.end();)
        if (!before.count(it->first)) {
            addedFound.push_back(it->second);
            it = after.erase(it);
        } else {
            ++it;
        }
    fault = Differences("turnpoint", expected, after);
    if (fault.empty() && addedFound != added)
        fault = "the file added " + std::to_string(addedFound.size()) + " turnpoints instead of "
                + std::to_string(added.size());
    return fault.empty() ? SaveFaults(*db) : fault;
}

std::string CatalogueExportIntoCompetition(const Competition& competition)
{
    Scratch scratch;
    std::unique_ptr<CDatabase> catalogue =
        scratch.Filled([&](CDatabase& db) { Fill(db, competition); }, QStringLiteral("catalogue.mdb"), enumFileCatalog);
    QList<int32_t> keys;
    for (const auto& pilot : Pilots(*catalogue))
        keys << pilot.first;
    const QString document = scratch.Export(*catalogue, false);
    catalogue->CloseDB();
    std::unique_ptr<CDatabase> db = scratch.NewFile(QStringLiteral("c.mdb"));
    const QStringList messages{"number %s %s", "id %s %s", "turnpoint %s %s"};
    std::string fault = Refused("the take-over", [&] {
        db->InsertDataObjectsFrom(QStringLiteral("doPilot"), scratch.FilePath(QStringLiteral("catalogue.mdb")), keys,
                                  nullptr, nullptr, messages);
    });
    if (!fault.empty())
        return fault;
    return ImportedPilots("the catalogue's export", *db, Pilots(*db),
                          [&] { db->ImportPilotsFromXML(document, nullptr); });
}

std::string ShippedFileReadBack(const QString& path)
{
    Scratch scratch;
    const QString copy = scratch.FilePath(QStringLiteral("shipped.mdb"));
    if (!QFile::copy(path, copy))
        return "cannot copy " + Said(path);
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    CDatabase db;
    db.setPath(copy);
    db.OpenDB();
    std::string fault;
    for (const bool asStored : {false, true})
        if (fault.empty())
            fault = ReadBackUnchanged(scratch, db, asStored);
    db.CloseDB();
    return fault;
}

std::string PeerWaypointFileTwice(const QString& path)
{
    Scratch scratch;
    std::unique_ptr<CDatabase> db = scratch.NewFile(QStringLiteral("c.mdb"));
    std::string fault = Refused("the waypoint file", [&] { db->ImportTurnpointsFromWPT(path, nullptr, {}); });
    if (!fault.empty())
        return fault;
    const QString dump = RecordDump(*db);
    OverwriteDouble question;
    modWaypoint::WaypointImport again;
    fault = Refused("the waypoint file read again",
                    [&] { again = db->ImportTurnpointsFromWPT(path, nullptr, question.Question()); });
    if (!fault.empty())
        return fault;
    if (again.added || again.replaced || again.kept || !question.asked.isEmpty())
        return "read again, the file added " + std::to_string(again.added) + ", would change "
               + std::to_string(again.kept) + " and asked about "
               + Said(question.asked.isEmpty() ? QString() : question.asked.front().join(QStringLiteral(", ")));
    if (RecordDump(*db) != dump)
        return "read again, the file changed the tables:\n" + DumpDifferences(dump, RecordDump(*db));
    fault = SaveFaults(*db);
    return fault.empty() ? ReadBackUnchanged(scratch, *db, false) : fault;
}

} // namespace Competitions
