// The rules of the pilot form that need no window: which of the configurable pilot fields it
// shows, where it finds the competition's catalogue of pilots, the checks of a pilot before it
// is stored, and which field a "taken" save error is about. The form reads its widgets, hands the
// values in and shows what comes back.
#pragma once

#include <Automation/Variant.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace PilotFormRules {

// A field the competition's pilot configuration switches on (birthdate, nation, glider, ...).
// A catalogue has no such configuration and serves competitions that may ask for any field, so
// it shows them all; a competition shows a field whose flag is stored and true.
bool FieldShown(bool catalogFile, const Automation::Variant& flag);

// Where the competition's catalogue is: at the path stored, or, for a competition moved to
// another computer, under its file name in the program's data folder; else nowhere.
struct CatalogPlace {
    enum Kind { Stored, Moved, Missing } kind = Missing;
    QString path; // the file to open, empty when missing
};
CatalogPlace FindCatalog(const QString& stored, const QString& dataFolder,
                         const std::function<bool(const QString&)>& fileExists);

// What a pilot is checked for before it is stored, and where the refusal puts the focus.
enum Fault { PilotOK, IncompleteGlider, IncompleteRegion, RegionWithoutShownNation, IncompleteBirthdate };
struct Entries {
    QString manufacturer;
    QString model;
    QString region;
    bool nationChosen = false;
    bool nationShown = true;
    QString birthdate;
    bool birthdateShown = true;
    bool catalogFile = false;
};
// A glider is a manufacturer with its model; a region belongs to a nation (which, where the
// competition hides its box, cannot be chosen: the refusal then says how to show it); a competition's
// pilot whose birthdate the configuration asks for has one (a catalogue may lack it).
Fault Check(const Entries& entries);
QString FaultMessage(Fault fault);

// A save refused because another pilot already has the number (sign) or the global ID: the
// field to name and the message; none for any other error.
struct Duplicate {
    bool sign = false; // the number, else the ID
    QString field;
    QString message;
};
std::optional<Duplicate> DuplicateOf(int32_t errorNumber);

// A save refused because the pilot typed is a pilot of the file already (the names duplicate):
// where the two agree in one name only, with the ID, the message names the pilot found through
// the ID that makes them one; none where both names agree, which the form's message of an
// existing pilot tells. Both take the key values of the pilots' natural key (last
// name, first name, global ID, birthday).
std::optional<Duplicate> SamePilotOf(const QList<Automation::Variant>& typed, const QList<Automation::Variant>& found);

// A save refused because the pilot typed fits two pilots of the file alike: the message asks for
// what tells them apart (an ID or birthdate they hold otherwise) in a box that is shown and empty,
// and where the competition's pilot settings hide the box that would tell, it says how to show
// it; where neither tells, asking for them would only bring the refusal back, and the message says
// that the pilots of the file need telling apart first. The focus goes to the box asked for, else
// to the last name.
struct TieBoxes {
    bool idShown = true;
    bool idEmpty = true;
    bool idTells = true;
    bool birthdateShown = true;
    bool birthdateEmpty = true;
    bool birthdateTells = true;
};
enum TieFocus { FocusID, FocusBirthdate, FocusLastName };
struct TieAdvice {
    QString message;
    TieFocus focus = FocusLastName;
};
TieAdvice TieAdviceFor(const TieBoxes& boxes);
// The same for two catalogue pilots of the names typed, whom only the ID tells apart there, and
// only where they hold IDs that differ.
QString CatalogTieMessage(bool idShown, bool idTells);

} // namespace PilotFormRules
