// What the GPS evaluation program may hand the result entry form. Its output is another
// program's file: each value it names is held to the rules the form's own boxes hold a typed
// entry to (the status list, the turnpoints the reached list offers, the landing position's
// ranges and directions, times of day, the penalty) and, as a whole, to the checks the form makes
// before it saves (ResultRules), so that nothing the form could not have stored reaches the
// record through the exchange. No widgets: the form hands in what its lists
// offer.
#pragma once

#include <ResultRules.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace VXDatabase {
class CDataObject;
}

namespace GpsOutputRules {

// Far beyond one result record's text (a few hundred bytes); a larger output is refused before
// it is read.
inline constexpr qint64 kMaxOutputBytes = 64 * 1024;

// What the form offers for the record shown: the task's rules of a result, and the keys of the
// datums the position control lists.
struct Offer {
    VXDatabase::ResultRules::TaskRules task;
    QList<int32_t> datums;
};

struct Fault {
    QString field;  // empty when the output can be taken
    QString reason; // why the value cannot be, in a few words
    bool IsEmpty() const { return field.isEmpty(); }
};

// The fields the exchange never takes from the output: which row, pilot and task the record
// is, so that a wrong file cannot turn the next OK on another pilot's result.
const QStringList& KeyFields();

// Whether a record's text form (the input a program was given) is of the record's result: it
// names each key field with the value the record holds.
bool SameResult(const VXDatabase::CDataObject& record, const QString& text);

// Takes the output into the record as its text form reads it: each field's first line, the key
// fields left out, an empty value as Null (the program hands back a Null as the input wrote it).
void Take(VXDatabase::CDataObject& record, const QString& output);

// The fields of the record the output gives a value for (an empty one included), the key fields
// left out: the form shows these anew and keeps what was typed into the others. A program may
// write its input back: a value the output gives exactly as the input gave it is the record's
// own, not the program's, so a box typed into before the click keeps what was typed.
QStringList GivenFields(const VXDatabase::CDataObject& record, const QString& output, const QString& input);

// The lines of the output that are passed over: a line "name=value" whose name is no field of a
// result and looks like none (a program's name or version), as the output writes it. A name
// that looks like a misspelt field is no such line: Check refuses it.
QStringList PassedOver(const VXDatabase::CDataObject& record, const QString& output);

// The first value of the output (the lines "name=value" that name a field of the record, as the
// record's text form reads them) that cannot be taken, or an empty fault. Values are checked
// together with what the record would hold after the output was taken (a turnpoint against the
// status, a penalty against its type).
Fault Check(const VXDatabase::CDataObject& record, const QString& output, const Offer& offer);

} // namespace GpsOutputRules
