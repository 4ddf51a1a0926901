// The table of clipboard formats (see ClipboardFormats.h). Numbers start at hex C008, in the
// order in which the program registers its record kinds; they must never be reordered, since
// records copied by one build are pasted by another.
#include "ClipboardFormats.h"

#include "Automation/Error.h"

#include <array>

namespace Clipboard {

namespace {

constexpr int kFirstNumber = 0xC008;

const std::array<const char*, 9> kNames = {
    "VXReportString", "VXGlider",  "VXOrigin", "VXUserAttribute", "VXUserAttributeValue",
    "VXPilot",        "VXTurnpoint", "VXTask", "VXResult",
};

} // namespace

int16_t RegisterClipboardFormat(const QString& name)
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == QLatin1String(kNames[i]))
            return static_cast<int16_t>(static_cast<uint16_t>(kFirstNumber + i));
    }
    Automation::Raise(Automation::errInvalidProcedureCall, QStringLiteral("Clipboard.RegisterClipboardFormat"),
                      QStringLiteral("No clipboard format is named '%1'").arg(name));
}

QString ClipboardFormatName(int16_t number)
{
    const int index = static_cast<uint16_t>(number) - kFirstNumber;
    if (index < 0 || index >= static_cast<int>(kNames.size()))
        return {};
    return QLatin1String(kNames[index]);
}

QString ClipboardMimeType(int16_t number)
{
    const QString name = ClipboardFormatName(number);
    return name.isEmpty() ? QString() : QStringLiteral("application/x-vexal-") + name.toLower();
}

} // namespace Clipboard
