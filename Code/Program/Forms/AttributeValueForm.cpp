/*
 * Builds the attribute value form and gives CSimpleForm its setup: the navigation and Cancel
 * buttons stay enabled, cboAttribute is focusFirst and the carryOver, txtValue is focusNext,
 * lvwAttribute is its list, and each box is its own intelli control. AfterLoad then disables the
 * attribute box for an existing record.
 */
#include "AttributeValueForm.h"

#include "ui_AttributeValueForm.h"

AttributeValueForm::AttributeValueForm(QWidget* parent)
    : CSimpleForm(parent), m_ui(std::make_unique<Ui::AttributeValueForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
}

AttributeValueForm::~AttributeValueForm() = default;

CSimpleForm::Setup AttributeValueForm::FormSetup() const
{
    Setup setup;
    setup.keepEnabled = {QStringLiteral("cmdCancel"), QStringLiteral("cmdFirst"), QStringLiteral("cmdNext"),
                         QStringLiteral("cmdPrev"), QStringLiteral("cmdLast")};
    setup.focusFirst = QStringLiteral("cboAttribute");
    setup.focusNext = QStringLiteral("txtValue");
    setup.lists = {QStringLiteral("lvwAttribute")};
    setup.intelliCombos = {m_ui->cboAttribute};
    setup.intelliTexts = {m_ui->txtValue};
    setup.carryOver = m_ui->cboAttribute;
    return setup;
}

void AttributeValueForm::AfterLoad()
{
    // A stored value stays with its attribute; only its text can change.
    if (m_detail.mode() == enumModeExisting)
        m_ui->cboAttribute->setEnabled(false);
}
