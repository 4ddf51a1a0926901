// The calculator that scores one task, as a formula plug-in offers it. A scoring run calls Init,
// then either the caller's own distance, time and speed computation and ComputeTask, or the
// caller's copy of direct scores, or ComputePreValues; DoPlacing comes last in every case. The
// calculator keeps the task it was bound to, and ReportFields describes that task: nothing after
// Init alone, what ComputeTask or ComputePreValues found for it afterwards.
#pragma once

#include "VXFormulaTypes.h"

#include <Com/Object.h>

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

class IVXFormulaTaskResult : public virtual Com::IObject {
public:
    // Whether the formula scores distance (the landing position of a pilot who landed out can
    // be entered) and speed (the times of a pilot who reached a turnpoint can be entered).
    virtual bool DistanceEnabled() const = 0;
    virtual bool SpeedEnabled() const = 0;
    // Kilometres; a pilot who landed out below it is credited with it.
    virtual double MinimumDistance() const = 0;
    virtual double MaxPossibleScore() const = 0;
    virtual ReportFieldDictionary ReportFields() const = 0;
    // What the formula knows of each pilot of the task it computed last beyond the stored result,
    // for a report's result lines, which define each as the field "Formula." followed by the key:
    // the keys, the same for every result, and the values for the result of the key resPk (empty
    // values for a result the formula does not know). Most formulas have none.
    virtual QStringList ResultFieldKeys() const { return {}; }
    virtual ReportFieldDictionary ResultFields(int32_t resPk) const
    {
        (void)resPk;
        return {};
    }
    // Why the formula cannot score the task it computed last with the pilots it has (the message
    // for the director); empty when the task was scored. A list is not put out for such a task.
    virtual QString CannotScoreReason() const { return {}; }
    // Binds the calculator to the task: its row of the task table and this formula's settings
    // texts of the competition and of the task.
    virtual void Init(const std::shared_ptr<Dao::Recordset>& rsTask, const QString& strParamCompetition,
                      const QString& strParamTask) = 0;
    // The competition's attribute values, the rows of the stored query doAttributeValue (avaPk,
    // attName, avaValue), handed by a scoring run after Init, for a formula that reads its pilots'
    // attribute values from a file of its own and checks that file against them before it
    // scores. Init forgets them; most formulas never look at them.
    virtual void setAttributeValues(const std::shared_ptr<Dao::Recordset>& rsValues) { (void)rsValues; }
    // The text of d as a value of kind e, for the bound task; d is left holding the rounded value
    // (a value the task does not score, shown as "-", is left as it was).
    virtual QString FormatValue(double& d, enumRound e) const = 0;
    // The text alone, for a caller that keeps its own value.
    QString FormatValue(const double& d, enumRound e) const
    {
        double rounded = d;
        return FormatValue(rounded, e);
    }
    virtual double RoundValue(double d, enumRound e) const = 0;
    // rsResults holds the task's rows of the stored query doResult (all pilots, or those of a
    // report's pilot filter); the calculator edits and updates rows itself, and may sort a copy.
    virtual void ComputeTask(const std::shared_ptr<Dao::Recordset>& rsTask,
                             const std::shared_ptr<Dao::Recordset>& rsResults) = 0;
    virtual void DoPlacing(const std::shared_ptr<Dao::Recordset>& rsTask,
                           const std::shared_ptr<Dao::Recordset>& rsResults) = 0;
    // Draws the report's user-drawn object of that name ("Formula.Diagram") within the
    // rectangle; nPaintMode is the report kit's paint mode.
    virtual void DrawReportDiagram(QString sName, QPainter* painter, QRect rect, int32_t nPaintMode) = 0;
    // Rebuilds the intermediate values and ReportFields from the records without changing scores;
    // the values of the scoring itself (task weight, highest total) come from the scores it stored.
    virtual void ComputePreValues(const std::shared_ptr<Dao::Recordset>& rsTask,
                                  const std::shared_ptr<Dao::Recordset>& rsResults) = 0;
    // After ComputePreValues: whether the scores stored for the task are not those its records give
    // with the formula's inputs as they stand, because an input the file does not hold (a file of
    // the formula's own) has changed since the task was scored. The run then scores the task anew,
    // so that its list never shows statistics of the one beside scores of the other.
    virtual bool StoredScoresOutOfDate() const { return false; }
};
