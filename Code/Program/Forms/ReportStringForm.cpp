#include "ReportStringForm.h"

#include "ui_ReportStringForm.h"

ReportStringForm::ReportStringForm(QWidget* parent)
    : CSimpleForm(parent), m_ui(std::make_unique<Ui::ReportStringForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
}

ReportStringForm::~ReportStringForm() = default;

CSimpleForm::Setup ReportStringForm::FormSetup() const
{
    Setup setup;
    setup.keepEnabled = {QStringLiteral("cmdCancel"), QStringLiteral("cmdFirst"), QStringLiteral("cmdNext"),
                         QStringLiteral("cmdPrev"),   QStringLiteral("cmdLast"),  QStringLiteral("cmdHelp")};
    setup.focusFirst = QStringLiteral("cboCategory");
    setup.focusNext = QStringLiteral("txtText");
    setup.intelliListCombos = {m_ui->cboCategory};
    setup.intelliTexts = {m_ui->txtText};
    setup.carryOver = m_ui->cboCategory;
    return setup;
}
