// PWC's competition settings dialog and wizard page (see CompetitionPropertiesForm.h).
#include "CompetitionPropertiesForm.h"

#include "PwcParameterPanel.h"
#include "ui_CompetitionPropertiesForm.h"
#include "ui_WizardCompetitionForm.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace PWC {

namespace {

// The formula's mark beside the dialog's explanation; drawn, so that no picture file must ship.
QPixmap FormulaMark()
{
    QPixmap mark(64, 64);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(QRectF(2, 2, 60, 60), Qt::AlignCenter, QStringLiteral("PWC"));
    return mark;
}

class DialogWindow : public PwcCompetitionWindow<Ui::CompetitionPropertiesForm> {
public:
    // A picture keeps its picture when the texts come.
    DialogWindow() { ui.picPWC->setPixmap(FormulaMark()); }
};

} // namespace

std::unique_ptr<FormulaForms::ICompetitionWindow> CompetitionPropertiesForm::NewWindow() const
{
    return std::make_unique<DialogWindow>();
}

std::unique_ptr<FormulaForms::ICompetitionWindow> WizardCompetitionForm::NewWindow() const
{
    return std::make_unique<PwcCompetitionWindow<Ui::WizardCompetitionForm>>();
}

} // namespace PWC
