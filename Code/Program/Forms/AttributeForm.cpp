/*
 * Builds the attribute-name form from its designed controls, wires the standard buttons, and gives
 * CSimpleForm its setup: the navigation, Cancel and Help buttons stay enabled, and txtName is
 * focusFirst, focusNext and the one intelliText.
 */
#include "AttributeForm.h"

#include "ui_AttributeForm.h"

AttributeForm::AttributeForm(QWidget* parent) : CSimpleForm(parent), m_ui(std::make_unique<Ui::AttributeForm>())
{
    m_ui->setupUi(this);
    ConnectStandardButtons();
}

AttributeForm::~AttributeForm() = default;

CSimpleForm::Setup AttributeForm::FormSetup() const
{
    Setup setup;
    setup.keepEnabled = {QStringLiteral("cmdCancel"), QStringLiteral("cmdFirst"), QStringLiteral("cmdNext"),
                         QStringLiteral("cmdPrev"),   QStringLiteral("cmdLast"),  QStringLiteral("cmdHelp")};
    setup.focusFirst = QStringLiteral("txtName");
    setup.focusNext = QStringLiteral("txtName");
    setup.intelliTexts = {m_ui->txtName};
    return setup;
}
