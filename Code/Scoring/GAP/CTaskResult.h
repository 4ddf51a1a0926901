// The GAP task calculator: binds to one task's settings, scores its results, places them, and
// hands the report plug-ins the task values and the result diagram. It keeps the settings and the
// pilots it placed last, for the diagram; the task values belong to the module (modGAP). Init
// clears them, so the report describes the task bound last: nothing for a task computed by neither
// ComputeTask nor ComputePreValues.
#pragma once

#include <FormulaDiagram.h>
#include <FormulaIdentity.h>
#include <FormulaTools.h>

#include <IVXFormulaTaskResult.h>

class CTaskResult : public IVXFormulaTaskResult {
public:
    // The formula whose default settings an empty competition text stands for.
    explicit CTaskResult(const FormulaIdentity& formula) : m_formula(formula) {}

    // True only for a flag of exactly 1, while FormatValue and RoundValue hide a value only for
    // a flag of 0; with the values the dialogs write the two agree.
    bool DistanceEnabled() const override;
    bool SpeedEnabled() const override;
    double MinimumDistance() const override;
    double MaxPossibleScore() const override;
    // The settings and the module's task values under their report names, in the order below.
    ReportFieldDictionary ReportFields() const override;
    // An empty competition text (no settings of this formula yet) reads as the default.
    void Init(const std::shared_ptr<Dao::Recordset>& rsTask, const QString& strParamCompetition,
              const QString& strParamTask) override;
    QString FormatValue(double& d, enumRound e) const override;
    using IVXFormulaTaskResult::FormatValue;
    double RoundValue(double d, enumRound e) const override;
    void ComputeTask(const std::shared_ptr<Dao::Recordset>& rsTask,
                     const std::shared_ptr<Dao::Recordset>& rsResults) override;
    void DoPlacing(const std::shared_ptr<Dao::Recordset>& rsTask,
                   const std::shared_ptr<Dao::Recordset>& rsResults) override;
    // The frame and, in paint mode 0, the scores of the pilots last placed against their
    // distances; nothing for any other name than "Formula.Diagram".
    void DrawReportDiagram(QString sName, QPainter* painter, QRect rect, int32_t nPaintMode) override;
    void ComputePreValues(const std::shared_ptr<Dao::Recordset>& rsTask,
                          const std::shared_ptr<Dao::Recordset>& rsResults) override;

    // The keys of ReportFields in their order.
    static const QStringList& ReportFieldKeys();

    const modTools::GapCompetitionParameter& CompetitionParameter() const { return m_competition; }
    const modTools::GapTaskParameter& TaskParameter() const { return m_task; }

private:
    void ComputePreValuesOnly(Dao::Recordset& rsTask, Dao::Recordset& rsResults);

    const FormulaIdentity& m_formula;
    modTools::GapCompetitionParameter m_competition;
    modTools::GapTaskParameter m_task;
    std::vector<modDiagram::DiagramPoint> m_diagram;
};
