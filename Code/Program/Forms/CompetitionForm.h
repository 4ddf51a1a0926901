// The header of a competition file: name, place and dates, FAI class and range, the scoring
// formula with its competition parameters, the sponsor, a comment and whether the competition
// is finished. The meet director's address and the pilot configuration are sub-dialogs on this
// form's binder. A change of formula or parameters marks every task for recomputation.
//
// The parameter string belongs to the formula plug-in; the form only carries it. The file keeps
// one string per formula, so a formula chosen again gets back the parameters it had.
#pragma once

#include "CRecordForm.h"

#include <memory>

namespace Ui {
class CompetitionForm;
}

class IVXFormula;

class CompetitionForm : public CRecordForm {
    Q_OBJECT
public:
    explicit CompetitionForm(QWidget* parent = nullptr);
    ~CompetitionForm() override;

    bool Check() override;

protected:
    bool FormLoad() override;

private:
    void cmdOK_Click();
    void cboFormula_Click();
    void cmdFormulaSettings_Click();
    void cmdMeetDir_Click();
    void cmdPilotConfig_Click();
    void chkFinished_Click();
    void cmdBrowse_Click();
    void SetReadOnly();
    void SetEditable();
    // The installed formula of the chosen entry; none when no entry is chosen.
    std::shared_ptr<IVXFormula> ChosenFormula() const;
    int32_t ChosenFormulaID() const;
    int32_t ChosenFAIClass() const;
    void FormulaChosen(bool chosen);
    template <typename Dialog>
    void ShowSubDialog();
    void Refuse(const QString& message, QWidget* focus);

    std::unique_ptr<Ui::CompetitionForm> m_ui;
    int m_lastFormulaIndex = -1;
    QString m_parameterAtLoad;
    int32_t m_formulaAtLoad = 0;
    QString m_formulaTag;
};
