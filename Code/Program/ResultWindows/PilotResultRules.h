// The rules of the result entry form that need no window: which inputs a status enables, which
// entry of the reached list a status selects, which landing type the form starts with, the
// question about the landing's datum, and the file exchange with the GPS evaluation program. What
// a result must hold to be stored (its times, the landing types a task allows) is the data
// store's (ResultRules.h), which every other way in applies too. The form reads its widgets, hands the values in
// and shows what comes back; it never decides any of these itself.
#pragma once

#include "GpsOutputRules.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace VXDatabase {
class CDataObject;
}

namespace Automation {
class IBusyCursor;
}

namespace PilotResultRules {

// The entries of the status list, in the list's order (a free or heading task lacks GOAL).
enum Status : int { StatusNYP = 0, StatusABS = 1, StatusDNF = 2, StatusLO = 3, StatusGOAL = 4 };

// A pilot not yet past the start (not flown, absent, did not fly) has no turnpoint reached.
bool HasNoFlight(int status);

// Which groups of boxes are open for entry.
struct Inputs {
    bool time = false;     // the speed section's frame and its finish time
    bool start = false;    // the start time (a common start gives it to every pilot)
    bool distance = false; // the reached list, the targeted turnpoint and the landing position
    bool penalty = false;
};

// The times open once a turnpoint is chosen whose leg needs a flight time and the formula
// measures speed; a landing out is the only status with a distance; penalties apply to whoever
// flew. A form that may not change its record (a finished competition) opens nothing.
Inputs EnabledInputs(int status, bool turnpointChosen, bool speedEnabled, bool flightTimeNeeded, bool distanceEnabled,
                     bool commonStart, bool inputEnabled);

// The entry of the reached list a status selects: none before a flight, the goal (the last
// entry) in goal, and otherwise what the list had (current).
int ReachedIndexForStatus(int status, int count, int current);

// The index of the entry whose text the targeted box shows, or -1 for the goal label, or -2 for
// nothing: the next turnpoint after the one reached; past the last offered, the goal when the
// pilot landed out or flew a heading task.
inline constexpr int kTargetsGoal = -1;
inline constexpr int kTargetsNothing = -2;
int TargetedIndex(int index, int count, int status, bool headingTask);

// The landing type a record starts with: the one last saved for the task where the task still
// allows it, else the task's own; a free distance over circles starts with the distance alone.
QString DefaultPositionType(const QString& stored, const QString& taskPositionType, bool freeTask);

// The question to ask before a landing is stored whose datum is not the one of the course it is
// measured against or that names no datum, or an empty text. The landing type is an enumPositionType; the datum of the
// turnpoint reached is read only when the rule needs it.
QString DatumQuestion(int32_t landingType, const QString& taskPositionType, bool turnpointChosen,
                      const QString& landingDatum, const std::function<QString()>& reachedTurnpointDatum);

// The exchange with the GPS evaluation program: the form's record goes out as GPSInput.ini in
// the application folder, the program is started with the input and output paths, and its
// GPSOutput.ini is read and checked whole before anything of it is taken.
class GpsExchange {
public:
    // How the program is started and waited for; modTools::RunAndWait unless a test stands in.
    using Runner = std::function<int(const QString& program, const QStringList& arguments, int& timeoutMilliseconds)>;

    struct Outcome {
        bool taken = false; // the output passed every check
        QString output;     // the program's output, when taken
        QString input;      // the input the output answers, when taken
        QString message;    // the message key to show when not taken
        QStringList arguments; // the values the message names
        QStringList passedOver; // the output's lines that name no result field, when taken
    };

    GpsExchange(const QString& appFolder, const QString& program, int timeoutMilliseconds, Runner runner = {});

    QString InputPath() const { return m_input; }
    QString OutputPath() const { return m_output; }

    // Runs one exchange for the record, which it leaves alone: the caller takes a checked output
    // (GpsOutputRules::Take). What the form's lists offer is asked for only once there is an
    // output to check. An input that cannot be written raises; the program is then not started.
    // An output that a program past its time-out wrote for this result since is read without
    // starting the program again; every output is removed once read.
    Outcome Run(const VXDatabase::CDataObject& record, const std::function<GpsOutputRules::Offer()>& offer,
                Automation::IBusyCursor& busy) const;

private:
    // The input of the record's result when an output was written after it: a program that ran
    // past the time-out has since handed it in. Nothing otherwise.
    std::optional<QString> PendingInput(const VXDatabase::CDataObject& record) const;
    // Reads, checks and then removes the output of the input.
    Outcome ReadOutput(const VXDatabase::CDataObject& record, const std::function<GpsOutputRules::Offer()>& offer,
                       const QString& input) const;

    QString m_input;
    QString m_output;
    QString m_program;
    int m_timeout;
    Runner m_runner;
};

} // namespace PilotResultRules
