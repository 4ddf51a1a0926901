// The shared routines of the report module: the mapping of the kit's return codes to the module's
// errors (the chain text is Automation::ErrorText), the reading of the report parameter string,
// and the windows the kit opens (the real ones, or a test's stand-ins).
#pragma once

#include <IVXReportModule.h>

#include <Automation/Error.h>
#include <ReportKit/KitWindows.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace modLLTools {

// 0 and kitLineDoesNotFit come back unchanged; every other code raises: the user's abort 515
// (setting abort first), no printer 516, anything else 514 with the code and its text, after
// the kit's detail (the layout file and what is wrong with it) when there is one.
int HandleError(int code, bool& abort, const QString& detail = QString());

// The windows every report job opens; tests put in their own before a run.
std::shared_ptr<ReportKit::IKitWindows> KitWindows();
void SetKitWindows(std::shared_ptr<ReportKit::IKitWindows> windows);

// The main part of a block of the report parameter string ("TaskList", "PilotFilter", "Team"),
// with up to two attributes; empty when the block is absent.
QString ParameterBlock(const QString& key, const QString& parameter, QString* attr1 = nullptr,
                       QString* attr2 = nullptr);

// The key of the one task of a task result or photo report: a whole number or the run fails
// with the scoring filter's error (the text reaches an SQL statement).
int32_t TaskKey(const QString& parameter);

// A number as the invariant number form writes it: a point, no group separators, and a leading
// blank when it is not negative.
QString InvariantNumber(double value);
// A number as the user's regional settings write it.
QString RegionalNumber(double value);
// Kilometres as miles, regional; empty for an empty or Null distance.
QString MilesText(const Automation::Variant& kilometres);

// "1" for a task whose scores were entered directly, "0" for a computed one: the value of the
// lists' Task.ScoresEntered, by which a layout heads the task saying so.
QString ScoresEnteredText(const Automation::Variant& resultsType);

// Raises the error again as a report window does when a run fails: same number, the source
// "VXReport." window ".DoReport", "Error when creating report 'name'." and the chain.
[[noreturn]] void RaiseReportFailure(const Automation::Error& error, const QString& window,
                                     const QString& reportName);

} // namespace modLLTools
