// What every import of an outside file holds it to before anything of it is stored: the file
// is a regular file of a sane size, its texts carry only characters a record can carry (so
// that whatever is imported can be shown and exported again), its positions can exist, and an
// error met on one of its lines or elements names that place.
#pragma once

#include <Automation/UserInterface.h>
#include <Dao/Database.h>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace VXDatabase::modImportFile {

// Far beyond any competition's document (a few megabytes), small enough to be held in memory.
inline constexpr qint64 kMaxImportBytes = qint64(256) * 1024 * 1024;

// The file's whole content. A named pipe, a device or a folder is refused at once instead of
// being waited on, and a file beyond kMaxImportBytes before it is read; both, and a file that
// cannot be read, raise number with source and the path named. A reader of smaller files gives
// its own bound.
QByteArray ReadImportFile(const QString& path, int32_t number, const QString& source,
                          qint64 maxBytes = kMaxImportBytes);

// Raises number with source when text holds a character no text of a record carries, naming
// the field and where. One rule for every text that comes in from outside, by import, paste,
// drag or a wizard's copy (Clipboard/PastedText.h): the control characters other than tab and
// the line breaks, DEL and the C1 controls, U+FFFE, U+FFFF and lone surrogates are refused.
void CheckRecordCharacters(QStringView text, const QString& field, const QString& where, int32_t number,
                           const QString& source);

// Raises number with source when text, a glider's FAI class from outside, is none the program
// writes (1 flexible wing, 2 rigid wing, 3 paraglider; 0 and the empty text are no class, as the
// glider form shows them, and the shipped catalogue stores them), naming where. Another class
// would be shown and scored as none of them.
void CheckGliderClass(QStringView text, const QString& where, int32_t number, const QString& source);

// Why a value of a position column cannot be, or the empty text when it can: a latitude beyond
// 90 degrees, a longitude beyond 180, degrees, minutes or seconds beyond their range; and, when
// the row's position is of type "UTM" (utm), a zone outside 1 to 60, an easting or northing
// (kilometres, as the system stores them) outside what a zone holds. The plane grids ("SWG",
// "ABM") are local and may hold any grid values. Columns that are no position never have a fault.
QString PositionFault(const QString& column, double value, bool utm);
// Raises number with source when PositionFault finds one, naming the field, value and where.
void CheckPosition(const QString& column, double value, bool utm, const QString& where, int32_t number,
                   const QString& source);
// True for the position type code of a UTM position.
bool IsUTM(QStringView positionType);

// A key or count of a document: a whole number of 32 bits and nothing else, blanks around it
// allowed.
std::optional<int32_t> WholeNumber(QStringView text);

// Reports progress. The user's Cancel, raised by the progress window, keeps what the import
// finished before it, as a cancel always has: finish (the rows a file's rules need) runs, the
// import's transaction is committed and the cancel goes on to the caller. Any other failure
// rolls the whole import back.
void SetInfo(Automation::IProgress* progress, double percent, Dao::Transaction& transaction,
             const std::function<void()>& finish = {});

// Inside a catch block: raises the error being handled again with its number and source and
// where (a line or an element of the file) put in front of its description; any other
// exception becomes internal error 51, so that nothing but the program's own error leaves.
[[noreturn]] void RaiseAt(const QString& where);

} // namespace VXDatabase::modImportFile
