// PWC's competition settings on a form (see PwcParameterPanel.h).
#include "PwcParameterPanel.h"

#include <modFormulaMain.h>

#include <Automation/Error.h>
#include <CLanguage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace PWC {

namespace {

// The only edition of the formula; the first entry of the version list stands for it.
constexpr int32_t kVersion = 99;


} // namespace

PwcParameterPanel::PwcParameterPanel(QWidget* form, const Controls& controls)
    : m_form(form), m_box(controls.box), m_unitMin(controls.unitMin), m_equalScore(controls.equalScore),
      m_version(controls.version)
{
}

std::unique_ptr<PwcParameterPanel> PwcParameterPanel::Load(QWidget* form, const Controls& controls,
                                                          const QString& parameter)
{
    modTools::ShortCompetitionParameter p;
    modTools::SplitCompetitionParameter(parameter, p);
    auto panel = std::make_unique<PwcParameterPanel>(form, controls);
    panel->Fill(p);
    return panel;
}

void PwcParameterPanel::Fill(const modTools::ShortCompetitionParameter& p)
{
    m_opened = modTools::JoinCompetitionParameter(p);
    const CLanguage& language = modMain::AppLanguage();
    language.LoadResStrings(m_form);
    const bool miles = FormulaDialogs::ShowsMiles();
    m_unitMin->setText(language.LoadString(m_form->objectName(), miles ? QStringLiteral("lblDistanceUnitMin2")
                                                                       : QStringLiteral("lblDistanceUnitMin1")));
    m_number.Fill(m_box, p.MinimumDistance, miles);
    m_equalScore->setChecked(p.PilotsEqualScore == 1);
    m_version->setCurrentIndex(p.Version == kVersion && m_version->count() > 0 ? 0 : -1);
}

bool PwcParameterPanel::Check(Automation::IMessageBox* box) const
{
    return FormulaDialogs::CheckNumberBoxes({m_box}, FormulaDialogs::NumericTest::DecimalText,
                                            {{0, 1, "MessageInvalidMinDistance"}}, box);
}

QString PwcParameterPanel::Parameter() const
{
    modTools::ShortCompetitionParameter p;
    p.MinimumDistance = m_number.StoredValue();
    p.Version = m_version->currentIndex() == 0 ? kVersion : 0;
    p.PilotsEqualScore = m_equalScore->isChecked() ? 1 : 0;
    return modTools::JoinCompetitionParameter(p);
}

} // namespace PWC
