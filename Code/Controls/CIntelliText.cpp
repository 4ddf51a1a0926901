// Whole-text selection on focus for a text box (see CIntelliText.h).
#include "CIntelliText.h"

#include <QEvent>
#include <QLineEdit>

CIntelliText::CIntelliText(QObject* parent) : QObject(parent) {}

CIntelliText::~CIntelliText()
{
    setTextBox(nullptr);
}

void CIntelliText::setTextBox(QLineEdit* box)
{
    if (m_textBox)
        m_textBox->removeEventFilter(this);
    m_textBox = box;
    if (m_textBox)
        m_textBox->installEventFilter(this);
}

bool CIntelliText::eventFilter(QObject* watched, QEvent* event)
{
    // The box's own focus handling runs after this and leaves a selection in place, so the
    // selection made here survives whichever way the focus came.
    if (watched == m_textBox && event->type() == QEvent::FocusIn)
        m_textBox->setSelection(0, static_cast<int>(m_textBox->text().length()));
    return false;
}
