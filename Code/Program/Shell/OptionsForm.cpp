#include "OptionsForm.h"

#include "ui_OptionsForm.h"

#include "Automation/Error.h"
#include "Automation/UserInterface.h"
#include "CIntelliCombo.h"
#include "CIntelliText.h"
#include "CLanguage.h"
#include "CSettings.h"
#include "Dao/Database.h"
#include "modHelp.h"
#include "modTools.h"

#include <QPushButton>

namespace {

// Selects the list position of a stored setting. A setting outside the list (edited by hand,
// or written by an older program with a longer list) selects the entry of the setting's
// default instead of none, so that OK never stores -1.
void SelectPosition(QComboBox* list, int position, int defaultPosition)
{
    if (position < 0 || position >= list->count())
        position = defaultPosition;
    list->setCurrentIndex(position < list->count() ? position : -1);
}

} // namespace

OptionsForm::OptionsForm(CSettings& settings, CLanguage& language, const QString& templatePath,
                         Automation::IMessageBox& messages, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::OptionsForm>()), m_settings(settings), m_language(language),
      m_templatePath(templatePath), m_messages(messages)
{
    ui->setupUi(this);
    setProperty(modHelp::HelpContextProperty, HelpContext);
    connect(ui->cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    Form_Load();
}

OptionsForm::~OptionsForm() = default;

void OptionsForm::Form_Load()
{
    m_language.LoadResStrings(this);
    // Typing picks a datum by its first letters; the zone's text is selected on entering it.
    (new CIntelliListCombo(this))->setCombo(ui->cboDefaultMapDate);
    (new CIntelliText(this))->setTextBox(ui->txtDefaultMapZone);
    FillMapDates();

    ui->chkAutoSave->setChecked(m_settings.GetShowForm(QStringLiteral("ShowAskSaveDetail")) == 0);
    ui->chkReloadAtStart->setChecked(m_settings.GetShowForm(QStringLiteral("ReloadAtStart")) == 1);
    ui->chkCompressDB->setChecked(m_settings.GetCompressDBOnClose());
    SelectPosition(ui->cboDefaultLatitude, m_settings.GetDefaultLatitude(), 0);
    SelectPosition(ui->cboDefaultLongitude, m_settings.GetDefaultLongitude(), 1);
    SelectPosition(ui->cboWGS84InputFormat, m_settings.GetWGS84InputFormat(), 2);
    SelectPosition(ui->cboUTMUnit, m_settings.GetUTMUnit(), 0);
    SelectPosition(ui->cboDistanceUnit, m_settings.GetDistanceUnit(), 0);
    SelectPosition(ui->cboAltitudeUnit, m_settings.GetAltitudeUnit(), 0);
    SelectPosition(ui->cboDigitsLongitude, m_settings.GetDigitsLongitude() - 2, 0);
    ui->txtDefaultMapZone->setText(m_settings.GetDefaultMapZone());
}

void OptionsForm::FillMapDates()
{
    const QString stored = m_settings.GetDefaultGeoDate();
    int remembered = -1;
    ui->cboDefaultMapDate->clear();
    try {
        Dao::Database database = Dao::OpenDatabase(m_templatePath);
        Dao::Recordset rs = database.OpenRecordset(QStringLiteral("SELECT * FROM tblGeoDate ORDER BY gedName"),
                                                   Dao::dbOpenSnapshot);
        while (!rs.EOF_()) {
            const Automation::Variant name = rs.Fields(QStringLiteral("gedName")).Value();
            const QString text = name.IsNull() ? QString() : Automation::CStr(name);
            ui->cboDefaultMapDate->addItem(text);
            if (text == stored)
                remembered = ui->cboDefaultMapDate->count() - 1;
            rs.MoveNext();
        }
        rs.Close();
        database.Close();
    } catch (const Automation::Error& error) {
        // Without the template the other settings can still be changed; the datum stays as
        // stored because OK then leaves it alone.
        ui->cboDefaultMapDate->clear();
        m_messages.MsgBox(m_language.BuildMessage(QStringLiteral("MessageTemplateUnreadable"), m_templatePath,
                                                  error.Description()),
                          Automation::vbExclamation);
        return;
    }
    ui->cboDefaultMapDate->setCurrentIndex(remembered >= 0 ? remembered : (ui->cboDefaultMapDate->count() ? 0 : -1));
}

void OptionsForm::cmdOK_Click()
{
    // The zone is the one a new UTM position starts with, so it obeys the position's rule; an
    // empty box (as a fresh installation has it) means no default, and the position asks for one.
    const QString zone = ui->txtDefaultMapZone->text();
    if (!zone.trimmed().isEmpty() && !modTools::IsUtmZoneText(zone)) {
        m_messages.MsgBox(m_language.BuildMessage(QStringLiteral("MessageInvalidMapZone")), Automation::vbExclamation);
        return;
    }

    // A list left without entries (its texts missing from the language file) keeps its setting.
    const auto store = [](const QComboBox* list, int offset, auto setter) {
        if (list->currentIndex() >= 0)
            setter(list->currentIndex() + offset);
    };
    CSettings& s = m_settings;
    s.SaveShowForm(QStringLiteral("ShowAskSaveDetail"), ui->chkAutoSave->isChecked() ? 0 : 1);
    s.SaveShowForm(QStringLiteral("ReloadAtStart"), ui->chkReloadAtStart->isChecked() ? 1 : 0);
    s.SaveCompressDBOnClose(ui->chkCompressDB->isChecked());
    store(ui->cboDefaultLatitude, 0, [&s](int v) { s.SetDefaultLatitude(v); });
    store(ui->cboDefaultLongitude, 0, [&s](int v) { s.SetDefaultLongitude(v); });
    store(ui->cboWGS84InputFormat, 0, [&s](int v) { s.SetWGS84InputFormat(v); });
    store(ui->cboUTMUnit, 0, [&s](int v) { s.SetUTMUnit(v); });
    store(ui->cboDistanceUnit, 0, [&s](int v) { s.SetDistanceUnit(v); });
    s.SetDefaultMapZone(zone);
    store(ui->cboAltitudeUnit, 0, [&s](int v) { s.SetAltitudeUnit(v); });
    store(ui->cboDigitsLongitude, 2, [&s](int v) { s.SetDigitsLongitude(v); });
    // No datum selected (the template unreadable, its table empty): the stored datum stays
    // instead of a blank written over it.
    if (ui->cboDefaultMapDate->currentIndex() >= 0) {
        const QString datum = ui->cboDefaultMapDate->currentText();
        s.SetDefaultGeoDate(datum.isEmpty() ? QStringLiteral(" ") : datum);
    }
    accept();
}

void OptionsForm::cmdHelp_Click()
{
    modHelp::ShowHelp(this, HelpContext);
}
