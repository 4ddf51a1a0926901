// The page protocol that every page of the program's wizards follows: a modal window without a
// close box or system menu, left only through its buttons. Cancel, the Escape key and a close
// by the window manager all set the wizard's State to 0, so no page is ever left without one.
// A page window is made afresh for each showing (CWizardPage) and gone when it closes, so it
// keeps nothing between showings but what it stored into its wizard.
//
// An error raised inside a button's handler closes the page with State unchanged and is raised
// again from Show, so it ends the wizard's run instead of crossing the window system.
#pragma once

#include <Automation/Error.h>
#include <Automation/Variant.h>
#include <CDAOFormBinder.h>
#include <IVXFormulaCompWizard.h>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;

// Where a page stands in its wizard: which of Back, Next and Finish it offers and which of Next
// and Finish is the default button.
enum class enumPagePlace { First, Middle, Last };

class CWizardPageForm : public QDialog {
    Q_OBJECT
public:
    explicit CWizardPageForm(IVXWizard& wizard, QWidget* parent = nullptr);
    ~CWizardPageForm() override;

    // Raises the error that closed the page, if one did.
    void RaiseFailure();

    // The button of that name (cmdNext, ...); an error when the page has none.
    QAbstractButton* Button(const char* name) const;

protected:
    // Wires the buttons cmdCancel, cmdBack, cmdNext and cmdFinish of the page's design, enables
    // them for the page's place and makes Next (Finish on the last page) the default button.
    // Call once the design is set up.
    void SetupButtons(enumPagePlace place);

    // What the buttons do; each runs guarded. A page leaves by Leave, or stays open.
    virtual void Next() {}
    virtual void Back() {}
    virtual void Finish() {}

    // Sets the wizard's State and closes the page.
    void Leave(enumWizardState state);
    // Runs the action; an error it raises closes the page and is kept for RaiseFailure.
    void Guarded(const std::function<void()>& action);

    // A message of section "Messages" with the given icon and buttons; the answer.
    int ShowMessage(const QString& id, int style, const std::optional<Automation::Variant>& param1 = std::nullopt);
    // A control's display name, from the page's own section.
    QString ControlName(const QString& control) const;
    // The bound controls' check under the busy pointer: a missing or invalid value is told by
    // "MessageMissingValue" or "MessageInvalidValue" with the control's display name, the
    // control having the focus. The pointer is the default one afterwards.
    bool CheckBoundControls(CDAOFormBinder& binder);
    // The open-file dialog for an existing file, starting at the box's text, with the title and
    // the filter of those keys of the page's section; the choice goes into the box. A cancelled
    // dialog, or one that cannot be shown, leaves the box as it was.
    void BrowseInto(QLineEdit* box, const QString& titleKey, const QString& filterKey);

    // Escape and the window manager's close come here: Cancel, once the wizard agrees.
    void reject() override;
    // Whether the user changed the page's controls since it was shown.
    bool PageChanged() const;
    void showEvent(QShowEvent* event) override;

    IVXWizard& m_wizardBase;

private:
    // What the page's input controls show, one entry a control.
    QStringList InputState() const;

    std::exception_ptr m_failure;
    std::optional<QStringList> m_shownState;
};

// A page whose controls are bound to the wizard's record by their Tags: Next checks them and
// stores them, Back stores them unchecked. The page's constructor sets up its design and its
// buttons, then calls Bind.
class CWizardBoundPageForm : public CWizardPageForm {
    Q_OBJECT
public:
    using CWizardPageForm::CWizardPageForm;

    // The bound controls' check; a page with checks of its own extends it.
    virtual bool Check() { return CheckBoundControls(m_binder); }

protected:
    // Texts of the page's section, then the binding to the record (and the lists' recordsets).
    void Bind(const VXDatabase::CDataObjectPtr& record, const QList<Dao::Recordset>& lists = {});
    void Next() override;
    void Back() override;

    CDAOFormBinder m_binder;
};

// The page object a wizard drives: Wizard, Caption, Show for each showing. Setting Caption makes
// the page window afresh (its load code runs in its constructor, with the wizard set already);
// Show shows it modally and drops it when it has closed. Form is built from a Wizard&; the wizard
// handed to setWizard must be of that class.
template <typename Form, typename Wizard>
class CWizardPage : public IVXFormulaCompWizard {
public:
    void setWizard(IVXWizard* wizard) override { m_wizard = wizard; }
    void setCaption(const QString& value) override
    {
        Load();
        m_form->setWindowTitle(value);
    }
    void Show() override
    {
        if (!m_form)
            Load();
        m_form->exec();
        const std::unique_ptr<Form> form = std::move(m_form);
        form->RaiseFailure();
    }
    // The window while it is loaded, for the wizard's own tests and pictures.
    Form* Window() const { return m_form.get(); }

private:
    void Load()
    {
        m_form.reset();
        auto* wizard = dynamic_cast<Wizard*>(m_wizard);
        if (!wizard)
            Automation::Raise(Automation::vbObjectError + 1, QStringLiteral("Vexal.CWizardPage.Load"),
                              QStringLiteral("The page was given no wizard of its kind"));
        m_form = std::make_unique<Form>(*wizard);
    }

    IVXWizard* m_wizard = nullptr;
    std::unique_ptr<Form> m_form;
};

// One showing of a wizard's page, in the order every page relies on: Wizard, then Caption (the
// stem of "frmCaption" in the wizard's section, a blank, the page number, "/" and the number of
// pages), then Show. Afterwards the page number moves on for Next and back for Back; state is
// the wizard's State, as the page left it.
void ShowWizardPage(IVXFormulaCompWizard& page, IVXWizard& wizard, const QString& captionSection, int16_t pageCount,
                    int16_t& pageNumber, const int32_t& state);
