// The seven competition settings of the GAP family on a form: the competition dialog and the wizard
// page of GAP, GAP/DHV and OzGap show, check and read them alike. The panel finds its controls by
// their names on the form, so both windows keep their own layout.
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
    GapParameterPanel(QWidget* form, const FormulaIdentity& formula);
    // Reads the settings text (error 9 for too few items) and fills the form with it.
    static std::unique_ptr<GapParameterPanel> Load(QWidget* form, const FormulaIdentity& formula,
                                                   const QString& parameter);

    // Puts the form's texts on it, then the editions of the formula, the distance unit and the values.
    void Fill(const modTools::GapCompetitionParameter& p);
    // The check of the four numbers; false after its message, with the focus in the box at fault.
    bool Check(Automation::IMessageBox* box) const override;
    // The settings text of what the form shows now.
    QString Parameter() const override;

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
};
