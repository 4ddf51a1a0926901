// The value texts of the export (see modExportText.h).
#include "modExportText.h"

#include <Automation/Format.h>

namespace VXExport::modExportText {

namespace {

bool htmlMode = false;

} // namespace

void setHTMLMode(bool html)
{
    htmlMode = html;
}

bool HTMLMode()
{
    return htmlMode;
}

bool IsHTMLTarget(const QString& targetPath)
{
    return targetPath.endsWith(QLatin1String("htm"), Qt::CaseInsensitive)
        || targetPath.endsWith(QLatin1String("html"), Qt::CaseInsensitive);
}

QString NullToText(const Automation::Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return QString();
    return Automation::CStr(value);
}

QString HTMLText(const Automation::Variant& value)
{
    QString text = NullToText(value);
    if (!htmlMode) {
        // A text export is a line per record and a tab between columns; a name or comment typed
        // over several lines (or pasted with tabs) stays on its line and in its column.
        if (text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n')) {
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            for (const QChar separator : {u'\t', u'\r', u'\n'})
                text.replace(separator, u' ');
        }
        return text;
    }
    if (text.trimmed().isEmpty())
        return QStringLiteral("&nbsp;");
    // The ampersand first, so that the entities written after it are not escaped again.
    static const struct {
        QChar character;
        const char* entity;
    } replacements[] = {
        {u'&', "&amp;"},    {u'<', "&lt;"},     {u'>', "&gt;"},     {u'"', "&quot;"},
        {u'\u00E4', "&auml;"}, {u'\u00C4', "&Auml;"}, {u'\u00F6', "&ouml;"}, {u'\u00D6', "&Ouml;"},
        {u'\u00FC', "&uuml;"}, {u'\u00DC', "&Uuml;"}, {u'\u00DF', "&szlig;"},
    };
    for (const auto& r : replacements) {
        if (text.contains(r.character))
            text.replace(r.character, QLatin1String(r.entity));
    }
    return text;
}

QString FormatText(const QString& format, const Automation::Variant& value)
{
    if (format.isEmpty())
        return HTMLText(value);
    const Automation::Variant shown = value.IsNull() ? Automation::Variant(int32_t{0}) : value;
    return HTMLText(Automation::Variant(Automation::Format(shown, format)));
}

} // namespace VXExport::modExportText
