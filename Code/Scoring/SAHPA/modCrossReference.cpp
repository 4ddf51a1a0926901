// The SAHPA cross-reference file (see modCrossReference.h).
#include "modCrossReference.h"

#include <Automation/Error.h>
#include <Automation/SafeFile.h>
#include <Automation/TextCodec.h>
#include <Automation/Variant.h>
#include <Com/Module.h>
#include <Dao/Database.h>
#include <Dao/Recordset.h>
#include <modFormulaMain.h>
#include <modResultFields.h>

#include <CLanguage.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <limits>
#include <optional>
#include <vector>

using Automation::Variant;

namespace modCrossReference {

namespace {

const QString kNoValue = QStringLiteral("---");

// The fields of the file in their order; commas and line ends both end a field, blanks before
// a field are skipped, and a quoted field runs to its closing quote, a doubled quote inside it
// standing for one. Nothing when the text ends inside a quoted field.
std::optional<std::vector<QString>> SplitFields(const QString& text)
{
    std::vector<QString> fields;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        if (i >= n)
            break;
        QString field;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += text[i++];
            }
            if (!closed)
                return std::nullopt;
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                ++i;
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                field += text[i++];
            field = field.trimmed();
        }
        fields.push_back(field);
        if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        if (i < n)
            ++i; // the separator
    }
    return fields;
}

std::optional<int32_t> KeyOf(const QString& text)
{
    bool ok = false;
    const qlonglong key = text.toLongLong(&ok);
    if (!ok || key < std::numeric_limits<int32_t>::min() || key > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(key);
}

// The text between double quotes with each quote inside it doubled. This departs from the file's
// original format, which wrote the text unchanged: an unchanged quote ends the field when it is
// read back, so a value such as 'Tandem "A"' came back cut short and the rest of the line was
// taken for the next fields. The reader takes a doubled quote as one, and a file of the original
// format without quotes inside its texts reads as before.
QString Quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QByteArray Windows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int code = Automation::Windows1252Code(c);
        bytes.append(code < 0 ? '?' : static_cast<char>(code));
    }
    return bytes;
}

// The first character of text the code page lacks, or nothing.
std::optional<QChar> NotInCodePage(const QString& text)
{
    for (const QChar c : text)
        if (Automation::Windows1252Code(c) < 0)
            return c;
    return std::nullopt;
}

// The keys of the values a lookup reads as a category or licence grade: those of the first two
// attributes of the competition, and those pilots hold in their first two slots (a catalogue has
// no competition).
QSet<int32_t> CategoryAndGradeKeys(Dao::Database& db)
{
    QSet<int32_t> keys;
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT avaPk FROM tblAttributeValue WHERE attPk IN (SELECT attPk1 FROM tblCompetition "
                       "UNION SELECT attPk2 FROM tblCompetition) OR avaPk IN (SELECT avaPk1 FROM tblPilot UNION "
                       "SELECT avaPk2 FROM tblPilot)"),
        Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext())
        keys.insert(Automation::CLng(rs.Fields(0).Value()));
    rs.Close();
    return keys;
}

// The file's bytes as they stand, or "none" when it cannot be read: a question declined about
// one state is asked again once the file is another.
QString FileState(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("none");
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// The texts of a question about the file and of the remark that stands for it once declined.
struct Question {
    QString subject; // what it is about, with the state of the file the memory of a No
    std::function<QString()> text;
    std::function<QString()> remark;
};

// Asks once for the task; Yes runs the maker. A question answered No before, about the same subject
// and the file as it stands, is not asked again: its remark tells it.
void Ask(LookupContext& context, const Question& question)
{
    if (context.asked)
        return;
    context.asked = true;
    if (!context.messageBox)
        return;
    const QString declined = FileState(context.path) + QLatin1Char('\n') + question.subject;
    if (context.declined && context.declined->contains(declined)) {
        context.remarks << question.remark();
        return;
    }
    if (context.messageBox->MsgBox(question.text(), Automation::vbYesNo) == Automation::vbYes) {
        context.notMade = context.makeFile ? context.makeFile() : QStringLiteral("avapk.csv has no maker here.");
        return;
    }
    if (context.declined)
        context.declined->insert(declined);
    // The task where it was declined says so too, as every later one does.
    context.remarks << question.remark();
}

void AskToMakeFile(LookupContext& context)
{
    Ask(context, {QStringLiteral("unread"), MissingFileQuestion,
                  [] { return modMain::AppLanguage().BuildMessage(QStringLiteral("MessageCrossReferenceUnread")); }});
}

// Hands visit the key and value text of each line in the file's order until it returns false.
// False when the file cannot be read, or a line the walk reached is not whole.
bool WalkLines(const QString& path, const std::function<bool(int32_t, const QString&)>& visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = Automation::DecodeWindows1252(file.readAll());
    file.close();
    const std::optional<std::vector<QString>> fields = SplitFields(text);
    if (!fields)
        return false;
    for (size_t i = 0; i < fields->size(); i += 3) {
        const std::optional<int32_t> lineKey = KeyOf((*fields)[i]);
        if (!lineKey || i + 2 >= fields->size())
            return false;
        if (!visit(*lineKey, (*fields)[i + 2]))
            return true;
    }
    return true;
}

// The value text of the key's first line, "---" when no line has it; nothing when the file
// cannot be read.
std::optional<QString> ReadAttributeValue(int32_t key, const QString& path)
{
    std::optional<QString> found;
    const bool read = WalkLines(path, [&](int32_t lineKey, const QString& text) {
        if (lineKey != key)
            return true;
        found = text;
        return false;
    });
    if (!read)
        return std::nullopt;
    return found ? *found : kNoValue;
}

// The key of a row's attribute value slot, when it holds one a lookup would read.
std::optional<int32_t> SlotKey(Dao::Recordset& rsResults, const QString& field)
{
    const Variant key = rsResults.Fields(field).Value();
    if (modResultFields::IsMissing(key))
        return std::nullopt;
    const double value = Automation::CDbl(key);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(Automation::RoundHalfEven(value));
}

// The key's text; nothing when the file cannot be read, after the question. A file made on Yes is
// read for the lookup that asked as for every later one: scored with "---", that pilot would
// count under no grade and every score of the task would be wrong.
std::optional<QString> ReadOrAsk(int32_t key, LookupContext& context)
{
    if (const std::optional<QString> text = ReadAttributeValue(key, context.path))
        return text;
    const bool askedBefore = context.asked;
    AskToMakeFile(context);
    if (askedBefore || !context.notMade.isEmpty())
        return std::nullopt;
    return ReadAttributeValue(key, context.path);
}

QString AttributeText(Dao::Recordset& rsResults, const QString& field, const QString& fallback,
                      LookupContext& context)
{
    const std::optional<int32_t> key = SlotKey(rsResults, field);
    if (!key)
        return fallback;
    // A failure of the maker run from the question that it raises reaches the scoring run, which
    // reports it: scored on, every pilot would silently get the default.
    if (const std::optional<QString> text = ReadOrAsk(*key, context))
        return *text;
    // Yes made no file (the choice cancelled, the database unusable): the task is not scored, and
    // its rows keep their default rather than being told as pilots of no grade.
    return context.notMade.isEmpty() ? kNoValue : fallback;
}

} // namespace

QString CrossReferencePath()
{
    return Com::ThisModuleFolder() + QStringLiteral("/Data/avapk.csv");
}

QString MissingFileQuestion()
{
    return QStringLiteral("SAHPA reads each pilot's licence grade and category from the file avapk.csv in the "
                          "program's data folder, which was not found or cannot be read. Do you want to make it now "
                          "from a competition or catalogue file whose pilots have their licence grade and category? "
                          "You choose that file next.");
}

QStringList Disagreements(Dao::Recordset& rsResults, const LookupContext& context)
{
    if (!context.competition || (rsResults.BOF() && rsResults.EOF_()))
        return {};
    QHash<int32_t, QString> inFile;
    const bool read = WalkLines(context.path, [&](int32_t key, const QString& text) {
        if (!inFile.contains(key))
            inFile.insert(key, text);
        return true;
    });
    if (!read)
        return {};
    QStringList told;
    QSet<int32_t> seen;
    for (rsResults.MoveFirst(); !rsResults.EOF_(); rsResults.MoveNext()) {
        for (const QString& field : {QStringLiteral("avaPk1"), QStringLiteral("avaPk2")}) {
            const std::optional<int32_t> key = SlotKey(rsResults, field);
            // A key the competition does not hold is no value of it to compare with.
            if (!key || seen.contains(*key) || !context.competition->contains(*key))
                continue;
            seen.insert(*key);
            const QString here = context.competition->value(*key);
            const auto line = inFile.constFind(*key);
            if (line == inFile.cend())
                told << QStringLiteral("key %1: none in avapk.csv, %2 here").arg(*key).arg(here);
            else if (*line != here)
                told << QStringLiteral("key %1: %2 in avapk.csv, %3 here").arg(*key).arg(*line, here);
        }
    }
    rsResults.MoveFirst();
    return told;
}

void CheckAgainstCompetition(Dao::Recordset& rsResults, LookupContext& context)
{
    if (context.asked)
        return;
    QStringList told = Disagreements(rsResults, context);
    if (told.isEmpty())
        return;
    // A few name the fault; a file of another competition would list every pilot's keys.
    constexpr qsizetype kShown = 3;
    if (told.size() > kShown) {
        const qsizetype more = told.size() - kShown;
        told = told.mid(0, kShown);
        told << QStringLiteral("%1 more").arg(more);
    }
    const QString keys = told.join(QStringLiteral("; "));
    const auto message = [keys](const char* id) {
        return modMain::AppLanguage().BuildMessage(QLatin1String(id), Variant(keys));
    };
    Ask(context, {QStringLiteral("disagrees: ") + keys, [&] { return message("MessageCrossReferenceDisagrees"); },
                  [&] { return message("MessageCrossReferenceStillDisagrees"); }});
}

QString LookupAttributeValue(int32_t key, LookupContext& context)
{
    return ReadOrAsk(key, context).value_or(kNoValue);
}

QString GetLicenceGrade(Dao::Recordset& rsResults, LookupContext& context)
{
    return AttributeText(rsResults, QStringLiteral("avaPk2"), QStringLiteral("BASIC"), context);
}

QString GetPilotCategory(Dao::Recordset& rsResults, LookupContext& context)
{
    return AttributeText(rsResults, QStringLiteral("avaPk1"), QStringLiteral("OP"), context);
}

bool GradeAssumed(Dao::Recordset& rsResults)
{
    return !SlotKey(rsResults, QStringLiteral("avaPk2"));
}

bool CategoryAssumed(Dao::Recordset& rsResults)
{
    return !SlotKey(rsResults, QStringLiteral("avaPk1"));
}

QStringList MakeCrossReferenceFile(Dao::Database& db, const QString& path)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT avaPk, attName, avaValue FROM doAttributeValue"),
                                         Dao::dbOpenSnapshot);
    const QSet<int32_t> looked = CategoryAndGradeKeys(db);
    QByteArray content;
    QStringList listed;
    QStringList refused;
    while (!rs.EOF_()) {
        // The key is written whole, as the 32-bit number the file stores. The file's original
        // format cut it to 16 bits and stopped at the first key beyond 32767; the keys of a
        // file that has been filled and emptied for some seasons pass that, and its pilots
        // would have lost their category and grade. The lookups read 32-bit keys to match.
        const Variant keyValue = rs.Fields(0).Value();
        const int32_t key = Automation::CLng(keyValue);
        const Variant nameValue = rs.Fields(1).Value();
        const Variant textValue = rs.Fields(2).Value();
        const QString name = nameValue.IsNull() ? QString() : Automation::CStr(nameValue);
        const QString text = textValue.IsNull() ? QString() : Automation::CStr(textValue);
        // Another value's character the code page lacks is written as "?": no lookup reads it.
        if (const std::optional<QChar> lacking = NotInCodePage(text); lacking && looked.contains(key))
            refused << QStringLiteral("\"%1\" (key %2, %3: \"%4\")").arg(text).arg(key).arg(name, QString(*lacking));
        content += Windows1252(QString::number(key) + QLatin1Char(',') + Quoted(name) + QLatin1Char(',') + Quoted(text))
            + "\r\n";
        listed << QString::number(key) + QLatin1Char(' ') + name + QLatin1Char(' ') + text;
        rs.MoveNext();
    }
    rs.Close();
    if (!refused.isEmpty())
        Automation::Raise(Automation::errInvalidProcedureCall, QStringLiteral("modCrossReference.MakeCrossReferenceFile"),
                          QStringLiteral("avapk.csv is written in the Windows code page 1252, which cannot hold these "
                                         "categories or licence grades: %1. Change them in the file you chose and "
                                         "make avapk.csv again.")
                              .arg(refused.join(QStringLiteral("; "))));
    // Written whole or not at all, so a failure never leaves a half file for the next lookups.
    QString why;
    if (!Automation::WriteFileWhole(path, content, &why))
        Automation::Raise(Automation::errPathFileAccess, QStringLiteral("modCrossReference.MakeCrossReferenceFile"),
                          QStringLiteral("Path/File access error: cannot write '%1' (%2).").arg(path, why));
    listed << QStringLiteral(" avapk.csv created ");
    return listed;
}

} // namespace modCrossReference
