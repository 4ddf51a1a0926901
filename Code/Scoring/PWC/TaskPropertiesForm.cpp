// PWC's task settings dialog (see TaskPropertiesForm.h).
#include "TaskPropertiesForm.h"

#include "ui_TaskPropertiesForm.h"

#include <FormulaTools.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

namespace PWC {

namespace {

class TaskWindow : public FormulaForms::FormWindow<Ui::TaskPropertiesForm, FormulaForms::ITaskWindow> {
public:
    void LoadFlags(const QString& parameter, const QString& taskType) override
    {
        modTools::ShortTaskParameter p;
        modTools::SplitTaskParameter(parameter, taskType, p);
        ui.chkDistance->setChecked(p.ScoreDistanceFlag == 1);
        ui.chkSpeed->setChecked(p.ScoreSpeedFlag == 1);
        if (modTools::HasNoSpeedSection(taskType)) {
            ui.chkSpeed->setChecked(false);
            ui.chkSpeed->setEnabled(false);
            ui.lblText3->setEnabled(false);
        }
    }

    std::optional<QString> ReadFlags() const override
    {
        const modTools::ShortTaskParameter p{ui.chkDistance->isChecked() ? 1 : 0, ui.chkSpeed->isChecked() ? 1 : 0};
        if (!p.ScoreDistanceFlag && !p.ScoreSpeedFlag)
            return std::nullopt;
        return modTools::JoinTaskParameter(p);
    }
};

} // namespace

std::unique_ptr<FormulaForms::ITaskWindow> TaskPropertiesForm::NewWindow() const
{
    return std::make_unique<TaskWindow>();
}

} // namespace PWC
