// PWC's task settings dialog (see TaskPropertiesForm.h).
#include "TaskPropertiesForm.h"

#include "ui_TaskPropertiesForm.h"

#include <FormulaTools.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

namespace PWC {

namespace {

QCheckBox* Box(QDialog* dialog, const char* name)
{
    return dialog->findChild<QCheckBox*>(QLatin1String(name));
}

} // namespace

std::unique_ptr<QDialog> TaskPropertiesForm::NewDialog() const
{
    return FormulaForms::MakeDialog<Ui::TaskPropertiesForm>();
}

void TaskPropertiesForm::LoadFlags(QDialog* dialog, const QString& parameter, const QString& taskType) const
{
    modTools::ShortTaskParameter p;
    modTools::SplitTaskParameter(parameter, taskType, p);
    Box(dialog, "chkDistance")->setChecked(p.ScoreDistanceFlag == 1);
    QCheckBox* speed = Box(dialog, "chkSpeed");
    speed->setChecked(p.ScoreSpeedFlag == 1);
    if (FormulaForms::HasNoSpeedSection(taskType)) {
        speed->setChecked(false);
        speed->setEnabled(false);
        dialog->findChild<QLabel*>(QStringLiteral("lblText3"))->setEnabled(false);
    }
}

std::optional<QString> TaskPropertiesForm::ReadFlags(QDialog* dialog) const
{
    const modTools::ShortTaskParameter p{Box(dialog, "chkDistance")->isChecked() ? 1 : 0,
                                         Box(dialog, "chkSpeed")->isChecked() ? 1 : 0};
    if (!p.ScoreDistanceFlag && !p.ScoreSpeedFlag)
        return std::nullopt;
    return modTools::JoinTaskParameter(p);
}

} // namespace PWC
