// The texts every exported value passes through. In HTML and XML mode a value is escaped before
// it is written, so a pilot name or a comment from a file can never put markup or script into a
// published result page, nor make an XML document unreadable; the template's own text is
// written as it stands in every mode.
#pragma once

#include <Automation/Variant.h>

#include <QString>

#include <optional>

namespace VXExport::modExportText {

// What a template writes, and so how its values are escaped.
enum class Kind { Text, Html, Xml };

// Set by every export before it writes anything; read by HTMLText.
void setMode(Kind kind);
Kind Mode();
// Whether a target path is written as HTML: it ends in "htm" or "html" in any letter case.
bool IsHTMLTarget(const QString& targetPath);
// The kind a target's name says, if it says one: text for ".txt", ".text", ".csv", ".tsv" and
// ".tab", HTML for a name that ends in "htm" or "html", XML for ".xml", in any letter case;
// nothing for any other name (".inc", ".php", no extension).
std::optional<Kind> TargetKind(const QString& targetPath);
// Whether a template is HTML: its own name ends like an HTML target's, or its text holds markup:
// a tag of an HTML element (with or without its end tag: "<li>", "<p>", "<br>"), an element of
// another name (a tag written self-closing, with its end tag in the text or with an attribute
// given a value), a comment, a document type, a character reference, or a processing instruction
// other than the XML declaration (a page a server runs, "<?php ...?>"). A value put into such a
// page unescaped could carry script into it.
bool IsHTMLTemplate(const QString& templatePath, const QString& templateText);
// Whether a template is an XML document: its text begins with the XML declaration ("<?xml",
// after a byte-order mark if any), or its name ends in ".xml".
bool IsXMLTemplate(const QString& templatePath, const QString& templateText);
// The kind an export writes: the one its target's name says; for a target of another name, XML
// for an XML template, HTML for an HTML template, else text. A file named as a text file is
// read as one, whatever words in angle brackets its template holds ("<time>", "</b>"), and a
// page or document is escaped as its name says.
Kind TemplateKind(const QString& templatePath, const QString& templateText, const QString& targetPath);

// The empty text for Null (and Empty), else the value's text under the regional settings.
QString NullToText(const Automation::Variant& value);
// NullToText; in HTML mode a blank text becomes "&#160;" (the no-break space), in XML mode the
// empty text, and any other has "&", "<", ">", '"' and "'" escaped and every character beyond
// ASCII written as its numeric reference ("&#252;"), which HTML and XML read alike; a character
// no XML document may hold (a control character other than tab and line breaks) is left out. In
// text mode each tab and line break (CR LF as one; also a vertical tab, a form feed, U+0085,
// U+2028 and U+2029) becomes a space.
QString HTMLText(const Automation::Variant& value);
// The value by the format pattern (Null as 0), then HTMLText; an empty pattern: HTMLText alone.
QString FormatText(const QString& format, const Automation::Variant& value);

} // namespace VXExport::modExportText
