// A competition for the export tests, made from the build's template and scored by the program's
// runs with the fake formula: two tasks, five pilots of two nations (one named with markup, one
// with umlauts), goal lines in and out of time, a landed-out line credited with the minimum
// distance, a penalty and a comment. The export module's settings and language are those of a
// scratch folder holding the shipped language file.
#pragma once

#include <RunsFixture.h>

#include <CReport.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace ExportTest {

// The scratch folder of the export module's state, prepared once per test process.
QString ModuleFolder();

class ExportFixture : public RunsTest::CompetitionFixture {
protected:
    ExportFixture();

    // The competition above, every task scored; teams by nation when a size is given (-1: none).
    // More tasks than two repeat the flights of the first ones, without its penalty and comment.
    void BuildCompetition(int teamSize = -1, bool perTask = false, int taskCount = 2);

    static std::shared_ptr<CReport> Entry(const QString& content, const QString& parameter = QString());
    // Exports through the template into the target (both in the scratch folder unless absolute)
    // and returns the target's text.
    QString Export(const std::shared_ptr<CReport>& entry, const QString& templatePath, const QString& target);
    QString ShippedTemplate(const QString& name) const;
    QString OutPath(const QString& name) const;
    static QString ReadText(const QString& path);
    static void WriteText(const QString& path, const QString& text);
    // The golden file's text, or on VX_UPDATE_GOLDEN=1 the text written as the new golden file.
    static QString Golden(const QString& name, const QString& actual);

    int32_t task1 = 0, task2 = 0;
    std::vector<int32_t> tasks;
    int32_t oneill = 0, jaeger = 0, smith = 0, brown = 0, absent = 0;
    int32_t irl = 0, ger = 0;

private:
    QTemporaryDir m_out;
};

} // namespace ExportTest
