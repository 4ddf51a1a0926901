#include "PilotConfigForm.h"

#include "ui_PilotConfigForm.h"

#include "CDAOFormBinder.h"

#include <CDatabase.h>
#include <EnumError.h>
#include <NaturalKey.h>
#include <FileChooser.h>
#include <modMain.h>
#include <modTools.h>
#include <modToolsGui.h>

#include <CIntelliCombo.h>

#include <Automation/Error.h>
#include <Automation/UserInterface.h>

#include <QComboBox>

namespace {

// The catalogue that comes with the program serves competitions of every class.
const QString kStandardCatalog = QStringLiteral("Standard Catalog.mdb");

} // namespace

PilotConfigForm::PilotConfigForm(QWidget* parent)
    : CBinderSubDialog(parent), m_ui(std::make_unique<Ui::PilotConfigForm>())
{
    m_ui->setupUi(this);
    ConnectButtons();
    connect(m_ui->chkNation, &QCheckBox::toggled, this,
            [this] { Guarded(QStringLiteral("chkNation_Click"), [this] { chkNation_Click(); }); });
    connect(m_ui->chkBirthdate, &QCheckBox::toggled, this,
            [this] { Guarded(QStringLiteral("chkBirthdate_Click"), [this] { chkBirthdate_Click(); }); });
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("cmdBrowse_Click"), [this] { cmdBrowse_Click(); }); });
}

PilotConfigForm::~PilotConfigForm() = default;

void PilotConfigForm::FormLoad()
{
    if (!InputEnabled())
        modTools::DisableControlsIfFinished(nullptr, this, {QStringLiteral("cmdCancel")});
    for (QComboBox* combo : {m_ui->cboAttribute1, m_ui->cboAttribute2, m_ui->cboAttribute3, m_ui->cboAttribute4})
        (new CIntelliCombo(this))->setCombo(combo);
    modMain::AppLanguage->LoadResStrings(this);
    PointBinderHere();
}

void PilotConfigForm::cmdOK_Click()
{
    if (!Check())
        return;
    SaveToRecord();
    accept();
}

void PilotConfigForm::chkNation_Click()
{
    // A region is only entered together with a nation. A read-only dialog keeps Region disabled.
    if (m_ui->chkNation->isChecked()) {
        m_ui->chkRegion->setEnabled(InputEnabled());
    } else {
        m_ui->chkRegion->setChecked(false);
        m_ui->chkRegion->setEnabled(false);
    }
}

void PilotConfigForm::chkBirthdate_Click()
{
    if (FormBinder() && FormBinder()->Filling())
        return;
    if (!m_ui->chkBirthdate->isChecked())
        modMain::AppMessageBox().MsgBox(modMain::AppLanguage->BuildMessage(QStringLiteral("MessageWarningBirthdate")),
                                        Automation::vbExclamation);
}

void PilotConfigForm::cmdBrowse_Click()
{
    CLanguage& language = *modMain::AppLanguage;
    const QString current = m_ui->txtCatalogDatabase->text();
    const std::optional<QString> chosen =
        FileChooser().OpenFileName(this, language.LoadString(objectName(), QStringLiteral("lblBrowseCatalog")),
                                   current.isEmpty() ? modMain::DataFolder : modTools::GetDirectoryPart(current),
                                   language.LoadString(objectName(), QStringLiteral("lblCatalogDatabaseFilter")));
    if (chosen)
        m_ui->txtCatalogDatabase->setText(*chosen);
}

int PilotConfigForm::ParentFAIClass() const
{
    const auto* classes = ParentForm() ? ParentForm()->findChild<QComboBox*>(QStringLiteral("cboFAIClass")) : nullptr;
    return classes ? classes->currentIndex() + 1 : 0;
}

bool PilotConfigForm::Check()
{
    return CheckDoubleAttributes() && CheckCatalogDatabase();
}

bool PilotConfigForm::CheckDoubleAttributes()
{
    const QComboBox* const boxes[] = {m_ui->cboAttribute1, m_ui->cboAttribute2, m_ui->cboAttribute3,
                                      m_ui->cboAttribute4};
    // The names the slots held when the dialog opened: two attributes an older file keeps under
    // one fold ("Größe", "GRÖSSE"), each left in its slot as it stands, stay two, as the file
    // keeps them.
    VXDatabase::CDataObjectPtr competition;
    try {
        if (FormBinder())
            competition = FormBinder()->DataObject(QStringLiteral("doCompetition"));
    } catch (const Automation::Error&) {
        // A binder without the record: every pair of one fold is refused.
    }
    const auto held = [&](int slot) {
        if (!competition)
            return QString();
        const Automation::Variant name = competition->Fields(QStringLiteral("attName%1").arg(slot + 1))->Value();
        return name.IsNull() || name.IsEmpty() ? QString() : Automation::CStr(name);
    };
    for (int i = 0; i < 4; ++i) {
        const Automation::Variant name(boxes[i]->currentText());
        if (VXDatabase::NaturalKey::Folded(name).isEmpty())
            continue;
        for (int j = 0; j < 4; ++j) {
            const QString other = boxes[j]->currentText();
            const bool bothAsHeld = boxes[i]->currentText() == held(i) && other == held(j) && held(i) != held(j);
            // As the file finds an attribute by its name: "Club" and "CLUB " are one attribute.
            if (j != i && !bothAsHeld && VXDatabase::NaturalKey::SameText(Automation::Variant(other), name)) {
                modMain::AppBusyCursor().SetBusy(false);
                modMain::AppMessageBox().MsgBox(
                    modMain::AppLanguage->BuildMessage(QStringLiteral("MessageCompetitionDoubleAttributes")),
                    Automation::vbExclamation);
                const_cast<QComboBox*>(boxes[i])->setFocus();
                return false;
            }
        }
    }
    return true;
}

bool PilotConfigForm::CheckCatalogDatabase()
{
    const QString path = m_ui->txtCatalogDatabase->text();
    if (path.isEmpty())
        return true;
    CLanguage& language = *modMain::AppLanguage;
    // The catalogue is opened only for the check; the object's end closes it on every road.
    auto catalog = std::make_unique<VXDatabase::CDatabase>();
    catalog->setPath(path);
    const int32_t valid = catalog->IsValidFile(VXDatabase::enumFileCatalog);
    if (valid != 0) {
        const bool invalid = valid == VXDatabase::enumErrorFileWrongType || valid == VXDatabase::enumErrorFileNoVexalMDB;
        modMain::AppBusyCursor().SetBusy(false);
        modMain::AppMessageBox().MsgBox(
            language.BuildMessage(invalid ? QStringLiteral("MessageCatalogFileInvalid")
                                          : QStringLiteral("MessageCatalogFileNotFound")),
            Automation::vbExclamation);
        return false;
    }
    catalog->OpenDB();
    const int32_t catalogClass = catalog->CompetitionFAIClass();
    QString fileName = path;
    modTools::GetFileNamePart(fileName);
    catalog->CloseDB();
    catalog.reset();
    if (fileName != kStandardCatalog && catalogClass != ParentFAIClass()) {
        modMain::AppBusyCursor().SetBusy(false);
        const int answer = modMain::AppMessageBox().MsgBox(
            language.BuildMessage(QStringLiteral("QuestionCatalogFileWrongFAIClass")),
            Automation::vbExclamation | Automation::vbYesNo);
        if (answer == Automation::vbNo)
            return false;
    }
    return true;
}
