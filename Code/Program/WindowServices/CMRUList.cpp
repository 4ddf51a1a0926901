#include "CMRUList.h"

#include "CSettings.h"

#include <QAction>

CMRUList::CMRUList(CSettings& settings) : m_settings(settings) {}

void CMRUList::Init(QAction* mnuMRU0, QAction* mnuMRU1, QAction* mnuMRU2, QAction* mnuMRU3, QAction* mnuMRU4)
{
    m_separator = mnuMRU0;
    m_items = {mnuMRU1, mnuMRU2, mnuMRU3, mnuMRU4};
}

QString CMRUList::EntryCaption(int position, const QString& path)
{
    QString shown = path;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QLatin1Char('&') + QString::number(position) + QLatin1Char(' ') + shown;
}

QString CMRUList::EntryPath(const QString& caption)
{
    QString path = caption.mid(3);
    path.replace(QLatin1String("&&"), QLatin1String("&"));
    return path;
}

void CMRUList::SetItem(int position, const QString& path)
{
    QAction* item = m_items.value(position - 1);
    if (!item)
        return;
    item->setText(EntryCaption(position, path));
    item->setVisible(!path.trimmed().isEmpty());
}

void CMRUList::BuildMenu()
{
    for (int p = 1; p <= EntryCount; ++p) {
        const QString t = m_settings.GetMRU(static_cast<int16_t>(p));
        if (!t.trimmed().isEmpty()) {
            SetItem(p, t);
            if (p == 1 && m_separator)
                m_separator->setVisible(true);
        } else {
            if (QAction* item = m_items.value(p - 1))
                item->setVisible(false);
            if (p == 1 && m_separator)
                m_separator->setVisible(false);
        }
    }
}

void CMRUList::RemoveEntry(const QString& strFile)
{
    int found = 0;
    for (int p = 1; p <= EntryCount && !found; ++p) {
        if (m_settings.GetMRU(static_cast<int16_t>(p)) == strFile)
            found = p;
    }
    if (!found)
        return;
    for (int q = found; q < EntryCount; ++q)
        m_settings.SaveMRU(static_cast<int16_t>(q), m_settings.GetMRU(static_cast<int16_t>(q + 1)));
    m_settings.SaveMRU(static_cast<int16_t>(EntryCount), QString());
    BuildMenu();
}

bool CMRUList::Contains(const QString& strFile) const
{
    for (int p = 1; p <= EntryCount; ++p) {
        if (m_settings.GetMRU(static_cast<int16_t>(p)) == strFile)
            return true;
    }
    return false;
}

void CMRUList::SetFileInFront(const QString& strFile)
{
    if (m_settings.GetFileInFront() != strFile)
        m_settings.SaveFileInFront(strFile);
}

void CMRUList::ForgetFileInFront(const QString& strFile)
{
    if (m_settings.GetFileInFront() == strFile)
        m_settings.SaveFileInFront(QString());
}

QString CMRUList::FileToReload() const
{
    if (const QString front = m_settings.GetFileInFront(); !front.trimmed().isEmpty())
        return front;
    const QString first = m_settings.GetMRU(1);
    return first.trimmed().isEmpty() ? QString() : first;
}

void CMRUList::AddEntry(const QString& strFile)
{
    RemoveEntry(strFile);
    for (int q = EntryCount - 1; q >= 1; --q) {
        const QString entry = m_settings.GetMRU(static_cast<int16_t>(q));
        m_settings.SaveMRU(static_cast<int16_t>(q + 1), entry);
        SetItem(q + 1, entry);
    }
    m_settings.SaveMRU(1, strFile);
    SetItem(1, strFile);
    if (QAction* first = m_items.value(0))
        first->setVisible(true);
    if (m_separator)
        m_separator->setVisible(true);
}
