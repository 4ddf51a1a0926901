// The profile functions' buffer, default and quote rules on top of IniDocument.
#include "Profile.h"

#include "IniDocument.h"

#include <Automation/Error.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace Profile {

using Detail::IniDocument;
using Detail::IniLine;
using Detail::TrimBlanks;

namespace {

const QString kSource = QStringLiteral("Profile.WritePrivateProfileString");

// The first n characters, without leaving half of a surrogate pair at the end.
QString Cut(const QString& text, qsizetype n)
{
    if (n <= 0)
        return QString();
    if (text.size() <= n)
        return text;
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

QString CopyValue(const QString& value, int size)
{
    return Cut(value, size - 1);
}

// The system's list buffer: each entry and its terminator, then a final terminator; when that
// does not fit, the list is cut so that two terminators still fit behind it.
QString CopyList(const QStringList& entries, int size)
{
    QString list;
    for (const QString& entry : entries)
        list += entry + QChar(0);
    if (list.size() + 1 <= size)
        return list;
    return Cut(list, size - 2);
}

QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// One pair of single or double quotes around the whole value is not part of it.
QString WithoutQuotes(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

void Refuse(const QString& what)
{
    Automation::Raise(Automation::errInvalidProcedureCall, kSource,
                      Automation::ErrorDescription(Automation::errInvalidProcedureCall) + QStringLiteral(": ") + what);
}

// The parsed files with the bytes they were parsed from. A form puts hundreds of texts of the
// language file onto its controls, and parsing that file for each of them made every window take
// a noticeable moment to open; reading its bytes for each of them still did. A file is read again
// whenever its inode, size, modification or status-change time differ from the ones seen when it
// was read, and parsed again whenever its bytes differ from the ones parsed last, so every
// writer's change is seen at once.
//
// File times are coarse (the kernel stamps them from a clock that moves in ticks of a few
// milliseconds, some file systems in seconds): a second write in the same tick, of the same
// size, leaves the times as they were. A file whose times were that close to the moment it was
// read is therefore read again on every call until they lie safely in the past.
constexpr int64_t kUnsettledNs = 2'000'000'000;

struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

int64_t Nanoseconds(const timespec& time)
{
    return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp Stamp(const QString& fileName)
{
    struct stat info {};
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return {true, info.st_dev, info.st_ino, int64_t(info.st_size), Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

int64_t WallClockNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

struct CachedDocument {
    QByteArray bytes;
    std::shared_ptr<const IniDocument> document;
    FileStamp stamp;     // of the file when the bytes were read
    bool settled = false; // the stamp lay safely in the past then: an equal stamp means equal bytes
};

QMutex& CacheLock()
{
    static QMutex lock;
    return lock;
}

std::map<QString, CachedDocument>& Cache()
{
    static std::map<QString, CachedDocument> cache;
    return cache;
}

// The file's whole contents; none when it is missing or cannot be read.
std::optional<QByteArray> FileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The file's contents as they stand and their document; none when it is missing or cannot be
// read. The bytes are read again unless the stamp is settled and unchanged, and parsed again
// only when they differ from the ones parsed last.
std::optional<CachedDocument> Current(const QString& fileName)
{
    // Taken before the bytes are read: a change made meanwhile gives a different stamp next time.
    const FileStamp stamp = Stamp(fileName);
    if (!stamp.exists)
        return std::nullopt;
    {
        QMutexLocker locker(&CacheLock());
        const auto cached = Cache().find(fileName);
        if (cached != Cache().end() && cached->second.settled && cached->second.stamp == stamp)
            return cached->second;
    }
    const int64_t now = WallClockNs();
    const std::optional<QByteArray> bytes = FileBytes(fileName);
    if (!bytes)
        return std::nullopt;
    QMutexLocker locker(&CacheLock());
    CachedDocument& cached = Cache()[fileName];
    if (!cached.document || cached.bytes != *bytes)
        cached = {*bytes, std::make_shared<const IniDocument>(IniDocument::Parse(*bytes)), {}, false};
    cached.stamp = stamp;
    cached.settled = now - std::max(stamp.modifiedNs, stamp.changedNs) > kUnsettledNs;
    return cached;
}

std::shared_ptr<const IniDocument> Read(const QString& fileName)
{
    const std::optional<CachedDocument> current = Current(fileName);
    return current ? current->document : std::make_shared<const IniDocument>();
}

} // namespace

QString GetPrivateProfileString(const std::optional<QString>& section, const std::optional<QString>& key,
                                const QString& defaultValue, int size, const QString& fileName)
{
    if (size <= 0)
        return QString();
    const std::shared_ptr<const IniDocument> read = Read(fileName);
    const IniDocument& doc = *read;
    if (!section)
        return CopyList(doc.SectionNames(), size);
    const QString fallback = WithoutTrailingBlanks(defaultValue);
    const int header = doc.FindSection(TrimBlanks(*section));
    if (!key) {
        const QStringList keys = header < 0 ? QStringList() : doc.KeyNames(header);
        return keys.isEmpty() ? CopyValue(fallback, size) : CopyList(keys, size);
    }
    const int found = header < 0 ? -1 : doc.FindKey(header, TrimBlanks(*key));
    if (found < 0 || !doc.Line(found).value)
        return CopyValue(fallback, size);
    return CopyValue(WithoutQuotes(*doc.Line(found).value), size);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& fileName)
{
    const QString text = GetPrivateProfileString(section, key, QString(), 4096, fileName).trimmed();
    if (text.isEmpty())
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    uint32_t number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number = number * 10u + static_cast<uint32_t>(text[i].unicode() - u'0');
    if (negative)
        number = 0u - number;
    return static_cast<int>(number);
}

bool WritePrivateProfileString(const QString& section, const std::optional<QString>& key,
                               const std::optional<QString>& value, const QString& fileName, QString* error,
                               qint64 maxBytes, bool* changed)
{
    if (changed)
        *changed = false;
    const QString sectionName = TrimBlanks(section);
    if (HasLineBreak(sectionName))
        Refuse(QStringLiteral("a section name with a line break"));
    QString keyName;
    if (key) {
        keyName = TrimBlanks(*key);
        if (HasLineBreak(keyName) || keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';'))
            Refuse(QStringLiteral("the key name \"%1\" cannot stand in a profile file").arg(keyName));
    }
    if (value && HasLineBreak(*value))
        Refuse(QStringLiteral("a value with a line break for the key \"%1\"").arg(keyName));

    const std::optional<CachedDocument> before = Current(fileName);
    IniDocument doc = before ? *before->document : IniDocument();
    if (!key) {
        if (doc.FindSection(sectionName) < 0)
            return true;
        doc.DeleteSection(sectionName);
    } else if (!value) {
        const int header = doc.FindSection(sectionName);
        if (header < 0 || doc.FindKey(header, keyName) < 0)
            return true;
        doc.DeleteKey(sectionName, keyName);
    } else {
        doc.SetValue(sectionName, keyName, *value);
    }
    // Forms store their settings again on every change and close, mostly with the values the
    // file holds already; rewriting and syncing the whole file for each of them made typing into
    // a form wait on the disk.
    const QByteArray bytes = doc.Bytes();
    if (before && bytes == before->bytes)
        return true;
    if (maxBytes > 0 && bytes.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("'%1' would grow to %2 bytes, beyond the %3 bytes it may hold, and is left as it was")
                         .arg(QDir::toNativeSeparators(fileName))
                         .arg(bytes.size())
                         .arg(maxBytes);
        return false;
    }
    if (!doc.Save(fileName, error))
        return false;
    if (changed)
        *changed = true;
    return true;
}

QString GetPrivateProfileSection(const QString& section, int size, const QString& fileName)
{
    if (size <= 0)
        return QString();
    const std::shared_ptr<const IniDocument> read = Read(fileName);
    const IniDocument& doc = *read;
    const int header = doc.FindSection(TrimBlanks(section));
    if (header < 0)
        return QString();
    QStringList entries;
    const int end = doc.SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const IniLine& line = doc.Line(i);
        if (line.kind == IniLine::Key)
            entries << (line.value ? line.name + u'=' + *line.value : line.name);
    }
    return CopyList(entries, size);
}

} // namespace Profile
