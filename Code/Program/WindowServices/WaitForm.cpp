// The wait window (see WaitForm.h).
#include "WaitForm.h"

#include "RunEventGate.h"
#include "modMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

WaitForm::WaitForm(QWidget* parent) : CRunWindow(parent), m_lblStatus(nullptr)
{
    setObjectName(QStringLiteral("WaitForm"));
    setWindowTitle(QStringLiteral("Working, please wait ..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraStatus"));
    m_lblStatus = new QLabel(frame);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setMinimumWidth(320);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(m_lblStatus);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    if (modMain::AppLanguage)
        modMain::AppLanguage->LoadResStrings(this);
    // The frame and the line show what the caller puts there, not a text of their own.
    frame->setTitle(QString());
    m_lblStatus->clear();
}

void WaitForm::SetInfo(const QString& text)
{
    m_lblStatus->setText(text);
    m_lblStatus->repaint();
    RunEventGate::ProcessEvents(this);
}
