// The operations the properties of the same record run on a generated competition, each in a
// scratch folder of its own: what each operation chooses is given, not drawn, so that a shrunk
// failure can be written down as a row of a table and run again. Each answers the fault it found
// in words, or the empty text when the files came out sound.
#pragma once

#include "Competitions.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace Competitions {

// The file's own whole-database document, read back into the file: nothing changes, and every
// record can be saved. asStored: the document only this program reads (the conversion's),
// every letter as stored; otherwise the export's spelling of umlauts.
std::string OwnExportReadBack(const Competition& competition, bool asStored);
// The same of a file filled otherwise.
using Filler = std::function<void(VXDatabase::CDatabase&)>;
std::string OwnExportReadBack(const Filler& fill, bool asStored);

// The document read into a new file made from the template: the same pilots under the same
// keys, with the same results, the same turnpoints in the same regions, as the document spells
// them; every record can be saved.
std::string NewFileFromExport(const Competition& competition, bool asStored);
std::string NewFileFromExport(const Filler& fill, bool asStored);

// A catalogue holding the competition's pilots, a competition that took them all over, as the
// wizard or a paste does, and the catalogue's export read into the competition as a pilot list:
// no pilot is added, each keeps the spelling the competition took over, every record can be saved.
std::string CatalogueExportIntoCompetition(const Competition& competition);

// A file the program ships (the template, the standard catalogue), copied: its own export reads
// back unchanged, in both spellings.
std::string ShippedFileReadBack(const QString& path);

// A waypoint file of another program read into a new file, and read once more: the second time
// adds nothing, asks nothing and changes nothing, and every record can be saved; the file's own
// export then reads back unchanged.
std::string PeerWaypointFileTwice(const QString& path);

// A day-2 pilot list of the file's pilots from another source: the i-th pilot of the file
// spelled by first[i], last[i], id[i] and comment[i] (a Spelling), the rows in the order of the
// keys order[i], and the start numbers handed round among the numbered pilots in the order of
// the keys numbers[i]; the rows under keys of another file. Every pilot is taken as the one the
// file holds: he keeps his stored spelling and his result and gets the list's number. A pilot
// with an ID may be Renamed by last[i]: he is that pilot, under his new name.
struct DayTwoList {
    std::vector<int> first, last, id, comment, order, numbers;
};
// As a row of a table of cases writes it.
inline void showValue(const DayTwoList& list, std::ostream& os)
{
    os << '{';
    for (const std::vector<int>* choices : {&list.first, &list.last, &list.id, &list.comment, &list.order, &list.numbers}) {
        os << '{';
        for (int choice : *choices)
            os << choice << ", ";
        os << "}, ";
    }
    os << '}';
}
std::string ImportDayTwoList(const Competition& competition, const DayTwoList& list);
// The same list as a text import, which only finds the records it holds, numbers as stored: the
// file's pilots stay as they are, and none is added.
std::string ImportDayTwoText(const Competition& competition, const DayTwoList& list);

// A paste from another file holding others and a copy of each of the file's pilots and
// turnpoints spelled by pilots[i] and turnpoints[i]: the file's records stay as they are (no
// question is answered, so the file keeps its own), nothing is doubled, everything can be saved.
struct Paste {
    Competition others;
    std::vector<int> pilots, turnpoints;
};
std::string PasteFromAnotherFile(const Competition& competition, const Paste& paste);

// A waypoint file of the file's turnpoints, the i-th named by names[i] (a Spelling) and, where
// moved[i], a little off its place; the one question answered with replace or keep. No
// turnpoint is added and each keeps its stored name; kept ones keep everything.
struct WaypointFile {
    std::vector<int> names;
    std::vector<bool> moved;
    bool replace = false;
};
std::string ImportWaypointFile(const Competition& competition, const WaypointFile& file);

} // namespace Competitions
