// The rules of the competition window that need no window: which topic has which list, frame,
// record kind and form; which reports the Reports menu lists for a file; which Edit commands a
// node offers; when the clipboard offers Paste; the tree's hot keys and Ctrl captions; how far a
// record form moves through its list; where the splitter may go; where a sponsor graphic moved
// to; and the window's pictures.
#pragma once

#include <CReport.h>

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <Qt>

#include <cstdint>
#include <memory>

class CReportCollection;
class QAction;
class QMenu;
class QStyle;

namespace VXDatabase {
class CDatabase;
}

namespace CompetitionWindow {

// One topic of the record tree that has a record list.
struct ListTopic {
    const char* topic;
    // The record kind's clipboard format, one of modMain's numbers.
    const int16_t* clipboardFormat;
    // The fields that name a record in messages, joined by a blank; none for an empty text.
    const char* textFields[2];
};
// The eight list topics and "Result", in the order of the tree.
const QList<ListTopic>& ListTopics();
// The list topic of a tree key: any key whose first six characters are "Result" is the result
// list; keys are compared exactly. None for the root nodes and any other key.
const ListTopic* FindListTopic(const QString& topic);
// The task key of a result node: the number after "Result" ("Result12" is 12), 0 without one.
int32_t ResultTaskKey(const QString& topic);

// The results type of a task ("DIRECT" for scores entered directly); empty for a task without
// one or a key that names no task, which take the result form of flown results.
QString TaskResultsTypeOf(const Dao::Database& db, int32_t task);

// The competition's formula identifier as the key of the loaded formulas; Null names none.
QString FormulaKey(const Automation::Variant& formulaId);

// Why the competition of the file cannot be scored here, as a sentence: no installed formula is
// its formula (a file only read keeps the one it names). Empty when it can, and for a catalogue.
QString ScoringRefusal(const VXDatabase::CDatabase& database);

// The file name under which a sponsor graphic is looked for in the reports and data folders:
// empty when the stored path is Null, empty or names an existing file. The name follows the
// last "/" or "\", so paths written on Windows find their file too.
QString SponsorGraphicName(const Automation::Variant& storedPath);

// The record kind's number as the clipboard text begins with it: a registered format number is
// negative as a 16-bit value, so a minus sign and six digits ("-016371").
QString ClipboardKindText(int16_t clipboardFormat);
// Whether clipboard text offers Paste into a list of that kind in the window of ownPath: it must
// begin with the kind's number and name another file as its second part (IsSameFile: another
// spelling of the window's own path names the same file).
bool PasteOffered(const QString& clipboardText, int16_t clipboardFormat, const QString& ownPath);

// The Reports menu of a window: the catalogue entries that suit the file's formula and type,
// in the catalogue's order, at most 50; full when the walk ended at the fiftieth.
struct ReportMenuPlan {
    QList<std::shared_ptr<CReport>> placed;
    bool full = false;
    // The last task-result and competition-result entries placed, as the Score commands' keys.
    QString taskResultKey;
    QString competitionResultKey;
};
inline constexpr int ReportMenuEntries = 50;
ReportMenuPlan PlanReportMenu(const CReportCollection* catalogue, int32_t formulaId, int32_t fileType);
// One catalogue entry at its position of a report menu (the Reports menu, the report designer
// submenu) and appended to the menu's toolbar drop-down: the menu entry shown with the name as
// caption and the ID as Tag, the item with the name and the key "K" and the ID; the name "-"
// makes both separators.
void PlaceReportEntry(QAction* entry, QMenu* dropDown, const CReport& report);

// The Edit menu's commands for the node shown, as the node and its file allow them; the window
// then keeps those disabled that no part of the program carries out yet.
struct EditNode {
    bool selected = false;      // a node is selected at all
    bool listTopic = false;     // a topic with a record list, the result nodes not counted
    bool resultsFolder = false; // the Results folder, which has no properties
    bool editing = false;       // the competition is not finished
    bool hasItems = false;      // the topic's list holds records
    bool pasteOffered = false;  // the clipboard holds records of the list's kind from another file
};
struct EditCommands {
    bool add = false;
    bool remove = false;
    bool copy = false;
    bool paste = false;
    bool properties = false;
};
EditCommands PlanEditCommands(const EditNode& node);

// The letter hot key that a folder's alternative caption names as its last character before a
// closing bracket ("Pilots (P)" is P, as its character code); 0 for a caption that names none.
int CaptionHotKey(const QString& caption);

// Whether Ctrl is held, as the window's key presses and releases tell it, and when the tree
// changes to the hot-key captions and back. Platforms differ in whether the press and the release
// of Ctrl itself carry the Ctrl state, so both the key and the state count.
class CtrlKeyState {
public:
    enum class Captions { Keep, Alternative, Normal };
    Captions KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    Captions KeyUp(int keyCode, Qt::KeyboardModifiers shift);
    // An activated window starts with Ctrl released.
    void Reset() { m_held = false; }
    bool Held() const { return m_held; }

private:
    bool m_held = false;
};

// A record form's move through its list (direction 0 first, 1 previous, 2 next, 3 last) from the
// record at position of count: the step the list's recordset takes, and whether the window beeps
// because the record is at that end already. Another direction stays without a beep.
struct RecordMove {
    enum class Step { Stay, First, Previous, Next, Last };
    Step step = Step::Stay;
    bool beep = false;
};
RecordMove PlanRecordMove(int position, int count, int32_t direction);

// The splitter bar never comes closer than this (twips) to either edge of the window while it
// is dragged.
inline constexpr int SplitterMargin = 500;
// Where a drag that wants the bar's left edge at wanted leaves it in a window that wide (twips).
int SplitterBarLeft(int wanted, int windowWidth);

namespace Pictures {
QPixmap Hangglider();
QPixmap Paraglider();
QPixmap Catalog();
// The tree's image list: "Folder", "OpenFolder", "Competition", "Catalog", "Pilots", "Tasks",
// "Results", "Turnpoints", "ReportStrings" and the unused "Glider", "Origins", "Attributes",
// "Result", "ReportStrings2".
QHash<QString, QIcon> TreeImages(const QStyle* style);
// The header icon of a list's sort rank 1 to 9.
QIcon SortRankIcon(int rank);
} // namespace Pictures

} // namespace CompetitionWindow
