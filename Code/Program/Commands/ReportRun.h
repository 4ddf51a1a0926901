// The report run of the competition window: one entry of the report catalogue, from the dialog
// that fits its content through the scoring its report needs to the preview, the printout or the
// exported file. Every report-menu entry and the Score Task and Score Competition commands end
// here. The run has no window of its own; it opens the scoring options, task selection and
// report output dialogs, the progress window and the report and export plug-ins, and ends every
// failure itself: a file the export cannot write brings the dialogs back, a stopped printout or
// a cancelled scoring ends quietly, anything else goes to the error box.
#pragma once

#include <QString>

class CompetitionMDIForm;

namespace Commands {

// Fills the competition window's report run with mnuReport_Click below.
void RegisterReportRun();

// Runs the catalogue entry under the key (the report identifier as decimal text) on the window's
// open file. The entry keeps the parameter string, title, comment and status of this run. No
// error leaves it, and the mouse pointer is the normal one again on every way out.
void mnuReport_Click(CompetitionMDIForm& window, const QString& key);

// The list the window shows, filled again when it is shown, so that it takes the places and
// scores just stored at once, not only when its node is chosen again.
void RefillShownList(CompetitionMDIForm& window);

} // namespace Commands
