// The protocol of the formula plug-ins' windows (see FormulaForms.h).
#include "FormulaForms.h"

#include "DisableControlsExcept.h"
#include "FormulaDialogs.h"
#include "FormulaTools.h"
#include "modFormulaMain.h"

#include <CLanguage.h>
#include <FormControls.h>

#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>

namespace FormulaForms {

namespace {

// A button the protocol needs; a form without it is a fault of the form, raised as such.
QAbstractButton* Button(QDialog* dialog, QAbstractButton* button, const char* name)
{
    // The error is an object error plus 1, with the dialog's object name as its source, so a form
    // lacking cmdOK fails when shown.
    if (!button)
        Automation::Raise(Automation::vbObjectError + 1, dialog->objectName(),
                          QStringLiteral("The window has no button %1").arg(QLatin1String(name)));
    return button;
}

// Cancel, Escape and the close box of a wizard's page all throw the wizard away: the wizard is
// asked first, and its No keeps the page open as it stands.
class WizardCancelGuard : public QObject {
public:
    // Parented to the page, the guard is destroyed with the dialog. As an event filter it sees the
    // page's key and close events before QDialog handles them.
    WizardCancelGuard(QDialog* page, IVXWizard* wizard) : QObject(page), m_page(page), m_wizard(wizard)
    {
        page->installEventFilter(this);
    }
    void Cancel()
    {
        // Only the wizard's yes rejects the page, and that rejection then sets the wizard's state
        // to cancel.
        if (m_wizard->ConfirmCancel(false))
            m_page->reject();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A plain Escape is swallowed, so QDialog's own reject never runs without asking the
        // wizard. Escape with any modifier passes on unchanged.
        if (watched == m_page && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                Cancel();
                return true;
            }
        } else if (watched == m_page && event->type() == QEvent::Close && m_page->isVisible()
                   && !m_wizard->ConfirmCancel(false)) {
            // Reached only when the wizard said no. On yes the close passes on to QDialog, which
            // rejects the page.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* m_page;
    IVXWizard* m_wizard;
};

} // namespace

QString ParameterToWrite(const QString& given, const ICompetitionPanel& panel)
{
    const QString now = panel.Parameter();
    // With given "10;70;30;2.5;1;2002;1" and an unchanged panel, the given text comes back as it
    // stands, even if Parameter would write " 10; 70;…". Any change, or an empty given, returns
    // the panel's current text.
    return !given.isEmpty() && now == panel.OpenedParameter() ? given : now;
}

void CCompetitionProperties::Show()
{
    const std::unique_ptr<ICompetitionWindow> form = NewWindow();
    QDialog* window = form->Dialog();
    FormulaDialogs::PrepareDialog(window);
    if (!m_InputEnabled)
        modTools::DisableControlsExcept(window, QStringLiteral("cmdCancel"));
    // given keeps the caller's text before an empty one is replaced by the default, so
    // ParameterToWrite writes the default text when nothing was given.
    const QString given = m_FormulaParameter;
    if (m_FormulaParameter.isEmpty())
        m_FormulaParameter = modTools::GetDefaultCompetitionParameter(m_main.Identity(), m_FAIClass);
    // LoadPanel may raise for a malformed text; the error leaves Show before any button is
    // connected or exec runs.
    const std::unique_ptr<ICompetitionPanel> panel = form->LoadPanel(m_FormulaParameter);

    const WindowButtons buttons = form->Buttons();
    Automation::IMessageBox* box = m_main.MessageBox();
    // The lambdas capture locals by reference. This holds because exec blocks until the window
    // closes, and the connections die with the dialog that form owns.
    QObject::connect(Button(window, buttons.ok, "cmdOK"), &QAbstractButton::clicked, window, [&] {
        FormulaDialogs::Guarded(box, [&] {
            if (!panel->Check(box))
                return;
            m_FormulaParameter = ParameterToWrite(given, *panel);
            window->accept();
        });
    });
    QObject::connect(Button(window, buttons.cancel, "cmdCancel"), &QAbstractButton::clicked, window, &QDialog::reject);
    // Escape and the window manager's close reach reject as well.
    QObject::connect(window, &QDialog::rejected, window, [&] { m_FormulaParameter.clear(); });
    window->exec();
}

CCompetitionWizardPage::CCompetitionWizardPage(const CFormulaMain& main) : m_main(main) {}

CCompetitionWizardPage::~CCompetitionWizardPage() = default;

void CCompetitionWizardPage::setCaption(const QString& value)
{
    m_caption = value;
    // Each caption change rebuilds the page, so the title always comes from the latest caption.
    Load();
}

void CCompetitionWizardPage::Load()
{
    // Unload resets the panel before the window, because the panel works on the window's controls.
    Unload();
    IVXWizard& wizard = FormulaDialogs::RequireWizard(m_wizard);
    QString parameter = wizard.FormulaParameter();
    if (parameter.isEmpty()) {
        parameter = modTools::GetDefaultCompetitionParameter(m_main.Identity(), wizard.FAIClass());
        // The default is written into the wizard at once, so the wizard holds a text even if the
        // page is left by Back.
        wizard.setFormulaParameter(parameter);
    }
    std::unique_ptr<ICompetitionWindow> form = NewWindow();
    QDialog* page = form->Dialog();
    FormulaDialogs::PrepareDialog(page);
    std::unique_ptr<ICompetitionPanel> panel = form->LoadPanel(parameter);
    // The wizard's caption with the page number replaces the language file's.
    page->setWindowTitle(m_caption);

    const WindowButtons buttons = form->Buttons();
    ICompetitionPanel* values = panel.get();
    Automation::IMessageBox* box = m_main.MessageBox();
    // page and values are raw pointers; they stay valid while m_window and m_panel own them, that
    // is until Unload after exec.
    QObject::connect(Button(page, buttons.next, "cmdNext"), &QAbstractButton::clicked, page, [this, page, values, box] {
        FormulaDialogs::Guarded(box, [&] {
            if (!values->Check(box))
                return;
            // Next writes the panel's current text without comparing it to the opened one, unlike
            // the dialog's ParameterToWrite.
            m_wizard->setFormulaParameter(values->Parameter());
            m_wizard->setState(enumWizardNext);
            page->accept();
        });
    });
    // Back neither checks nor writes: the wizard keeps the text the page opened with.
    QObject::connect(Button(page, buttons.back, "cmdBack"), &QAbstractButton::clicked, page, [this, page] {
        m_wizard->setState(enumWizardPrevious);
        page->accept();
    });
    // The page owns the guard through its QObject parent, so no delete is needed.
    auto* guard = new WizardCancelGuard(page, m_wizard);
    QObject::connect(Button(page, buttons.cancel, "cmdCancel"), &QAbstractButton::clicked, page, [guard] { guard->Cancel(); });
    // Every rejection, whether from the guard's Cancel or a confirmed close, sets the cancel
    // state.
    QObject::connect(page, &QDialog::rejected, page, [this] { m_wizard->setState(enumWizardCancel); });
    m_window = std::move(form);
    m_panel = std::move(panel);
}

void CCompetitionWizardPage::Show()
{
    // Without an earlier setCaption, the page loads here with an empty title.
    if (!m_window)
        Load();
    // Alt+N, Alt+F and the others are the wizard's own, whatever a field's label is called.
    QDialog* page = m_window->Dialog();
    QList<QAbstractButton*> buttons;
    // findChild gives null for a name the form lacks, so the list may hold null entries.
    for (const char* name : {"cmdBack", "cmdNext", "cmdFinish", "cmdCancel"})
        buttons << page->findChild<QAbstractButton*>(QLatin1String(name));
    KeepAccessKeys(page, buttons);
    page->exec();
    // Unloading after each showing makes the next Show or setCaption build a fresh page.
    Unload();
}

void CCompetitionWizardPage::Unload()
{
    m_panel.reset();
    m_window.reset();
}

void CTaskProperties::Show()
{
    const std::unique_ptr<ITaskWindow> form = NewWindow();
    QDialog* window = form->Dialog();
    FormulaDialogs::PrepareDialog(window);
    if (!m_InputEnabled)
        modTools::DisableControlsExcept(window, QStringLiteral("cmdCancel"));
    // LoadFlags runs after the read-only switch and before LoadResStrings, in the order
    // ITaskWindow asks for.
    form->LoadFlags(m_FormulaParameter, m_TaskType);
    modMain::AppLanguage().LoadResStrings(window);

    const WindowButtons buttons = form->Buttons();
    Automation::IMessageBox* box = m_main.MessageBox();
    QObject::connect(Button(window, buttons.ok, "cmdOK"), &QAbstractButton::clicked, window, [&] {
        FormulaDialogs::Guarded(box, [&] {
            // With no category ticked the message is shown and the dialog stays open,
            // FormulaParameter unchanged.
            const std::optional<QString> flags = form->ReadFlags();
            if (!flags) {
                FormulaDialogs::ShowMessage(box, QStringLiteral("MessageOneScoreNeeded"));
                return;
            }
            m_FormulaParameter = *flags;
            window->accept();
        });
    });
    QObject::connect(Button(window, buttons.cancel, "cmdCancel"), &QAbstractButton::clicked, window, &QDialog::reject);
    QObject::connect(window, &QDialog::rejected, window, [&] { m_FormulaParameter.clear(); });
    window->exec();
}

} // namespace FormulaForms
