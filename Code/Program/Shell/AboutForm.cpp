/*
 * Builds the about dialog and fills it on construction. Form_Load saves the three author labels'
 * texts, calls m_language.LoadResStrings on the form, then sets those texts back together with the
 * build text, the application name and two icons. OK accepts the dialog. System Info opens a
 * separate non-modal system information window that deletes itself when closed, or shows a message
 * box if creating it throws.
 */
#include "AboutForm.h"

#include "SystemInfoForm.h"
#include "ui_AboutForm.h"

#include "Automation/UserInterface.h"
#include "CLanguage.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QVersionNumber>

AboutForm::AboutForm(CLanguage& language, Automation::IMessageBox& messages, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AboutForm>()), m_language(language), m_messages(messages)
{
    ui->setupUi(this);
    connect(ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });
    Form_Load();
}

AboutForm::~AboutForm() = default;

QString AboutForm::BuildText()
{
    // A version part missing from the text reads as 0, so an application version of "6.1" gives
    // "Build 6.1.0".
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("Build %1.%2.%3").arg(version.majorVersion()).arg(version.minorVersion()).arg(version.microVersion());
}

void AboutForm::Form_Load()
{
    // The authors are named as they wrote their names, in every language.
    const QString author1 = ui->lblAutor1->text();
    const QString author2 = ui->lblAutor2->text();
    const QString author3 = ui->lblAutor3->text();

    // This runs after the author texts are read and before they are set back, so anything it
    // writes into those three labels is overwritten.
    m_language.LoadResStrings(this);

    ui->lblBuild->setText(BuildText());
    ui->lblTitle->setText(QCoreApplication::applicationName());
    ui->lblAutor1->setText(author1);
    ui->lblAutor2->setText(author2);
    ui->lblAutor3->setText(author3);

    // Uses the style's computer icon when the application has no window icon.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    ui->picIcon->setPixmap(icon.pixmap(48, 48));
    ui->Picture1->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48));
}

void AboutForm::StartSysInfo()
{
    try {
        // Not modal, beside the about box: the director may copy from it while the box stays.
        auto* info = new SystemInfoForm(this);
        info->setAttribute(Qt::WA_DeleteOnClose);
        info->show();
    } catch (...) {
        m_messages.MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Automation::vbOKOnly);
    }
}
