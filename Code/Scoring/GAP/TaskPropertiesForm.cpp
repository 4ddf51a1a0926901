// The GAP family's task settings dialog (see TaskPropertiesForm.h).
#include "TaskPropertiesForm.h"

#include "ui_TaskPropertiesForm.h"

#include <FormulaTools.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

namespace {

struct Controls {
    explicit Controls(QDialog* dialog)
        : distance(dialog->findChild<QCheckBox*>(QStringLiteral("chkDistance"))),
          speed(dialog->findChild<QCheckBox*>(QStringLiteral("chkSpeed"))),
          departure(dialog->findChild<QCheckBox*>(QStringLiteral("chkDeparture"))),
          arrival(dialog->findChild<QCheckBox*>(QStringLiteral("chkArrival"))),
          speedText(dialog->findChild<QLabel*>(QStringLiteral("lblText3"))),
          departureText(dialog->findChild<QLabel*>(QStringLiteral("lblText4"))),
          arrivalText(dialog->findChild<QLabel*>(QStringLiteral("lblText5")))
    {
    }
    QCheckBox *distance, *speed, *departure, *arrival;
    QLabel *speedText, *departureText, *arrivalText;
};

int32_t Flag(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

std::unique_ptr<QDialog> TaskPropertiesForm::NewDialog() const
{
    return FormulaForms::MakeDialog<Ui::TaskPropertiesForm>();
}

void TaskPropertiesForm::LoadFlags(QDialog* dialog, const QString& parameter, const QString& taskType) const
{
    const Controls c(dialog);
    modTools::GapTaskParameter p;
    modTools::SplitTaskParameter(parameter, taskType, p);
    c.distance->setChecked(p.ScoreDistanceFlag == 1);
    c.speed->setChecked(p.ScoreSpeedFlag == 1);
    c.departure->setChecked(p.ScoreDepartureFlag == 1);
    c.arrival->setChecked(p.ScoreArrivalFlag == 1);
    // The departure bonus is a share of the speed score: without speed it cannot count.
    if (!c.speed->isChecked()) {
        c.departure->setChecked(false);
        c.departure->setEnabled(false);
        c.departureText->setEnabled(false);
    }
    if (FormulaForms::HasNoSpeedSection(taskType)) {
        for (QCheckBox* box : {c.speed, c.departure, c.arrival}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
        for (QLabel* label : {c.speedText, c.departureText, c.arrivalText})
            label->setEnabled(false);
    }
    // Connected after the opening's own changes, so that only the user's clicks follow the rule.
    QObject::connect(c.speed, &QCheckBox::toggled, dialog, [c](bool ticked) {
        if (!ticked)
            c.departure->setChecked(false);
        c.departure->setEnabled(ticked);
        c.departureText->setEnabled(ticked);
    });
}

std::optional<QString> TaskPropertiesForm::ReadFlags(QDialog* dialog) const
{
    const Controls c(dialog);
    const modTools::GapTaskParameter p{Flag(c.distance), Flag(c.speed), Flag(c.departure), Flag(c.arrival)};
    if (!p.ScoreDistanceFlag && !p.ScoreSpeedFlag && !p.ScoreDepartureFlag && !p.ScoreArrivalFlag)
        return std::nullopt;
    return modTools::JoinTaskParameter(p);
}
