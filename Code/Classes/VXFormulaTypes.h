// The types the formula contract hands across: the kinds of rounded values, the dictionary of
// report fields, and the record sets of the data store's engine layer, which the contract only
// names (callers and plug-ins include the engine's own headers to use them).
#pragma once

#include <Automation/Variant.h>

#include <QMap>
#include <QString>

#include <cstdint>

namespace Dao {
class Database;
class Recordset;
} // namespace Dao

// The kind of a value that is to be rounded or formatted; distances are kilometres, a time is a
// date value whose time of day is the duration.
enum enumRound : int32_t {
    enumRoundTaskDistance = 1,
    enumRoundTaskTurnpointDistance = 2,
    enumRoundPilotDistance = 3,
    enumRoundPilotTime = 4,
    enumRoundPilotSpeed = 5,
    enumRoundCompetitionScore = 6,
    enumRoundTaskScore = 7,
    enumRoundTaskScoreTotal = 8,
};

// Named values of the last computed task; a report defines each as the variable "Formula."
// followed by the key, typed by the value's type.
using ReportFieldDictionary = QMap<QString, Automation::Variant>;
