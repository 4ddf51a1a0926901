// The progress window of long runs: a status line, a bar from 0 to 100 and a Cancel button. The
// record merge, the exchange runs and the scoring runs drive it through Automation::IProgress;
// the program itself also hides Cancel for runs that cannot stop (CancelEnabled) and maps one
// task's scoring into a part of the bar (SetRange, ResetRange).
#pragma once

#include "RunEventGate.h"

#include "Automation/UserInterface.h"


class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

class ProgressForm : public CRunWindow, public Automation::IProgress {
    Q_OBJECT
public:
    explicit ProgressForm(QWidget* parent = nullptr);

    // Hides the Cancel button, whatever the value: no run shows it again once hidden.
    void setCancelEnabled(bool enabled);
    void setRaiseErrorIfCanceled(bool raise) override;
    bool CancelPressed() const override;
    // The percent (within the range while one is set) on the bar, clamped to 0 to 100 so that an
    // overshoot of a run cannot stop it half-way, and the text as status line, each when given;
    // then the pending events, of which only those of this window reach their target; then,
    // after Cancel and while RaiseErrorIfCanceled, error 1.
    void SetInfo(std::optional<double> percent = std::nullopt, std::optional<QString> text = std::nullopt) override;
    void SetRange(double low, double high) override;
    void Show() override;
    void ResetRange();

    // What the bar and the status line show, for the program's tests and logs.
    int BarValue() const;
    QString StatusText() const;

private:
    QGroupBox* m_fraStatus;
    QLabel* m_lblStatus;
    QProgressBar* m_pbaStatus;
    QPushButton* m_cmdCancel;
    bool m_cancelPressed = false;
    bool m_raiseErrorIfCanceled = true;
    bool m_rangeActive = false;
    double m_low = 0;
    double m_high = 100;
};
