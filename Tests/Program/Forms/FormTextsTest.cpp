// The English language file carries every text the five forms, the list headings and the
// controller's messages look up: a form translated from it shows no "?".
#include "FormDoubles.h"

#include <AttributeForm.h>
#include <AttributeValueForm.h>
#include <GliderForm.h>
#include <OriginForm.h>
#include <ReportStringForm.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <functional>

namespace {

class FormTextsTest : public FormTestBase {};

struct TextsCase {
    const char* section;
    std::function<std::unique_ptr<CRecordForm>(FormTestBase&, int)> open;
    QStringList listEntries; // a list box's entries in order, from the file
};

TEST_F(FormTextsTest, EachFormShowsTheTextsOfTheEnglishFile)
{
    const std::vector<TextsCase> cases = {
        {"AttributeForm", [](FormTestBase& t, int) { return t.Open<AttributeForm>("Attribute"); }, {}},
        {"AttributeValueForm", [](FormTestBase& t, int) { return t.Open<AttributeValueForm>("AttributeValue"); }, {}},
        {"ReportStringForm", [](FormTestBase& t, int) { return t.Open<ReportStringForm>("ReportString"); },
         {"Comment", "Status", "Title"}},
        {"GliderForm", [](FormTestBase& t, int) { return t.Open<GliderForm>("Glider"); },
         {"Class 1 (flexible wing hang glider)", "Class 2 (rigid wing hang glider)", "Class 3 (paraglider)"}},
        {"OriginForm", [](FormTestBase& t, int) { return t.Open<OriginForm>("Origin"); }, {}},
    };
    CLanguage& language = *modMain::AppLanguage;
    for (const TextsCase& c : cases) {
        SCOPED_TRACE(c.section);
        const QString section = QLatin1String(c.section);
        auto form = c.open(*this, enumModeNew);
        ASSERT_TRUE(m_loaded);
        for (const char* key : {"frmCaption", "frmCaptionNew"})
            EXPECT_NE(language.LoadString(section, QLatin1String(key)), "?") << key;
        EXPECT_EQ(form->windowTitle(), language.LoadString(section, "frmCaptionNew"));
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith("qt_"))
                continue;
            SCOPED_TRACE(qPrintable(name));
            QString shown;
            if (auto* label = qobject_cast<QLabel*>(w))
                shown = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                shown = button->text();
            else if (auto* frame = qobject_cast<QGroupBox*>(w))
                shown = frame->title();
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)) {
                EXPECT_EQ(shown, language.LoadString(section, name)) << "caption from the file";
            }
            EXPECT_NE(shown, "?");
            EXPECT_NE(w->toolTip(), "?");
            if (qobject_cast<QAbstractButton*>(w)) {
                EXPECT_NE(language.LoadString(section, name + ".ToolTip"), "?");
            }
            if (w->property("Tag").isValid()) {
                EXPECT_NE(language.LoadControlName(section, name), "?") << "the name a message gives the box";
            }
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < combo->count(); ++i)
                    EXPECT_NE(combo->itemText(i), "?");
            }
        }
        if (!c.listEntries.isEmpty()) {
            auto* list = form->findChild<QComboBox*>(section == "GliderForm" ? "cboFAIClass" : "cboCategory");
            QStringList entries;
            for (int i = 0; i < list->count(); ++i) {
                entries << list->itemText(i);
                EXPECT_EQ(list->itemData(i).toInt(), i + 1) << "item data in list order";
            }
            EXPECT_EQ(entries, c.listEntries);
        }
    }
}

TEST_F(FormTextsTest, TheListHeadingsAndMessagesAreThere)
{
    CLanguage& language = *modMain::AppLanguage;
    for (const char* list : {"lvwPilot", "lvwGlider", "lvwOrigin", "lvwAttribute", "lvwAttributeValue",
             "lvwReportString", "lvwTurnpoint", "lvwTask", "lvwResult"}) {
        SCOPED_TRACE(list);
        const QStringList headings = language.LoadString("CompetitionMDIForm", list).split(';');
        ASSERT_GT(headings.size(), 1);
        // One heading for the hidden column and one for each field after the key, no more.
        Dao::QueryDef query = m_db->DatabaseObject().QueryDefs(QLatin1String(list));
        EXPECT_LE(headings.size(), query.FieldCount());
    }
    for (const char* key : {"MessageAttributeExists", "MessageAttributeValueExists", "MessageReportStringExists",
                            "MessageGliderExists", "MessageOriginExists", "MessageMissingValue", "MessageInvalidValue",
                            "QuestionSaveChanges", "MessageCannotOverwritePilotNumber", "MessageCannotOverwritePilotID",
                            "MessageCannotOverwriteTurnpointID", "MessageCannotCopyPilotTie", "MessageCannotCopyTurnpointTie",
                            "MessagePilotTie", "MessageTurnpointTie"})
        EXPECT_NE(language.BuildMessage(QLatin1String(key)), "?") << key;
    EXPECT_NE(language.LoadString("ProgressForm", "lblStatusCopying"), "?");
}

} // namespace
