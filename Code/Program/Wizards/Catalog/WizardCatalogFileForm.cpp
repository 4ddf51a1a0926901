#include "WizardCatalogFileForm.h"

#include "CWizardCatalog.h"

#include "ui_WizardCatalogFileForm.h"

#include <FileIdentity.h>
#include <MainFormServices.h>
#include <modTools.h>

#include <CLanguage.h>

#include <Automation/UserInterface.h>

#include <optional>

WizardCatalogFileForm::WizardCatalogFileForm(QWidget* parent)
    : CWizardCatalogPage(parent), ui(std::make_unique<Ui::WizardCatalogFileForm>())
{
    ui->setupUi(this);
    OnClick("cmdFinish", [this] {
        const std::optional<QString> path = CheckFileName();
        if (!path)
            return;
        Wizard().setCatalogPath(*path);
        Leave(enumWizardFinish);
    });
    OnClick("cmdBack", [this] {
        Wizard().setFileNameProposal(ui->txtFileName->text());
        Leave(enumWizardPrevious);
    });
    OnClick("cmdCancel", [this] { Leave(enumWizardCancel); });
}

WizardCatalogFileForm::~WizardCatalogFileForm() = default;

void WizardCatalogFileForm::Form_Load()
{
    Shell::Language().LoadResStrings(this);
    ui->txtFileName->setText(Wizard().FileNameProposal());
}

std::optional<QString> WizardCatalogFileForm::CheckFileName()
{
    CLanguage& language = Shell::Language();
    Automation::IMessageBox& box = Shell::MessageBox();
    const QString text = ui->txtFileName->text();
    const QString name = language.LoadControlName(objectName(), QStringLiteral("txtFileName"));
    const auto refuse = [&](const QString& message) -> std::optional<QString> {
        box.MsgBox(message, Automation::vbExclamation);
        ui->txtFileName->setFocus();
        return std::nullopt;
    };
    if (text.trimmed().isEmpty())
        return refuse(language.BuildMessage(QStringLiteral("MessageMissingValue"), name));
    if (text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char('/')))
        return refuse(language.BuildMessage(QStringLiteral("MessageWrongFileName"), name));
    QString path = text;
    if (!path.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        path += QLatin1String(".mdb");
    path = modTools::CombinePath(Shell::DataFolder(), path);
    for (const QString& open : Wizard().OpenPaths()) {
        if (IsSameFile(open, path))
            return refuse(language.BuildMessage(QStringLiteral("MessageWizardFileOpen"), path));
    }
    if (modTools::FileExists(path)) {
        const int answer = box.MsgBox(language.BuildMessage(QStringLiteral("QuestionFileOverwrite"), path),
                                      Automation::vbQuestion | Automation::vbYesNo);
        if (answer != Automation::vbYes) {
            ui->txtFileName->setFocus();
            return std::nullopt;
        }
    }
    return path;
}
