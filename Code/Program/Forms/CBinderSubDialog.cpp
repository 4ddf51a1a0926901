/*
 * Lends the parent form's binder to the sub-dialog: PointBinderHere turns the binder to this
 * dialog and fills it from the parent's record, and SaveToRecord writes it back. A failed Load,
 * done for any button or key, and the destructor each turn the binder back to the parent if it
 * still points here.
 */
#include "CBinderSubDialog.h"

#include "CDAOFormBinder.h"

#include <modErrorBox.h>
#include <modHelp.h>
#include <modMain.h>

#include <QPushButton>

CBinderSubDialog::~CBinderSubDialog()
{
    PointBinderBack();
}

bool CBinderSubDialog::Guarded(const QString& handler, const std::function<void()>& work)
{
    return modTools::Guarded(QStringLiteral("Vexal.") + objectName() + QLatin1Char('.') + handler, work);
}

bool CBinderSubDialog::Load()
{
    const bool ok = Guarded(QStringLiteral("Form_Load"), [this] { FormLoad(); });
    // Reset whatever the load's outcome, so neither path leaves the busy pointer set.
    modMain::AppBusyCursor().SetBusy(false);
    if (!ok)
        PointBinderBack();
    return ok;
}

void CBinderSubDialog::Show()
{
    if (Load())
        exec();
}

void CBinderSubDialog::PointBinderHere()
{
    m_binder->setForm(this);
    m_binder->Fill(0);
    m_binder->SetFormFieldSizes();
}

void CBinderSubDialog::PointBinderBack()
{
    // The check keeps a late call, such as the destructor after done, from taking the binder away
    // from a form that holds it by then.
    if (m_binder && m_binder->Form() == this)
        m_binder->setForm(m_parentForm);
}

void CBinderSubDialog::SaveToRecord()
{
    // FieldModified compares the controls with the record, so it has to run before Save makes them
    // equal.
    if (m_binder->FieldModified())
        m_binder->SetDirty();
    m_binder->Save();
}

void CBinderSubDialog::ConnectButtons()
{
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK")))
        connect(ok, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); }); });
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("cmdCancel")))
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (auto* help = findChild<QPushButton*>(QStringLiteral("cmdHelp")))
        connect(help, &QPushButton::clicked, this, [this] {
            Guarded(QStringLiteral("cmdHelp_Click"), [this] { modHelp::ShowHelp(this, modHelp::HelpContextOf(this)); });
        });
}

void CBinderSubDialog::done(int result)
{
    PointBinderBack();
    QDialog::done(result);
}
