// The identifiers of the main window's menu and toolbar commands. Each is the object name of its
// menu item in MainForm.ui and the Key of its toolbar button, and it is the name under which a
// later part of the program registers the command's work with the main window or the competition
// window. Everything that names a command names it through this list, so a misspelt command is a
// build error instead of a menu item that silently does nothing.
#pragma once

#include <QLatin1StringView>

namespace CommandIds {

// File menu.
inline constexpr QLatin1StringView mnuFileNew{"mnuFileNew"};
inline constexpr QLatin1StringView mnuFileOpen{"mnuFileOpen"};
inline constexpr QLatin1StringView mnuFileClose{"mnuFileClose"};
inline constexpr QLatin1StringView mnuFileProperties{"mnuFileProperties"};
inline constexpr QLatin1StringView mnuFileCompress{"mnuFileCompress"};
inline constexpr QLatin1StringView mnuFileImport{"mnuFileImport"};
inline constexpr QLatin1StringView mnuFileImportPilot{"mnuFileImportPilot"};
inline constexpr QLatin1StringView mnuFileImportTurnpoint{"mnuFileImportTurnpoint"};
inline constexpr QLatin1StringView mnuFileImportTaskResult{"mnuFileImportTaskResult"};
inline constexpr QLatin1StringView mnuFileExportDB{"mnuFileExportDB"};
inline constexpr QLatin1StringView mnuFileExportTask{"mnuFileExportTask"};
inline constexpr QLatin1StringView mnuFileExportTaskResult{"mnuFileExportTaskResult"};

// Edit menu, which the record lists show as their pop-up menu.
inline constexpr QLatin1StringView mnuEditAdd{"mnuEditAdd"};
inline constexpr QLatin1StringView mnuEditDelete{"mnuEditDelete"};
inline constexpr QLatin1StringView mnuEditCopy{"mnuEditCopy"};
inline constexpr QLatin1StringView mnuEditPaste{"mnuEditPaste"};
inline constexpr QLatin1StringView mnuEditProperties{"mnuEditProperties"};
inline constexpr QLatin1StringView mnuEditScoreTask{"mnuEditScoreTask"};
inline constexpr QLatin1StringView mnuEditScoreCompetition{"mnuEditScoreCompetition"};

// Reports menu and its drop-down; the report designer's entries and drop-down; the report viewer.
inline constexpr QLatin1StringView mnuReports{"mnuReports"};
inline constexpr QLatin1StringView mnuReportDesign{"mnuReportDesign"};
inline constexpr QLatin1StringView mnuDesign{"mnuDesign"};
inline constexpr QLatin1StringView mnuToolsReportViewer{"mnuToolsReportViewer"};

// Tools, Window and Help menus.
inline constexpr QLatin1StringView mnuToolsOptions{"mnuToolsOptions"};
inline constexpr QLatin1StringView mnuWindowTileHorizontal{"mnuWindowTileHorizontal"};
inline constexpr QLatin1StringView mnuWindowTileVertical{"mnuWindowTileVertical"};
inline constexpr QLatin1StringView mnuWindowCascade{"mnuWindowCascade"};
inline constexpr QLatin1StringView mnuHelpWhatsThis{"mnuHelpWhatsThis"};

// The toolbar's separators, which the menus' states show and hide with their neighbours.
inline constexpr QLatin1StringView mnuSeparator1{"mnuSeparator1"};
inline constexpr QLatin1StringView mnuSeparator2{"mnuSeparator2"};
inline constexpr QLatin1StringView mnuSeparator3{"mnuSeparator3"};
inline constexpr QLatin1StringView mnuSeparator4{"mnuSeparator4"};
inline constexpr QLatin1StringView mnuSeparator5{"mnuSeparator5"};
inline constexpr QLatin1StringView mnuSeparator6{"mnuSeparator6"};

} // namespace CommandIds
