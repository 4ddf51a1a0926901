// The shared part of the catalogue wizard's pages (see CWizardCatalogPage.h).
#include "CWizardCatalogPage.h"

#include "CWizardCatalog.h"

#include <MainFormServices.h>

#include <CLanguage.h>

#include <Automation/Error.h>
#include <Automation/UserInterface.h>

#include <QPushButton>

CWizardCatalogPage::CWizardCatalogPage(QWidget* parent) : QDialog(parent)
{
    // The page has no close box and no system menu: it is left through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

CWizardCatalogPage::~CWizardCatalogPage() = default;

void CWizardCatalogPage::setWizard(IVXWizard* wizard)
{
    m_wizard = dynamic_cast<CWizardCatalog*>(wizard);
    if (!m_wizard)
        Automation::Raise(Automation::errTypeMismatch, QStringLiteral("Vexal.") + objectName() + QStringLiteral(".Wizard"),
                          QStringLiteral("The page belongs to the catalogue wizard"));
}

CWizardCatalog& CWizardCatalogPage::Wizard() const
{
    if (!m_wizard)
        Automation::Raise(Automation::errObjectNotSet, QStringLiteral("Vexal.") + objectName(),
                          QStringLiteral("The page was shown without its wizard"));
    return *m_wizard;
}

void CWizardCatalogPage::setCaption(const QString& value)
{
    m_failure = nullptr;
    Form_Load();
    setWindowTitle(value);
}

void CWizardCatalogPage::Show()
{
    exec();
    Form_Unload();
    m_binder.reset();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void CWizardCatalogPage::reject()
{
    if (m_wizard)
        m_wizard->setState(enumWizardCancel);
    QDialog::reject();
}

void CWizardCatalogPage::OnClick(const char* button, const std::function<void()>& handler)
{
    auto* control = findChild<QPushButton*>(QLatin1String(button));
    if (!control)
        return;
    connect(control, &QPushButton::clicked, this, [this, handler] {
        try {
            handler();
        } catch (...) {
            m_failure = std::current_exception();
            Shell::BusyCursor()->SetBusy(false);
            reject();
        }
    });
}

void CWizardCatalogPage::Leave(enumWizardState state)
{
    Wizard().setState(state);
    accept();
}

void CWizardCatalogPage::BindHeaderRecord()
{
    m_binder = std::make_unique<CDAOFormBinder>();
    m_binder->Init(this, Wizard().CatalogDataObject());
    m_binder->SetFormFieldSizes();
    m_binder->Fill(0);
}

bool CWizardCatalogPage::CheckBoundControls()
{
    Automation::IBusyCursor* busy = Shell::BusyCursor();
    busy->SetBusy(true);
    QWidget* control = nullptr;
    const int32_t result = m_binder->CheckTypesAndRequired(control);
    busy->SetBusy(false);
    if (result == enumCheckOK)
        return true;
    CLanguage& language = Shell::Language();
    const QString name = control ? language.LoadControlName(objectName(), control->objectName()) : QString();
    const QString key = result == enumCheckMissing ? QStringLiteral("MessageMissingValue")
                                                   : QStringLiteral("MessageInvalidValue");
    Shell::MessageBox().MsgBox(language.BuildMessage(key, name), Automation::vbExclamation);
    if (control)
        control->setFocus();
    return false;
}
