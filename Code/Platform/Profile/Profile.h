// The Windows profile functions over INI files, with the behaviour the settings store, the
// language texts and the report catalogue were written against: sections and keys compare
// without regard to letter case and the first match wins; values lose the blanks around them and
// one pair of matching quotes; a missing file, section or key gives the default; results are cut
// to the caller's buffer size as the system cut them; writing creates the file, the section and
// the key as needed. Every call sees the file as it stands: it is read again whenever its stamp
// (inode, size, file times) changed or was too recent to trust, and parsed again only when its
// bytes differ from the ones parsed last.
//
// Buffer sizes count characters and include the terminating character of the system's buffers,
// so a size of 256 returns at most 255 characters. The lists (section names, key names, a
// section's lines) come in the system's form: every entry followed by a character 0, which
// callers split at QChar(0).
#pragma once

#include <QString>

#include <optional>

namespace Profile {

// The value of the key in the section, or the default (without its trailing blanks) when there
// is none. With no section: the names of all sections; with no key: the names of the section's
// keys, or the default when it has none. The result is what the system copied into a buffer of
// that size: a value at most size - 1 characters, a list cut to size - 2 characters when it does
// not fit whole.
QString GetPrivateProfileString(const std::optional<QString>& section, const std::optional<QString>& key,
                                const QString& defaultValue, int size, const QString& fileName);

// The decimal number at the start of the value (blanks skipped, a sign allowed, 0 when there are
// no digits; beyond 32 bits it wraps as the system's did), or the default when the key is
// missing or empty.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& fileName);

// Writes key=value into the first section of that name, creating the file, the section and the
// key as needed and leaving every other line as it was. No value deletes the key, no key deletes
// the section. Returns false when the file could not be written, with the file and the cause in
// error; the old file is then intact. A path that is no regular file (a device, a pipe) is
// refused, never replaced.
// A section or value with a line break, or a key with one, with "=" or starting with "[" or ";",
// would change the meaning of the file's other lines: error 5 (nothing is written).
// With a bound (maxBytes above 0), a write that would make the file longer than that many bytes
// is not made: false, with the file, its new length and the bound in error.
// A write that changes nothing leaves the file alone and succeeds; changed tells whether the
// file was written.
bool WritePrivateProfileString(const QString& section, const std::optional<QString>& key,
                               const std::optional<QString>& value, const QString& fileName,
                               QString* error = nullptr, qint64 maxBytes = 0, bool* changed = nullptr);

// The lines of the first section of that name as "key=value" entries (comments left out, values
// as they stand, quotes included), cut to size - 2 characters when they do not fit whole.
QString GetPrivateProfileSection(const QString& section, int size, const QString& fileName);

} // namespace Profile
