// The window's rules without a window, and its texts in the English language file.
#include "WindowFixture.h"

#include "CompetitionWindowParts.h"

#include <CLanguage.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace {

using namespace CompetitionWindow;

TEST(CompetitionWindowRules, ClipboardTextOffersPasteOnlyForItsKindFromAnotherFile)
{
    EXPECT_EQ(ClipboardKindText(int16_t(-16371)), QStringLiteral("-016371"));
    struct Case {
        const char* text;
        bool offered;
    };
    const Case cases[] = {
        {"-016371;/data/A.mdb;4;9;12", true},
        {"-016371;/data/B.mdb;4", false},
        {"-016371;/data/b.mdb;4", true},
        {"-016371;/data/A.mdb", true},
        {"-016371", false},
        {"-016372;/data/A.mdb;4", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PasteOffered(QString::fromLatin1(c.text), int16_t(-16371), QStringLiteral("/data/B.mdb")), c.offered);
    }
}

TEST(CompetitionWindowRules, TopicsMapToTheirListsAndResultNodesToTheirTask)
{
    struct Case {
        const char* topic;
        const char* list;
        int task;
    };
    const Case cases[] = {{"Pilot", "Pilot", 0},       {"AttributeValue", "AttributeValue", 0}, {"Result", "Result", 0},
                          {"Result12", "Result", 12}, {"Result12x", "Result", 12},            {"Competition", nullptr, 0},
                          {"Catalog", nullptr, 0},    {"pilot", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        const ListTopic* topic = FindListTopic(QString::fromLatin1(c.topic));
        EXPECT_EQ(topic ? QString::fromLatin1(topic->topic) : QString(), QString::fromLatin1(c.list));
        EXPECT_EQ(ResultTaskKey(QString::fromLatin1(c.topic)), c.task);
    }
}

class TextsTest : public WindowFixture {};

TEST_F(TextsTest, EveryListHasOneHeadingMoreThanItsQueryShowsFields)
{
    const QString path = NewCompetition();
    Dao::Database db = Dao::OpenDatabase(path);
    for (const ListTopic& topic : ListTopics()) {
        const QString list = QStringLiteral("lvw") + QString::fromLatin1(topic.topic);
        SCOPED_TRACE(list.toStdString());
        const QStringList headings = modMain::AppLanguage->LoadString("CompetitionMDIForm", list).split(';');
        // The query's first field is the key, which the hidden first column stands for; the
        // origins' list carries the nation's key last, for no column.
        const int unshown = list == QLatin1String("lvwOrigin") ? 1 : 0;
        EXPECT_EQ(headings.size(), db.QueryDefs(list).FieldCount() - unshown);
    }
    db.Close();
}

TEST_F(TextsTest, TheTranslatedWindowShowsNoQuestionMark)
{
    for (const QString& path : {NewCompetition("cup.mdb", 2), NewCatalog()}) {
        SCOPED_TRACE(path.toStdString());
        CompetitionMDIForm* window = Open(path);
        ASSERT_NE(window, nullptr);
        for (const char* node : {"Pilot", "Result1", "Catalog", "Competition"})
            window->SelectNode(node);
        for (QLabel* label : window->findChildren<QLabel*>())
            EXPECT_NE(label->text(), QStringLiteral("?")) << label->objectName().toStdString();
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->text().contains('?')) << button->objectName().toStdString();
        for (QGroupBox* frame : window->findChildren<QGroupBox*>())
            EXPECT_NE(frame->title(), QStringLiteral("?")) << frame->objectName().toStdString();
        for (QTreeWidget* list : window->findChildren<QTreeWidget*>()) {
            for (int i = 0; i < list->columnCount(); ++i)
                EXPECT_NE(list->headerItem()->text(i), QStringLiteral("?")) << list->objectName().toStdString();
        }
        QTreeWidget* tree = Child<QTreeWidget>(window, "tvwMain");
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it)
            EXPECT_FALSE((*it)->text(0).contains('?')) << (*it)->data(0, Qt::UserRole).toString().toStdString();
        // The hot-key captions as well.
        QTest::keyPress(tree, Qt::Key_Control, Qt::ControlModifier);
        for (QTreeWidgetItemIterator alt(tree); *alt; ++alt)
            EXPECT_FALSE((*alt)->text(0).contains('?')) << (*alt)->data(0, Qt::UserRole).toString().toStdString();
        QTest::keyRelease(tree, Qt::Key_Control, Qt::NoModifier);
    }
}

} // namespace
