// The import dialogs (see CImportDialog.h).
#include "CImportDialog.h"

#include "ui_ImportDialog.h"

#include <CFormStateSaver.h>
#include <FileChooser.h>
#include <MainFormServices.h>
#include <modErrorBox.h>
#include <modHelp.h>
#include <modMain.h>
#include <modTools.h>

#include <CIntelliText.h>
#include <CLanguage.h>

#include <Automation/Error.h>
#include <Automation/UserInterface.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

CImportDialog::CImportDialog(const QString& windowName, const QString& sourceTitleKey, const QString& sourceFilterKey,
                             const QString& targetQuestionKey, bool intoExisting, int helpContext, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ImportDialog>()), m_sourceTitleKey(sourceTitleKey),
      m_sourceFilterKey(sourceFilterKey), m_targetQuestionKey(targetQuestionKey), m_intoExisting(intoExisting)
{
    // The name is set before setupUi, which only names the dialog when it has no name yet, so
    // windowName stays in place. That name picks the language section and the saved-state key used
    // by Text and RestoreSavedFormState.
    setObjectName(windowName);
    ui->setupUi(this);
    // The property carries the dialog's help section, so F1 opens the same page as the Help
    // button.
    setProperty(modHelp::HelpContextProperty, helpContext);
    // The prefix names the command in errors that Guarded reports; for example,
    // "Vexal.ImportPilotForm." followed by "cmdOK_Click".
    const QString source = QStringLiteral("Vexal.") + windowName + u'.';
    connect(ui->cmdOK, &QPushButton::clicked, this,
            [this, source] { modTools::Guarded(source + QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); }); });
    // Cancel goes through the overridden reject, so the paths are cleared and Canceled turns true.
    connect(ui->cmdCancel, &QPushButton::clicked, this, &CImportDialog::reject);
    connect(ui->cmdHelp, &QPushButton::clicked, this, [source, helpContext] {
        modTools::Guarded(source + QStringLiteral("cmdHelp_Click"), [helpContext] { Shell::ShowHelp(helpContext); });
    });
    // A browse command that fails (the file dialog could not be shown) ends quietly and leaves
    // the box as it was: the user can still type the path.
    connect(ui->cmdBrowseImport, &QPushButton::clicked, this, [this] {
        try {
            cmdBrowseImport_Click();
        } catch (...) {
        }
    });
    connect(ui->cmdBrowseOutput, &QPushButton::clicked, this, [this] {
        try {
            cmdBrowseOutput_Click();
        } catch (...) {
        }
    });
    // Only the user's own typing takes the save dialog's confirmation back, not the dialog
    // putting its choice into the box.
    connect(ui->txtOutputPath, &QLineEdit::textEdited, this, [this] { m_targetConfirmed = false; });
    (new CIntelliText(this))->setTextBox(ui->txtImportPath);
    (new CIntelliText(this))->setTextBox(ui->txtOutputPath);
}

CImportDialog::~CImportDialog() = default;

void CImportDialog::Show()
{
    // Form_Load runs before every modal loop, so a dialog shown a second time starts from reset
    // state and not from the previous run's paths.
    Form_Load();
    // Escape and the close box already set the flag through reject; this check also covers any
    // other result that is not Accepted.
    if (exec() != QDialog::Accepted)
        m_canceled = true;
}

void CImportDialog::Form_Load()
{
    // The proposed file is not reset here: it survives from one Show to the next until
    // ProposeDatabase replaces it.
    m_canceled = false;
    m_targetConfirmed = false;
    m_importPath.clear();
    m_outputPath.clear();
    modMain::AppLanguage->LoadResStrings(this);
    // The saved state is restored after the texts are loaded. Only the pilot and turnpoint dialogs
    // then have their target overwritten by the proposed file.
    RestoreSavedFormState(this, objectName());
    // The conversion makes a new file and refuses one open in a window: its field keeps the
    // last conversion's target.
    if (m_intoExisting && !m_proposed.isEmpty())
        ui->txtOutputPath->setText(m_proposed);
}

QString CImportDialog::Text(const QString& key) const
{
    // Keys are looked up in the dialog's own language section, so the three dialogs share key
    // names but not texts.
    return modMain::AppLanguage->LoadString(objectName(), key);
}

namespace {

// True when the file can be opened for reading now: its permissions alone do not tell, since the
// file system or an access list may still refuse it.
bool Readable(const QString& path)
{
    QFile file(path);
    // The QFile closes the file when it goes out of scope, so the test leaves no handle open.
    return file.open(QIODevice::ReadOnly);
}

} // namespace

void CImportDialog::cmdOK_Click()
{
    CLanguage& language = *modMain::AppLanguage;
    Automation::IMessageBox& box = modMain::AppMessageBox();
    const QString source = ui->txtImportPath->text();
    const QString target = ui->txtOutputPath->text();
    // A refusal shows the message and moves focus to the field at fault, and the dialog stays
    // open. Returning the lambda's void result ends cmdOK_Click at the first failed check.
    const auto refuse = [&](const QString& message, QLineEdit* field) {
        box.MsgBox(message, Automation::vbOKOnly);
        field->setFocus();
    };
    if (!modTools::FileExists(source))
        return refuse(language.BuildMessage(QStringLiteral("MessageInvalidImportFile")), ui->txtImportPath);
    // Readability is checked only after existence, so a missing file gets its own message.
    if (!Readable(source))
        return refuse(language.BuildMessage(QStringLiteral("MessageImportFileUnreadable"), source), ui->txtImportPath);
    if (target.isEmpty())
        return refuse(language.BuildMessage(QStringLiteral("MessageOutputFileMissing")), ui->txtOutputPath);
    // For the pilot and turnpoint imports, a target that does not exist stops here. Any target
    // that reaches the question below therefore exists.
    if (m_intoExisting && !modTools::FileExists(target))
        return refuse(language.BuildMessage(QStringLiteral("MessageImportTargetMissing"), target), ui->txtOutputPath);
    // For example, a pilot target typed by hand is always asked about, but a conversion target
    // picked in the save dialog and left unedited is not asked about again.
    if (modTools::FileExists(target) && !m_targetConfirmed) {
        const int answer = box.MsgBox(language.BuildMessage(m_targetQuestionKey, target),
                                      Automation::vbQuestion | Automation::vbYesNo);
        // Both No and closing the question keep the dialog open, with focus on the target.
        if (answer != Automation::vbYes) {
            ui->txtOutputPath->setFocus();
            return;
        }
    }
    // The paths are stored only once every check has passed, so callers never see half-checked
    // paths.
    m_importPath = source;
    m_outputPath = target;
    // The paths are chosen; settings that cannot be written must not keep the import from running.
    try {
        SaveFormStateOf(this, objectName());
    } catch (const Automation::Error&) {
    }
    // The flag is cleared again so an accepted dialog reports false even if an earlier step had
    // set it.
    m_canceled = false;
    accept();
}

void CImportDialog::reject()
{
    m_canceled = true;
    // The paths are cleared so a canceled dialog never hands back the values of a run that was not
    // confirmed.
    m_importPath.clear();
    m_outputPath.clear();
    QDialog::reject();
}

void CImportDialog::cmdBrowseImport_Click()
{
    // A source already typed or chosen is where the dialog starts, with that file chosen.
    const QString current = ui->txtImportPath->text();
    // An empty box starts the browse in the program's folder; otherwise it starts at the typed
    // path.
    const QString start = current.isEmpty() ? modMain::AppFolder : current;
    const std::optional<QString> chosen =
        FileChooser().OpenFileName(this, Text(m_sourceTitleKey), start, Text(m_sourceFilterKey));
    // A canceled file dialog returns no value, and the box keeps its text.
    if (chosen)
        ui->txtImportPath->setText(*chosen);
}

void CImportDialog::cmdBrowseOutput_Click()
{
    QString current = ui->txtOutputPath->text();
    // An empty box starts in the data folder. Otherwise the typed path is split into folder and
    // file name, so the save dialog opens with that file proposed.
    const QString folder = current.isEmpty() ? modMain::DataFolder : modTools::GetDirectoryPart(current);
    const QString fileName = modTools::GetFileNamePart(current);
    const std::optional<QString> chosen =
        FileChooser().SaveFileName(this, Text(QStringLiteral("strCompetitionImportSave")), folder, fileName,
                                   Text(QStringLiteral("strCompetitionImportSaveFilter")), QString());
    if (chosen) {
        // setText does not emit textEdited, so the confirmation set on the next line survives this
        // line.
        ui->txtOutputPath->setText(*chosen);
        m_targetConfirmed = true;
    }
}

// The conversion is the only one of the three that may create its target, so its question is about
// overwriting a file.
ImportForm::ImportForm(QWidget* parent)
    : CImportDialog(QStringLiteral("ImportForm"), QStringLiteral("strCompetitionImport"),
                    QStringLiteral("strCompetitionImportSaveFilter"), QStringLiteral("MessageImportFileOverwrite"),
                    false, HelpContextConvert, parent)
{
}

ImportPilotForm::ImportPilotForm(QWidget* parent)
    : CImportDialog(QStringLiteral("ImportPilotForm"), QStringLiteral("strImportPilot"),
                    QStringLiteral("strImportPilotFilter"), QStringLiteral("MessageImportPilotsIntoFile"), true,
                    HelpContextPilots, parent)
{
}

ImportTurnpointForm::ImportTurnpointForm(QWidget* parent)
    : CImportDialog(QStringLiteral("ImportTurnpointForm"), QStringLiteral("strImportTurnpoint"),
                    QStringLiteral("strImportTurnpointFilter"), QStringLiteral("MessageImportTurnpointsIntoFile"), true,
                    HelpContextTurnpoints, parent)
{
}

namespace Wizards {

void RegisterImportDialogs()
{
    using ImportDialogs::Kind;
    // Each factory call makes a new dialog and hands ownership to the caller through unique_ptr.
    ImportDialogs::Registry::Register(Kind::Database, [](QWidget* parent) -> std::unique_ptr<IImportDialog> {
        return std::make_unique<ImportForm>(parent);
    });
    ImportDialogs::Registry::Register(Kind::Pilot, [](QWidget* parent) -> std::unique_ptr<IImportDialog> {
        return std::make_unique<ImportPilotForm>(parent);
    });
    ImportDialogs::Registry::Register(Kind::Turnpoint, [](QWidget* parent) -> std::unique_ptr<IImportDialog> {
        return std::make_unique<ImportTurnpointForm>(parent);
    });
}

} // namespace Wizards
