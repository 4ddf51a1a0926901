#include "FileNewForm.h"

#include "ui_FileNewForm.h"

#include <NewFileWizards.h>
#include <MainFormServices.h>
#include <modErrorBox.h>
#include <modHelp.h>
#include <modMain.h>

namespace {

const QString kSource = QStringLiteral("Vexal.FileNewForm.");

} // namespace

FileNewForm::FileNewForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FileNewForm>())
{
    ui->setupUi(this);
    setProperty(modHelp::HelpContextProperty, HelpContext);
    ui->optCompetition->setProperty(modHelp::HelpContextProperty, 5801);
    ui->optCatalog->setProperty(modHelp::HelpContextProperty, 5802);
    connect(ui->cmdOK, &QPushButton::clicked, this,
            [this] { modTools::Guarded(kSource + QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); }); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, &FileNewForm::reject);
    connect(ui->cmdHelp, &QPushButton::clicked, this, [] {
        modTools::Guarded(kSource + QStringLiteral("cmdHelp_Click"), [] { Shell::ShowHelp(HelpContext); });
    });
}

FileNewForm::~FileNewForm() = default;

void FileNewForm::Show()
{
    Form_Load();
    exec();
}

void FileNewForm::Form_Load()
{
    modMain::AppLanguage->LoadResStrings(this);
    // Only a kind whose wizard is installed can be made; the competition stays the first choice
    // whenever it can be made.
    const bool competition = NewFileWizards::Registry::IsRegistered(NewFileWizards::Kind::Competition);
    const bool catalog = NewFileWizards::Registry::IsRegistered(NewFileWizards::Kind::Catalog);
    ui->optCompetition->setEnabled(competition);
    ui->optCatalog->setEnabled(catalog);
    ui->lblCatalog->setEnabled(catalog);
    if (competition)
        ui->optCompetition->setChecked(true);
    else if (catalog)
        ui->optCatalog->setChecked(true);
    ui->cmdOK->setEnabled(competition || catalog);
    m_fileType = 0;
}

void FileNewForm::cmdOK_Click()
{
    m_fileType = ui->optCompetition->isChecked() ? static_cast<int32_t>(NewFileWizards::Kind::Competition)
                                                 : static_cast<int32_t>(NewFileWizards::Kind::Catalog);
    accept();
}

void FileNewForm::reject()
{
    m_fileType = 0;
    QDialog::reject();
}
