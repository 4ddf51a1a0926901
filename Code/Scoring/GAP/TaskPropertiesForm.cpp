// The GAP family's task settings dialog (see TaskPropertiesForm.h).
#include "TaskPropertiesForm.h"

#include "ui_TaskPropertiesForm.h"

#include <FormulaTools.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

namespace {

int32_t Flag(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

class TaskWindow : public FormulaForms::FormWindow<Ui::TaskPropertiesForm, FormulaForms::ITaskWindow> {
public:
    void LoadFlags(const QString& parameter, const QString& taskType) override
    {
        modTools::GapTaskParameter p;
        modTools::SplitTaskParameter(parameter, taskType, p);
        ui.chkDistance->setChecked(p.ScoreDistanceFlag == 1);
        ui.chkSpeed->setChecked(p.ScoreSpeedFlag == 1);
        ui.chkDeparture->setChecked(p.ScoreDepartureFlag == 1);
        ui.chkArrival->setChecked(p.ScoreArrivalFlag == 1);
        // The departure bonus is a share of the speed score: without speed it cannot count.
        if (!ui.chkSpeed->isChecked()) {
            ui.chkDeparture->setChecked(false);
            ui.chkDeparture->setEnabled(false);
            ui.lblText4->setEnabled(false);
        }
        if (modTools::HasNoSpeedSection(taskType)) {
            for (QCheckBox* box : {ui.chkSpeed, ui.chkDeparture, ui.chkArrival}) {
                box->setChecked(false);
                box->setEnabled(false);
            }
            for (QLabel* label : {ui.lblText3, ui.lblText4, ui.lblText5})
                label->setEnabled(false);
        }
        // Connected after the opening's own changes, so that only the user's clicks follow the rule.
        QObject::connect(ui.chkSpeed, &QCheckBox::toggled, Dialog(), [this](bool ticked) {
            if (!ticked)
                ui.chkDeparture->setChecked(false);
            ui.chkDeparture->setEnabled(ticked);
            ui.lblText4->setEnabled(ticked);
        });
    }

    std::optional<QString> ReadFlags() const override
    {
        const modTools::GapTaskParameter p{Flag(ui.chkDistance), Flag(ui.chkSpeed), Flag(ui.chkDeparture),
                                           Flag(ui.chkArrival)};
        if (!p.ScoreDistanceFlag && !p.ScoreSpeedFlag && !p.ScoreDepartureFlag && !p.ScoreArrivalFlag)
            return std::nullopt;
        return modTools::JoinTaskParameter(p);
    }
};

} // namespace

std::unique_ptr<FormulaForms::ITaskWindow> TaskPropertiesForm::NewWindow() const
{
    return std::make_unique<TaskWindow>();
}
