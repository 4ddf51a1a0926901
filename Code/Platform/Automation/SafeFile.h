// How the program writes a file whole (settings, layouts, exports, PDFs, exchange documents):
// under a name of its own beside the target, flushed to the disk and checked, and only then
// renamed over the target, so that a full disk or any other failure part-way leaves the old
// file as it was. A failure names the file and its cause.
//
// Only a regular file is ever replaced: a target that is a device, a pipe or a folder, or a link
// to one, is refused, and so is a database file (one this program has open, or any file that
// holds an SQLite database), which a report or document written over it would destroy, and so is
// a database's lock file and a file made read-only (no write permission at all, which binds even
// a program run as root), and a file of another user, whose owner a new file could not keep.
// The new file keeps the permissions, owner and group of the one it replaces. A link keeps being
// a link: the file it names is replaced, or made when it does not exist yet; a writer of a name
// it makes up itself replaces the link instead (Links::Replace). What a write killed part-way
// left beside its target is removed by the next write to it.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace Automation {

class SafeFile {
public:
    // What a write does with a symbolic link of the target's name. Follow: the file the link
    // names is replaced, for a name the user chose, who may have made it a link on purpose.
    // Replace: the new file takes the link's place and the file it named stays as it is, for a
    // name the program makes up beside another file, where a link someone put there would lead
    // the write to any file this process may write.
    enum class Links { Follow, Replace };

    explicit SafeFile(const QString& path, Links links = Links::Follow);
    // Removes what was written unless Commit succeeded.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // False, with ErrorString, when the target is refused or no file can be made beside it.
    bool Open();
    // Where to write between Open and Commit. A failed write is remembered and fails Commit.
    QIODevice* Device() const;
    // Flushes, syncs and checks the new file, then puts it in the target's place.
    bool Commit();
    const QString& ErrorString() const { return m_error; }

    // Why the program must not replace the file at path (see above), or empty when it may.
    static QString Refusal(const QString& path);

private:
    class Sink;
    bool Fail(const QString& why);

    QString m_path;   // as the caller named it, for messages
    QString m_target; // the file that is replaced: the path with its links followed
    QString m_temp;
    int m_held = -1; // holds the lock on m_temp
    std::unique_ptr<Sink> m_device;
    QString m_error;
    bool m_committed = false;
    Links m_links = Links::Follow;
    bool m_replacesLink = false; // the target is a link of the name, which the new file replaces
};

// The file a write to path replaces or makes, as the system reaches it: the canonical path of an
// existing file; for a link to a file not made yet, each relative target joined to the real
// folder of its link (never ".." removed by the text, which inside a linked folder leads
// elsewhere), link after link up to the system's own bound; where the system reaches no folder
// for it, the path as given, which the system refuses too. Every writer, the compaction and
// the lock of a database ask this one function. Writing in its place keeps the links; renaming
// a new file over a link would turn it into a file of its own and leave the file it named
// behind, stale.
QString FileBehindLinks(const QString& path);

// path with its folder as the system reaches it and its last part kept: where a link itself
// stands, for what older runs left beside it.
QString NameInRealFolder(const QString& path);

// Whether the existing file at path may not be written: the system refuses this process, or the
// file has no write permission at all (made read-only), which binds a program run as root too.
bool WriteProtected(const QString& path);

// Why this process may read the database file at path but not save into it, empty when it may:
// the file is write-protected (see above), or its folder cannot be written, where the engine
// makes the journal every save goes through and the lock names its holder.
QString DatabaseWriteRefusal(const QString& path);

// Why the existing file at path may not be replaced by a new file under its name, empty when it
// may (or when there is none): it is write-protected (see above), its folder, where the new file
// is made, cannot be written, or it belongs to another user and this process, not the
// administrator, could not give the new file that owner.
QString ReplaceRefusal(const QString& path);

// Gives the file at path the permissions every program of the desktop gives a new file of this
// user: read and write for all, less the user's umask (0664 in a folder a group shares with
// umask 002). A copy would carry those of its source instead. False when they cannot be set.
bool GiveNewFileMode(const QString& path);

// Gives the file made to replace old the permissions, owner and group of the file old names;
// false when it cannot keep them (the owner above all). True when old does not exist.
bool KeepAttributes(const QString& made, const QString& old);

// The bytes as the whole file at path, through a SafeFile; false with the reason in error.
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error);

} // namespace Automation
