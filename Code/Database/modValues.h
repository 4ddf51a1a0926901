// The small value rules the data store shares: how two field values compare, how a search
// criterion for one field value is written, how a text becomes a field value of a database type
// (the data-object text form and the text import), and how a value becomes the text of an XML
// attribute. Plain functions without state.
#pragma once

#include <Automation/Variant.h>

#include <QString>

#include <cstdint>
#include <optional>

namespace modTools {

// True when both are Null; false when one is; otherwise the runtime's comparison finds them equal.
bool IsEqualVariant(const Automation::Variant& a, const Automation::Variant& b);

// A criterion for FindFirst and Filter: "(field IS NULL)" for Null, otherwise field='value' with
// every apostrophe doubled (Empty is the empty text). Text columns compare without regard to
// letter case, so the criterion matches exactly the rows whose value is that text in any case.
// Values other than texts, Empty and Null fail with 13.
QString SQLConditionText(const QString& field, const Automation::Variant& value);
// The same for number columns: "(field IS NULL)" or field=number in plain decimal. Texts fail
// with 13, so no text ever reaches the criterion unquoted.
QString SQLConditionNumber(const QString& field, const Automation::Variant& value);

// A date or a time of day read from a text: "m/d/y" (or the regional order when the regional
// date separator is "/"), "d.m.y", a time "h:m:s" with carry, or a date, a blank and a time.
// Fewer than three parts: 9; a part beyond 16 bits: 6; a day or month out of range, or no date
// between the years 100 and 9999: 13. Two-digit years: 00-29 are 2000-2029, 30-99 1930-1999.
Automation::Date TextToDate(const QString& text);
// The one reading of a time of day, for every way a result's time comes in (the form's boxes,
// the documents, the GPS exchange): "hh:mm:ss" or "hh:mm", hours 0 to 23 (1 to 12 before an
// AM/PM designator, which the regional settings may write), minutes and seconds 0 to 59, one or
// two digits each. It may follow a date, and a date alone is its day at 00:00:00, as the
// documents write a value with a day or a time of 00:00:00; whether a value is a time of day is
// the caller's rule. TextToDate carries "25:61:99" into the next day and reads "15:7x:00" as
// 15:07:00; here any such text gives nothing.
std::optional<Automation::Date> ReadTimeText(const QString& text);

// A text as the value of a database field type: numbers (dbByte, dbInteger, dbLong, dbSingle,
// dbDouble, dbNumeric) as doubles read by ParseDecimal, dates (dbDate) by ReadTimeText when it
// reads them, else by TextToDate, every other
// type the text with double quotes turned into apostrophes.
Automation::Variant TextToFieldValue(const QString& text, int32_t fieldType);

// The text of a value in the XML exchange documents: points as decimal separators whatever the
// regional settings, "dd.mm.yyyy", "hh:mm:ss" or "dd.mm.yyyy hh:mm:ss", German umlauts and ß
// spelled out. A document that only this program reads back (the conversion's scratch file)
// keeps every letter as stored: spellOut false.
QString ValueToXMLText(const Automation::Variant& value, bool spellOut = true);
// A text with the German umlauts and ß spelled out as the exchange documents write them.
QString SpelledOut(QString text);

} // namespace modTools
