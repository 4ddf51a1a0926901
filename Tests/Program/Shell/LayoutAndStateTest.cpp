// The layout manager on a window of frames and lists placed in twips, the form state's round
// trip through its text, and the read-only switch of a finished competition's forms.
#include "ShellDoubles.h"

#include "CDatabase.h"
#include "CFormStateSaver.h"
#include "CLayoutManager.h"
#include "Twips.h"
#include "modToolsGui.h"

#include "QStringPrinter.h"
#include "VBAssert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Places the widget in twips, as the Tags count (multiples of 15, whole pixels).
void Place(QWidget* widget, int left, int top, int width, int height)
{
    // setGeometry places the widget relative to its parent, so a child's twips count from its
    // frame's or holder's corner, not from the window's.
    widget->setGeometry(Twips::ToPixels(left), Twips::ToPixels(top), Twips::ToPixels(width), Twips::ToPixels(height));
}

// A rectangle in twips whose defaulted == compares all four values, so one EXPECT_EQ checks a
// whole placement; PrintTo lets gtest show a failing rectangle as twips instead of raw bytes.
struct TwipsRect {
    int left, top, width, height;
    bool operator==(const TwipsRect&) const = default;
};

// Reads the geometry back from pixels into twips, relative to the parent, the inverse of Place.
TwipsRect Of(const QWidget* widget)
{
    return {Twips::FromPixels(widget->x()), Twips::FromPixels(widget->y()), Twips::FromPixels(widget->width()),
            Twips::FromPixels(widget->height())};
}

void PrintTo(const TwipsRect& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << " " << r.width << "x" << r.height << ")";
}

// A window of 9000 x 6000 twips: a tree on the left, a frame on the right with a list inside.
class LayoutWindow : public ::testing::Test {
protected:
    // The window's size is what a tag's Form refers to: Max against Form with border 60 on a
    // control at left 3000 gives 9000 - 3000 - 60 = 5940.
    LayoutWindow()
    {
        window.setObjectName("CompetitionMDIForm");
        window.resize(Twips::ToPixels(9000), Twips::ToPixels(6000));
    }
    // Creates the control under the given parent, or under the window when the parent is null,
    // stores the layout text in its Tag property and places it; the Qt parent owns and deletes it.
    template <typename T = QWidget>
    T* Add(const char* name, QWidget* parent, const char* tag, TwipsRect at)
    {
        auto* widget = new T(parent ? parent : &window);
        widget->setObjectName(name);
        widget->setProperty("Tag", QString::fromLatin1(tag));
        Place(widget, at.left, at.top, at.width, at.height);
        return widget;
    }
    QWidget window;
    CLayoutManager layout;
};

TEST_F(LayoutWindow, FramesFillTheWindowAndListsTheirFrames)
{
    // The list comes first in the window's controls: the passes, not the order, make it right.
    auto* holder = Add("fraHolder", nullptr, "", {3000, 60, 1000, 1000});
    auto* list = Add<QTreeWidget>("lvwPilot", holder, "Layout=Max,fraPilot,120,Max,fraPilot,120", {120, 240, 300, 300});
    auto* frame = Add<QGroupBox>("fraPilot", nullptr, "Layout=Max,Form,60,Max,Form,60", {3000, 60, 1000, 1000});
    auto* tree = Add<QTreeWidget>("tvwMain", nullptr, "Layout=,,,Max,Form,60", {60, 60, 2880, 1000});
    auto* label = Add<QLabel>("lblCatalogNameValue", frame, "Layout=Max,fraPilot,120", {1500, 300, 300, 240});
    auto* parked = Add<QLabel>("lblParked", nullptr, "Layout=Max,Form,60,Max,Form,60", {0, 60, 300, 240});
    auto* bottom = Add<QPushButton>("cmdBottom", nullptr, "Layout=,,,Align,fraPilot,0", {3000, 5000, 900, 300});
    auto* above = Add<QPushButton>("cmdAbove", nullptr, "Layout=MaxAlign,fraPilot,60,MaxAlign,fraPilot,30", {60, 30, 90, 15});
    auto* left = Add<QPushButton>("cmdLeft", nullptr, "Layout=Align,fraPilot,30", {4995, 4995, 600, 300});
    auto* defaults = Add<QLabel>("lblDefault", nullptr, "Layout=Max,Form,,Max,Form,", {4500, 4500, 300, 300});
    // The holder only gives the list a parent of its own, so the list's coordinates differ from
    // the frame's and its expected width shows it is taken from the frame's size.
    Q_UNUSED(holder);
    // 150 and 90 are the default horizontal and vertical borders, used where a tag leaves its
    // border empty, as lblDefault does.
    layout.Resize(&window, 150, 90);

    // Each tag holds width rule, reference and border, then height rule, reference and border. Max
    // gives the reference's size less the control's left or top and the border, for the list 5940
    // - 120 - 120 = 5700. MaxAlign stretches to the reference's near edge: cmdAbove becomes 3000 -
    // 60 - 60 = 2880 wide, while 60 - 30 - 30 = 0 leaves its height at 15. Align moves instead of
    // sizing: cmdBottom's top becomes 60 + 5880 - 300 = 5640, cmdLeft's left 3000 - 600 - 30 =
    // 2370.
    const std::pair<QWidget*, TwipsRect> expected[] = {
        {frame, {3000, 60, 9000 - 3000 - 60, 6000 - 60 - 60}},
        {list, {120, 240, 5940 - 120 - 120, 5880 - 240 - 120}},   // the frame's size, not its edges
        {tree, {60, 60, 2880, 6000 - 60 - 60}},                     // only the height follows
        {label, {1500, 300, 5940 - 1500 - 120, 240}},               // only the width follows
        {parked, {0, 60, 300, 240}},                                // Left 0: left alone
        {bottom, {3000, 60 + 5880 - 300, 900, 300}},                // ends on the frame's bottom
        {above, {60, 30, 3000 - 60 - 60, 15}},                      // 60 - 30 - 30 is no height
        {left, {3000 - 600 - 30, 4995, 600, 300}},                  // just left of the frame
        {defaults, {4500, 4500, 9000 - 4500 - 150, 6000 - 4500 - 90}}, // the default borders
    };
    // The control's name is streamed with each failure so a wrong rectangle names its control.
    for (const auto& [widget, rect] : expected)
        EXPECT_EQ(Of(widget), rect) << widget->objectName().toStdString();
}

TEST_F(LayoutWindow, LeavesWhatWouldVanishOrIsMinimized)
{
    // Max here gives 9000 - 8940 - 60 = 0 wide and 6000 - 5940 - 60 = 0 high, and a size of zero
    // is not applied.
    auto* wide = Add<QLabel>("lblWide", nullptr, "Layout=Max,Form,60,Max,Form,60", {8940, 5940, 300, 300});
    layout.Resize(&window, 0, 0);
    EXPECT_EQ(Of(wide), (TwipsRect{8940, 5940, 300, 300})); // width and height 0: unchanged

    auto* frame = Add<QGroupBox>("fraPilot", nullptr, "Layout=Max,Form,60,Max,Form,60", {3000, 60, 990, 990});
    // A minimized window is not laid out: otherwise the frame would grow to 5940 x 5880.
    window.showMinimized();
    layout.Resize(&window, 0, 0);
    EXPECT_EQ(Of(frame), (TwipsRect{3000, 60, 990, 990}));
}

TEST_F(LayoutWindow, AFaultStopsAtItsControl)
{
    struct Case {
        const char* tag;
        int error;
    };
    // Each case builds its own window, shadowing the fixture's, with a good control ahead of a
    // faulty one; the numbers are the errors raised for a reference that names no control and for
    // a border that is not a number.
    const Case cases[] = {{"Layout=Max,fraMissing,120", 730}, {"Layout=Max,Form,abc", 13}};
    for (const Case& c : cases) {
        QWidget window;
        window.resize(Twips::ToPixels(9000), Twips::ToPixels(6000));
        auto* first = new QLabel(&window);
        first->setObjectName("lblFirst");
        first->setProperty("Tag", "Layout=Max,Form,60");
        Place(first, 300, 300, 300, 300);
        auto* bad = new QLabel(&window);
        bad->setObjectName("lblBad");
        bad->setProperty("Tag", QString::fromLatin1(c.tag));
        Place(bad, 300, 900, 300, 300);
        EXPECT_VB_ERROR(layout.Resize(&window, 0, 0), c.error);
        // The earlier control keeps the width it got, 9000 - 300 - 60 = 8640; the fault does not
        // undo it.
        EXPECT_EQ(Of(first).width, 9000 - 300 - 60) << c.tag; // laid out before the fault
    }
    // GetBorder returns the default for an empty text and the parsed number otherwise.
    EXPECT_EQ(layout.GetBorder(45, ""), 45);
    EXPECT_EQ(layout.GetBorder(45, "120"), 120);
}

// A dialog of every kind of control the state takes, and some it does not.
class StateDialog : public ::testing::Test {
protected:
    // The saved text lists the controls in the order they are made here; the label has no state
    // and lvwTasks never gets a selection, so neither appears in it.
    StateDialog()
    {
        dialog.setObjectName("ReportOutputForm");
        path = Make<QLineEdit>("txtOutputPath");
        viewer = Make<QCheckBox>("chkViewer");
        html = Make<QRadioButton>("optHtml");
        pilots = Make<QTreeWidget>("lvwPilots");
        // With single selection the current item is also the selected one, which is what lvwPilots
        // saves.
        pilots->setSelectionMode(QAbstractItemView::SingleSelection);
        for (const char* name : {"Alp", "Berg", "Cima"})
            new QTreeWidgetItem(pilots, QStringList{name});
        tasks = Make<QTreeWidget>("lvwTasks");
        tasks->setSelectionMode(QAbstractItemView::MultiSelection);
        new QTreeWidgetItem(tasks, QStringList{"Task 1"});
        format = Make<QComboBox>("cboFormat");
        format->addItems({"Text", "HTML", "PDF"});
        title = Make<QComboBox>("cboTitle");
        // Editable, so its state is the typed text rather than an index.
        title->setEditable(true);
        Make<QLabel>("lblTitle");
    }
    template <typename T>
    T* Make(const char* name)
    {
        auto* widget = new T(&dialog);
        widget->setObjectName(name);
        return widget;
    }

    QWidget dialog;
    QLineEdit* path;
    QCheckBox* viewer;
    QRadioButton* html;
    QTreeWidget* pilots;
    QTreeWidget* tasks;
    QComboBox* format;
    QComboBox* title;
    CFormStateSaver saver;
};

TEST_F(StateDialog, SavesEveryKindAndLeavesOutTheRest)
{
    path->setText("C:\\out");
    viewer->setChecked(true);
    pilots->setCurrentItem(pilots->topLevelItem(1));
    format->setCurrentIndex(2);
    title->setEditText("Day 1");
    // lvwPilots saves the selected row counted from 1 (row 1 gives 2), cboFormat the index counted
    // from 0, chkViewer its check state and optHtml the word True or False.
    EXPECT_EQ(saver.SaveState(&dialog),
              "txtOutputPath=C:\\out;chkViewer=1;optHtml=False;lvwPilots=2;cboFormat=2;cboTitle=Day 1");
    pilots->clearSelection(); // a list without a selection is left out, not an error
    format->setCurrentIndex(-1);
    // A partly checked box saves 2, the value of Qt::PartiallyChecked, and a combo with no current
    // item saves -1.
    viewer->setCheckState(Qt::PartiallyChecked);
    viewer->setTristate(true);
    EXPECT_EQ(saver.SaveState(&dialog), "txtOutputPath=C:\\out;chkViewer=2;optHtml=False;cboFormat=-1;cboTitle=Day 1");
}

TEST_F(StateDialog, ValuesWithTheSeparatorsComeBackWhole)
{
    const QString awkward = "/home/md/50% done;final=yes/out";
    path->setText(awkward);
    title->setEditText("a%3Bb"); // looks escaped already: kept as typed
    html->setChecked(true);
    const QString state = saver.SaveState(&dialog);
    // % becomes %25, ; becomes %3B and = becomes %3D, so no value can split its item or part its
    // name from its value.
    EXPECT_TRUE(state.startsWith("txtOutputPath=/home/md/50%25 done%3Bfinal%3Dyes/out;")) << state.toStdString();
    path->clear();
    title->setEditText("");
    html->setChecked(false);
    saver.RestoreState(&dialog, state);
    EXPECT_EQ(path->text(), awkward);
    // The typed %3B comes back as typed because its % was escaped to %25 when saved.
    EXPECT_EQ(title->currentText(), "a%3Bb");
    EXPECT_TRUE(html->isChecked());
}

TEST_F(StateDialog, RestoresItemByItem)
{
    struct Case {
        QString state;
        std::function<void()> check;
    };
    // The cases run in order on one dialog, each starting from what the one before left: the index
    // stays 1 through the empty text and through index 5, which the three-item combo lacks.
    format->setCurrentIndex(1);
    const Case cases[] = {
        {"", [&] { EXPECT_EQ(format->currentIndex(), 1); }},
        {"cboFormat=5", [&] { EXPECT_EQ(format->currentIndex(), 1); }}, // beyond the list: unchanged
        {"cboFormat=-1", [&] { EXPECT_EQ(format->currentIndex(), -1); }},
        {"cboFormat=0;chkViewer=1;optHtml=True;lvwPilots=3",
         [&] {
             EXPECT_EQ(format->currentIndex(), 0);
             EXPECT_TRUE(viewer->isChecked());
             EXPECT_TRUE(html->isChecked());
             // lvwPilots=3 selects the third row, counted from 1 as it is saved.
             EXPECT_EQ(pilots->currentItem(), pilots->topLevelItem(2));
         }},
        {"lvwPilots=9", [&] { EXPECT_EQ(pilots->currentItem(), pilots->topLevelItem(2)); }},
        {"txtOutputPath=C:\\out", [&] { EXPECT_EQ(path->text(), "C:\\out"); }},
    };
    for (const Case& c : cases) {
        saver.RestoreState(&dialog, c.state);
        c.check();
    }
    struct Fault {
        QString state;
        int error;
    };
    // Each faulty text restores chkViewer=0 first; the numbers are the errors for an unknown
    // control, an item without a value, a value optHtml cannot take, and the index -2, which
    // unlike 5 is an error rather than ignored.
    const Fault faults[] = {{"chkViewer=0;txtMissing=1", 730}, {"chkViewer=0;txtOutputPath", 9},
                            {"chkViewer=0;optHtml=maybe", 13}, {"chkViewer=0;cboFormat=-2", 380}};
    for (const Fault& f : faults) {
        // Ticked again before each call, so an unticked box shows that this very call restored it.
        viewer->setChecked(true);
        EXPECT_VB_ERROR(saver.RestoreState(&dialog, f.state), f.error);
        EXPECT_FALSE(viewer->isChecked()) << f.state.toStdString(); // the item before stays restored
    }
}

TEST(FinishedCompetition, FormsOfAFinishedCompetitionAreReadOnly)
{
    QTemporaryDir dir;
    VXDatabase::CDatabase db;
    // A new competition file from the templates, in a temporary folder that is removed when dir
    // goes out of scope.
    db.Create(dir.filePath("c.mdb"), QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
    db.OpenDB();

    QWidget form;
    auto* frame = new QGroupBox(&form);
    frame->setObjectName("fraPilot");
    auto* name = new QLineEdit(frame);
    name->setObjectName("txtName");
    auto* next = new QPushButton(frame);
    next->setObjectName("cmdNext");
    auto* ok = new QPushButton(&form);
    ok->setObjectName("cmdOK");
    // Names of the controls to leave enabled; the empty entries name none.
    const QStringList keep = {"cmdCancel", "cmdFirst", "cmdNext", "cmdPrev", "cmdLast", "cmdHelp", "", "", "", ""};

    // A competition not yet finished: the call returns false and changes nothing.
    EXPECT_FALSE(modTools::DisableControlsIfFinished(&db, &form, keep));
    EXPECT_TRUE(name->isEnabled() && ok->isEnabled());

    // Marks the competition finished; the loop then expects the same result from the call with
    // this database and with a null one.
    db.CompetitionObject()->Fields("comFinished")->setValue(Automation::Variant(true));
    for (const VXDatabase::CDatabase* database : {static_cast<const VXDatabase::CDatabase*>(&db),
                                                  static_cast<const VXDatabase::CDatabase*>(nullptr)}) {
        // Enabled again before each pass so each pass shows its own disabling, not the one before.
        name->setEnabled(true);
        ok->setEnabled(true);
        EXPECT_TRUE(modTools::DisableControlsIfFinished(database, &form, keep));
        EXPECT_FALSE(name->isEnabled());
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(next->isEnabled()); // browsing goes on, also inside a frame
    }
    db.CloseDB();
}

} // namespace
