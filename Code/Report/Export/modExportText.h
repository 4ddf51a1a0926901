// The texts every exported value passes through. In HTML mode a value is escaped before it is
// written, so a pilot name or a comment from a file can never put markup or script into a
// published result page; the template's own text is written as it stands in both modes.
#pragma once

#include <Automation/Variant.h>

#include <QString>

namespace VXExport::modExportText {

// Set by every export before it writes anything; read by HTMLText.
void setHTMLMode(bool html);
bool HTMLMode();
// Whether a target path is written as HTML: it ends in "htm" or "html" in any letter case.
bool IsHTMLTarget(const QString& targetPath);
// Whether a template is HTML, whatever the target it is written to is called: its own name ends
// like an HTML target's, or its text holds markup (a tag of any element, a comment, a document
// type, a character reference). A value put into such a page unescaped could carry script into
// it.
bool IsHTMLTemplate(const QString& templatePath, const QString& templateText);

// The empty text for Null (and Empty), else the value's text under the regional settings.
QString NullToText(const Automation::Variant& value);
// NullToText; in HTML mode a blank text becomes "&nbsp;", and any other has "&", "<", ">" and
// '"' escaped, then the umlauts and sharp s written as their entities. In text mode each tab
// and line break (CR LF as one; also a vertical tab, a form feed, U+0085, U+2028 and U+2029)
// becomes a space.
QString HTMLText(const Automation::Variant& value);
// The value by the format pattern (Null as 0), then HTMLText; an empty pattern: HTMLText alone.
QString FormatText(const QString& format, const Automation::Variant& value);

} // namespace VXExport::modExportText
