// Choosing the language file and reading texts from it (see CLanguage.h).
#include "CLanguage.h"

#include <Profile/Profile.h>

#include <QFileInfo>

void CLanguage::setLanguage(const QString& code)
{
    m_language = code;
    QString path = m_file;
    Init(m_title, code, path);
}

void CLanguage::Init(const QString& strMessageTitle, const QString& strLanguage, QString& strPath)
{
    m_title = strMessageTitle;
    m_language = strLanguage;
    const qsizetype slash = strPath.lastIndexOf(u'/');
    const QString name = strPath.mid(slash + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        strPath = strPath.left(slash + 1) + name.left(dot);
    m_file = strPath + u'.' + strLanguage;
    // The English file is not tested: when it is missing too, every text reads as "?".
    if (!QFileInfo::exists(m_file))
        m_file = strPath + QStringLiteral(".eng");
}

QString CLanguage::LoadString(const QString& section, const QString& ID) const
{
    return Profile::GetPrivateProfileString(section, ID, QStringLiteral("?"), 256, m_file)
        .replace(QStringLiteral("\\t"), QStringLiteral("\t"));
}

QString CLanguage::LoadControlName(const QString& section, const QString& ID) const
{
    return Profile::GetPrivateProfileString(section, ID + QStringLiteral(".Name"), QStringLiteral("?"), 256, m_file);
}

QString CLanguage::BuildMessage(const QString& strMessageID, const std::optional<Automation::Variant>& strParam1,
                                const std::optional<Automation::Variant>& strParam2,
                                const std::optional<Automation::Variant>& strParam3) const
{
    QString text = LoadString(QStringLiteral("Messages"), strMessageID);
    for (const std::optional<Automation::Variant>* param : {&strParam1, &strParam2, &strParam3}) {
        if (!*param)
            continue;
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            continue;
        // A Null stopped the old program with "Invalid use of Null" in the middle of a message.
        const QString value = (*param)->IsNull() ? QString() : Automation::CStr(**param);
        text.replace(at, 2, value);
    }
    return text;
}
