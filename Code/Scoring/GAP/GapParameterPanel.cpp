// The GAP family's competition settings on a form (see GapParameterPanel.h).
#include "GapParameterPanel.h"

#include <modFormulaMain.h>

#include <Automation/Error.h>
#include <CLanguage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

bool IsGap(const FormulaIdentity& formula)
{
    return formula.FormulaID == FormulaIdentities::GAP.FormulaID;
}

} // namespace

GapParameterPanel::GapParameterPanel(QWidget* form, const Controls& controls, const FormulaIdentity& formula)
    : m_form(form), m_formula(formula), m_boxes(controls.boxes), m_unitMin(controls.unitMin),
      m_unitNom(controls.unitNom), m_equalScore(controls.equalScore), m_goalPenalty(controls.goalPenalty),
      m_version(controls.version)
{
}

std::unique_ptr<GapParameterPanel> GapParameterPanel::Load(QWidget* form, const Controls& controls,
                                                          const FormulaIdentity& formula, const QString& parameter)
{
    modTools::GapCompetitionParameter p;
    modTools::SplitCompetitionParameter(parameter, p);
    auto panel = std::make_unique<GapParameterPanel>(form, controls, formula);
    panel->Fill(p);
    return panel;
}

std::vector<int32_t> GapParameterPanel::Editions() const
{
    if (IsGap(m_formula))
        return {98, 2000, 2002};
    return {98, 2000};
}

void GapParameterPanel::Fill(const modTools::GapCompetitionParameter& p)
{
    m_opened = modTools::JoinCompetitionParameter(p);
    // OzGap's list holds its two editions before the texts come, which may name them otherwise;
    // GAP/DHV's list is what its language file gives; GAP fills its own after the texts.
    if (m_formula.FormulaID == FormulaIdentities::OzGap.FormulaID) {
        m_version->clear();
        m_version->addItems({QStringLiteral("98"), QStringLiteral("2000")});
    }
    const CLanguage& language = modMain::AppLanguage();
    language.LoadResStrings(m_form);
    if (IsGap(m_formula)) {
        m_version->clear();
        m_version->addItems({QStringLiteral("98"), QStringLiteral("2000"), QStringLiteral("2002")});
    }

    const bool miles = FormulaDialogs::ShowsMiles();
    const QString section = m_form->objectName();
    m_unitMin->setText(language.LoadString(section, miles ? QStringLiteral("lblDistanceUnitMin2")
                                                          : QStringLiteral("lblDistanceUnitMin1")));
    m_unitNom->setText(language.LoadString(section, miles ? QStringLiteral("lblDistanceUnitNom2")
                                                          : QStringLiteral("lblDistanceUnitNom1")));
    m_numbers[0].Fill(m_boxes[0], p.MinimumDistance, miles);
    m_numbers[1].Fill(m_boxes[1], p.NominalDistance, miles);
    m_numbers[2].Fill(m_boxes[2], p.NominalGoal, false);
    m_numbers[3].Fill(m_boxes[3], p.NominalTime, false);
    m_equalScore->setChecked(p.PilotsEqualScore == 1);
    m_goalPenalty->setChecked(p.GoalPenalty == 1);

    const std::vector<int32_t> editions = Editions();
    int selected = -1;
    for (size_t i = 0; i < editions.size(); ++i)
        if (editions[i] == p.Version)
            selected = static_cast<int>(i);
    m_version->setCurrentIndex(selected < m_version->count() ? selected : -1);
}

bool GapParameterPanel::Check(Automation::IMessageBox* box) const
{
    const FormulaDialogs::NumericTest test =
        IsGap(m_formula) ? FormulaDialogs::NumericTest::DecimalText : FormulaDialogs::NumericTest::Plain;
    return FormulaDialogs::CheckNumberBoxes({m_boxes.begin(), m_boxes.end()}, test,
                                            {{0, 1, "MessageInvalidMinDistance"},
                                             {1, 10, "MessageInvalidNominalDistance"},
                                             {2, 10, "MessageInvalidNominalGoal"},
                                             {3, 1, "MessageInvalidNominalTime"}},
                                            box);
}

QString GapParameterPanel::Parameter() const
{
    modTools::GapCompetitionParameter p;
    p.MinimumDistance = m_numbers[0].StoredValue();
    p.NominalDistance = m_numbers[1].StoredValue();
    p.NominalGoal = m_numbers[2].StoredValue();
    p.NominalTime = m_numbers[3].StoredValue();
    const std::vector<int32_t> editions = Editions();
    const int index = m_version->currentIndex();
    p.Version = index >= 0 && index < static_cast<int>(editions.size()) ? editions[static_cast<size_t>(index)] : 0;
    p.PilotsEqualScore = m_equalScore->isChecked() ? 1 : 0;
    p.GoalPenalty = m_goalPenalty->isChecked() ? 1 : 0;
    return modTools::JoinCompetitionParameter(p);
}
