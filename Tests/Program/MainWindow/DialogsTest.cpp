// The options dialog on a real settings file and the real template, and the about box.
#include "AboutForm.h"
#include "OptionsForm.h"

#include "Automation/UserInterface.h"
#include "CLanguage.h"
#include "CSettings.h"
#include "SettingsBound.h"

#include <gtest/gtest.h>

#include <fstream>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Takes the place of the program's message box: each prompt and style the dialogs pass in is
// recorded for the test to inspect, and every call answers vbOK, so the calling code goes on as if
// the user had confirmed.
class RecordingBox final : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString&) override
    {
        prompts << prompt;
        styles << style;
        return Automation::vbOK;
    }
    QStringList prompts;
    QList<int> styles;
};

// The real template shipped beside the program; a test passes another path to see how the dialog
// copes with a template that is not there.
const QString TemplatePath = QStringLiteral(VX_APP_DIR "/Templates/Template.mdb");

class DialogsTest : public ::testing::Test {
protected:
    // The English language file is copied into the temporary directory and the settings point
    // there, so nothing a test writes reaches a real settings file; the base m_dir/VXLang with the
    // code "eng" matches the copied VXLang.eng.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/VXLang.eng"), m_dir.filePath("VXLang.eng")));
        m_settings.setPath(m_dir.path());
        QString base = m_dir.filePath("VXLang");
        m_language.Init("Vexal ", "eng", base);
    }

    // Each call builds a fresh form on the fixture's settings, language and box, so a form made
    // inside a loop starts from whatever the settings hold at that moment.
    std::unique_ptr<OptionsForm> Options(const QString& templatePath = TemplatePath)
    {
        return std::make_unique<OptionsForm>(m_settings, m_language, templatePath, m_box);
    }

    // Uses EXPECT rather than ASSERT because ASSERT_* only works in functions returning void; a
    // missing control is reported with its object name.
    template <typename T>
    static T* Find(QWidget& form, const char* name)
    {
        T* control = form.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Clicking the real button runs the dialog's own accept path, including the checks that may
    // show a message instead of closing.
    static void ClickOK(QWidget& form) { Find<QPushButton>(form, "cmdOK")->click(); }

    // The whole text of the settings file in the temporary directory, or an empty string if it
    // cannot be opened; compared before and after to see whether anything was written.
    QString Ini() const
    {
        QFile file(m_dir.filePath("Vexal.ini"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // QTemporaryDir removes its directory when the fixture is destroyed, taking Vexal.ini and the
    // language copies with it.
    QTemporaryDir m_dir;
    CSettings m_settings;
    CLanguage m_language;
    RecordingBox m_box;
};

// The default zone obeys the rule of the zone typed in a position, or is left empty for none.
TEST_F(DialogsTest, TheMapZoneIsEmptyOrAZoneFrom1To60AndIsStoredAsTyped)
{
    // Each zone with whether OK must accept it: "" means no default zone, "05" is accepted and
    // kept as "05" rather than "5", while "33,5" (not whole), "32T" (band letter) and "0", "61"
    // (out of 1..60) are refused.
    const std::pair<const char*, bool> cases[] = {
        {"", true},      {"0", false},   {"61", false},  {"75", false}, {"100", false}, {"abc", false},
        {"33,5", false}, {"32T", false}, {"-5", false},  {"1", true},   {"60", true},   {"05", true},
    };
    for (const auto& [zone, accepted] : cases) {
        SCOPED_TRACE(zone);
        // Cleared per case so the count of one below holds only this case's message.
        m_box.prompts.clear();
        // Reset before each form so a refused zone can be seen to leave "32" stored, whatever an
        // earlier accepted case wrote.
        m_settings.SetDefaultMapZone("32");
        auto form = Options();
        Find<QLineEdit>(*form, "txtDefaultMapZone")->setText(zone);
        ClickOK(*form);
        EXPECT_EQ(form->result() == QDialog::Accepted, accepted);
        EXPECT_EQ(m_settings.GetDefaultMapZone(), accepted ? QString(zone) : QString("32"));
        if (!accepted) {
            ASSERT_EQ(m_box.prompts.size(), 1);
            // Compared with the text built from the language file, so the prompt is exactly the
            // program's message for that key.
            EXPECT_EQ(m_box.prompts.constFirst(), m_language.BuildMessage("MessageInvalidMapZone"));
            EXPECT_EQ(m_box.styles.constFirst(), Automation::vbExclamation);
        }
    }
}

TEST_F(DialogsTest, TheMapZoneTextIsSelectedOnEnteringIt)
{
    m_settings.SetDefaultMapZone("32");
    auto form = Options();
    form->show();
    auto* zone = Find<QLineEdit>(*form, "txtDefaultMapZone");
    zone->setFocus(Qt::MouseFocusReason);
    // sendEvent delivers FocusIn at once, without waiting for the event loop, so the selection can
    // be checked on the next line.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(zone, &focus);
    EXPECT_EQ(zone->selectedText(), "32") << "typing replaces the zone";
}

TEST_F(DialogsTest, EveryControlShowsAndStoresItsSetting)
{
    m_settings.SetDefaultMapZone("33");
    m_settings.SetDigitsLongitude(4);
    m_settings.SetDefaultGeoDate("Not a datum");
    // With ShowAskSaveDetail at 1 the auto-save box shows unchecked; checking it stores 0, as the
    // message below says.
    m_settings.SaveShowForm("ShowAskSaveDetail", 1);
    auto form = Options();
    EXPECT_EQ(Find<QComboBox>(*form, "cboDigitsLongitude")->currentIndex(), 2) << "4 digits, the third entry";
    QComboBox* datums = Find<QComboBox>(*form, "cboDefaultMapDate");
    ASSERT_GT(datums->count(), 1);
    EXPECT_EQ(datums->currentIndex(), 0) << "an unknown datum selects the first in name order";
    EXPECT_FALSE(Find<QCheckBox>(*form, "chkAutoSave")->isChecked());
    EXPECT_EQ(Find<QComboBox>(*form, "cboDefaultLongitude")->currentIndex(), 1) << "nothing stored: west";

    // Index 0 stores 2 digits, while 4 digits showed as index 2, so the entries rise from 2.
    Find<QComboBox>(*form, "cboDigitsLongitude")->setCurrentIndex(0);
    Find<QCheckBox>(*form, "chkAutoSave")->setChecked(true);
    Find<QComboBox>(*form, "cboAltitudeUnit")->setCurrentIndex(1);
    // Looked up by text because the datum list comes from the template in name order, so its index
    // is not fixed.
    const int wgs84 = datums->findText("WGS84");
    ASSERT_GE(wgs84, 0);
    datums->setCurrentIndex(wgs84);
    ClickOK(*form);
    EXPECT_EQ(m_settings.GetDigitsLongitude(), 2);
    EXPECT_EQ(m_settings.GetShowForm("ShowAskSaveDetail"), 0) << "auto-save means: do not ask";
    EXPECT_EQ(m_settings.GetAltitudeUnit(), 1);
    EXPECT_EQ(m_settings.GetDefaultGeoDate(), "WGS84");
}

// A settings file right at the bound (something no run of the program wrote): OK does not make
// it longer, which the program would then refuse to read as "far more than it ever writes". The
// settings not saved are told once, and the file goes on being read.
TEST_F(DialogsTest, OKNeverWritesTheSettingsFileBeyondItsBound)
{
    const QByteArray head = "[General]\nLanguage=deu\n[Form]\nNotes=";
    // Filler sized so head plus filler plus newline is exactly the bound: the head is 36 bytes, so
    // the filler is kMaxFileBytes minus 37, and the final newline brings the total to
    // kMaxFileBytes.
    const QByteArray full = head + QByteArray(SettingsBound::kMaxFileBytes - head.size() - 1, 'x') + "\n";
    ASSERT_EQ(full.size(), SettingsBound::kMaxFileBytes);
    {
        QFile file(m_dir.filePath("Vexal.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(full), full.size());
    }
    QStringList failed, oversized;
    // The destructor clears both report hooks when the test leaves scope, even through a failed
    // ASSERT, so later tests never call lambdas that refer to this test's lists.
    const struct Reset {
        ~Reset()
        {
            CSettings::setWriteFailureReport(nullptr);
            SettingsBound::setOversizeReport(nullptr);
        }
    } reset;
    CSettings::setWriteFailureReport([&](const QString&, const QString& why) { failed << why; });
    SettingsBound::setOversizeReport([&](const QString& file, qint64) { oversized << file; });
    auto form = Options();
    Find<QComboBox>(*form, "cboAltitudeUnit")->setCurrentIndex(1);
    ClickOK(*form);
    QFile file(m_dir.filePath("Vexal.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte for byte: the file must not be rewritten at all, not even in part.
    EXPECT_TRUE(file.readAll() == full) << "the file was written beyond its bound";
    ASSERT_EQ(failed.size(), 1) << failed.join('\n').toStdString();
    EXPECT_TRUE(failed[0].contains(m_dir.filePath("Vexal.ini")) && failed[0].contains(QLatin1String("beyond")))
        << failed[0].toStdString();
    // The language from the file is still read, and the altitude unit stays 0 because the change
    // was not saved; a file exactly at the bound is not reported as oversized.
    EXPECT_EQ(m_settings.GetLanguage(), "deu");
    EXPECT_EQ(m_settings.GetAltitudeUnit(), 0);
    EXPECT_EQ(oversized, QStringList());
}

TEST_F(DialogsTest, CancelAfterChangingEveryControlLeavesTheSettingsFileAsItWas)
{
    m_settings.SetDefaultMapZone("33");
    const QString before = Ini();
    auto form = Options();
    for (QCheckBox* box : form->findChildren<QCheckBox*>())
        box->toggle();
    // The last entry of each list, so that nearly every stored value would change if Cancel wrote
    // anything.
    for (QComboBox* list : form->findChildren<QComboBox*>())
        list->setCurrentIndex(list->count() - 1);
    Find<QLineEdit>(*form, "txtDefaultMapZone")->setText("12");
    Find<QPushButton>(*form, "cmdCancel")->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(Ini(), before);
}

TEST_F(DialogsTest, AMissingTemplateIsNamedAndKeepsTheStoredDatum)
{
    m_settings.SetDefaultGeoDate("European 1950");
    m_settings.SetDefaultMapZone("33");
    // A path in the temporary directory, where no Templates folder exists.
    const QString missing = m_dir.filePath("Templates/Template.mdb");
    auto form = Options(missing);
    // The message naming the path is given while the form is built, before any click.
    ASSERT_EQ(m_box.prompts.size(), 1);
    EXPECT_TRUE(m_box.prompts.constFirst().contains(missing));
    EXPECT_EQ(Find<QComboBox>(*form, "cboDefaultMapDate")->count(), 0);
    // With an empty datum list, OK is still accepted and leaves the stored datum as it was instead
    // of clearing it.
    ClickOK(*form);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(m_settings.GetDefaultGeoDate(), "European 1950");
}

TEST_F(DialogsTest, AStoredSettingOutsideItsListSelectsTheDefaultEntry)
{
    m_settings.SetDefaultMapZone("33");
    // Values outside each list: longitude 7 shows index 1, input format -3 shows index 2 and
    // digits 9 shows index 0; OK then stores 1, 2 and 2 digits.
    m_settings.SetDefaultLongitude(7);
    m_settings.SetWGS84InputFormat(-3);
    m_settings.SetDigitsLongitude(9);
    auto form = Options();
    EXPECT_EQ(Find<QComboBox>(*form, "cboDefaultLongitude")->currentIndex(), 1);
    EXPECT_EQ(Find<QComboBox>(*form, "cboWGS84InputFormat")->currentIndex(), 2);
    EXPECT_EQ(Find<QComboBox>(*form, "cboDigitsLongitude")->currentIndex(), 0);
    ClickOK(*form);
    EXPECT_EQ(m_settings.GetDefaultLongitude(), 1);
    EXPECT_EQ(m_settings.GetWGS84InputFormat(), 2);
    EXPECT_EQ(m_settings.GetDigitsLongitude(), 2);
}

TEST_F(DialogsTest, TheAboutBoxShowsTheBuildAndKeepsTheAuthors)
{
    // The application version is process-wide, so it is kept here and restored at the end.
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("6.1.1");
    QFile file(m_dir.filePath("VXLang.tst"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A test language file with other authors: the translated box must take its version caption
    // from the file, yet show the same authors as the English box.
    file.write("[Main]\nLanguage=Test\n[AboutForm]\nlblAutor1=Someone Else\nlblAutor2=Other\nlblAutor3=Third\n"
               "lblVersion=Fassung\n");
    file.close();
    CLanguage language;
    QString base = m_dir.filePath("VXLang");
    language.Init("Vexal ", "tst", base);
    AboutForm plain(m_language, m_box);
    AboutForm translated(language, m_box);
    // The build label is "Build " followed by the application version.
    EXPECT_EQ(translated.findChild<QLabel*>("lblBuild")->text(), "Build 6.1.1");
    EXPECT_EQ(translated.findChild<QLabel*>("lblVersion")->text(), "Fassung");
    for (const char* name : {"lblAutor1", "lblAutor2", "lblAutor3"})
        EXPECT_EQ(translated.findChild<QLabel*>(name)->text(), plain.findChild<QLabel*>(name)->text()) << name;
    // System Info opens a window of the system's facts, never the message that it is unavailable.
    translated.findChild<QPushButton*>("cmdSysInfo")->click();
    EXPECT_TRUE(m_box.prompts.isEmpty()) << m_box.prompts.value(0).toStdString();
    auto* info = translated.findChild<QDialog*>("SystemInfoForm");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    const QString facts = info->findChild<QPlainTextEdit*>("txtSystemInfo")->toPlainText();
    for (const QString& fact : {QSysInfo::kernelVersion(), QString::fromLatin1(qVersion()), QSysInfo::machineHostName()})
        EXPECT_TRUE(facts.contains(fact)) << fact.toStdString() << "\n" << facts.toStdString();
    // The processor and the memory of this machine, as its /proc files give them (read here with
    // the standard library, which has no end-of-file check before the read).
    const auto procValue = [](const char* path, const std::string& key) {
        // Returns the trimmed value after the first colon on the first line whose trimmed key
        // matches, e.g. "MemTotal:  16384 kB" gives "16384 kB"; empty if the file cannot be read
        // or no line matches.
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            const auto colon = line.find(':');
            if (colon != std::string::npos && QString::fromStdString(line.substr(0, colon)).trimmed() == QString::fromStdString(key))
                return QString::fromStdString(line.substr(colon + 1)).trimmed();
        }
        return QString();
    };
    const QString model = procValue("/proc/cpuinfo", "model name");
    // When /proc gives no model name, the window must say "unknown".
    EXPECT_TRUE(facts.contains("Processor: " + (model.isEmpty() ? QStringLiteral("unknown") : model))) << facts.toStdString();
    // The first word of the value is the size in kilobytes, e.g. 16384, and times 1024 gives the
    // bytes formatted below.
    const qint64 kilobytes = procValue("/proc/meminfo", "MemTotal").section(' ', 0, 0).toLongLong();
    ASSERT_GT(kilobytes, 0) << "this machine has a /proc/meminfo";
    // Formatted with the system locale's data-size format, so the expected text follows that
    // locale.
    EXPECT_TRUE(facts.contains("Memory: " + QLocale::system().formattedDataSize(kilobytes * 1024))) << facts.toStdString();
    info->close();
    QCoreApplication::setApplicationVersion(version);
}

// No control of a window translated from the English file shows the "?" of a missing key.
QStringList MissingTexts(QWidget& form)
{
    QStringList missing;
    if (form.windowTitle() == "?")
        missing << form.objectName();
    // findChildren searches all descendants, so controls inside tabs and group boxes are checked
    // too.
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w); label && label->text() == "?")
            missing << name;
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text() == "?")
            missing << name;
        if (auto* group = qobject_cast<QGroupBox*>(w); group && group->title() == "?")
            missing << name;
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                // A tab widget's name is added once for each tab whose caption is "?".
                if (tabs->tabText(i) == "?")
                    missing << name;
            }
        }
        // Any entry of a list that is "?" counts, not only the current one.
        if (auto* list = qobject_cast<QComboBox*>(w); list && list->findText("?") >= 0)
            missing << name;
        if (w->toolTip() == "?")
            missing << name + " tool tip";
    }
    // Actions are not widgets, so menu and toolbar entries need a pass of their own.
    for (QAction* action : form.findChildren<QAction*>()) {
        if (action->text() == "?" || action->toolTip() == "?")
            missing << action->objectName();
    }
    return missing;
}

TEST_F(DialogsTest, TheDialogsTranslatedFromTheEnglishFileShowNoQuestionMark)
{
    auto options = Options();
    EXPECT_EQ(MissingTexts(*options), QStringList());
    // The distance unit list must hold exactly two entries from the English file.
    EXPECT_EQ(Find<QComboBox>(*options, "cboDistanceUnit")->count(), 2);
    AboutForm about(m_language, m_box);
    EXPECT_EQ(MissingTexts(about), QStringList());
    // Pictures are saved only when VX_GALLERY_DIR names a directory; the second picture is of the
    // options dialog's second tab.
    const QString gallery = qEnvironmentVariable("VX_GALLERY_DIR");
    if (!gallery.isEmpty()) {
        auto* tabs = Find<QTabWidget>(*options, "tabOptions");
        options->show();
        options->grab().save(gallery + "/OptionsForm.png");
        tabs->setCurrentIndex(1);
        options->grab().save(gallery + "/OptionsForm-positions.png");
        about.show();
        about.grab().save(gallery + "/AboutForm.png");
    }
}

} // namespace

// Gives other test files access to the check, since MissingTexts lies in the unnamed namespace and
// cannot be linked from outside this file.
QStringList MissingTextsOf(QWidget& form)
{
    return MissingTexts(form);
}
