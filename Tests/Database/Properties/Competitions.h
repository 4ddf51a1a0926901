// Generated competitions for the properties of the same record: pilots and turnpoints whose
// names, IDs and comments are drawn from umlauts, accents, capitals, the export's spelling of
// umlauts, blanks at either end and IDs with leading zeros; a file filled with them through the
// record handlers, as the forms fill one; and what the file holds, read back for comparison.
// The model is plain UTF-8 text, so that a shrunk failure prints as it would be written in a
// table of cases.
#pragma once

#include "../File/DatabaseFixture.h"

#include <Automation/Variant.h>
#include <modValues.h>

#include <rapidcheck.h>

#include <QString>
#include <QStringList>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace Competitions {

struct Pilot {
    std::string first, last, id, comment;
    int number = 0;  // 0: none
    int region = -1; // an index into Regions(); -1: none
};

struct Turnpoint {
    std::string name, id;
    int region = 0; // an index into Regions(); -1: the waypoint import's region, of no nation
};

struct Competition {
    std::vector<Pilot> pilots;
    std::vector<Turnpoint> turnpoints;
    // A file made from an older template, which held no origin of the waypoint import: its own
    // origins start at the key a new file gives that one.
    bool older = false;
};

inline void showValue(const Pilot& p, std::ostream& os)
{
    os << "{\"" << p.first << "\", \"" << p.last << "\", \"" << p.id << "\", \"" << p.comment << "\", " << p.number
       << ", " << p.region << "}";
}

inline void showValue(const Turnpoint& t, std::ostream& os)
{
    os << "{\"" << t.name << "\", \"" << t.id << "\", " << t.region << "}";
}

inline void showValue(const Competition& c, std::ostream& os)
{
    os << "{{";
    for (const Pilot& p : c.pilots) {
        showValue(p, os);
        os << ", ";
    }
    os << "}, {";
    for (const Turnpoint& t : c.turnpoints) {
        showValue(t, os);
        os << ", ";
    }
    os << "}, " << (c.older ? "true" : "false") << "}";
}

// How a text may be spelled where it comes in again: as stored, in capitals, in small letters,
// with the umlauts spelled out as the export writes them, with a blank at either end, decomposed
// ("u" and a combining diaeresis), between an ideographic and a zero-width space, or in the ASCII
// of a federation's list (umlauts spelled out, other diacritics taken off). Renamed is no
// spelling but another name, as a federation renames a pilot whose ID stays.
enum Spelling {
    AsStored,
    Capitals,
    Small,
    ExportSpelling,
    BlankBefore,
    BlankAfter,
    Decomposed,
    OtherBlanks,
    PlainASCII,
    kSpellings,
    Renamed = kSpellings
};

// The text as a list in ASCII writes it: "Müller" as "Mueller", "Dvořák" as "Dvorak".
inline QString WithoutDiacritics(const QString& text)
{
    QString plain;
    for (QChar c : modTools::SpelledOut(text).normalized(QString::NormalizationForm_D)) {
        const char16_t u = c.unicode();
        if (u >= 0x300 && u <= 0x36F)
            continue;
        switch (u) {
        case 0x141: plain += QLatin1Char('L'); break;
        case 0x142: plain += QLatin1Char('l'); break;
        case 0xD8: plain += QLatin1Char('O'); break;
        case 0xF8: plain += QLatin1Char('o'); break;
        default: plain += c;
        }
    }
    return plain;
}

inline QString Spelled(const QString& text, int spelling)
{
    switch (spelling) {
    case Decomposed: return text.normalized(QString::NormalizationForm_D);
    case OtherBlanks: return QChar(0x3000) + text + QChar(0x200B);
    case PlainASCII: return WithoutDiacritics(text);
    case Capitals: return text.toUpper();
    case Small: return text.toLower();
    case ExportSpelling: return modTools::SpelledOut(text);
    case BlankBefore: return QLatin1Char(' ') + text;
    case BlankAfter: return text + QLatin1Char(' ');
    case Renamed: return text + QStringLiteral("-Hug");
    default: return text;
    }
}

inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

inline const std::vector<std::pair<const char*, const char*>>& Regions()
{
    static const std::vector<std::pair<const char*, const char*>> regions = {
        {"AUT", "Tirol"}, {"CHE", "Graubünden"}, {"DEU", "Bayern"}};
    return regions;
}

// The region of no nation in which the waypoint import puts its turnpoints.
constexpr const char* kWaypointRegion = "Waypoint import";

// Words as competitions spell them; several are one name to the fold.
inline rc::Gen<std::string> Word()
{
    return rc::gen::element<std::string>("Jürg", "Juerg", "JÜRG", "Müller", "Mueller", "Öhler", "Zürcher", "José",
                                         "Jose", "Éric", "Señor", "Straße", "Strasse", "Anna", "Berg", "BERG", "Hans",
                                         "Meier", "Kühboden", "Grüsch", "Ærø", "Dvořák", "Dvorak", "Łukasz",
                                         "Renée");
}

// A stored text: a word as it is, or with a blank at one end.
inline rc::Gen<std::string> StoredText(rc::Gen<std::string> words)
{
    return rc::gen::apply(
        [](const std::string& word, int blank) {
            return blank == 1 ? " " + word : blank == 2 ? word + " " : word;
        },
        std::move(words), rc::gen::weightedElement<int>({{6, 0}, {1, 1}, {1, 2}}));
}

inline rc::Gen<std::string> PilotID()
{
    return rc::gen::element<std::string>("", "", "CH-7", "ch-7", "00123", "123", "045", "45", "AUT-1", " CH-9",
                                         "CH-9 ");
}

inline rc::Gen<std::string> TurnpointID()
{
    return rc::gen::element<std::string>("", "A01", "a01", "001", "1", "T 2");
}

inline rc::Gen<std::string> Comment()
{
    return rc::gen::element<std::string>("", "früh", "frueh", "FRÜH", " spät ", "Café", "Straße gesperrt");
}

inline rc::Gen<Pilot> APilot()
{
    return rc::gen::build<Pilot>(rc::gen::set(&Pilot::first, StoredText(Word())),
                                 rc::gen::set(&Pilot::last, StoredText(Word())), rc::gen::set(&Pilot::id, PilotID()),
                                 rc::gen::set(&Pilot::comment, Comment()),
                                 rc::gen::set(&Pilot::number, rc::gen::inRange(0, 6)),
                                 rc::gen::set(&Pilot::region, rc::gen::inRange(-1, int(Regions().size()))));
}

inline rc::Gen<Turnpoint> ATurnpoint()
{
    return rc::gen::build<Turnpoint>(rc::gen::set(&Turnpoint::name, StoredText(Word())),
                                     rc::gen::set(&Turnpoint::id, TurnpointID()),
                                     rc::gen::set(&Turnpoint::region, rc::gen::inRange(-1, int(Regions().size()))));
}

// A few pilots and turnpoints: enough for every kind of clash, few enough to stay quick.
inline rc::Gen<Competition> ACompetition()
{
    return rc::gen::build<Competition>(
        rc::gen::set(&Competition::pilots, rc::gen::container<std::vector<Pilot>>(
                                               *rc::gen::inRange<std::size_t>(1, 6), APilot())),
        rc::gen::set(&Competition::turnpoints, rc::gen::container<std::vector<Turnpoint>>(
                                                   *rc::gen::inRange<std::size_t>(0, 4), ATurnpoint())),
        rc::gen::set(&Competition::older, rc::gen::arbitrary<bool>()));
}

inline void Exec(const VXDatabase::CDatabase& db, const QString& sql, const QList<Automation::Variant>& params = {})
{
    db.DatabaseObject().Execute(sql, params);
}

inline Automation::Variant TextOrNull(const std::string& text)
{
    return text.empty() ? Automation::Variant::Null() : Automation::Variant(Q(text));
}

// Stores the competition through the record handlers, as the forms would: a record the handler
// calls the same as one stored before, or whose number or ID another holds, is refused there and
// left out. Then one task, with a result for every pilot whose distance and comment are his
// alone.
inline void Fill(VXDatabase::CDatabase& db, const Competition& competition)
{
    using namespace Automation;
    if (competition.older) {
        Exec(db, QStringLiteral("DELETE FROM tblOrigin"));
        Exec(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'tblOrigin'"));
    }
    for (const Pilot& p : competition.pilots) {
        VXDatabase::CDataObjectPtr pilot = db.CreateDataObject(QStringLiteral("doPilot"));
        pilot->Fields("pilFirstName")->setValue(Variant(Q(p.first)));
        pilot->Fields("pilLastName")->setValue(Variant(Q(p.last)));
        pilot->Fields("pilIDGlobal")->setValue(TextOrNull(p.id));
        pilot->Fields("pilComment")->setValue(TextOrNull(p.comment));
        pilot->Fields("pilNumber")->setValue(p.number ? Variant(int32_t(p.number)) : Variant::Null());
        if (p.region >= 0) {
            pilot->Fields("natCode3")->setValue(Variant(Regions()[size_t(p.region)].first));
            pilot->Fields("oriRegion")->setValue(Variant(QString::fromUtf8(Regions()[size_t(p.region)].second)));
        }
        try {
            db.AddDataObject(*pilot, VXDatabase::enumOverwriteRaiseError);
        } catch (const Error&) {
            // The file holds him already, or his number or ID belongs to another.
        }
    }
    int i = 0;
    for (const Turnpoint& t : competition.turnpoints) {
        VXDatabase::CDataObjectPtr turnpoint = db.CreateDataObject(QStringLiteral("doTurnpoint"));
        turnpoint->Fields("trnName")->setValue(Variant(Q(t.name)));
        turnpoint->Fields("trnID")->setValue(TextOrNull(t.id));
        turnpoint->Fields("trnPositionType")->setValue(Variant("GEO"));
        turnpoint->Fields("trnPositionLatitudeDecimal")->setValue(Variant(46.5 + 0.125 * i));
        turnpoint->Fields("trnPositionLatitudeDirection")->setValue(Variant("N"));
        turnpoint->Fields("trnPositionLongitudeDecimal")->setValue(Variant(8.25 + 0.0625 * i));
        turnpoint->Fields("trnPositionLongitudeDirection")->setValue(Variant("E"));
        turnpoint->Fields("trnPositionAltitude")->setValue(Variant(int32_t(1000 + 10 * i)));
        if (t.region >= 0) {
            turnpoint->Fields("natCode3")->setValue(Variant(Regions()[size_t(t.region)].first));
            turnpoint->Fields("oriRegion")->setValue(Variant(QString::fromUtf8(Regions()[size_t(t.region)].second)));
        } else {
            turnpoint->Fields("oriRegion")->setValue(Variant(kWaypointRegion));
        }
        ++i;
        try {
            db.AddDataObject(*turnpoint, VXDatabase::enumOverwriteRaiseError);
        } catch (const Error&) {
            // The file holds the place already, or its ID belongs to another.
        }
    }
    Exec(db, QStringLiteral("INSERT INTO tblTask (tasPk, tasDate, tasName, tasResultsType, tasStartType, tasTaskType, "
                            "tasPositionType, tasDistance, tasNeedsComputing) VALUES (1, 45488, 'Day 1', 'COMPUTED', "
                            "'AIR', 'RACE', 'GEO', 42.5, 0)"));
    Exec(db, QStringLiteral("DELETE FROM tblResult"));
    Exec(db, QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resDistance, resComment) "
                            "SELECT pilPk, 1, 'LO', 10 + pilPk * 0.5, pilComment FROM tblPilot"));
}

// What the file holds of one pilot: his texts as stored, his region, his number and his result.
struct PilotRecord {
    QString first, last, id, comment, region;
    Automation::Variant number, distance, resultComment;
    bool operator==(const PilotRecord& o) const
    {
        return std::tie(first, last, id, comment, region, number, distance, resultComment)
            == std::tie(o.first, o.last, o.id, o.comment, o.region, o.number, o.distance, o.resultComment);
    }
};


struct TurnpointRecord {
    QString name, id, region;
    bool operator==(const TurnpointRecord& o) const
    {
        return std::tie(name, id, region) == std::tie(o.name, o.id, o.region);
    }
};

inline std::ostream& operator<<(std::ostream& os, const TurnpointRecord& t)
{
    return os << '"' << t.name.toStdString() << "\" id \"" << t.id.toStdString() << "\" in "
              << t.region.toStdString();
}

inline QString Text(const Automation::Variant& value)
{
    return value.IsNull() ? QString() : Automation::CStr(value);
}

inline std::ostream& operator<<(std::ostream& os, const PilotRecord& p)
{
    return os << '"' << p.first.toStdString() << "\" \"" << p.last.toStdString() << "\" id \""
              << p.id.toStdString() << "\" comment \"" << p.comment.toStdString() << "\" in "
              << p.region.toStdString() << " number "
              << Text(p.number).toStdString() << " result " << Text(p.distance).toStdString() << " \""
              << Text(p.resultComment).toStdString() << '"';
}

// The pilots by key, each with his one result of the task.
inline std::map<int32_t, PilotRecord> Pilots(const VXDatabase::CDatabase& db)
{
    Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT p.pilPk, p.pilFirstName, p.pilLastName, p.pilIDGlobal, p.pilComment, p.pilNumber, "
                       "r.resDistance, r.resComment, IFNULL(n.natCode3, '') || ' ' || IFNULL(o.oriRegion, '') "
                       "FROM tblPilot AS p LEFT JOIN tblResult AS r ON r.pilPk = p.pilPk AND r.tasPk = 1 "
                       "LEFT JOIN tblOrigin AS o ON o.oriPk = p.oriPk LEFT JOIN tblNation AS n ON n.natPk = o.natPk "
                       "ORDER BY p.pilPk"),
        Dao::dbOpenSnapshot);
    std::map<int32_t, PilotRecord> pilots;
    for (; !rs.EOF_(); rs.MoveNext())
        pilots[Automation::CLng(rs.Fields(0).Value())] = {Text(rs.Fields(1).Value()), Text(rs.Fields(2).Value()),
                                                          Text(rs.Fields(3).Value()), Text(rs.Fields(4).Value()),
                                                          Text(rs.Fields(8).Value()), rs.Fields(5).Value(),
                                                          rs.Fields(6).Value(), rs.Fields(7).Value()};
    rs.Close();
    return pilots;
}

inline std::map<int32_t, TurnpointRecord> Turnpoints(const VXDatabase::CDatabase& db)
{
    Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT t.trnPk, t.trnName, t.trnID, IFNULL(n.natCode3, '') || ' ' || IFNULL(o.oriRegion, '') "
                       "FROM tblTurnpoint AS t LEFT JOIN tblOrigin AS o ON o.oriPk = t.oriPk "
                       "LEFT JOIN tblNation AS n ON n.natPk = o.natPk ORDER BY t.trnPk"),
        Dao::dbOpenSnapshot);
    std::map<int32_t, TurnpointRecord> turnpoints;
    for (; !rs.EOF_(); rs.MoveNext())
        turnpoints[Automation::CLng(rs.Fields(0).Value())] = {Text(rs.Fields(1).Value()), Text(rs.Fields(2).Value()),
                                                              Text(rs.Fields(3).Value())};
    rs.Close();
    return turnpoints;
}

} // namespace Competitions
