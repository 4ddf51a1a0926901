// Type-ahead completion and search for combo boxes (see CIntelliCombo.h).
#include "CIntelliCombo.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kTab = 9;
constexpr char16_t kEnter = 13;

// The character code of a key press as the form's key events saw it: Backspace, Tab and Enter
// by their control codes, every other key by the first character it types; 0 for none.
QChar KeyCharacter(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Backspace: return QChar(kBackspace);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(kTab);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(kEnter);
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return QChar();
    return text.at(0);
}

// Whole seconds whose boundaries lie between the two times, as a count of passed seconds.
qint64 SecondBoundaries(const QDateTime& from, const QDateTime& to)
{
    auto seconds = [](const QDateTime& t) {
        const qint64 ms = t.toMSecsSinceEpoch();
        return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    };
    return seconds(to) - seconds(from);
}

} // namespace

CIntelliComboBase::CIntelliComboBase(QObject* parent) : QObject(parent) {}

CIntelliComboBase::~CIntelliComboBase()
{
    setCombo(nullptr);
}

void CIntelliComboBase::setCombo(QComboBox* combo)
{
    if (m_combo) {
        m_combo->removeEventFilter(this);
        if (m_combo->lineEdit())
            m_combo->lineEdit()->removeEventFilter(this);
    }
    m_combo = combo;
    if (m_combo) {
        // An editable box hands its keys on to its edit field; whichever of the two receives a
        // key first, the aid sees it once, since a handed-on key passes no filter.
        m_combo->installEventFilter(this);
        if (m_combo->lineEdit())
            m_combo->lineEdit()->installEventFilter(this);
    }
}

bool CIntelliComboBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_combo)
        return false;
    if (watched != m_combo && watched != m_combo->lineEdit())
        return false;
    try {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        return key.key() == Qt::Key_Delete ? KeyDown(key) : KeyPress(key);
    } catch (...) {
        // Typing goes on whatever went wrong while completing it.
        return false;
    }
}

bool CIntelliComboBase::KeyDown(const QKeyEvent&)
{
    if (!m_enabled)
        return false;
    return FindAndSelect(ProspectiveText(QChar(), true), CB_FINDSTRINGEXACT);
}

bool CIntelliComboBase::KeyPress(const QKeyEvent& event)
{
    if (!m_enabled)
        return false;
    const QChar key = KeyCharacter(event);
    if (key.isNull() || key == QChar(kEnter) || key == QChar(kTab))
        return false;
    const QString text = ProspectiveText(key, false);
    return FindAndSelect(text, key == QChar(kBackspace) ? CB_FINDSTRINGEXACT : CB_FINDSTRING);
}

bool CIntelliComboBase::FindAndSelect(const QString& text, int32_t message)
{
    // Searching from the entry before the selected one finds the selected entry itself first.
    const int32_t startIndex = std::max(m_combo->currentIndex() - 1, -1);
    if (text.isEmpty()) {
        m_combo->setCurrentIndex(-1);
        if (m_combo->lineEdit())
            m_combo->lineEdit()->clear();
        return startIndex != -1;
    }
    const int32_t found = SendFindMessage(text, startIndex, message);
    if (found == CB_ERR)
        return false;
    m_combo->setCurrentIndex(found);
    // A drop-down list has no edit field to select the completed rest in.
    if (QLineEdit* edit = m_combo->lineEdit())
        edit->setSelection(static_cast<int>(text.length()),
                           static_cast<int>(m_combo->currentText().length() - text.length()));
    return true;
}

int32_t CIntelliComboBase::SendFindMessage(const QString& text, int32_t startIndex, int32_t message) const
{
    const int count = m_combo->count();
    for (int step = 1; step <= count; ++step) {
        const int index = (startIndex + step) % count;
        const QString entry = m_combo->itemText(index);
        const bool match = message == CB_FINDSTRINGEXACT ? entry.compare(text, Qt::CaseInsensitive) == 0
                                                         : entry.startsWith(text, Qt::CaseInsensitive);
        if (match)
            return index;
    }
    return CB_ERR;
}

QString CIntelliComboBase::DropFirstChar(const QString& text)
{
    return text.isEmpty() ? text : text.mid(1);
}

QString CIntelliComboBase::DropLastChar(const QString& text)
{
    return text.isEmpty() ? text : text.left(text.length() - 1);
}

QString CIntelliCombo::ProspectiveText(QChar key, bool bDeleteKey)
{
    const QString text = Combo()->currentText();
    QLineEdit* edit = Combo()->lineEdit();
    qsizetype start = edit ? edit->selectionStart() : -1;
    qsizetype length = edit ? edit->selectedText().length() : 0;
    if (start < 0) {
        start = edit ? edit->cursorPosition() : text.length();
        length = 0;
    }
    const QString head = text.left(start);
    const QString tail = text.mid(start + length);
    if (bDeleteKey)
        return length > 0 ? head + tail : head + DropFirstChar(tail);
    if (key == QChar(kBackspace))
        return length > 0 ? head + tail : DropLastChar(head) + tail;
    return head + key + tail;
}

CIntelliListCombo::CIntelliListCombo(QObject* parent, Clock clock)
    : CIntelliComboBase(parent), m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    m_lastKey = m_clock();
}

QString CIntelliListCombo::ProspectiveText(QChar key, bool bDeleteKey)
{
    const QDateTime now = m_clock();
    if (SecondBoundaries(m_lastKey, now) > 2)
        m_prefix.clear();
    m_lastKey = now;
    if (bDeleteKey || key == QChar(kBackspace))
        m_prefix.clear();
    else
        m_prefix += key;
    return m_prefix;
}
