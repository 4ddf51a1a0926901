// The bound of the settings file. A file beyond it holds something no run of the program wrote (a
// value of megabytes pasted by hand or by another program); reading and rewriting it for every
// key made each window take seconds to close. Such a file is neither read nor written by
// CSettings: every read gives the key's default, every write is dropped, and the program is told
// once. A write that would take the file beyond the bound is not made and is told as a write
// that failed (CSettings::WriteFailureReport).
#pragma once

#include <QString>

#include <functional>

namespace SettingsBound {

// Far more than every form state, grid and list of the program together (some 100 KB).
inline constexpr qint64 kMaxFileBytes = qint64(1) << 20;

// Where the program tells that a settings file is beyond kMaxFileBytes. Told once for each file,
// again only after the file was seen within the bound in between.
using OversizeReport = std::function<void(const QString& file, qint64 bytes)>;
void setOversizeReport(OversizeReport report);

} // namespace SettingsBound
