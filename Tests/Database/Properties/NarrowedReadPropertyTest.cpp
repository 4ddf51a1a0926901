// The XML import reads of a table of names (pilots, turnpoints, makers, gliders, attributes and
// their values, origins) only the rows a row of the document may be; read whole (ReadTables), it
// must decide every row of every document alike. Each case is a file of pilots and turnpoints
// drawn from small pools, so that namesakes, one ID in two spellings, a number two pilots hold and
// keys with gaps are common, with a few makers, gliders and attributes of names alike, and a
// document of rows that copy, respell, rename by ID, swap numbers, take another's number, ID or
// key, give only a key and values, or add new pilots and places. The document is read as a pilot
// list, a turnpoint list or a whole database, another file's or the file's own (changed since),
// into two copies of the file, one read each way: the refusal or the counts the closing message
// tells, every question of a tie (each answered by one rule of the case), every row left and
// every row of every table come out the same.
//
// The files may be unsound on purpose (an older file may hold two pilots of one name and no ID, or
// one number twice): the two readings must agree on those too, so the folder is not checked for
// sound files on the way out.
#include "ScratchFolder.h"

#include <ImportXMLRecordMatcher.h>
#include <NaturalKey.h>
#include <modImportXML.h>

#include <Automation/DateTime.h>

#include <rapidcheck/gtest.h>

#include <QFile>
#include <QSet>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Automation;
using namespace VXDatabase;

namespace NarrowedRead {

// The test program searches a modest number of cases and keeps its scratch folders in memory where
// the system has it (SameRecordPropertyTest.cpp sets both for every property of it).

struct StoredPilot {
    int key;
    std::string first, last, id;
    int number; // 0: none
    int born;   // an index into Days(), -1: none
    int glider = 0; // the key of his glider, 0: none
};

// A maker, glider, attribute or attribute value of the file: its table (Things()), key, name and
// the key of the maker or attribute it belongs to.
struct StoredThing {
    int table;
    int key;
    std::string name;
    int parent;
};

struct StoredTurnpoint {
    int key;
    std::string name, id;
    int region; // an index into Origins()
    std::string type;
};

// One row of the document: its attributes in order, the key first.
using Row = std::vector<std::pair<std::string, std::string>>;

enum Kind { PilotList, TurnpointList, WholeDatabase };

struct Case {
    std::vector<StoredPilot> pilots;
    std::vector<StoredTurnpoint> turnpoints;
    // The file's own document is written before these statements: a pilot renamed, a number
    // changed, a key given to another since.
    std::vector<std::string> since;
    std::vector<Row> pilotRows, turnpointRows;
    Kind kind = PilotList;
    bool own = false;
    int tieRule = 0; // how each question of a tie is answered (Answer)
    std::vector<StoredThing> things;
    // The document's makers, gliders, attributes and values, each table's by the name of its key.
    std::vector<Row> thingRows;
    // The document's origins; none: the file's as they are.
    std::vector<Row> originRows;
};

// The tables of things a pilot refers to, in the order a parent comes before its children.
struct ThingTable {
    const char* table;
    const char* key;
    const char* name;
    int parent; // the index of the table of the thing it belongs to, -1: none
    std::vector<int> keys, otherKeys;
    std::vector<std::string> names;
};
const std::vector<ThingTable>& Things()
{
    static const std::vector<ThingTable> things = {
        {"tblManufacturer", "manPk", "manName", -1, {51, 52, 53}, {54, 60}, {"Skyworks", "SKYWORKS", "Ozone", "Sky works"}},
        {"tblGlider", "gliPk", "gliName", 0, {61, 62, 63}, {64, 70}, {"Falcon", "FALCON", "Zeno", "Falcon "}},
        {"tblAttribute", "attPk", "attName", -1, {11, 12}, {13, 19}, {"Club", "CLUB", "Team"}},
        {"tblAttributeValue", "avaPk", "avaValue", 2, {21, 22, 23}, {24, 29}, {"Adler", "ADLER", "Falke"}},
    };
    return things;
}

// The days a pilot may be born on, as stored and as a document spells them.
struct Day {
    int year, month, day;
};
const std::vector<Day>& Days()
{
    static const std::vector<Day> days = {{1980, 1, 1}, {1975, 2, 2}};
    return days;
}

// The file's origins by key: the template's of the waypoint import, and two of the competition.
struct Origin {
    int key;
    int nation; // 0: none
    const char* region;
};
const std::vector<Origin>& Origins()
{
    static const std::vector<Origin> origins = {{1, 0, "Waypoint import"}, {31, 40, "Tirol"}, {32, 756, "Graubünden"}};
    return origins;
}

// As a row of a table of cases writes it.
void Quoted(std::ostream& os, const std::string& text)
{
    os << '"';
    for (const char c : text)
        os << (c == '"' || c == '\\' ? "\\" : "") << c;
    os << '"';
}

void showValue(const StoredPilot& p, std::ostream& os)
{
    os << '{' << p.key << ", ";
    Quoted(os, p.first);
    os << ", ";
    Quoted(os, p.last);
    os << ", ";
    Quoted(os, p.id);
    os << ", " << p.number << ", " << p.born << ", " << p.glider << '}';
}

void showValue(const StoredThing& t, std::ostream& os)
{
    os << '{' << t.table << ", " << t.key << ", ";
    Quoted(os, t.name);
    os << ", " << t.parent << '}';
}

void showValue(const StoredTurnpoint& t, std::ostream& os)
{
    os << '{' << t.key << ", ";
    Quoted(os, t.name);
    os << ", ";
    Quoted(os, t.id);
    os << ", " << t.region << ", ";
    Quoted(os, t.type);
    os << '}';
}

void showValue(const std::string& text, std::ostream& os)
{
    Quoted(os, text);
}

void showValue(const Row& row, std::ostream& os)
{
    os << '{';
    for (const auto& [name, value] : row) {
        os << '{';
        Quoted(os, name);
        os << ", ";
        Quoted(os, value);
        os << "}, ";
    }
    os << '}';
}

template <typename T> void ShowList(const std::vector<T>& items, std::ostream& os)
{
    os << '{';
    for (const T& item : items) {
        showValue(item, os);
        os << ", ";
    }
    os << '}';
}

// Each list, then a comma.
template <typename... Lists> void ShowLists(std::ostream& os, const Lists&... lists)
{
    ((ShowList(lists, os), os << ",\n "), ...);
}

void showValue(const Case& c, std::ostream& os)
{
    os << "\n{";
    ShowLists(os, c.pilots, c.turnpoints, c.since, c.pilotRows, c.turnpointRows);
    os << (c.kind == PilotList ? "PilotList" : c.kind == TurnpointList ? "TurnpointList" : "WholeDatabase") << ", "
       << (c.own ? "true" : "false") << ", " << c.tieRule << ",\n ";
    ShowLists(os, c.things, c.thingRows);
    ShowList(c.originRows, os);
    os << "}\n";
}

// ---- The generators: small pools, so that every clash is common.

rc::Gen<std::string> FirstName()
{
    return rc::gen::element<std::string>("Hans", "HANS", "hans ", "Anna", "\u3000Anna\u200b", "Jürg", "Juerg");
}

rc::Gen<std::string> LastName()
{
    // "Mu" and a combining diaeresis, the typographic apostrophe: as a person reads them, one name.
    return rc::gen::element<std::string>("Meier", "MEIER", "Meier ", "Müller", "Mueller", "Muller", "Mu\u0308ller",
                                         "Berg", "007", "7", "O'Neill", "O\u2019Neill", "Straße", "Strasse");
}

rc::Gen<std::string> PilotID()
{
    return rc::gen::element<std::string>("", "", "CH-7", "ch-7", " CH-7", "00123", "123", "0123", "AE1", "A1", "0",
                                         "00");
}

rc::Gen<std::string> PlaceName()
{
    return rc::gen::element<std::string>("Hill", "HILL", "Hill ", "Kühboden", "Kuehboden", "Berg");
}

rc::Gen<std::string> PlaceID()
{
    return rc::gen::element<std::string>("", "", "A01", "a01", "1", "001", "T 2");
}

// The keys a file holds, with gaps and a high one; and those it does not.
rc::Gen<int> StoredKey()
{
    return rc::gen::weightedElement<int>({{4, 1}, {4, 2}, {3, 3}, {3, 5}, {2, 8}, {2, 9}, {1, 1000}, {1, 2147483646}});
}

rc::Gen<int> OtherKey()
{
    return rc::gen::element<int>(4, 6, 7, 10, 12, 999);
}

template <typename T> std::vector<T> DistinctKeys(std::vector<T> items)
{
    std::vector<T> kept;
    QSet<int> keys;
    for (T& item : items)
        if (!keys.contains(item.key)) {
            keys.insert(item.key);
            kept.push_back(std::move(item));
        }
    return kept;
}

rc::Gen<StoredPilot> AStoredPilot()
{
    return rc::gen::build<StoredPilot>(
        rc::gen::set(&StoredPilot::key, StoredKey()), rc::gen::set(&StoredPilot::first, FirstName()),
        rc::gen::set(&StoredPilot::last, LastName()), rc::gen::set(&StoredPilot::id, PilotID()),
        rc::gen::set(&StoredPilot::number, rc::gen::weightedElement<int>({{3, 0}, {2, 1}, {2, 2}, {1, 3}, {1, 12}})),
        rc::gen::set(&StoredPilot::born, rc::gen::weightedElement<int>({{3, -1}, {1, 0}, {1, 1}})));
}

rc::Gen<StoredTurnpoint> AStoredTurnpoint()
{
    return rc::gen::build<StoredTurnpoint>(
        rc::gen::set(&StoredTurnpoint::key, StoredKey()), rc::gen::set(&StoredTurnpoint::name, PlaceName()),
        rc::gen::set(&StoredTurnpoint::id, PlaceID()),
        rc::gen::set(&StoredTurnpoint::region, rc::gen::inRange(0, int(Origins().size()))),
        rc::gen::set(&StoredTurnpoint::type, rc::gen::weightedElement<std::string>({{4, "GEO"}, {1, "UTM"}})));
}

// A text as another list spells it.
std::string Respelled(const std::string& text, int how)
{
    const QString q = QString::fromStdString(text);
    switch (how) {
    case 0: return q.toUpper().toStdString();
    case 1: return q.toLower().toStdString();
    case 2: return text + " ";
    case 4: return q.normalized(QString::NormalizationForm_D).toStdString();
    default: return "0" + text; // an ID padded with a zero
    }
}

std::string DayText(int born, int how)
{
    const Day& d = Days()[size_t(born)];
    char text[16];
    if (how == 0)
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
    else if (how == 1)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    else
        std::snprintf(text, sizeof text, "%04d", d.year); // a year alone, which is no birthday
    return text;
}

// A start number as a list writes it: as it is, as "12.0", as "012".
std::string NumberText(int number, int how)
{
    const std::string plain = std::to_string(number);
    return how == 1 ? plain + ".0" : how == 2 ? "0" + plain : plain;
}

// The record of the i-th row of a table (mostly the i-th of the file), another of the file, and
// the row's key: its record's, the other's, one the file does not hold, or any the file may hold.
// A row of only a key and values mostly changes a record of the file.
template <typename Stored> struct Picked {
    Stored record, other;
    int key;
    bool itsKey;
};
template <typename Stored>
Picked<Stored> Pick(const std::vector<Stored>& stored, const Stored& none, size_t i, bool keyOnly)
{
    if (stored.empty())
        return {none, none, *OtherKey(), false};
    const Stored& record = *rc::gen::weightedElement<int>({{3, 1}, {1, 0}})
                               ? stored[i % stored.size()]
                               : stored[*rc::gen::inRange<size_t>(0, stored.size())];
    const Stored& other = stored[*rc::gen::inRange<size_t>(0, stored.size())];
    const int choice = keyOnly ? *rc::gen::weightedElement<int>({{8, 0}, {1, 2}, {1, 3}})
                               : *rc::gen::weightedElement<int>({{4, 0}, {2, 1}, {2, 2}, {1, 3}});
    const int key = choice == 0 ? record.key : choice == 1 ? other.key : choice == 2 ? *OtherKey() : *StoredKey();
    return {record, other, key, choice == 0};
}

// A row of the pilot list: a copy of a stored pilot, respelled, renamed, with another's number,
// ID or key, or only a key and values; or a pilot new to the file.
// The i-th row is mostly of the i-th pilot of the file, so that two rows are of one pilot now and then.
// referred: the keys of gliders and of attribute values a row may give, the file's and the document's.
rc::Gen<Row> APilotRow(const std::vector<StoredPilot>& pilots, size_t i, const std::vector<std::vector<int>>& referred)
{
    return rc::gen::exec([pilots, i, referred] {
        enum { Copy, Fresh, KeyOnly, NamesOnly };
        const int kind = pilots.empty()
                             ? *rc::gen::weightedElement<int>({{6, Fresh}, {1, KeyOnly}})
                             : *rc::gen::weightedElement<int>({{5, Copy}, {2, Fresh}, {2, KeyOnly}, {2, NamesOnly}});
        const Picked<StoredPilot> picked = Pick(pilots, StoredPilot{0, "", "", "", 0, -1}, i, kind == KeyOnly);
        const StoredPilot& p = picked.record;
        const StoredPilot& q = picked.other;
        Row row{{"pilPk", std::to_string(picked.key)}};
        const auto give = [&](const char* name, const std::string& value) { row.emplace_back(name, value); };
        if (kind == KeyOnly) {
            if (*rc::gen::arbitrary<bool>())
                give("pilNumber", NumberText(*rc::gen::element<int>(1, 2, 3, 12), *rc::gen::inRange(0, 3)));
            if (*rc::gen::arbitrary<bool>())
                give("pilIDGlobal", *PilotID());
            if (*rc::gen::arbitrary<bool>())
                give("pilComment", "früh");
            // A row of one name only names no record either.
            if (*rc::gen::weightedElement<int>({{4, 0}, {1, 1}}))
                give("pilLastName", *LastName());
            return row;
        }
        if (kind == Fresh) {
            give("pilFirstName", *rc::gen::weightedElement<int>({{8, 0}, {1, 1}}) ? std::string() : *FirstName());
            give("pilLastName", *rc::gen::weightedElement<int>({{12, 0}, {1, 1}}) ? std::string(" ") : *LastName());
            if (*rc::gen::weightedElement<int>({{2, 0}, {1, 1}}))
                give("pilIDGlobal", *PilotID());
            if (*rc::gen::weightedElement<int>({{2, 0}, {1, 1}}))
                give("pilNumber", *rc::gen::element<std::string>("", "1", "2", "3", "12", "12.0", "012", "40", "x1"));
            if (*rc::gen::weightedElement<int>({{3, 0}, {1, 1}}))
                give("pilBirthday", DayText(*rc::gen::inRange(0, 2), *rc::gen::inRange(0, 3)));
            return row;
        }
        if (kind == NamesOnly) {
            // The names of a pilot, which his namesakes have too.
            give("pilFirstName", *rc::gen::arbitrary<bool>() ? p.first : Respelled(p.first, 1));
            give("pilLastName", *rc::gen::arbitrary<bool>() ? p.last : Respelled(p.last, 0));
            if (*rc::gen::arbitrary<bool>())
                give("pilNumber", NumberText(*rc::gen::element<int>(1, 2, 3, 12, 40), 0));
            return row;
        }
        // The names: as stored, respelled, renamed (by the ID, where the row gives it), another's.
        const int firstHow = *rc::gen::weightedElement<int>({{5, -1}, {2, 0}, {1, 1}, {1, 2}, {1, 9}});
        give("pilFirstName", firstHow == -1 ? p.first : firstHow == 9 ? *FirstName() : Respelled(p.first, firstHow));
        const int lastHow = *rc::gen::weightedElement<int>({{5, -1}, {2, 0}, {1, 2}, {1, 4}, {2, 7}, {1, 8}, {1, 9}});
        give("pilLastName", lastHow == -1 ? p.last
                            : lastHow == 7 ? p.last + "-Hug"
                            : lastHow == 8 ? q.last
                            : lastHow == 9 ? *LastName()
                                           : Respelled(p.last, lastHow));
        // A pilot renamed is mostly renamed by the ID the row gives.
        const int idHow = lastHow >= 7 ? *rc::gen::weightedElement<int>({{4, -1}, {1, 3}, {1, 5}})
                                       : *rc::gen::weightedElement<int>(
                                             {{3, -1}, {2, 0}, {1, 1}, {2, 3}, {1, 4}, {4, 5}, {1, 6}, {1, 7}});
        if (idHow != 5)
            give("pilIDGlobal", idHow == -1 ? p.id
                                : idHow == 4 ? std::string()
                                : idHow == 6 ? q.id
                                : idHow == 7 ? *PilotID()
                                             : Respelled(p.id, idHow));
        const int numberHow = *rc::gen::weightedElement<int>({{3, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {3, 5}, {1, 6}});
        if (numberHow != 5) {
            const int number = numberHow == 3 ? q.number : numberHow == 6 ? *rc::gen::element<int>(1, 2, 3, 12) : p.number;
            give("pilNumber", numberHow == 4 || number == 0 ? std::string() : NumberText(number, numberHow % 3));
        }
        const int bornHow = *rc::gen::weightedElement<int>({{4, -1}, {2, 0}, {1, 1}, {1, 2}});
        if (bornHow >= 0 && p.born >= 0)
            give("pilBirthday", DayText(bornHow == 1 ? 1 - p.born : p.born, bornHow == 2 ? 2 : *rc::gen::inRange(0, 2)));
        if (*rc::gen::weightedElement<int>({{3, 0}, {1, 1}}))
            give("pilComment", "früh");
        for (const auto& [column, keys] : {std::pair{"gliPk", referred[0]}, std::pair{"avaPk1", referred[1]}})
            if (!keys.empty() && *rc::gen::weightedElement<int>({{3, 0}, {1, 1}}))
                give(column, std::to_string(*rc::gen::elementOf(keys)));
        return row;
    });
}

// The file's makers, gliders, attributes and values: a few of each, of names alike.
rc::Gen<std::vector<StoredThing>> StoredThings()
{
    return rc::gen::exec([] {
        std::vector<StoredThing> things;
        for (size_t t = 0; t < Things().size(); ++t) {
            const ThingTable& table = Things()[t];
            std::vector<int> parents;
            for (const StoredThing& thing : things)
                if (thing.table == table.parent)
                    parents.push_back(thing.key);
            std::vector<StoredThing> rows;
            for (size_t n = *rc::gen::inRange<size_t>(0, 4); n > 0; --n)
                rows.push_back({int(t), *rc::gen::elementOf(table.keys), *rc::gen::elementOf(table.names),
                                parents.empty() ? 0 : *rc::gen::elementOf(parents)});
            for (StoredThing& row : DistinctKeys(rows))
                things.push_back(std::move(row));
        }
        return things;
    });
}

// The document's rows of them: a copy of one of the file's, respelled or under another key, of
// the maker or attribute of another key; one new to the file; or only a key and a name.
rc::Gen<std::vector<Row>> ThingRows(const std::vector<StoredThing>& stored)
{
    return rc::gen::exec([stored] {
        std::vector<Row> rows;
        std::vector<std::vector<int>> keys(Things().size()); // of each table, the file's and the document's
        for (const StoredThing& thing : stored)
            keys[size_t(thing.table)].push_back(thing.key);
        for (size_t t = 0; t < Things().size(); ++t) {
            const ThingTable& table = Things()[t];
            std::vector<StoredThing> ofTable;
            for (const StoredThing& thing : stored)
                if (thing.table == int(t))
                    ofTable.push_back(thing);
            for (size_t n = *rc::gen::inRange<size_t>(0, 3); n > 0; --n) {
                const int kind = ofTable.empty() ? 1 : *rc::gen::weightedElement<int>({{4, 0}, {2, 1}, {1, 2}});
                const StoredThing thing = ofTable.empty() ? StoredThing{int(t), 0, "", 0} : *rc::gen::elementOf(ofTable);
                const int key = kind == 2 || (kind == 0 && *rc::gen::weightedElement<int>({{2, 1}, {1, 0}}))
                                    ? thing.key
                                    : *rc::gen::elementOf(*rc::gen::arbitrary<bool>() ? table.otherKeys : table.keys);
                Row row{{table.key, std::to_string(key)}};
                if (table.parent >= 0 && kind != 2) {
                    const std::vector<int>& parents = keys[size_t(table.parent)];
                    row.emplace_back(Things()[size_t(table.parent)].key,
                                     parents.empty() ? std::string() : std::to_string(*rc::gen::elementOf(parents)));
                }
                row.emplace_back(table.name, kind == 0 && *rc::gen::arbitrary<bool>()
                                                 ? (*rc::gen::arbitrary<bool>() ? thing.name : Respelled(thing.name, 0))
                                                 : *rc::gen::elementOf(table.names));
                keys[t].push_back(key);
                rows.push_back(std::move(row));
            }
        }
        return rows;
    });
}

// The document's origins: each of the file's under its key or another, its region as stored or in
// capitals; now and then one new to the file. None: the file's as they are.
rc::Gen<std::vector<Row>> OriginRows()
{
    return rc::gen::exec([] {
        std::vector<Row> rows;
        if (*rc::gen::weightedElement<int>({{2, 1}, {1, 0}}))
            return rows;
        for (const Origin& o : Origins()) {
            const int how = *rc::gen::weightedElement<int>({{3, 0}, {1, 1}, {1, 2}});
            rows.push_back({{"oriPk", std::to_string(how == 1 ? o.key + 10 : o.key)},
                            {"natPk", o.nation ? std::to_string(o.nation) : std::string()},
                            {"oriRegion", how == 2 ? Respelled(o.region, 0) : std::string(o.region)},
                            {"oriRegionShort", ""}});
        }
        if (*rc::gen::weightedElement<int>({{3, 0}, {1, 1}}))
            rows.push_back({{"oriPk", "35"}, {"natPk", "756"}, {"oriRegion", "Wallis"}, {"oriRegionShort", ""}});
        return rows;
    });
}

// The position of a turnpoint of the file by its key, so that a copy of it gives it back.
std::pair<std::string, std::string> Position(int key)
{
    return {std::to_string(46.5 + 0.125 * (key % 16)), std::to_string(8.25 + 0.0625 * (key % 16))};
}

// originKeys: the document's key of each of the file's origins.
rc::Gen<Row> ATurnpointRow(const std::vector<StoredTurnpoint>& turnpoints, size_t i, const std::vector<int>& originKeys)
{
    return rc::gen::exec([turnpoints, i, originKeys] {
        enum { Copy, Fresh, KeyOnly };
        const int kind = turnpoints.empty() ? *rc::gen::weightedElement<int>({{6, Fresh}, {1, KeyOnly}})
                                            : *rc::gen::weightedElement<int>({{5, Copy}, {2, Fresh}, {2, KeyOnly}});
        const Picked<StoredTurnpoint> picked = Pick(turnpoints, StoredTurnpoint{0, "", "", 1, "GEO"}, i, kind == KeyOnly);
        const StoredTurnpoint& t = picked.record;
        const StoredTurnpoint& u = picked.other;
        const int key = picked.key;
        Row row{{"trnPk", std::to_string(key)}};
        const auto give = [&](const char* name, const std::string& value) { row.emplace_back(name, value); };
        if (kind == KeyOnly) {
            if (*rc::gen::arbitrary<bool>())
                give("trnID", *PlaceID());
            give("trnPositionAltitude", *rc::gen::element<std::string>("1200", "", "1200.0"));
            return row;
        }
        const int region = kind == Fresh ? *rc::gen::inRange(0, int(Origins().size()))
                                         : *rc::gen::weightedElement<int>({{5, t.region}, {1, u.region}});
        if (kind == Fresh) {
            give("trnName", *rc::gen::weightedElement<int>({{12, 0}, {1, 1}}) ? std::string() : *PlaceName());
            give("trnID", *PlaceID());
            give("trnPositionType", "GEO");
        } else {
            const int nameHow = *rc::gen::weightedElement<int>({{5, -1}, {2, 0}, {1, 2}, {1, 7}, {1, 8}});
            give("trnName", nameHow == -1 ? t.name
                            : nameHow == 7 ? t.name + " Nord"
                            : nameHow == 8 ? u.name
                                           : Respelled(t.name, nameHow));
            const int idHow = *rc::gen::weightedElement<int>({{3, -1}, {1, 0}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
            if (idHow != 5)
                give("trnID", idHow == -1 ? t.id
                              : idHow == 4  ? std::string()
                              : idHow == 6  ? u.id
                                            : Respelled(t.id, idHow));
            give("trnPositionType", *rc::gen::weightedElement<int>({{5, 0}, {1, 1}}) ? "geo" : t.type);
        }
        const auto [latitude, longitude] = Position(kind == Copy ? t.key : key);
        give("trnPositionLatitudeDecimal", latitude);
        give("trnPositionLatitudeDirection", "N");
        give("trnPositionLongitudeDecimal", longitude);
        give("trnPositionLongitudeDirection", "E");
        give("trnPositionAltitude", "1000");
        // A row without its region names no record: it changes the one under its key.
        if (kind == Fresh || !picked.itsKey || *rc::gen::weightedElement<int>({{8, 1}, {1, 0}}))
            give("oriPk", std::to_string(originKeys[size_t(region)]));
        return row;
    });
}

// A text as an SQL statement quotes it.
std::string SqlText(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// What changes in the file after its own document was written.
rc::Gen<std::string> AChangeSince(const std::vector<StoredPilot>& pilots, const std::vector<StoredTurnpoint>& turnpoints)
{
    return rc::gen::exec([pilots, turnpoints] {
        const int kind = *rc::gen::inRange(0, turnpoints.empty() ? 3 : 4);
        if (kind == 3) {
            const StoredTurnpoint& t = turnpoints[*rc::gen::inRange<size_t>(0, turnpoints.size())];
            return "UPDATE tblTurnpoint SET trnName = " + SqlText(*PlaceName()) + " WHERE trnPk = " + std::to_string(t.key);
        }
        if (pilots.empty())
            return std::string("UPDATE tblPilot SET pilComment = 'x'");
        const StoredPilot& p = pilots[*rc::gen::inRange<size_t>(0, pilots.size())];
        const std::string key = std::to_string(p.key);
        if (kind == 0)
            return "UPDATE tblPilot SET pilLastName = " + SqlText(*LastName()) + " WHERE pilPk = " + key;
        if (kind == 1)
            return "UPDATE tblPilot SET pilNumber = " + std::to_string(*rc::gen::element<int>(1, 2, 3, 12))
                + " WHERE pilPk = " + key;
        // The key given to another: the pilot deleted and another stored under his key.
        return "DELETE FROM tblPilot WHERE pilPk = " + key + "; INSERT INTO tblPilot (pilPk, pilFirstName, "
               "pilLastName, pilIDGlobal) VALUES (" + key + ", " + SqlText(*FirstName()) + ", " + SqlText(*LastName())
            + ", " + SqlText(*PilotID()) + ")";
    });
}

// Every case draws from the whole of each pool, the first ones as well: a case costs alike
// whatever its size, and a few cases in CI are worth as many as the hundredth.
rc::Gen<Case> ACase()
{
    return rc::gen::resize(100, rc::gen::exec([] {
        Case c;
        c.pilots = DistinctKeys(*rc::gen::container<std::vector<StoredPilot>>(*rc::gen::inRange<size_t>(0, 7),
                                                                               AStoredPilot()));
        c.turnpoints = DistinctKeys(*rc::gen::container<std::vector<StoredTurnpoint>>(
            *rc::gen::inRange<size_t>(0, 4), AStoredTurnpoint()));
        // Namesakes: a pilot or place of the names of one before, spelled as it is or otherwise.
        for (size_t i = 1; i < c.pilots.size(); ++i)
            if (const int j = *rc::gen::inRange(-1, int(i)); j >= 0) {
                c.pilots[i].first = *rc::gen::arbitrary<bool>() ? c.pilots[size_t(j)].first
                                                                : Respelled(c.pilots[size_t(j)].first, 0);
                c.pilots[i].last = c.pilots[size_t(j)].last;
            }
        // A number or ID two pilots of the file hold, which an older file may: now and then.
        {
            QSet<int> numbers;
            QSet<QString> ids;
            for (StoredPilot& p : c.pilots) {
                if (numbers.contains(p.number) && *rc::gen::weightedElement<int>({{3, 1}, {1, 0}}))
                    p.number = 0;
                if (p.number)
                    numbers.insert(p.number);
                const QString id = NaturalKey::FoldedID(Variant(QString::fromStdString(p.id)));
                if (ids.contains(id) && *rc::gen::weightedElement<int>({{3, 1}, {1, 0}}))
                    p.id.clear();
                if (!p.id.empty())
                    ids.insert(NaturalKey::FoldedID(Variant(QString::fromStdString(p.id))));
            }
        }
        for (size_t i = 1; i < c.turnpoints.size(); ++i)
            if (const int j = *rc::gen::inRange(-1, int(i)); j >= 0) {
                c.turnpoints[i].name = c.turnpoints[size_t(j)].name;
                if (*rc::gen::arbitrary<bool>())
                    c.turnpoints[i].region = c.turnpoints[size_t(j)].region;
            }
        c.kind = *rc::gen::weightedElement<Kind>({{3, PilotList}, {1, TurnpointList}, {2, WholeDatabase}});
        c.own = *rc::gen::weightedElement<int>({{2, 0}, {1, 1}});
        if (c.own)
            c.since = *rc::gen::container<std::vector<std::string>>(*rc::gen::inRange<size_t>(0, 3),
                                                                    AChangeSince(c.pilots, c.turnpoints));
        c.things = *StoredThings();
        for (StoredPilot& p : c.pilots)
            if (*rc::gen::arbitrary<bool>())
                for (const StoredThing& thing : c.things)
                    if (Things()[size_t(thing.table)].table == std::string("tblGlider"))
                        p.glider = thing.key;
        if (c.kind != TurnpointList)
            c.thingRows = *ThingRows(c.things);
        std::vector<std::vector<int>> referred(2);
        for (const StoredThing& thing : c.things)
            if (thing.table == 1 || thing.table == 3)
                referred[size_t(thing.table / 2)].push_back(thing.key);
        for (const Row& row : c.thingRows)
            if (row.front().first == "gliPk" || row.front().first == "avaPk")
                referred[row.front().first == "gliPk" ? 0 : 1].push_back(std::stoi(row.front().second));
        c.originRows = *OriginRows();
        // The document's key of each of the file's origins.
        std::vector<int> originKeys;
        for (size_t o = 0; o < Origins().size(); ++o)
            originKeys.push_back(c.originRows.empty() ? Origins()[o].key : std::stoi(c.originRows[o].front().second));
        const size_t pilotRows = *rc::gen::inRange<size_t>(c.kind == TurnpointList ? 0 : 1, 6);
        for (size_t i = 0; i < pilotRows; ++i)
            c.pilotRows.push_back(*APilotRow(c.pilots, i, referred));
        const size_t turnpointRows = *rc::gen::inRange<size_t>(c.kind == TurnpointList ? 1 : 0, c.kind == PilotList ? 1 : 4);
        for (size_t i = 0; i < turnpointRows; ++i)
            c.turnpointRows.push_back(*ATurnpointRow(c.turnpoints, i, originKeys));
        // A key twice in a document is a later element of one row: kept now and then.
        for (std::vector<Row>* rows : {&c.pilotRows, &c.turnpointRows}) {
            QSet<std::string> keys;
            for (size_t i = 0; i < rows->size(); ++i) {
                std::string& key = (*rows)[i].front().second;
                const bool names = (*rows)[i].size() > 2 && ((*rows)[i][1].first == "pilFirstName" || (*rows)[i][1].first == "trnName");
                if (keys.contains(key) && names && *rc::gen::weightedElement<int>({{3, 1}, {1, 0}}))
                    key = std::to_string(100 + i);
                keys.insert(key);
            }
        }
        c.tieRule = *rc::gen::inRange(0, 6);
        return c;
    }));
}

// ---- One case, read both ways.

// The folder of one case. Its files are not checked on the way out (see the head of this file).
class Folder : public ScratchFolder {
public:
    using ScratchFolder::TableDump;

    void Unchecked(const QString& name) { LeavesUnsound(name); }
};

void Fill(const CDatabase& db, const Case& c)
{
    const Dao::Database& dao = db.DatabaseObject();
    for (const Origin& o : Origins())
        if (o.key != 1)
            dao.Execute(QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (?1, ?2, ?3)"),
                        {Variant(int32_t(o.key)), Variant(int32_t(o.nation)), Variant(QString::fromUtf8(o.region))});
    for (const StoredThing& thing : c.things) {
        const ThingTable& table = Things()[size_t(thing.table)];
        dao.Execute(table.parent < 0 ? QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?1, ?2)")
                                           .arg(QLatin1String(table.table), QLatin1String(table.key), QLatin1String(table.name))
                                     : QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?1, ?2, ?3)")
                                           .arg(QLatin1String(table.table), QLatin1String(table.key), QLatin1String(table.name),
                                                QLatin1String(Things()[size_t(table.parent)].key)),
                    {Variant(int32_t(thing.key)), Variant(QString::fromStdString(thing.name)),
                     thing.parent ? Variant(int32_t(thing.parent)) : Variant::Null()});
    }
    for (const StoredPilot& p : c.pilots) {
        const Variant born = p.born < 0 ? Variant::Null()
                                        : Variant(DateSerial(Days()[size_t(p.born)].year, Days()[size_t(p.born)].month,
                                                             Days()[size_t(p.born)].day));
        dao.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilIDGlobal, pilNumber, "
                                   "pilBirthday, pilSex, gliPk) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7)"),
                    {Variant(int32_t(p.key)), Variant(QString::fromStdString(p.first)),
                     Variant(QString::fromStdString(p.last)),
                     p.id.empty() ? Variant::Null() : Variant(QString::fromStdString(p.id)),
                     p.number ? Variant(int32_t(p.number)) : Variant::Null(), born,
                     p.glider ? Variant(int32_t(p.glider)) : Variant::Null()});
    }
    for (const StoredTurnpoint& t : c.turnpoints) {
        const auto [latitude, longitude] = Position(t.key);
        dao.Execute(QStringLiteral("INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, "
                                   "trnPositionLatitudeDecimal, trnPositionLatitudeDirection, "
                                   "trnPositionLongitudeDecimal, trnPositionLongitudeDirection, trnPositionAltitude, "
                                   "oriPk) VALUES (?1, ?2, ?3, ?4, ?5, 'N', ?6, 'E', 1000, ?7)"),
                    {Variant(int32_t(t.key)), Variant(QString::fromStdString(t.name)),
                     t.id.empty() ? Variant::Null() : Variant(QString::fromStdString(t.id)),
                     Variant(QString::fromStdString(t.type)), Variant(std::stod(latitude)),
                     Variant(std::stod(longitude)), Variant(int32_t(Origins()[size_t(t.region)].key))});
    }
    dao.Execute(QStringLiteral("INSERT INTO tblTask (tasPk, tasDate, tasName, tasResultsType, tasStartType, "
                               "tasTaskType, tasPositionType, tasDistance, tasNeedsComputing) VALUES (1, 45488, "
                               "'Day 1', 'COMPUTED', 'AIR', 'RACE', 'GEO', 42.5, 0)"));
    dao.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resDistance) "
                               "SELECT pilPk, 1, 'LO', 10 + pilPk % 7 FROM tblPilot"));
}

QString Attributes(const Row& row)
{
    QString text;
    for (const auto& [name, value] : row)
        text += QStringLiteral(" %1=\"%2\"").arg(QString::fromStdString(name),
                                                 QString::fromStdString(value).toHtmlEscaped());
    return text;
}

// The document: the nations and origins its rows name, its pilots and turnpoints, one element a line.
QByteArray Document(const Case& c, const QString& documentID)
{
    QString text = QStringLiteral("<VEXAL%1>\n<tblNation>\n")
                       .arg(documentID.isEmpty() ? QString() : QStringLiteral(" DocumentID=\"%1\"").arg(documentID));
    text += QStringLiteral("<tblNation natPk=\"40\" natName=\"Austria\" natCode2=\"AT\" natCode3=\"AUT\" natNumber=\"40\"/>\n"
                           "<tblNation natPk=\"756\" natName=\"Switzerland\" natCode2=\"CH\" natCode3=\"CHE\" "
                           "natNumber=\"756\"/>\n</tblNation>\n<tblOrigin>\n");
    if (c.originRows.empty())
        for (const Origin& o : Origins())
            text += QStringLiteral("<tblOrigin oriPk=\"%1\" natPk=\"%2\" oriRegion=\"%3\" oriRegionShort=\"\"/>\n")
                        .arg(o.key)
                        .arg(o.nation ? QString::number(o.nation) : QString())
                        .arg(QString::fromUtf8(o.region));
    for (const Row& row : c.originRows)
        text += QStringLiteral("<tblOrigin%1/>\n").arg(Attributes(row));
    text += QStringLiteral("</tblOrigin>\n");
    for (const ThingTable& table : Things()) {
        text += QStringLiteral("<%1>\n").arg(QLatin1String(table.table));
        for (const Row& row : c.thingRows)
            if (row.front().first == table.key)
                text += QStringLiteral("<%1%2/>\n").arg(QLatin1String(table.table), Attributes(row));
        text += QStringLiteral("</%1>\n").arg(QLatin1String(table.table));
    }
    text += QStringLiteral("<tblTurnpoint>\n");
    for (const Row& row : c.turnpointRows)
        text += QStringLiteral("<tblTurnpoint%1/>\n").arg(Attributes(row));
    text += QStringLiteral("</tblTurnpoint>\n<tblPilot>\n");
    for (const Row& row : c.pilotRows)
        text += QStringLiteral("<tblPilot%1/>\n").arg(Attributes(row));
    text += QStringLiteral("</tblPilot>\n</VEXAL>\n");
    return text.toUtf8();
}

// The answer to the asked-th question of a tie among records: one of them, a new record, leave
// it, or leave every such row.
modImportXML::TieAnswer Answer(int rule, int asked, int records)
{
    const int choice = (rule + asked) % (records + 3);
    if (choice < records)
        return {modImportXML::TieAnswer::Record, choice};
    if (choice == records)
        return {modImportXML::TieAnswer::New, 0};
    return {choice == records + 1 ? modImportXML::TieAnswer::Leave : modImportXML::TieAnswer::LeaveAll, 0};
}

void Tell(std::ostringstream& out, const char* what, const QStringList& lines)
{
    for (const QString& line : lines)
        out << what << ": " << line.toStdString() << '\n';
}

// What the import told and did, as lines: the refusal or every count, name and row the closing
// message is made of; each question asked; then every row of every table.
std::string Outcome(Folder& folder, CDatabase& db, const QString& document, const Case& c, bool whole)
{
    std::ostringstream out;
    QList<QStringList> asked;
    const modImportXML::TieQuestion ask = [&](const QString& row, const QStringList& records) {
        asked << (QStringList{row} + records);
        return Answer(c.tieRule, int(asked.size()) - 1, int(records.size()));
    };
    // Every row read, or only the rows of the document's records; the reading before given back.
    struct WholeReading {
        using Reading = modImportXML::detail::TableReading;
        explicit WholeReading(bool whole)
            : before(modImportXML::detail::ReadTables(whole ? Reading::EveryRow : Reading::RowsOfDocument))
        {
        }
        ~WholeReading() { modImportXML::detail::ReadTables(before); }
        Reading before;
    };
    try {
        const WholeReading reading(whole);
        modImportXML::ImportCounts counts;
        switch (c.kind) {
        case PilotList: counts = db.ImportPilotsFromXML(document, nullptr, ask); break;
        case TurnpointList: counts = db.ImportTurnpointsFromXML(document, nullptr, ask); break;
        case WholeDatabase: counts = db.ImportDBFromXML(document, nullptr); break;
        }
        QStringList tables = counts.tables.keys();
        tables.sort();
        for (const QString& table : std::as_const(tables)) {
            const modImportXML::TableCounts& t = counts.tables[table];
            out << table.toStdString() << ": added " << t.added << ", changed " << t.changed << ", rekeyed "
                << t.rekeyed << ", unchanged " << t.unchanged << '\n';
            Tell(out, "  added", t.addedNames);
            Tell(out, "  changed", t.changedNames);
        }
        for (const auto& [table, rows] : std::as_const(counts.notRead))
            out << "not read: " << table.toStdString() << ' ' << rows << '\n';
        Tell(out, "passed over", counts.passedOverAttributeRows);
        Tell(out, "left", counts.leftRows);
        Tell(out, "year alone", counts.yearOnlyBirthdays);
    } catch (const Error& e) {
        out << "refused " << e.Number() << ": " << e.Description().toStdString() << '\n';
    } catch (const std::exception& e) {
        out << "failed: " << e.what() << '\n';
    }
    for (const QStringList& question : std::as_const(asked))
        Tell(out, "asked", question);
    out << folder.TableDump(db).toStdString();
    return out.str();
}

// The lines of one outcome the other lacks, a few of each; empty when the two are one.
std::string Difference(const std::string& narrowed, const std::string& whole)
{
    if (narrowed == whole)
        return std::string();
    const QStringList a = QString::fromStdString(narrowed).split(QLatin1Char('\n'));
    const QStringList b = QString::fromStdString(whole).split(QLatin1Char('\n'));
    const QSet<QString> inA(a.begin(), a.end()), inB(b.begin(), b.end());
    std::ostringstream out;
    int shown = 0;
    for (const QString& line : a)
        if (!inB.contains(line) && shown++ < 8)
            out << "narrowed: " << line.toStdString() << '\n';
    shown = 0;
    for (const QString& line : b)
        if (!inA.contains(line) && shown++ < 8)
            out << "whole:    " << line.toStdString() << '\n';
    return shown || !out.str().empty() ? out.str() : "the same lines in another order\n";
}

// What became of the document, as the property counts its cases.
std::string Summary(const std::string& outcome)
{
    const std::string asked = outcome.find("\nasked: ") != std::string::npos ? ", asked" : "";
    if (outcome.rfind("refused", 0) == 0)
        return (outcome.find("cannot be taken") != std::string::npos ? "a row refused" : "refused") + asked;
    if (!asked.empty())
        return "taken" + asked;
    if (outcome.find("\nleft: ") != std::string::npos)
        return "left";
    return "taken";
}

// The file of the case in two copies, the document read into one narrowed and into the other
// whole: what differs between the two outcomes, empty when nothing. summary: what became of it.
std::string ReadBothWays(const Case& c, std::string* summary = nullptr)
{
    Folder folder;
    const QString narrowedPath = folder.FilePath(QStringLiteral("narrowed.mdb"));
    const QString wholePath = folder.FilePath(QStringLiteral("whole.mdb"));
    folder.Unchecked(QStringLiteral("narrowed.mdb"));
    folder.Unchecked(QStringLiteral("whole.mdb"));
    QString documentID;
    {
        std::unique_ptr<CDatabase> db = folder.NewFile(QStringLiteral("narrowed.mdb"));
        Fill(*db, c);
        if (c.own) {
            // The export's ID makes the document the file's own; the rows it holds are the case's.
            db->ExportDB(folder.FilePath(QStringLiteral("own.xml")), enumDB4, enumExportXML, nullptr);
            documentID = CStr(folder.Value(*db, QStringLiteral("SELECT ID FROM sysWrittenDocuments ORDER BY rowid DESC "
                                                               "LIMIT 1")));
            if (documentID.isEmpty())
                return "the file kept no ID of its own document";
            for (const std::string& statements : c.since)
                for (const QString& statement : QString::fromStdString(statements).split(QLatin1Char(';')))
                    db->DatabaseObject().Execute(statement);
        }
        db->CloseDB();
    }
    if (!QFile::copy(narrowedPath, wholePath))
        return "the file could not be copied";
    const QString document = folder.FilePath(QStringLiteral("document.xml"));
    Folder::WriteFile(document, Document(c, documentID));
    const auto outcome = [&](const QString& path, bool whole) {
        CDatabase db;
        db.setPath(path);
        db.OpenDB();
        const std::string told = Outcome(folder, db, document, c, whole);
        db.CloseDB();
        return told;
    };
    const std::string narrowed = outcome(narrowedPath, false);
    if (summary)
        *summary = Summary(narrowed);
    return Difference(narrowed, outcome(wholePath, true));
}

} // namespace NarrowedRead

RC_GTEST_PROP(NarrowedReadProperty, TheNarrowedReadingDecidesEveryRowAsTheWholeReading, ())
{
    const NarrowedRead::Case c = *NarrowedRead::ACase();
    std::string summary;
    RC_ASSERT(NarrowedRead::ReadBothWays(c, &summary) == std::string());
    RC_TAG(summary);
}

namespace {

using NarrowedRead::Case;
using NarrowedRead::PilotList;
using NarrowedRead::TurnpointList;
using NarrowedRead::WholeDatabase;

struct NarrowedReadCase {
    const char* name;
    Case c;
};

void ReadEachBothWays(const std::vector<NarrowedReadCase>& cases)
{
    for (const NarrowedReadCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NarrowedRead::ReadBothWays(row.c), "");
    }
}

} // namespace

// The ways of a document the narrowed reading must see alike, each on a file of a few pilots or
// places: a tie asked and answered or left, a rename by an ID spelled with a leading zero and a
// number spelled "12.0" handed on, keys the file holds for others, later elements of a new pilot's
// key, the file's own document after a key was given to another, a turnpoint ID in small letters.
TEST(NarrowedReadCases, EachWayOfADocumentIsReadAlike)
{
    ReadEachBothWays({
        {"two Hans Meier of two IDs, a row of neither, answered with the first",
         {{{1, "Hans", "Meier", "CH-7", 1, -1}, {2, "HANS", "Meier", "CH-9", 2, -1}, {3, "Anna", "Berg", "", 0, -1}},
          {},
          {},
          {{{"pilPk", "10"}, {"pilFirstName", "Hans"}, {"pilLastName", "Meier"}, {"pilNumber", "7"}},
           {{"pilPk", "3"}, {"pilFirstName", "Anna"}, {"pilLastName", "Berg"}}},
          {},
          PilotList,
          false,
          0}},
        {"the same tie, the row left", {{{1, "Hans", "Meier", "CH-7", 1, -1}, {2, "HANS", "Meier", "CH-9", 2, -1}},
                                        {},
                                        {},
                                        {{{"pilPk", "10"}, {"pilFirstName", "hans"}, {"pilLastName", "MEIER"}}},
                                        {},
                                        PilotList,
                                        false,
                                        3}},
        {"renamed by an ID with a leading zero, taking a number spelled 12.0 from a pilot the row of his key renumbers",
         {{{3, "Anna", "Berg", "00123", 0, 0}, {5, "Hans", "Müller", "", 12, -1}, {8, "Jürg", "Meier", "AE1", 2, -1}},
          {},
          {},
          {{{"pilPk", "7"}, {"pilFirstName", "Anna"}, {"pilLastName", "Berg-Hug"}, {"pilIDGlobal", "0123"},
            {"pilNumber", "12.0"}},
           {{"pilPk", "5"}, {"pilNumber", "03"}}},
          {},
          PilotList,
          false,
          0}},
        {"new pilots under keys the file holds for others, one its highest",
         {{{2, "Anna", "Berg", "", 1, -1}, {1000, "Hans", "Meier", "", 2, -1}},
          {},
          {},
          {{{"pilPk", "2"}, {"pilFirstName", "Otto"}, {"pilLastName", "Huber"}, {"pilNumber", "3"}},
           {{"pilPk", "1000"}, {"pilFirstName", "Eva"}, {"pilLastName", "Graf"}}},
          {},
          WholeDatabase,
          false,
          0}},
        {"a pilot new to the file and a later element of his key, of his names and of only a number",
         {{{1, "Hans", "Meier", "CH-7", 1, -1}},
          {},
          {},
          {{{"pilPk", "10"}, {"pilFirstName", "Eva"}, {"pilLastName", "Graf"}},
           {{"pilPk", "10"}, {"pilFirstName", "EVA"}, {"pilLastName", "Graf"}, {"pilIDGlobal", "0123"}},
           {{"pilPk", "10"}, {"pilNumber", "5"}},
           {{"pilPk", "1"}, {"pilNumber", "2"}}},
          {},
          PilotList,
          false,
          0}},
        {"the file's own document after a pilot's key was given to another and one was renamed",
         {{{1, "Hans", "Meier", "", 1, -1}, {2, "Anna", "Berg", "CH-7", 2, 1}, {5, "Jürg", "Müller", "", 0, -1}},
          {{5, "Hill", "A01", 1, "GEO"}},
          {"DELETE FROM tblPilot WHERE pilPk = 2; INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, "
           "pilIDGlobal) VALUES (2, 'Otto', 'Huber', '')",
           "UPDATE tblPilot SET pilLastName = 'Mueller-Hug' WHERE pilPk = 5"},
          {{{"pilPk", "1"}, {"pilFirstName", "Hans"}, {"pilLastName", "Meier"}, {"pilNumber", "1"}},
           {{"pilPk", "2"}, {"pilFirstName", "Anna"}, {"pilLastName", "Berg"}, {"pilIDGlobal", "CH-7"}},
           {{"pilPk", "5"}, {"pilFirstName", "Jürg"}, {"pilLastName", "Müller"}}},
          {{{"trnPk", "5"}, {"trnName", "Hill"}, {"trnID", "A01"}, {"trnPositionType", "GEO"},
            {"trnPositionLatitudeDecimal", "47.125"}, {"trnPositionLatitudeDirection", "N"},
            {"trnPositionLongitudeDecimal", "8.5625"}, {"trnPositionLongitudeDirection", "E"},
            {"trnPositionAltitude", "1000"}, {"oriPk", "31"}}},
          WholeDatabase,
          true,
          0}},
        {"two places Hill of one region, a row of the ID of one in small letters and a row of none",
         {{},
          {{1, "Hill", "A01", 1, "GEO"}, {3, "HILL", "T 2", 1, "GEO"}},
          {},
          {},
          {{{"trnPk", "9"}, {"trnName", "Hill"}, {"trnID", "a01"}, {"trnPositionType", "GEO"}, {"oriPk", "31"}},
           {{"trnPk", "10"}, {"trnName", "hill"}, {"trnPositionType", "GEO"}, {"oriPk", "31"}}},
          TurnpointList,
          false,
          1}},
    });
}
