// The turnpoint picker on a small catalogue: the marks it shows and hands back, the sort orders,
// the ways to close it, and the search.
#include "WizardFixture.h"

#include <Competition/WizardCompetitionTurnpointForm.h>

#include <QTest>

namespace WizardTest {
namespace {

// Each test gets a ten-row sample catalogue and keeps it open for the picker. IDs such as B'1,
// C%1, C_1, D[1 and " E1" hold quotes, wildcards, brackets and a leading blank. CX1 matches "C_"
// only when read as a pattern. A name starts with an accented letter.
class TurnpointPickerTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        m_path = SampleCatalog(QStringLiteral("Alps.mdb"), {
                                                               {"A01", "Zinal", 1},
                                                               {"A02", "Brienz", 2},
                                                               {"B'1", "Quote", 1},
                                                               {"C%1", "Percent", 0},
                                                               {"CX1", "Wild", 0},
                                                               {"C_1", "Under", 0},
                                                               {"D[1", "Bracket", 0},
                                                               {" E1", "Blank", 0},
                                                               {"F01", "Äpfelalp", 1},
                                                               {"G01", "Bern Ost", 1},
                                                           });
        // The picker reads through this open database; TearDown closes it once the test's pickers
        // are gone.
        m_catalog.setPath(m_path);
        m_catalog.OpenDB();
    }
    void TearDown() override
    {
        m_catalog.CloseDB();
        WizardFixture::TearDown();
    }
    // The catalogue key of the turnpoint with this name in m_path; names come as UTF-8 so Äpfelalp
    // is found.
    int Key(const char* name) const { return WizardFixture::Key(m_path, QString::fromUtf8(name)); }

    // Shows the picker with the list handed in; step drives it and closes it.
    QList<int32_t> Pick(const QList<int32_t>& handedIn, const PageScript::Step& step)
    {
        WizardCompetitionTurnpointForm picker;
        picker.setDatabase(&m_catalog);
        picker.setTurnpointList(handedIn);
        // The step runs while the modal picker is up; Done then confirms it ran before the list is
        // read back.
        PageScript script({step});
        picker.ShowModal();
        EXPECT_TRUE(script.Done());
        return picker.TurnpointList();
    }
    // Column 0 holds the key, column 1 the ID and column 2 the name, as the tests below read them.
    static QTreeWidget* List(QWidget* picker) { return Find<QTreeWidget>(picker, "lvwTurnpoints"); }
    // The names of the marked items, in list order.
    static QStringList Marked(QWidget* picker)
    {
        QStringList names;
        QTreeWidget* list = List(picker);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->isSelected())
                names << list->topLevelItem(i)->text(2);
        return names;
    }
    // setCurrentIndex alone doesn't emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand to act as the user would.
    static void Sort(QWidget* picker, int entry)
    {
        auto* box = Find<QComboBox>(picker, "cboSort");
        box->setCurrentIndex(entry);
        emit box->activated(entry);
    }

    QString m_path;
    VXDatabase::CDatabase m_catalog;
};

TEST_F(TurnpointPickerTest, TheListHandedInIsMarkedAndOKHandsItBackInListOrder)
{
    // Bern Ost comes before Zinal here, against list order, and 9999 is expected to match no item.
    const QList<int32_t> handedIn = {Key("Bern Ost"), Key("Zinal"), 9999};
    const QList<int32_t> back = Pick(handedIn, [](QWidget* p) {
        QTreeWidget* list = List(p);
        // All ten rows, opening in ID order, where the leading-blank ID sorts first.
        EXPECT_EQ(list->topLevelItemCount(), 10);
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral(" E1")) << "the query's own order, by ID";
        EXPECT_EQ(Find<QComboBox>(p, "cboSort")->currentText(), QStringLiteral("ID")) << "the box names that order";
        // Each item's data in the hidden key column is the key text with a K in front.
        EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(),
                  QStringLiteral("K") + list->topLevelItem(0)->text(0));
        EXPECT_TRUE(list->isColumnHidden(0)) << "the key column";
        // Marks come out in list order: Zinal (A01) before Bern Ost (G01).
        EXPECT_EQ(Marked(p), (QStringList{QStringLiteral("Zinal"), QStringLiteral("Bern Ost")}));
        Click(p, "cmdOK");
    });
    // OK returns list order, not the order handed in, and drops 9999.
    EXPECT_EQ(back, (QList<int32_t>{Key("Zinal"), Key("Bern Ost")})) << "a key without an item is dropped";
}

TEST_F(TurnpointPickerTest, SortingKeepsTheMarksAndOKFollowsTheNewOrder)
{
    const QList<int32_t> back = Pick({Key("Zinal"), Key("Brienz"), Key("Äpfelalp")}, [](QWidget* p) {
        // Entry 1 sorts by name.
        Sort(p, 1);
        // A letter with an accent sorts among its letter: "Äpfelalp" among the A's, as a reader
        // looks for it.
        EXPECT_EQ(Marked(p), (QStringList{QStringLiteral("Äpfelalp"), QStringLiteral("Brienz"), QStringLiteral("Zinal")}));
        Sort(p, 2);
        // Nation, region, name: AUT Tirol before CHE Bern.
        EXPECT_EQ(Marked(p), (QStringList{QStringLiteral("Brienz"), QStringLiteral("Äpfelalp"), QStringLiteral("Zinal")}));
        // Back to entry 0, the ID order: A01, A02, F01.
        Sort(p, 0);
        EXPECT_EQ(Marked(p), (QStringList{QStringLiteral("Zinal"), QStringLiteral("Brienz"), QStringLiteral("Äpfelalp")}));
        // OK after the nation sort hands the keys back in that sort's order.
        Sort(p, 2);
        Click(p, "cmdOK");
    });
    EXPECT_EQ(back, (QList<int32_t>{Key("Brienz"), Key("Äpfelalp"), Key("Zinal")}));
}

// Cancel and Escape hand back an empty list, and OK hands back the marks as they stand. The close
// box ignores marks made since the last sort: with no sort it returns the list handed in.
TEST_F(TurnpointPickerTest, EachWayOfClosingHandsBackItsList)
{
    const QList<int32_t> handedIn = {Key("Zinal")};
    struct Case {
        const char* what;
        PageScript::Step close;
        QList<int32_t> expected;
    };
    const Case cases[] = {
        {"OK with a change", [&](QWidget* p) { Click(p, "cmdSelectAll"); Click(p, "cmdUnselectAll");
             List(p)->topLevelItem(2)->setSelected(true); Click(p, "cmdOK"); }, {Key("Brienz")}},
        {"Cancel", [](QWidget* p) { Click(p, "cmdCancel"); }, {}},
        {"Escape", [](QWidget* p) { QTest::keyClick(p, Qt::Key_Escape); }, {}},
        {"close box", [](QWidget* p) { List(p)->selectAll(); p->close(); }, handedIn},
        {"close box after a sort", [&](QWidget* p) {
             List(p)->topLevelItem(2)->setSelected(true); // Brienz, A02
             Sort(p, 1);
             List(p)->selectAll();
             // Brienz, marked before the sort, is kept; the selectAll after the sort is not.
             p->close(); }, {Key("Zinal"), Key("Brienz")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pick(handedIn, c.close), c.expected) << c.what;
}

// What the search marks: the first turnpoint in list order whose sort fields begin with the
// parts typed, each literally and without regard to letter case.
TEST_F(TurnpointPickerTest, TheSearchTakesEachPartLiterally)
{
    struct Case {
        int sortEntry; // -1: the order the picker opens in
        QString text;
        const char* found; // the name marked; nullptr when the marks stay as they were
    };
    // Rows with -1 keep the opening ID order. "zz" matches nothing. "CHE, Bern" fails because the
    // blank after the comma counts. Parts beyond the sort's fields are ignored.
    const Case cases[] = {
        {0, QStringLiteral("a0"), "Zinal"},
        {0, QStringLiteral("B'"), "Quote"},
        {0, QStringLiteral("C%"), "Percent"},
        {0, QStringLiteral("C_"), "Under"},
        {0, QStringLiteral("D["), "Bracket"},
        {0, QString(), "Blank"},
        {0, QStringLiteral(" e"), "Blank"},
        {-1, QStringLiteral("f0"), "Äpfelalp"},
        {1, QStringLiteral("äPF"), "Äpfelalp"},
        {1, QStringLiteral("zz"), nullptr},
        {2, QStringLiteral("che,bern,b"), "Bern Ost"},
        {2, QStringLiteral("CHE,Bern,Zi,extra,parts"), "Zinal"},
        {2, QStringLiteral("CHE, Bern"), nullptr},
        {2, QStringLiteral(",Ti"), "Brienz"},
        {2, QStringLiteral(",,"), "Brienz"}, // nation and region must hold a value
    };
    for (const Case& c : cases) {
        QString marked;
        QStringList before;
        bool unchanged = false;
        // Wild is marked first, so each case can check that the search sets only the current item
        // and leaves other marks standing.
        Pick({Key("Wild")}, [&](QWidget* p) {
            if (c.sortEntry >= 0)
                Sort(p, c.sortEntry);
            before = Marked(p);
            // An empty search is reached by typing x and then clearing, so the box sees a change;
            // it must mark Blank, the first row in ID order.
            Type(p, "txtSearch", c.text.isEmpty() ? QStringLiteral("x") : c.text);
            if (c.text.isEmpty())
                Type(p, "txtSearch", QString());
            const QStringList after = Marked(p);
            if (c.found) {
                QTreeWidgetItem* current = List(p)->currentItem();
                marked = current ? current->text(2) : QString();
                EXPECT_TRUE(current && current->isSelected());
                // Wild keeps its mark unless the search itself landed on Wild.
                EXPECT_TRUE(after.contains(QStringLiteral("Wild")) || marked == QStringLiteral("Wild"))
                    << "marks other than the current item's stay";
            } else {
                // With no match, every mark must be as it was before typing.
                unchanged = after == before;
            }
            Click(p, "cmdCancel");
        });
        if (c.found)
            EXPECT_EQ(marked, QString::fromUtf8(c.found)) << c.sortEntry << " '" << c.text.toStdString() << "'";
        else
            EXPECT_TRUE(unchanged) << c.sortEntry << " '" << c.text.toStdString() << "'";
    }
}

} // namespace
} // namespace WizardTest
