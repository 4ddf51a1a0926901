// SAHPA's competition settings dialog and wizard page (see CompetitionPropertiesFormSAHPA.h).
#include "CompetitionPropertiesFormSAHPA.h"

#include "ui_CompetitionPropertiesFormSAHPA.h"
#include "ui_WizardCompetitionFormSAHPA.h"

#include <FormulaDialogs.h>
#include <FormulaTools.h>
#include <modFormulaMain.h>

#include <Automation/Error.h>
#include <Automation/Format.h>
#include <CLanguage.h>
#include <modTools.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace SAHPA {

namespace {

// The formula edition the SAHPA windows always write.
constexpr int32_t kVersion = 1;

// The settings' controls of either form.
struct Controls {
    QLineEdit* box;
    QCheckBox* equalScore;
    QLabel* unitMin;
    QLabel* version;
    QAbstractButton* maker;

    template <typename Ui>
    static Controls Of(const Ui& ui)
    {
        return {ui.txtParameter_0, ui.chkPilotsEqualScore, ui.lblDistanceUnitMin, ui.lblVersion, ui.cravapk};
    }
};

class SahpaParameterPanel : public FormulaForms::ICompetitionPanel {
public:
    SahpaParameterPanel(QDialog* form, const Controls& controls, const QString& parameter,
                        const std::function<void()>& showMaker, Automation::IMessageBox* box)
        : m_equalScore(controls.equalScore)
    {
        modTools::ShortCompetitionParameter p;
        modTools::SplitCompetitionParameter(parameter, p);
        m_opened = modTools::JoinCompetitionParameter(p);
        const CLanguage& language = modMain::AppLanguage();
        language.LoadResStrings(form);
        const QString section = form->objectName();
        const bool miles = FormulaDialogs::ShowsMiles();
        controls.unitMin->setText(language.LoadString(section, miles ? QStringLiteral("lblDistanceUnitMin2")
                                                         : QStringLiteral("lblDistanceUnitMin1")));
        // The stored minimum distance in the unit shown, as the statistics page prints it; a box
        // left as it was keeps the stored kilometres exactly.
        m_minimumDistance.Fill(controls.box, p.MinimumDistance, miles);
        m_equalScore->setChecked(p.PilotsEqualScore == 1);
        controls.version->setText(language.LoadString(section, QStringLiteral("lblVersion")) + QLatin1Char(' ') + ModuleVersion());
        QObject::connect(controls.maker, &QAbstractButton::clicked, form,
                         [showMaker, box] { FormulaDialogs::Guarded(box, showMaker); });
    }

    bool Check(Automation::IMessageBox*) const override { return true; }

    QString OpenedParameter() const override { return m_opened; }

    QString Parameter() const override
    {
        modTools::ShortCompetitionParameter p;
        // Nothing is checked: a box that holds no number is stored as 0.
        p.MinimumDistance = m_minimumDistance.StoredValue();
        p.PilotsEqualScore = m_equalScore->isChecked() ? 1 : 0;
        p.Version = kVersion;
        return modTools::JoinCompetitionParameter(p);
    }

private:
    FormulaDialogs::NumberBox m_minimumDistance;
    QCheckBox* m_equalScore;
    QString m_opened;
};

// A competition window of SAHPA made from its Designer form.
template <typename Ui>
class SahpaCompetitionWindow : public FormulaForms::FormWindow<Ui, FormulaForms::ICompetitionWindow> {
public:
    SahpaCompetitionWindow(const std::function<void()>& showMaker, Automation::IMessageBox* box)
        : m_showMaker(showMaker), m_box(box)
    {
    }
    std::unique_ptr<FormulaForms::ICompetitionPanel> LoadPanel(const QString& parameter) override
    {
        return std::make_unique<SahpaParameterPanel>(this->Dialog(), Controls::Of(this->ui), parameter, m_showMaker,
                                                     m_box);
    }

private:
    std::function<void()> m_showMaker;
    Automation::IMessageBox* m_box;
};

} // namespace

QString ModuleVersion()
{
    return QStringLiteral("%1.%2.%3").arg(VX_MODULE_VERSION_MAJOR).arg(VX_MODULE_VERSION_MINOR).arg(VX_MODULE_VERSION_PATCH);
}

std::unique_ptr<FormulaForms::ICompetitionWindow> CompetitionPropertiesForm::NewWindow() const
{
    return std::make_unique<SahpaCompetitionWindow<Ui::CompetitionPropertiesFormSAHPA>>(m_showMaker, m_main.MessageBox());
}

std::unique_ptr<FormulaForms::ICompetitionWindow> WizardCompetitionForm::NewWindow() const
{
    return std::make_unique<SahpaCompetitionWindow<Ui::WizardCompetitionFormSAHPA>>(m_showMaker, m_main.MessageBox());
}

} // namespace SAHPA
