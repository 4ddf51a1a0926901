// The main window's report designer menu and its Report Viewer entry: the submenu
// mnuToolsReportDesigner with the entries mnuReportDesign 1 to 50 and its twin, the toolbar
// drop-down "mnuDesign", one entry per report of the catalogue; a chosen entry opens the report
// kit's layout designer on the template database through the report plug-in. Report Viewer
// opens the program's output folder, where the exports and the saved PDF files lie, with the
// desktop (the kit has no viewer program on Linux).
#pragma once

#include <QString>

class MainForm;

namespace Commands {

// Fills the main window's hooks: the designer menu's fill at its load, the command of a chosen
// designer entry and the Report Viewer command.
void RegisterReportDesignerMenu();

// The designer entries and the drop-down from the report catalogue, every entry in its order,
// at most 50, separators included. A drop-down does not end in a separator; the submenu may.
void FillReportDesignerMenu(MainForm& frame);
// Designer entry index (from 1) chosen. A failing run (no report plug-in, a formula that is not
// loaded, a missing or locked template database, an error of the plug-in) is shown in the
// error box; the busy pointer is reset and the template database closed on every way out.
void mnuReportDesign_Click(MainForm& frame, int index);
// Opens the output folder with the desktop's opener of documents; a warning when nothing opened it.
void mnuToolsReportViewer_Click(MainForm& frame);

} // namespace Commands
