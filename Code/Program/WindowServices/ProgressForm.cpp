// The progress window (see ProgressForm.h).
#include "ProgressForm.h"

#include "RunEventGate.h"
#include "modMain.h"

#include "Automation/Error.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Every widget is a child of the window or of its frame, so it goes with the window.
ProgressForm::ProgressForm(QWidget* parent)
    : CRunWindow(parent), m_fraStatus(new QGroupBox(this)), m_lblStatus(new QLabel(m_fraStatus)),
      m_pbaStatus(new QProgressBar(m_fraStatus)), m_cmdCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Working, please wait ..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_fraStatus->setObjectName(QStringLiteral("fraStatus"));
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_pbaStatus->setObjectName(QStringLiteral("pbaStatus"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setText(QStringLiteral("Cancel"));
    m_pbaStatus->setRange(0, 100);
    m_pbaStatus->setValue(0);
    m_lblStatus->setMinimumWidth(320);

    auto* frame = new QVBoxLayout(m_fraStatus);
    frame->addWidget(m_lblStatus);
    frame->addWidget(m_pbaStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fraStatus);
    layout->addLayout(buttons);

    // The language texts load before the two clears below, so the frame title and status line
    // start empty whatever the entries hold.
    if (modMain::AppLanguage)
        modMain::AppLanguage->LoadResStrings(this);
    // The frame has no title of its own; its language entry, if any, would only repeat the label.
    m_fraStatus->setTitle(QString());
    m_lblStatus->clear();
    m_cmdCancel->setCursor(Qt::ArrowCursor);
    // A click only records the press, and nothing clears it afterwards; the run sees it through
    // CancelPressed or through the throw in SetInfo.
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { m_cancelPressed = true; });
}

// The argument is not read: any call hides the button.
void ProgressForm::setCancelEnabled(bool)
{
    m_cmdCancel->hide();
}

void ProgressForm::setRaiseErrorIfCanceled(bool raise)
{
    m_raiseErrorIfCanceled = raise;
}

bool ProgressForm::CancelPressed() const
{
    return m_cancelPressed;
}

void ProgressForm::SetInfo(std::optional<double> percent, std::optional<QString> text)
{
    if (percent) {
        // With a range of 20 to 40, a percent of 50 gives 20 + 20 × 50 / 100 = 30 on the bar;
        // without a range the percent goes on the bar as it is.
        double value = m_rangeActive ? m_low + (m_high - m_low) * *percent / 100.0 : *percent;
        // The value passes through single precision before it is clamped and rounded.
        value = static_cast<float>(value);
        // Not a number (a run's 0 / 0) shows as 0, like anything below the bar's start.
        value = value >= 0.0 ? std::min(value, 100.0) : 0.0;
        // Rounds half up, since the value is never negative here: 49.5 shows as 50 and 49.4 as 49.
        m_pbaStatus->setValue(static_cast<int>(value + 0.5));
    }
    if (text)
        m_lblStatus->setText(*text);
    // The bar and the label repaint and Cancel can be clicked, while user input aimed at other
    // windows is held back.
    RunEventGate::ProcessEvents(this);
    // This check comes after the events, so a click handled in this same call already counts;
    // because the flag stays set, every later call throws again.
    if (m_cancelPressed && m_raiseErrorIfCanceled)
        throw Automation::Error(Automation::errCancelled, QStringLiteral("Vexal.ProgressForm.SetInfo"), QString());
}

void ProgressForm::SetRange(double low, double high)
{
    m_low = low;
    m_high = high;
    m_rangeActive = true;
}

// The window is painted before the run does its first step.
void ProgressForm::Show()
{
    show();
    RunEventGate::ProcessEvents(this);
}

void ProgressForm::ResetRange()
{
    // The stored bounds stay, but SetInfo ignores them until SetRange is called again.
    m_rangeActive = false;
}

int ProgressForm::BarValue() const
{
    return m_pbaStatus->value();
}

QString ProgressForm::StatusText() const
{
    return m_lblStatus->text();
}
