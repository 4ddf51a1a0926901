/*
 * Edits the meet director's fields of the competition record through the competition form's
 * binder. On load it passes Cancel and Help as the only controls to keep when input is off, loads
 * the language strings, points the binder here and gives each of the eight text boxes a
 * CIntelliText.
 */
#include "MeetDirForm.h"

#include "ui_MeetDirForm.h"

#include "CDAOFormBinder.h"

#include <modMain.h>
#include <modToolsGui.h>

#include <CIntelliText.h>

MeetDirForm::MeetDirForm(QWidget* parent) : CBinderSubDialog(parent), m_ui(std::make_unique<Ui::MeetDirForm>())
{
    m_ui->setupUi(this);
    ConnectButtons();
}

MeetDirForm::~MeetDirForm() = default;

void MeetDirForm::FormLoad()
{
    if (!InputEnabled())
        modTools::DisableControlsIfFinished(nullptr, this, {QStringLiteral("cmdCancel"), QStringLiteral("cmdHelp")});
    modMain::AppLanguage->LoadResStrings(this);
    PointBinderHere();
    for (QLineEdit* box : {m_ui->txtMeetDirName, m_ui->txtMeetDirAddress1, m_ui->txtMeetDirAddress2,
                           m_ui->txtMeetDirZIPCity, m_ui->txtMeetDirCountry, m_ui->txtMeetDirPhone,
                           m_ui->txtMeetDirMobile, m_ui->txtMeetDirEMail})
        (new CIntelliText(this))->setTextBox(box);
}

void MeetDirForm::cmdOK_Click()
{
    // The boxes are written to the record before accept closes the dialog.
    SaveToRecord();
    accept();
}
