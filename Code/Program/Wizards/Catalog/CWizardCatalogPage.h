// What the three pages of the catalogue wizard share: the page contract (the wizard, the
// caption, a modal Show that loads the page afresh each time), the ways out of a page, and the
// check of the pages bound to the header record. A page leaves only through its buttons; Escape
// and a close by the window manager are Cancel. An error inside a page's handler closes the page
// and is raised again from Show, so that it ends the wizard's Run as the wizard's own would.
#pragma once

#include <IVXFormulaCompWizard.h>

#include <CDAOFormBinder.h>

#include <QDialog>

#include <exception>
#include <functional>
#include <memory>

class CWizardCatalog;

class CWizardCatalogPage : public QDialog, public IVXFormulaCompWizard {
    Q_OBJECT
public:
    ~CWizardCatalogPage() override;

    // Keeps the wizard; it must be a catalogue wizard (error 13 otherwise).
    void setWizard(IVXWizard* wizard) override;
    // Loads the page, then shows the caption the wizard gives it.
    void setCaption(const QString& value) override;
    void Show() override;

    // Escape and the window manager's close: Cancel.
    void reject() override;

protected:
    explicit CWizardCatalogPage(QWidget* parent = nullptr);

    CWizardCatalog& Wizard() const;
    // Texts and values of the page; called at every showing.
    virtual void Form_Load() = 0;
    // Releases what the page holds once it has closed.
    virtual void Form_Unload() {}

    // Connects a button of the page to its handler, which runs guarded (see above).
    void OnClick(const char* button, const std::function<void()>& handler);
    // Sets the wizard's State and closes the page.
    void Leave(enumWizardState state);

    // The binding of the pages on the header record.
    void BindHeaderRecord();
    CDAOFormBinder* Binder() const { return m_binder.get(); }
    // The binder's check of the bound controls: a missing or an invalid value is said with the
    // control's display name, and that control has the focus.
    bool CheckBoundControls();

private:
    CWizardCatalog* m_wizard = nullptr;
    std::unique_ptr<CDAOFormBinder> m_binder;
    std::exception_ptr m_failure;
};
