// The distance unit in the program's windows: the lists and forms that show stored distances
// (kilometres) and speeds (kilometres per hour) show them in the unit of the settings, as the
// printed and exported lists do, and their headings name that unit. What a director types in
// kilometres (a gate's radius) stays in kilometres and says so.
#pragma once

#include <Automation/Variant.h>

#include <QString>

class QTreeWidget;

namespace WindowUnits {

// Any distance unit but 0 (kilometres) shows miles, as the result form does.
bool ShowsMiles();

// Puts on a list the headings that name the unit it shows: those of the list's language key in the
// section of the nearest window around it that has the key, or with miles those of the key
// followed by "Miles". A list no section names keeps the headings it has.
void SetHeadings(QTreeWidget* list, bool miles);

// A stored distance or speed as text in the unit shown, with the pattern of its kind ("0.0" for a
// distance, "0.00" for a speed, as the lists print them); empty for Null or Empty.
QString ValueText(const Automation::Variant& stored, bool miles, const QString& pattern);

} // namespace WindowUnits
