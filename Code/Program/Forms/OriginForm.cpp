/*
 * Describes the region form to CSimpleForm. Cancel, Help and the four move buttons are the
 * controls kept enabled. The nation combo takes the first focus and is the carry-over control,
 * txtRegion is the next focus, and lvwNation is the only list named.
 */
#include "OriginForm.h"

#include "ui_OriginForm.h"

OriginForm::OriginForm(QWidget* parent) : CSimpleForm(parent), m_ui(std::make_unique<Ui::OriginForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
}

OriginForm::~OriginForm() = default;

CSimpleForm::Setup OriginForm::FormSetup() const
{
    Setup setup;
    setup.keepEnabled = {QStringLiteral("cmdCancel"), QStringLiteral("cmdFirst"), QStringLiteral("cmdNext"),
                         QStringLiteral("cmdPrev"),   QStringLiteral("cmdLast"),  QStringLiteral("cmdHelp")};
    setup.focusFirst = QStringLiteral("cboNation");
    setup.focusNext = QStringLiteral("txtRegion");
    setup.lists = {QStringLiteral("lvwNation")};
    setup.intelliListCombos = {m_ui->cboNation};
    setup.intelliTexts = {m_ui->txtRegion, m_ui->txtRegionShort};
    setup.carryOver = m_ui->cboNation;
    return setup;
}
