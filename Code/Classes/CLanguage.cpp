// Choosing the language file and reading texts from it (see CLanguage.h).
#include "CLanguage.h"
#include "LanguageChecks.h"

#include <Profile/Profile.h>

#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace {

// Shared by every CLanguage: the report to call and the texts already reported, both guarded by
// the lock.
struct MissingTexts {
    QMutex lock;
    LanguageChecks::MissingTextReport report;
    QSet<QString> told; // file, section and key, each told once
};

MissingTexts& Missing()
{
    // Built on the first call, so the state exists before any report is set.
    static MissingTexts missing;
    return missing;
}

} // namespace

namespace LanguageChecks {

void setMissingTextReport(MissingTextReport report)
{
    MissingTexts& missing = Missing();
    QMutexLocker locker(&missing.lock);
    missing.report = std::move(report);
    // Clearing the told set lets a new report hear again about texts an earlier report was already
    // told of.
    missing.told.clear();
}

void TellMissing(const CLanguage& language, const QString& section, const QString& key)
{
    MissingTexts& missing = Missing();
    QMutexLocker locker(&missing.lock);
    if (!missing.report)
        return;
    // Section and key are lowered and joined with a character 0, so "Messages/Err1" and
    // "messages/ERR1" of one file are told once.
    const QString what = language.File() + QChar(0) + section.toLower() + QChar(0) + key.toLower();
    if (missing.told.contains(what))
        return;
    missing.told.insert(what);
    // The report is copied and the lock released before the call, so a report that sets a new
    // report or tells another missing text does not wait on this same non-recursive lock.
    const MissingTextReport report = missing.report;
    locker.unlock();
    report(language.File(), section, key);
}

// Compared without regard to case: for sections {"frmMain", "Messages"} and a file holding only
// [FRMMAIN], the result is {"Messages"}.
QStringList MissingSections(const CLanguage& language, const QStringList& sections)
{
    // The names as the profile functions list them, each followed by a character 0.
    const QStringList present =
        Profile::GetPrivateProfileString(std::nullopt, std::nullopt, QString(), 1 << 20, language.File())
            .split(QChar(0), Qt::SkipEmptyParts);
    QStringList missing;
    for (const QString& section : sections) {
        if (!present.contains(section, Qt::CaseInsensitive))
            missing << section;
    }
    return missing;
}

QStringList MissingKeys(const CLanguage& language, const SectionKeys& keys)
{
    const QStringList present =
        Profile::GetPrivateProfileString(std::nullopt, std::nullopt, QString(), 1 << 20, language.File())
            .split(QChar(0), Qt::SkipEmptyParts);
    QStringList missing;
    // A section the file lacks is skipped here, not listed; MissingSections reports it.
    for (const auto& [section, names] : keys) {
        if (!present.contains(section, Qt::CaseInsensitive))
            continue;
        const QStringList held = Profile::GetPrivateProfileString(section, std::nullopt, QString(), 1 << 24, language.File())
                                     .split(QChar(0), Qt::SkipEmptyParts);
        for (const QString& name : names) {
            if (!held.contains(name, Qt::CaseInsensitive))
                missing << QLatin1Char('[') + section + QStringLiteral("] ") + name;
        }
    }
    return missing;
}

} // namespace LanguageChecks

void CLanguage::setLanguage(const QString& code)
{
    m_language = code;
    // Init takes a copy of the current file, because it rewrites its path argument. Cutting the
    // extension from "<base>.deu" or "<base>.eng" leaves the same base.
    QString path = m_file;
    Init(m_title, code, path);
}

void CLanguage::Init(const QString& strMessageTitle, const QString& strLanguage, QString& strPath)
{
    m_title = strMessageTitle;
    m_language = strLanguage;
    // For "/data/VXLang.eng" and code "deu", the name is cut to "/data/VXLang", and the file
    // becomes "/data/VXLang.deu". A name without a dot is kept whole; "VX.Lang.eng" is cut at its
    // first dot to "VX".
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
    // Unlike LoadString, the stored "\t" sequences are kept as they are.
    return Profile::GetPrivateProfileString(section, ID + QStringLiteral(".Name"), QStringLiteral("?"), 256, m_file);
}

QString CLanguage::BuildMessage(const QString& strMessageID, const std::optional<Automation::Variant>& strParam1,
                                const std::optional<Automation::Variant>& strParam2,
                                const std::optional<Automation::Variant>& strParam3) const
{
    QString text = LoadString(QStringLiteral("Messages"), strMessageID);
    if (text == QLatin1String("?"))
        LanguageChecks::TellMissing(*this, QStringLiteral("Messages"), strMessageID);
    // A parameter not given takes no "%s". When no "%s" is left, later parameters are dropped:
    // "Pilot %s in %s" with "A" and "B" gives "Pilot A in B".
    for (const std::optional<Automation::Variant>* param : {&strParam1, &strParam2, &strParam3}) {
        if (!*param)
            continue;
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            continue;
        // A Null stopped the old program with "Invalid use of Null" in the middle of a message.
        const QString value = (*param)->IsNull() ? QString() : Automation::CStr(**param);
        // The search starts again from the text's start, so a value that itself holds "%s" takes
        // the next parameter.
        text.replace(at, 2, value);
    }
    return text;
}
