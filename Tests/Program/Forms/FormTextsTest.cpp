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
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// For each form opened as a new record, this checks four things. Both caption keys must exist and
// the window title must be frmCaptionNew. Every named widget must show its file text and never
// "?". Any expected list must show its entries in order, with item data 1, 2, 3.
TEST_F(FormTextsTest, EachFormShowsTheTextsOfTheEnglishFile)
{
    // The five cases. Only ReportStringForm and GliderForm carry expected list entries; for the
    // other three the list check at the end is skipped.
    const std::vector<TextsCase> cases = {
        {"AttributeForm", [](FormTestBase& t, int) { return t.Open<AttributeForm>("Attribute"); }, {}},
        {"AttributeValueForm", [](FormTestBase& t, int) { return t.Open<AttributeValueForm>("AttributeValue"); }, {}},
        {"ReportStringForm", [](FormTestBase& t, int) { return t.Open<ReportStringForm>("ReportString"); },
         {"Comment", "Status", "Title"}},
        {"GliderForm", [](FormTestBase& t, int) { return t.Open<GliderForm>("Glider"); },
         {"Class 1 (flexible wing hang glider)", "Class 2 (rigid wing hang glider)", "Class 3 (paraglider)"}},
        {"OriginForm", [](FormTestBase& t, int) { return t.Open<OriginForm>("Origin"); }, {}},
    };
    // The application's loaded language. Every check below treats the text "?" as the mark of a
    // text that the file lacks.
    CLanguage& language = *modMain::AppLanguage;
    for (const TextsCase& c : cases) {
        // Tags each failure below with the form's section, so a failure message names the form it
        // came from.
        SCOPED_TRACE(c.section);
        const QString section = QLatin1String(c.section);
        // The int argument is ignored by every lambda in the cases. The title checked below is the
        // new-record caption.
        auto form = c.open(*this, enumModeNew);
        // When the form failed to load, the widget checks below would say nothing, so the whole
        // test stops here.
        ASSERT_TRUE(m_loaded);
        // Both captions must exist in the section, although only the new-record one is shown by a
        // form opened this way.
        for (const char* key : {"frmCaption", "frmCaptionNew"})
            EXPECT_NE(language.LoadString(section, QLatin1String(key)), "?") << key;
        EXPECT_EQ(form->windowTitle(), language.LoadString(section, "frmCaptionNew"));
        // Walks every descendant widget of the form, not only its direct children.
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            // Unnamed widgets and Qt's own helpers, whose object names begin with "qt_", are
            // looked up under no key, so they are skipped.
            if (name.isEmpty() || name.startsWith("qt_"))
                continue;
            SCOPED_TRACE(qPrintable(name));
            // Stays empty for any widget that is neither a label, a button nor a group box, so the
            // "?" check below passes for such widgets without reading any text.
            QString shown;
            if (auto* label = qobject_cast<QLabel*>(w))
                shown = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                shown = button->text();
            else if (auto* frame = qobject_cast<QGroupBox*>(w))
                shown = frame->title();
            // Only the three captioned kinds must match the file exactly. The key is the widget's
            // object name, looked up in the form's section.
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)) {
                EXPECT_EQ(shown, language.LoadString(section, name)) << "caption from the file";
            }
            EXPECT_NE(shown, "?");
            // The tool tip is checked on every named widget, captioned or not.
            EXPECT_NE(w->toolTip(), "?");
            if (qobject_cast<QAbstractButton*>(w)) {
                // Every button also needs a "<name>.ToolTip" entry in the section, whatever tool
                // tip it shows at the moment.
                EXPECT_NE(language.LoadString(section, name + ".ToolTip"), "?");
            }
            // A widget carrying a dynamic "Tag" property must have a control name in the form's
            // section.
            if (w->property("Tag").isValid()) {
                EXPECT_NE(language.LoadControlName(section, name), "?") << "the name a message gives the box";
            }
            // Every entry a combo box was filled with must be translated, not only the entries of
            // a case's expected list.
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < combo->count(); ++i)
                    EXPECT_NE(combo->itemText(i), "?");
            }
        }
        // The order check runs only for cases that list expected entries.
        if (!c.listEntries.isEmpty()) {
            // For GliderForm the list is its FAI class box; for ReportStringForm it is
            // cboCategory.
            auto* list = form->findChild<QComboBox*>(section == "GliderForm" ? "cboFAIClass" : "cboCategory");
            QStringList entries;
            for (int i = 0; i < list->count(); ++i) {
                entries << list->itemText(i);
                // Item data must be the 1-based position of the entry: the third entry carries 3.
                EXPECT_EQ(list->itemData(i).toInt(), i + 1) << "item data in list order";
            }
            // The texts, their order and their count must all match the case's list.
            EXPECT_EQ(entries, c.listEntries);
        }
    }
}

// Each list view's heading string must exist in the language file. It must split into more than
// one heading, and into no more headings than the list's query has fields. Each listed message key
// must also build to a real text.
TEST_F(FormTextsTest, TheListHeadingsAndMessagesAreThere)
{
    CLanguage& language = *modMain::AppLanguage;
    for (const char* list : {"lvwPilot", "lvwGlider", "lvwOrigin", "lvwAttribute", "lvwAttributeValue",
             "lvwReportString", "lvwTurnpoint", "lvwTask", "lvwResult"}) {
        SCOPED_TRACE(list);
        // The headings are stored in the CompetitionMDIForm section under the list's name,
        // separated by ';'. For example, "A;B;C" gives three headings.
        const QStringList headings = language.LoadString("CompetitionMDIForm", list).split(';');
        // A text without ';' gives one element and fails here. So does a missing text, because "?"
        // also splits into one element.
        ASSERT_GT(headings.size(), 1);
        // One heading for the hidden column and one for each field after the key, no more.
        Dao::QueryDef query = m_db->DatabaseObject().QueryDefs(QLatin1String(list));
        // For example, a query with five fields allows at most five headings.
        EXPECT_LE(headings.size(), query.FieldCount());
    }
    // Each message is built from its key alone, with no values filled in, so only its presence is
    // checked.
    for (const char* key : {"MessageAttributeExists", "MessageAttributeValueExists", "MessageReportStringExists",
                            "MessageGliderExists", "MessageOriginExists", "MessageMissingValue", "MessageInvalidValue",
                            "QuestionSaveChanges", "MessageCannotOverwritePilotNumber", "MessageCannotOverwritePilotID",
                            "MessageCannotOverwriteTurnpointID", "MessageCannotCopyPilotTie", "MessageCannotCopyTurnpointTie",
                            "MessagePilotTie", "MessageTurnpointTie"})
        EXPECT_NE(language.BuildMessage(QLatin1String(key)), "?") << key;
    // The one progress-form text looked up here.
    EXPECT_NE(language.LoadString("ProgressForm", "lblStatusCopying"), "?");
}

// The pilot form's refusals, filled as the form fills them, leave no placeholder and end in one
// full stop however the name filled in ends.
TEST_F(FormTextsTest, ThePilotRefusalsAreFilledAndEndInOneFullStop)
{
    CLanguage& language = *modMain::AppLanguage;
    // Each message key, with how many values the pilot form fills into it: 0, 1 or 2.
    const struct {
        const char* key;
        int params;
    } messages[] = {
        {"MessagePilotTie", 1}, {"MessagePilotTieEnterID", 1}, {"MessagePilotTieEnterBirthdate", 1},
        {"MessagePilotTieShowID", 1}, {"MessagePilotTieShowBirthdate", 1}, {"MessagePilotTieShowFields", 1},
        {"MessagePilotTieUntold", 1}, {"MessagePilotTieInCatalog", 1}, {"MessagePilotTieInCatalogShowID", 1},
        {"MessagePilotTieInCatalogUntold", 1}, {"MessagePilotExists", 1}, {"MessageTurnpointExists", 1},
        {"MessagePilotSignExists", 2}, {"MessagePilotIDExists", 2}, {"MessagePilotSignExistsNotShown", 2},
        {"MessagePilotIDExistsNotShown", 2}, {"MessagePilotIncompleteRegionNationHidden", 0},
        {"MessageCannotCopyPilotTie", 2}, {"MessageCannotCopyPilotTieUntold", 2},
    };
    // The same text fills every slot. It holds no "%s" of its own, so any "%s" found in a result
    // is an unfilled placeholder.
    const Automation::Variant told("Hans Meier (ID CH-7, number 7) or Hans Meier (ID CH-9, number 9)");
    for (const auto& m : messages) {
        SCOPED_TRACE(m.key);
        // The value is passed for the first slot when params is at least 1, and for the second
        // when it is at least 2; otherwise nullopt is passed. For example, MessagePilotSignExists
        // gets two values and MessagePilotIncompleteRegionNationHidden gets none.
        const QString text = language.BuildMessage(QLatin1String(m.key), m.params > 0 ? std::optional<Automation::Variant>(told) : std::nullopt,
                                                   m.params > 1 ? std::optional<Automation::Variant>(told) : std::nullopt);
        EXPECT_NE(text, "?");
        // A "%s" still present means the message holds more placeholders than the count given for
        // it in the table.
        EXPECT_FALSE(text.contains(QLatin1String("%s"))) << qPrintable(text);
        // The text must end in exactly one full stop: "x." passes, while "x.." and "x" fail.
        EXPECT_TRUE(text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1String(".."))) << qPrintable(text);
        // The filled value must appear unchanged in the result.
        if (m.params > 0)
            EXPECT_TRUE(text.contains(told.StringValue())) << qPrintable(text);
    }
}

// A text is read from the language files into 255 characters: a longer one is cut off mid-word.
TEST_F(FormTextsTest, EveryTextOfTheLanguageFilesIsReadWhole)
{
    // The folder of the loaded language file. Every ".eng" file in it is checked, not only the
    // loaded one.
    const QDir folder = QFileInfo(modMain::AppLanguage->File()).dir();
    // Only plain files whose names match "*.eng" are taken.
    const QStringList files = folder.entryList({QStringLiteral("*.eng")}, QDir::Files);
    // An empty folder would let the test pass without checking anything, so it fails instead and
    // names the folder.
    ASSERT_FALSE(files.isEmpty()) << qPrintable(folder.path());
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        // Each file is read whole as UTF-8 and split on '\n'. A trailing '\r' from CR-LF line ends
        // is removed by trimmed() below.
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // Position of the first '='. The key lies to its left and the text to its right.
            const qsizetype at = line.indexOf(QLatin1Char('='));
            // Skips lines without a key ('=' missing or first, so at <= 0) and comment lines that
            // begin with ';'. Each remaining text, with surrounding blanks trimmed, may be at most
            // 255 characters long. A 256-character text fails, reported by file name and key.
            if (at > 0 && !line.startsWith(QLatin1Char(';')))
                EXPECT_LE(line.mid(at + 1).trimmed().size(), 255) << qPrintable(name + QStringLiteral(": ") + line.left(at));
        }
    }
}

} // namespace
