// The protocol of the formula plug-ins' windows, shared by every plug-in: the competition dialog,
// the competition wizard page and the task dialog. A plug-in says how its window is made and how its
// values are shown and read; the protocol (default text, read-only mode, OK, Next, Back, Cancel,
// Escape and the window manager's close taken as Cancel) lives here once. The contract objects keep
// their properties; a window is made afresh for each opening and gone when it closes, so no widget
// outlives an opening.
#pragma once

#include "CFormulaMain.h"

#include <IVXFormulaCompProperties.h>
#include <IVXFormulaCompWizard.h>
#include <IVXFormulaTaskProperties.h>

#include <QString>

#include <memory>
#include <optional>

class QDialog;

namespace FormulaForms {

// The values of one opening of a competition window, on its controls.
class ICompetitionPanel {
public:
    virtual ~ICompetitionPanel() = default;
    // False after the check's message, the window staying open.
    virtual bool Check(Automation::IMessageBox* box) const = 0;
    // The settings text of what the window shows now.
    virtual QString Parameter() const = 0;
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
    // The window as designed, with its buttons cmdOK and cmdCancel.
    virtual std::unique_ptr<QDialog> NewDialog() const = 0;
    // Reads the settings text and shows it on the window; may raise for a malformed text.
    virtual std::unique_ptr<ICompetitionPanel> LoadPanel(QDialog* dialog, const QString& parameter) const = 0;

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
    // The page as designed, with its buttons cmdNext, cmdBack and cmdCancel.
    virtual std::unique_ptr<QDialog> NewDialog() const = 0;
    virtual std::unique_ptr<ICompetitionPanel> LoadPanel(QDialog* dialog, const QString& parameter) const = 0;

    const CFormulaMain& m_main;

private:
    void Load();
    void Unload();

    IVXWizard* m_wizard = nullptr;
    QString m_caption;
    std::unique_ptr<QDialog> m_dialog;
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
    // The window as designed, with its buttons cmdOK and cmdCancel.
    virtual std::unique_ptr<QDialog> NewDialog() const = 0;
    // Shows the task's categories on the window (after the read-only switch, before the texts).
    virtual void LoadFlags(QDialog* dialog, const QString& parameter, const QString& taskType) const = 0;
    // The settings text of the ticked categories; nothing when none is ticked.
    virtual std::optional<QString> ReadFlags(QDialog* dialog) const = 0;

    const CFormulaMain& m_main;

private:
    QString m_FormulaParameter;
    QString m_TaskType;
    bool m_InputEnabled = false;
};

// "FREE" and "HEADING", exactly: tasks without a speed section.
bool HasNoSpeedSection(const QString& taskType);

// Makes a window from its Designer form.
template <typename Ui>
std::unique_ptr<QDialog> MakeDialog()
{
    auto dialog = std::make_unique<QDialog>();
    Ui ui;
    ui.setupUi(dialog.get());
    return dialog;
}

} // namespace FormulaForms
