// The seven competition settings of the GAP family on a form: the competition dialog and the wizard
// page of GAP, GAP/DHV and OzGap show, check and read them alike. The panel is handed the controls of
// either form, which bear the same names, so both windows keep their own layout.
#pragma once

#include <FormulaDialogs.h>
#include <FormulaForms.h>
#include <FormulaIdentity.h>
#include <FormulaTools.h>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class GapParameterPanel : public FormulaForms::ICompetitionPanel {
public:
    // The settings' controls of a form.
    struct Controls {
        std::array<QLineEdit*, 4> boxes{};
        QLabel* unitMin = nullptr;
        QLabel* unitNom = nullptr;
        QCheckBox* equalScore = nullptr;
        QCheckBox* goalPenalty = nullptr;
        QComboBox* version = nullptr;

        template <typename Ui>
        static Controls Of(const Ui& ui)
        {
            return {{ui.txtParameter_0, ui.txtParameter_1, ui.txtParameter_2, ui.txtParameter_3},
                    ui.lblDistanceUnitMin,
                    ui.lblDistanceUnitNom,
                    ui.chkPilotsEqualScore,
                    ui.chkGoalPenalty,
                    ui.cboGAPVersion};
        }
    };

    GapParameterPanel(QWidget* form, const Controls& controls, const FormulaIdentity& formula);
    // Reads the settings text (error 9 for too few items) and fills the form with it.
    static std::unique_ptr<GapParameterPanel> Load(QWidget* form, const Controls& controls,
                                                   const FormulaIdentity& formula, const QString& parameter);

    // Puts the form's texts on it, then the editions of the formula, the distance unit and the values.
    void Fill(const modTools::GapCompetitionParameter& p);
    // The check of the four numbers; false after its message, with the focus in the box at fault.
    bool Check(Automation::IMessageBox* box) const override;
    // The settings text of what the form shows now.
    QString Parameter() const override;
    QString OpenedParameter() const override { return m_opened; }

private:
    // The editions the version list offers, in its order.
    std::vector<int32_t> Editions() const;

    QWidget* m_form;
    const FormulaIdentity& m_formula;
    std::array<QLineEdit*, 4> m_boxes{};
    std::array<FormulaDialogs::NumberBox, 4> m_numbers;
    QLabel* m_unitMin = nullptr;
    QLabel* m_unitNom = nullptr;
    QCheckBox* m_equalScore = nullptr;
    QCheckBox* m_goalPenalty = nullptr;
    QComboBox* m_version = nullptr;
    QString m_opened;
};

// A competition window of the GAP family made from its Designer form, showing the seven settings.
template <typename Ui>
class GapCompetitionWindow : public FormulaForms::FormWindow<Ui, FormulaForms::ICompetitionWindow> {
public:
    explicit GapCompetitionWindow(const FormulaIdentity& formula) : m_formula(formula) {}
    std::unique_ptr<FormulaForms::ICompetitionPanel> LoadPanel(const QString& parameter) override
    {
        return GapParameterPanel::Load(this->Dialog(), GapParameterPanel::Controls::Of(this->ui), m_formula, parameter);
    }

private:
    const FormulaIdentity& m_formula;
};
