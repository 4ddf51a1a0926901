// The English language file carries every text the header and pilot forms and their dialogs look
// up: each form translated from it shows no "?", and its lists come in their stored order.
#include "HeaderFormDoubles.h"

#include <CatalogForm.h>
#include <CompetitionForm.h>
#include <MeetDirForm.h>
#include <PilotAddressForm.h>
#include <PilotConfigForm.h>
#include <PilotForm.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

// Holds the translation checks shared by the header form, the pilot form and their sub-dialogs.
class HeaderFormTextsTest : public HeaderFormTestBase {
protected:
    // Every caption shown comes from the file, every button has its tool tip and every bound box
    // the name that messages give it.
    void ExpectTranslated(QWidget* form, const QStringList& filledByTheForm = {})
    {
        CLanguage& language = *modMain::AppLanguage;
        // The language section is the widget's object name, so each form and dialog must be named
        // after its section.
        const QString section = form->objectName();
        // Both caption keys must exist whether the form is opened new or existing.
        for (const char* key : {"frmCaption", "frmCaptionNew"})
            EXPECT_NE(language.LoadString(section, QLatin1String(key)), "?") << key;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            // Unnamed widgets and Qt's "qt_" helpers have no key and are skipped.
            if (name.isEmpty() || name.startsWith("qt_"))
                continue;
            // Each trace reads section.widget, for example "CompetitionForm.txtName".
            SCOPED_TRACE(qPrintable(section + '.' + name));
            QString shown;
            if (auto* label = qobject_cast<QLabel*>(w))
                shown = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                shown = button->text();
            else if (auto* frame = qobject_cast<QGroupBox*>(w))
                shown = frame->title();
            const bool captioned = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                   qobject_cast<QGroupBox*>(w);
            // Names in filledByTheForm show text the form computes, not a text of the file. They
            // skip only the match with the file; they must still not show "?".
            if (captioned && !filledByTheForm.contains(name))
                EXPECT_EQ(shown, language.LoadString(section, name));
            EXPECT_NE(shown, "?");
            EXPECT_NE(w->toolTip(), "?");
            // Each button needs a "<name>.ToolTip" entry.
            if (qobject_cast<QAbstractButton*>(w))
                EXPECT_NE(language.LoadString(section, name + ".ToolTip"), "?");
            // A widget with a dynamic "Tag" property needs a control name in the section.
            if (w->property("Tag").isValid())
                EXPECT_NE(language.LoadControlName(section, name), "?");
            // No entry of any combo box may be "?".
            if (auto* combo = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < combo->count(); ++i)
                    EXPECT_NE(combo->itemText(i), "?");
        }
    }
    // Returns a combo box's entries in order. With itemDataInOrder set, it also expects each
    // entry's data to be its 1-based position.
    static QStringList Entries(QWidget* form, const char* combo, bool itemDataInOrder)
    {
        QStringList entries;
        auto* list = form->findChild<QComboBox*>(QLatin1String(combo));
        for (int i = 0; i < list->count(); ++i) {
            entries << list->itemText(i);
            if (itemDataInOrder)
                EXPECT_EQ(list->itemData(i).toInt(), i + 1) << combo;
        }
        return entries;
    }
};

TEST_F(HeaderFormTextsTest, EachFormAndDialogShowsTheTextsOfTheEnglishFile)
{
    // The header names formula 1 and class 3, so the formula box has an installed formula to show.
    SetHeader(*m_db, {{"comFormulaID", Automation::Variant(1)}, {"comFAIClass", Automation::Variant(3)}});
    const QStringList classes = {"Class 1 (flexible wing hang glider)", "Class 2 (rigid wing hang glider)",
                                 "Class 3 (paraglider)"};
    // Opens the stored competition record, key 1, as existing.
    auto competition = OpenIn<CompetitionForm>(*m_db, "Competition", enumModeExisting, 1);
    ASSERT_TRUE(m_loaded);
    // lblDBVersionValue shows the file's version number, so it is exempt from matching the file.
    ExpectTranslated(competition.get(), {"lblDBVersionValue"});
    // The class box must show the three class texts, with data 1 to 3.
    EXPECT_EQ(Entries(competition.get(), "cboFAIClass", true), classes);
    // Only the range box's count is checked: five entries.
    EXPECT_EQ(Entries(competition.get(), "cboRange", false).size(), 5);
    // The formula box lists the fixture's installed formulas by name, in the order they were
    // added.
    EXPECT_EQ(Entries(competition.get(), "cboFormula", false), QStringList({"GAP", "PWC"}));

    // Both sub-dialogs are built on the competition form and bound to its binder, as the form's
    // buttons would open them.
    MeetDirForm meetDir(competition.get());
    PilotConfigForm config(competition.get());
    // Each dialog is loaded, checked and then rejected, without a modal loop.
    for (CBinderSubDialog* dialog : std::initializer_list<CBinderSubDialog*>{&meetDir, &config}) {
        dialog->setFormBinder(competition->Detail().FormBinder());
        dialog->setParentForm(competition.get());
        ASSERT_TRUE(dialog->Load());
        ExpectTranslated(dialog);
        dialog->reject();
    }

    // A catalogue file of class 3, made from the template.
    auto catalog = NewCatalog("catalogue.mdb");
    auto catalogForm = OpenIn<CatalogForm>(*catalog, "Catalog", enumModeExisting, 1);
    // The catalogue form also shows a computed version label.
    ExpectTranslated(catalogForm.get(), {"lblDBVersionValue"});
    EXPECT_EQ(Entries(catalogForm.get(), "cboFAIClass", true), classes);

    // The pilot form is checked on both kinds of file, a competition and a catalogue.
    for (VXDatabase::CDatabase* db : {m_db.get(), catalog.get()}) {
        auto pilot = OpenIn<PilotForm>(*db, "Pilot", enumModeNew);
        ASSERT_TRUE(m_loaded);
        // The four attribute labels show attribute names, not texts of the file.
        ExpectTranslated(pilot.get(), {"lblAttribute1", "lblAttribute2", "lblAttribute3", "lblAttribute4"});
        EXPECT_EQ(Entries(pilot.get(), "cboSex", false), QStringList({"Male", "Female"}));
        // The title is read from the PilotForm section, while the form's topic is "Pilot".
        EXPECT_EQ(pilot->windowTitle(), modMain::AppLanguage->LoadString("PilotForm", "frmCaptionNew"));
        // The address sub-dialog works on the pilot form's binder.
        PilotAddressForm address(pilot.get());
        address.setFormBinder(pilot->Detail().FormBinder());
        address.setParentForm(pilot.get());
        ASSERT_TRUE(address.Load());
        ExpectTranslated(&address);
        address.reject();
    }
}

TEST_F(HeaderFormTextsTest, TheMessagesAndFileDialogTextsAreThere)
{
    CLanguage& language = *modMain::AppLanguage;
    for (const char* key :
         {"MessageCompetitionWrongDateRange", "MessageCompetitionGraphicNotFound", "MessageCompetitionNameMissing",
          "MessageCompetitionFinished", "MessageCatalogFileInvalid", "MessageCatalogFileNotFound",
          "QuestionCatalogFileWrongFAIClass", "MessageCompetitionDoubleAttributes", "MessageWarningBirthdate",
          "MessageCatalogNotFound", "MessageCatalogLookupFailed", "QuestionPilotOverwriteFromCatalog",
          "QuestionDeletePilotAttribute", "MessagePilotIncompleteGlider", "MessagePilotIncompleteRegion",
          "MessagePilotIncompleteBirthdate", "MessagePilotSignExists", "MessagePilotIDExists",
          "MessagePilotAttributeExists", "MessagePilotExists"})
        EXPECT_NE(language.BuildMessage(QLatin1String(key)), "?") << key;
    // Section and key pairs for texts that are looked up by an explicit key rather than by a
    // widget's name.
    for (const auto& [section, key] : std::vector<std::pair<const char*, const char*>>{
             {"CompetitionForm", "lblBrowseSponsorGraphic"}, {"CompetitionForm", "lblGraphicFilter"},
             {"PilotConfigForm", "lblBrowseCatalog"}, {"PilotConfigForm", "lblCatalogDatabaseFilter"},
             {"PilotAttributeValueForm", "cboAttribute.Name"}, {"PilotAttributeValueForm", "cboAttributeValue.Name"}})
        EXPECT_NE(language.LoadString(QLatin1String(section), QLatin1String(key)), "?") << section << "." << key;
}

} // namespace
