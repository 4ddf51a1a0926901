// The three competition settings of PWC on a form: its competition dialog and its wizard page show,
// check and read them alike, finding the controls by their names.
#pragma once

#include <FormulaDialogs.h>
#include <FormulaForms.h>
#include <FormulaTools.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace PWC {

class PwcParameterPanel : public FormulaForms::ICompetitionPanel {
public:
    explicit PwcParameterPanel(QWidget* form);
    // Reads the settings text (error 9 for too few items) and fills the form with it.
    static std::unique_ptr<PwcParameterPanel> Load(QWidget* form, const QString& parameter);

    // The form's texts (its version list among them), the distance unit and the values.
    void Fill(const modTools::ShortCompetitionParameter& p);
    bool Check(Automation::IMessageBox* box) const override;
    QString Parameter() const override;

private:
    QWidget* m_form;
    QLineEdit* m_box = nullptr;
    FormulaDialogs::NumberBox m_number;
    QLabel* m_unitMin = nullptr;
    QCheckBox* m_equalScore = nullptr;
    QComboBox* m_version = nullptr;
};

} // namespace PWC
