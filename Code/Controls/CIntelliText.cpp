// Whole-text selection on focus for a text box (see CIntelliText.h).
#include "CIntelliText.h"

#include <QEvent>
#include <QFocusEvent>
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
    if (watched != m_textBox)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // The box's own focus handling runs after this and leaves a selection in place, so the
        // selection made here survives whichever way the focus came.
        m_textBox->setSelection(0, static_cast<int>(m_textBox->text().length()));
        // A click gives the focus before the box sees its press, which would undo the selection.
        m_focusClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        return false;
    case QEvent::FocusOut:
        m_focusClick = false;
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (!m_focusClick)
            return false;
        // The click into the box selects it whole; the next click places the caret.
        if (event->type() == QEvent::MouseButtonRelease)
            m_focusClick = false;
        m_textBox->setSelection(0, static_cast<int>(m_textBox->text().length()));
        return true;
    default:
        return false;
    }
}
