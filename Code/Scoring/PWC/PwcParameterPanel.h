// The three competition settings of PWC on a form: its competition dialog and its wizard page show,
// check and read them alike, each handing over its controls of those names.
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
    // The settings' controls of a form.
    struct Controls {
        QLineEdit* box = nullptr;
        QLabel* unitMin = nullptr;
        QCheckBox* equalScore = nullptr;
        QComboBox* version = nullptr;

        template <typename Ui>
        static Controls Of(const Ui& ui)
        {
            return {ui.txtParameter_0, ui.lblDistanceUnitMin, ui.chkPilotsEqualScore, ui.cboVersion};
        }
    };

    PwcParameterPanel(QWidget* form, const Controls& controls);
    // Reads the settings text (error 9 for too few items) and fills the form with it.
    static std::unique_ptr<PwcParameterPanel> Load(QWidget* form, const Controls& controls, const QString& parameter);

    // The form's texts (its version list among them), the distance unit and the values.
    void Fill(const modTools::ShortCompetitionParameter& p);
    bool Check(Automation::IMessageBox* box) const override;
    QString Parameter() const override;
    QString OpenedParameter() const override { return m_opened; }

private:
    QWidget* m_form;
    QLineEdit* m_box = nullptr;
    FormulaDialogs::NumberBox m_number;
    QLabel* m_unitMin = nullptr;
    QCheckBox* m_equalScore = nullptr;
    QComboBox* m_version = nullptr;
    QString m_opened;
};

// A competition window of PWC made from its Designer form, showing the three settings.
template <typename Ui>
class PwcCompetitionWindow : public FormulaForms::FormWindow<Ui, FormulaForms::ICompetitionWindow> {
public:
    std::unique_ptr<FormulaForms::ICompetitionPanel> LoadPanel(const QString& parameter) override
    {
        return PwcParameterPanel::Load(this->Dialog(), PwcParameterPanel::Controls::Of(this->ui), parameter);
    }
};

} // namespace PWC
