// The record commands of the competition window: Add and Properties open the record form of the
// topic shown, the competition-properties command opens the file's header record from any node,
// and Delete removes the selected records of the topic's list after a question. The main window's
// Edit menu, its toolbar, the list views' pop-up menu and the window's Enter and Insert keys run
// them by name through CompetitionMDIForm::RegisterCommand.
//
// None of them catches a failure of its own outside the Delete run: the window's routing hands an
// escaped error to the error box with the choice to go on, and the busy pointer never outlasts
// the command.
#pragma once

class CompetitionMDIForm;

namespace Commands {

// Registers the four commands under their menu items: "mnuEditAdd", "mnuEditProperties",
// "mnuFileProperties" and "mnuEditDelete".
void RegisterRecordCommands();

void mnuEditAdd_Click(CompetitionMDIForm& window);
void mnuEditProperties_Click(CompetitionMDIForm& window);
void mnuFileProperties_Click(CompetitionMDIForm& window);
void mnuEditDelete_Click(CompetitionMDIForm& window);

} // namespace Commands
