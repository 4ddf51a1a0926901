// The protocol of the formula plug-ins' windows, shared by every plug-in: the competition dialog,
// the competition wizard page and the task dialog. A plug-in says how its window is made and how its
// values are shown and read; the protocol (default text, read-only mode, OK, Next, Back, Cancel,
// Escape and the window manager's close taken as Cancel) lives here once. The contract objects keep
// their properties; a window is made afresh for each opening and gone when it closes, so no widget
// outlives an opening. A window keeps the typed controls its Designer form generates, so a plug-in
// reaches its controls by member, and a form that lacks one fails to build instead of at run time.
#pragma once

#include "CFormulaMain.h"

#include <IVXFormulaCompProperties.h>
#include <IVXFormulaCompWizard.h>
#include <IVXFormulaTaskProperties.h>

#include <QString>

#include <memory>
#include <optional>

#include <QDialog>

class QAbstractButton;

namespace FormulaForms {

// The buttons through which the protocol closes a window: a dialog has OK and Cancel, a wizard page
// Next, Back and Cancel; a button the form does not have stays null.
struct WindowButtons {
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
    QAbstractButton* next = nullptr;
    QAbstractButton* back = nullptr;
};

// A window made from its Designer form Ui for one opening, as the interface Window of the protocol
// wants it; its controls are the members of ui.
template <typename Ui, typename Window>
class FormWindow : public Window {
public:
    FormWindow() { ui.setupUi(&m_dialog); }
    QDialog* Dialog() override { return &m_dialog; }
    WindowButtons Buttons() const override
    {
        WindowButtons buttons;
        buttons.cancel = ui.cmdCancel;
        if constexpr (requires { ui.cmdOK; })
            buttons.ok = ui.cmdOK;
        if constexpr (requires { ui.cmdNext; }) {
            buttons.next = ui.cmdNext;
            buttons.back = ui.cmdBack;
        }
        return buttons;
    }

protected:
    Ui ui;

private:
    QDialog m_dialog;
};

// The values of one opening of a competition window, on its controls.
class ICompetitionPanel {
public:
    virtual ~ICompetitionPanel() = default;
    // False after the check's message, the window staying open.
    virtual bool Check(Automation::IMessageBox* box) const = 0;
    // The settings text of what the window shows now.
    virtual QString Parameter() const = 0;
    // The settings text of the values as the window opened with them: what Parameter gives when
    // nothing was changed, unless the window itself mends a value (an edition it does not offer).
    virtual QString OpenedParameter() const = 0;
};

// What the settings dialog's OK writes: the text the dialog was given, in its own form, when the
// values are still those it opened with, so that the competition form sees no change of its
// settings and marks no task for recomputing; the new text otherwise, and always when none was
// given. (A new competition's wizard page has nothing to keep and writes its text.)
QString ParameterToWrite(const QString& given, const ICompetitionPanel& panel);

// One opening of a competition window (the dialog or the wizard page).
class ICompetitionWindow {
public:
    virtual ~ICompetitionWindow() = default;
    virtual QDialog* Dialog() = 0;
    virtual WindowButtons Buttons() const = 0;
    // Reads the settings text and shows it on the window; may raise for a malformed text.
    virtual std::unique_ptr<ICompetitionPanel> LoadPanel(const QString& parameter) = 0;
};

// One opening of the task window.
class ITaskWindow {
public:
    virtual ~ITaskWindow() = default;
    virtual QDialog* Dialog() = 0;
    virtual WindowButtons Buttons() const = 0;
    // Shows the task's categories on the window (after the read-only switch, before the texts).
    virtual void LoadFlags(const QString& parameter, const QString& taskType) = 0;
    // The settings text of the ticked categories; nothing when none is ticked.
    virtual std::optional<QString> ReadFlags() const = 0;
};

// The competition settings dialog (IVXFormulaCompProperties).
class CCompetitionProperties : public IVXFormulaCompProperties {
public:
    explicit CCompetitionProperties(const CFormulaMain& main) : m_main(main) {}

    void setFormulaParameter(const QString& value) override { m_FormulaParameter = value; }
    QString FormulaParameter() const override { return m_FormulaParameter; }
    void setFAIClass(int32_t value) override { m_FAIClass = value; }
    int32_t FAIClass() const override { return m_FAIClass; }
    void setInputEnabled(bool value) override { m_InputEnabled = value; }
    bool InputEnabled() const override { return m_InputEnabled; }
    // A stored text with too few items raises here, before the window shows.
    void Show() override;

protected:
    // The window as designed, with its buttons OK and Cancel.
    virtual std::unique_ptr<ICompetitionWindow> NewWindow() const = 0;

    const CFormulaMain& m_main;

private:
    QString m_FormulaParameter;
    int32_t m_FAIClass = 0;
    bool m_InputEnabled = false;
};

// The formula's page of the competition wizard (IVXFormulaCompWizard). Setting the caption loads
// the page from the wizard's settings text, writing the default for the wizard's FAI class into
// the wizard at once when it has none.
class CCompetitionWizardPage : public IVXFormulaCompWizard {
public:
    explicit CCompetitionWizardPage(const CFormulaMain& main);
    ~CCompetitionWizardPage() override;

    void setWizard(IVXWizard* wizard) override { m_wizard = wizard; }
    void setCaption(const QString& value) override;
    void Show() override;

protected:
    // The page as designed, with its buttons Next, Back and Cancel.
    virtual std::unique_ptr<ICompetitionWindow> NewWindow() const = 0;

    const CFormulaMain& m_main;

private:
    void Load();
    void Unload();

    IVXWizard* m_wizard = nullptr;
    QString m_caption;
    std::unique_ptr<ICompetitionWindow> m_window;
    std::unique_ptr<ICompetitionPanel> m_panel;
};

// The task settings dialog (IVXFormulaTaskProperties).
class CTaskProperties : public IVXFormulaTaskProperties {
public:
    explicit CTaskProperties(const CFormulaMain& main) : m_main(main) {}

    void setFormulaParameter(const QString& value) override { m_FormulaParameter = value; }
    QString FormulaParameter() const override { return m_FormulaParameter; }
    void setTaskType(const QString& value) override { m_TaskType = value; }
    QString TaskType() const override { return m_TaskType; }
    void setInputEnabled(bool value) override { m_InputEnabled = value; }
    bool InputEnabled() const override { return m_InputEnabled; }
    // Never raises for a malformed text: it opens with the task type's default categories.
    void Show() override;

protected:
    // The window as designed, with its buttons OK and Cancel.
    virtual std::unique_ptr<ITaskWindow> NewWindow() const = 0;

    const CFormulaMain& m_main;

private:
    QString m_FormulaParameter;
    QString m_TaskType;
    bool m_InputEnabled = false;
};

} // namespace FormulaForms
