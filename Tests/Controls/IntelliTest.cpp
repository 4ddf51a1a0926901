// The input aids under typed keys: completion in an editable combo box, the typed prefix of a
// drop-down list on a clock the test moves, and whole-text selection on keyboard focus.
#include "CIntelliCombo.h"
#include "CIntelliText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Snapshot of the box after some keys: the edit text, the part of it the line edit has selected,
// and the current entry (-1 for none).
struct EditState {
    QString text;
    QString selected;
    int index;
};

class IntelliComboTest : public ::testing::Test {
protected:
    // Each test starts from an editable box with two entries, no current entry and empty edit
    // text. The box is shown and focused so that key clicks reach it, with the aid attached to it.
    void SetUp() override
    {
        m_combo.setEditable(true);
        m_combo.addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        m_combo.setCurrentIndex(-1);
        m_combo.clearEditText();
        m_aid.setCombo(&m_combo);
        m_combo.show();
        m_combo.setFocus();
    }
    // Each character goes to the box as its own key click, so the aid handles every key
    // separately.
    void Type(const char* keys) { QTest::keyClicks(&m_combo, QString::fromUtf8(keys)); }
    EditState State() const
    {
        return {m_combo.currentText(), m_combo.lineEdit()->selectedText(), m_combo.currentIndex()};
    }

    QComboBox m_combo;
    CIntelliCombo m_aid;
};

// "a" keeps the typed letter in the entry's own case ("A") and selects the untyped rest. Further
// keys that follow the entry only move the start of the selection.
TEST_F(IntelliComboTest, CompletesWithTheFirstEntryAndSelectsTheRest)
{
    Type("a");
    EXPECT_EQ(State().text, QStringLiteral("Alpha"));
    EXPECT_EQ(State().selected, QStringLiteral("lpha"));
    EXPECT_EQ(State().index, 0);
    Type("l");
    EXPECT_EQ(State().text, QStringLiteral("Alpha"));
    EXPECT_EQ(State().selected, QStringLiteral("pha"));
    Type("PHA");
    EXPECT_EQ(State().text, QStringLiteral("Alpha")); // never inserted twice
    EXPECT_EQ(State().selected, QString());
}

// In "a." the "a" completes to "Alpha" with "lpha" selected. No entry goes on with "A.", so the
// box replaces the selection with the dot.
TEST_F(IntelliComboTest, KeysThatNoEntryContinuesReachTheBox)
{
    struct Case {
        const char* keys;
        const char* text;
    } cases[] = {{"x", "x"}, {"a.", "A."}, {"Be.", "Be."}};
    for (const Case& c : cases) {
        // The previous case's text and entry must go, or its completion would carry into the next
        // keys.
        m_combo.setCurrentIndex(-1);
        m_combo.clearEditText();
        Type(c.keys);
        EXPECT_EQ(m_combo.currentText(), QString::fromUtf8(c.text)) << c.keys;
    }
}

// "Be" is added as entry 2, after "Beta", so the first completion of "b" is still "Beta".
TEST_F(IntelliComboTest, BackspaceOverTheCompletedRestSelectsOnlyAnExactEntry)
{
    m_combo.addItem(QStringLiteral("Be"));
    Type("b");
    EXPECT_EQ(State().text, QStringLiteral("Beta"));
    Type("e");
    EXPECT_EQ(State().selected, QStringLiteral("ta"));
    // "Be" is an entry: Backspace selects it instead of deleting the selection.
    QTest::keyClick(&m_combo, Qt::Key_Backspace);
    EXPECT_EQ(State().text, QStringLiteral("Be"));
    EXPECT_EQ(State().index, 2);

    m_combo.setCurrentIndex(-1);
    m_combo.clearEditText();
    Type("al");
    QTest::keyClick(&m_combo, Qt::Key_Backspace); // no entry is exactly "Al": the rest goes
    EXPECT_EQ(State().text, QStringLiteral("Al"));
    QTest::keyClick(&m_combo, Qt::Key_Backspace);
    QTest::keyClick(&m_combo, Qt::Key_Backspace); // the field empties and stays empty
    EXPECT_EQ(State().text, QString());
    EXPECT_EQ(State().index, -1);
}

TEST_F(IntelliComboTest, EnterAndTabPassUntouched)
{
    // A filter on the box sees what the box receives after the aid.
    struct Recorder : QObject {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress)
                keys << static_cast<QKeyEvent*>(e)->key();
            return false;
        }
    } recorder;
    // Filters run last installed first: put the recorder behind the aid.
    m_aid.setCombo(nullptr);
    m_combo.installEventFilter(&recorder);
    m_aid.setCombo(&m_combo);
    // An entry made of the text that Return and Tab produce: if either key were taken as typed
    // text, it would complete to this entry.
    m_combo.addItem(QStringLiteral("\r\t"));
    QTest::keyClick(&m_combo, Qt::Key_Return);
    QTest::keyClick(&m_combo, Qt::Key_Tab);
    EXPECT_EQ(recorder.keys, (QList<int>{Qt::Key_Return, Qt::Key_Tab}));
    EXPECT_EQ(State().text, QString());
}

// With the aid off, typed keys stay lowercase, no entry is chosen, and no error is recorded.
TEST_F(IntelliComboTest, DisabledAidLeavesEveryKeyToTheBox)
{
    m_aid.setEnabled(false);
    Type("al");
    EXPECT_EQ(State().text, QStringLiteral("al"));
    EXPECT_EQ(State().index, -1);
    EXPECT_EQ(m_aid.LastError(), 0);
}

// The aid reads the time through the lambda, so the test sets the pauses between keys by moving
// now.
TEST(IntelliListComboTest, TypedPrefixWithinTwoSecondsAndANewOneAfterThree)
{
    QComboBox list;
    list.addItems({QStringLiteral("Bern"), QStringLiteral("Beta"), QStringLiteral("Echo"), QStringLiteral("Ebb")});
    QDateTime now = QDateTime(QDate(2024, 7, 1), QTime(12, 0, 0, 100));
    CIntelliListCombo aid(nullptr, [&now] { return now; });
    aid.setCombo(&list);
    list.show();

    // The keys come at 0.6, 1.1 and 1.6 s, each pause under two seconds, so the prefix grows to
    // "bet" and picks "Beta" over "Bern".
    now = now.addMSecs(500);
    QTest::keyClick(&list, 'b');
    EXPECT_EQ(list.currentIndex(), 0);
    now = now.addMSecs(500);
    QTest::keyClick(&list, 'e');
    now = now.addMSecs(500);
    QTest::keyClick(&list, 't');
    EXPECT_EQ(aid.Prefix(), QStringLiteral("bet"));
    EXPECT_EQ(list.currentText(), QStringLiteral("Beta"));

    // After 3 s the prefix starts again at "e" ("Echo"). One second later it is "eb", which picks
    // "Ebb". Backspace then empties the prefix.
    now = now.addSecs(3);
    QTest::keyClick(&list, 'e');
    EXPECT_EQ(aid.Prefix(), QStringLiteral("e"));
    EXPECT_EQ(list.currentText(), QStringLiteral("Echo"));
    now = now.addSecs(1);
    QTest::keyClick(&list, 'b');
    EXPECT_EQ(list.currentText(), QStringLiteral("Ebb"));
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(aid.Prefix(), QString());
}

TEST(IntelliListComboTest, PauseIsCountedInPassedSecondBoundaries)
{
    QComboBox list;
    list.addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    // Starting at .900 puts a second boundary 0.1 s after the first key.
    QDateTime now = QDateTime(QDate(2024, 7, 1), QTime(12, 0, 0, 900));
    CIntelliListCombo aid(nullptr, [&now] { return now; });
    aid.setCombo(&list);
    QTest::keyClick(&list, 'a');
    // 2.2 s later but three second boundaries passed (12:00:00.9 to 12:00:03.1): a new prefix.
    now = now.addMSecs(2200);
    QTest::keyClick(&list, 'b');
    EXPECT_EQ(aid.Prefix(), QStringLiteral("b"));
    // 2.8 s later, two boundaries (12:00:03.1 to 12:00:05.9): still one prefix.
    now = now.addMSecs(2800);
    QTest::keyClick(&list, 'e');
    EXPECT_EQ(aid.Prefix(), QStringLiteral("be"));
}

TEST(IntelliTextTest, KeyboardFocusSelectsTheWholeText)
{
    QWidget window;
    auto* first = new QLineEdit(QStringLiteral("first"), &window);
    auto* second = new QLineEdit(QStringLiteral("46.5"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    CIntelliText aid;
    aid.setTextBox(second);
    window.show();
    // The window is made active and the first box takes focus, so the second box gets a real
    // focus-in.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    // The cursor sits inside the text with nothing selected, so the whole selection comes from the
    // aid. OtherFocusReason is not a reason on which a line edit selects its text itself.
    second->setCursorPosition(1);
    second->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(second->selectedText(), QStringLiteral("46.5"));

    aid.setTextBox(first); // the previous box is no longer handled
    first->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(first->selectedText(), QStringLiteral("first"));
    // Once the aid follows the first box only, the second box gets focus with nothing selected.
    second->deselect();
    second->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(second->selectedText(), QString());
}

} // namespace
