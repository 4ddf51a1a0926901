/*
 * Builds a small record form from the Setup its subclass returns, attaches the input aids, and on
 * "Next" restores one combo box's choice after the controller's save.
 */
#include "CSimpleForm.h"

#include <modMain.h>
#include <modToolsGui.h>

#include <CIntelliCombo.h>
#include <CIntelliText.h>

#include <QComboBox>
#include <QLineEdit>

bool CSimpleForm::FormLoad()
{
    const Setup setup = FormSetup();
    modTools::DisableControlsIfFinished(m_detail.Database(), this, setup.keepEnabled);
    for (QComboBox* combo : setup.intelliCombos)
        (new CIntelliCombo(this))->setCombo(combo);
    for (QComboBox* combo : setup.intelliListCombos)
        (new CIntelliListCombo(this))->setCombo(combo);
    m_detail.setFocusFirstControl(setup.focusFirst);
    if (setup.focusNext != setup.focusFirst)
        m_detail.setFocusNextControl(setup.focusNext);
    // When the controller's load fails, AfterLoad and the text-box aids are skipped and the form
    // is not shown.
    if (!m_detail.Form_Load(setup.lists))
        return false;
    AfterLoad();
    for (QLineEdit* box : setup.intelliTexts)
        (new CIntelliText(this))->setTextBox(box);
    modMain::AppBusyCursor().SetBusy(false);
    return true;
}

void CSimpleForm::NextObject()
{
    QComboBox* kept = FormSetup().carryOver;
    // The choice and text are read before the save, which may reset the controls.
    const int index = kept ? kept->currentIndex() : -1;
    const QString text = kept ? kept->currentText() : QString();
    m_detail.cmdNextObject_Click();
    // Whether the save succeeded or not: a series of records of one class, nation, category or
    // attribute is entered without choosing it again.
    if (!kept)
        return;
    if (kept->isEditable())
        kept->setCurrentText(text);
    else
        kept->setCurrentIndex(index < kept->count() ? index : -1);
}
