// One pilot's result in a task scored directly (results type "DIRECT"): the status, the score in
// points and a comment. Saving marks the task for recomputation, so that its next scoring run
// takes the score over.
#pragma once

#include <CRecordForm.h>

#include <memory>

namespace Ui {
class PilotResultScoreForm;
}

class PilotResultScoreForm : public CRecordForm {
    Q_OBJECT
public:
    explicit PilotResultScoreForm(QWidget* parent = nullptr);
    ~PilotResultScoreForm() override;

    // A score from 0 to what a task can be worth, as every way in takes one.
    bool Check() override;
    bool AfterUpdate() override;
    void AfterNavigationHandler(NavigationOutcome outcome) override;

protected:
    bool FormLoad() override;

private:
    void cboStatus_Click();
    void SetCaption();

    std::unique_ptr<Ui::PilotResultScoreForm> m_ui;
    int32_t m_taskKey = 0;
    // A finished competition's result is read-only here, its moves too.
    bool m_readOnly = false;
    QString m_taskCaption;
};
