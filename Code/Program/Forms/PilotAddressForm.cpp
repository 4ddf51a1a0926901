#include "PilotAddressForm.h"

#include "ui_PilotAddressForm.h"

#include "CDAOFormBinder.h"

#include <modMain.h>
#include <modToolsGui.h>

PilotAddressForm::PilotAddressForm(QWidget* parent)
    : CBinderSubDialog(parent), m_ui(std::make_unique<Ui::PilotAddressForm>())
{
    m_ui->setupUi(this);
    ConnectButtons();
}

PilotAddressForm::~PilotAddressForm() = default;

void PilotAddressForm::FormLoad()
{
    if (!InputEnabled())
        modTools::DisableControlsIfFinished(nullptr, this, {QStringLiteral("cmdCancel"), QStringLiteral("cmdHelp")});
    modMain::AppLanguage->LoadResStrings(this);
    PointBinderHere();
}

void PilotAddressForm::cmdOK_Click()
{
    // No control of the pilot form shows the address: SaveToRecord's mark keeps a changed address
    // from being dropped silently when the user moves to another pilot.
    SaveToRecord();
    accept();
}
