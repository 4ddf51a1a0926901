#include "CRecordForm.h"

#include <modErrorBox.h>
#include <modMain.h>

#include <Automation/UserInterface.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

CRecordForm::CRecordForm(QWidget* parent) : QDialog(parent)
{
    m_detail.Init(this, this, this);
}

CRecordForm::~CRecordForm()
{
    qApp->removeEventFilter(this);
}

void CRecordForm::Guarded(const QString& handler, const std::function<void()>& work)
{
    modTools::Guarded(QStringLiteral("Vexal.") + objectName() + QLatin1Char('.') + handler, work);
}

bool CRecordForm::Load()
{
    m_detail.setErrorHandler(OffersHandleSaveError());
    bool loaded = false;
    Guarded(QStringLiteral("Form_Load"), [&] { loaded = FormLoad(); });
    modMain::AppBusyCursor().SetBusy(false);
    return loaded;
}

void CRecordForm::Show()
{
    if (Load())
        exec();
    else
        done(QDialog::Rejected);
}

void CRecordForm::ConnectStandardButtons()
{
    const auto wire = [this](const char* name, std::function<void()> work) {
        if (auto* button = findChild<QPushButton*>(QLatin1String(name))) {
            const QString handler = QLatin1String(name) + QStringLiteral("_Click");
            connect(button, &QPushButton::clicked, this, [this, handler, work] { Guarded(handler, work); });
        }
    };
    wire("cmdOK", [this] { m_detail.cmdOK_Click(); });
    wire("cmdCancel", [this] { m_detail.cmdCancel_Click(); });
    wire("cmdHelp", [this] { m_detail.cmdHelp_Click(); });
    wire("cmdNextObject", [this] { NextObject(); });
    wire("cmdFirst", [this] { m_detail.cmdFirst_Click(); });
    wire("cmdPrev", [this] { m_detail.cmdPrev_Click(); });
    wire("cmdNext", [this] { m_detail.cmdNext_Click(); });
    wire("cmdLast", [this] { m_detail.cmdLast_Click(); });
}

void CRecordForm::NextObject()
{
    m_detail.cmdNextObject_Click();
}

void CRecordForm::done(int result)
{
    // Esc, the close box and Cancel all end here; the controller lets go of its record once.
    if (!m_unloaded) {
        m_unloaded = true;
        Guarded(QStringLiteral("Form_Unload"), [this] { m_detail.Form_Unload(); });
    }
    QDialog::done(result);
}

// The form sees every key before its controls: a line edit would take Ctrl+arrow for itself.
bool CRecordForm::eventFilter(QObject* watched, QEvent* event)
{
    if (m_keyPreview && event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            auto* key = static_cast<QKeyEvent*>(event);
            int keyCode = key->key();
            Guarded(QStringLiteral("Form_KeyDown"), [&] { m_detail.KeyDown(keyCode, key->modifiers()); });
            if (keyCode == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CRecordForm::showEvent(QShowEvent* event)
{
    qApp->installEventFilter(this);
    QDialog::showEvent(event);
}

void CRecordForm::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

void CRecordForm::closeEvent(QCloseEvent* event)
{
    // Cancel and Esc drop the changes on purpose; the close box is no such choice, and typed
    // work is not lost without the question. Yes is the form's own OK, with what it does beyond
    // the save, and like OK it leaves the form open when the save is refused.
    int answer = Automation::vbNo;
    if (!m_unloaded && isVisible())
        Guarded(QStringLiteral("Form_QueryUnload"), [&] { answer = m_detail.SaveQuestion(); });
    if (answer == Automation::vbNo) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK"));
    if (answer == Automation::vbYes && ok && ok->isEnabled())
        ok->click();
}
