// What the loaded export module shares between its exports: its own settings object (units, the
// language) and its language texts, both read from the module's own folder when the first export
// object is made.
#pragma once

#include <QString>

class CLanguage;
class CSettings;

namespace VXExport::modExportMain {

// Prepares the settings and language of the folder on the first call; later calls keep them.
void Main(const QString& folder);
CSettings& AppSettings();
CLanguage& AppLanguage();

} // namespace VXExport::modExportMain
