#include "ReportStringForm.h"

#include "ui_ReportStringForm.h"

ReportStringForm::ReportStringForm(QWidget* parent) : CSimpleForm(parent), m_ui(std::make_unique<Ui::ReportStringForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
}

ReportStringForm::~ReportStringForm() = default;

CSimpleForm::Setup ReportStringForm::FormSetup() const
{
    Setup setup;
    setup.keepEnabled = {QStringLiteral("cmdCancel"), QStringLiteral("cmdFirst"), QStringLiteral("cmdNext"), QStringLiteral("cmdPrev"), QStringLiteral("cmdLast"), QStringLiteral("cmdHelp")};
    setup.focusFirst = QStringLiteral("cboCategory");
    setup.focusNext = QStringLiteral("txtText");
    setup.lists = {};
    setup.intelliCombos = {};
    setup.intelliListCombos = {QStringLiteral("cboCategory")};
    setup.intelliTexts = {QStringLiteral("txtText")};
    return setup;
}

void ReportStringForm::RememberCarryOver()
{
    m_carriedIndex = m_ui->cboCategory->currentIndex();
}

void ReportStringForm::RestoreCarryOver()
{
    m_ui->cboCategory->setCurrentIndex(m_carriedIndex < m_ui->cboCategory->count() ? m_carriedIndex : -1);
}
