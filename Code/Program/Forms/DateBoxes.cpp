#include "DateBoxes.h"

#include <Automation/RegionalSettings.h>

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace DateBoxes {

namespace {

constexpr char kPrepared[] = "vxDateBox";

bool IsSeparator(QChar c)
{
    return !c.isLetterOrNumber() && !c.isSpace();
}

// The text typed since the whole box was selected, read as a date of the regional order once it
// holds three numbers and the year has its century.
QDate TypedDate(const QString& typed)
{
    QString text = typed;
    for (QChar& c : text)
        if (IsSeparator(c))
            c = QLatin1Char(' ');
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok)
            return {};
    }
    switch (Automation::RegionalSettings::Current().dateOrder) {
    case Automation::DateOrder::DMY: return parts[2].size() == 4 ? QDate(v[2], v[1], v[0]) : QDate();
    case Automation::DateOrder::MDY: return parts[2].size() == 4 ? QDate(v[2], v[0], v[1]) : QDate();
    case Automation::DateOrder::YMD:
        return parts[0].size() == 4 && parts[2].size() == 2 ? QDate(v[0], v[1], v[2]) : QDate();
    }
    return {};
}

class DateBoxKeys final : public QObject {
public:
    explicit DateBoxKeys(QDateTimeEdit* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box)
            return false;
        if (event->type() == QEvent::FocusOut)
            m_typing = false;
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The window's own Tab handling moves the focus on from the box.
            m_typing = false;
            if (QWidget* parent = m_box->parentWidget()) {
                QKeyEvent tab(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(parent, &tab);
            }
            return true;
        }
        const QString text = key->text();
        if (text.size() != 1 || !(text[0].isDigit() || IsSeparator(text[0]))) {
            m_typing = false;
            m_advanced = false;
            return false;
        }
        const QChar c = text[0];
        if (c.isDigit()) {
            QLineEdit* edit = m_box->findChild<QLineEdit*>();
            if (edit && edit->hasSelectedText() && edit->selectedText() == edit->text()) {
                // Typing over the whole text starts at the first section.
                m_typing = true;
                m_typed.clear();
                m_box->setCurrentSectionIndex(0);
                m_box->setSelectedSection(m_box->sectionAt(0));
            }
        } else if (m_advanced) {
            // The box has already moved to the next section after a full day or month.
            m_advanced = false;
            Typed(c);
            return true;
        }
        const int section = m_box->currentSectionIndex();
        Pass(event);
        m_advanced = c.isDigit() && m_box->currentSectionIndex() != section;
        Typed(c);
        return true;
    }

private:
    void Pass(QEvent* event)
    {
        m_box->removeEventFilter(this);
        QCoreApplication::sendEvent(m_box, event);
        if (m_box)
            m_box->installEventFilter(this);
    }

    void Typed(QChar c)
    {
        if (!m_typing)
            return;
        m_typed += c;
        // The box alone can cut a day that the month shown then lacks (31 in June) before the
        // month is typed; the whole date typed is what counts.
        const QDate date = TypedDate(m_typed);
        if (date.isValid() && date >= m_box->minimumDate() && date <= m_box->maximumDate())
            m_box->setDate(date);
    }

    QPointer<QDateTimeEdit> m_box;
    bool m_typing = false;
    bool m_advanced = false;
    QString m_typed;
};

} // namespace

void Prepare(QWidget* form)
{
    if (!form)
        return;
    const Automation::RegionalSettings& regional = Automation::RegionalSettings::Current();
    for (QDateTimeEdit* box : form->findChildren<QDateTimeEdit*>()) {
        if (box->property(kPrepared).toBool() || !(box->displayedSections() & QDateTimeEdit::DateSections_Mask)
            || (box->displayedSections() & QDateTimeEdit::TimeSections_Mask))
            continue;
        box->setProperty(kPrepared, true);
        const QDate shown = box->date();
        box->setDisplayFormat(regional.QtShortDateFormat());
        box->setDateRange(QDate(1900, 1, 1), QDate(2100, 12, 31));
        box->setDate(shown);
        box->installEventFilter(new DateBoxKeys(box));
    }
}

} // namespace DateBoxes
