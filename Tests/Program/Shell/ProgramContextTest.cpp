// The program's values in their one context: each name reaches its own value, and a scoped
// override puts every value back however the scope ends, so one test cannot leave its folders,
// plug-ins or language to the next.
#include "modMain.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <stdexcept>

namespace {

// The text of every value, so that two contexts compare in one expectation that names the value
// that differs.
QStringList Values(const modMain::ProgramContext& c)
{
    // Shared objects enter as their addresses in hex, so a replaced object differs even when its
    // content matches; the main form enters only as whether it is null.
    const auto address = [](const void* p) { return QString::number(reinterpret_cast<quintptr>(p), 16); };
    QStringList values = {c.AppFolder, c.DataFolder, c.TemplatesFolder, c.TemplateDatabasePath, c.ReportsFolder,
                          c.LanguageFileBase, c.WizardScratchPath, c.StandardCatalogPath, c.ImportLogPath,
                          c.ReportTemplatesFolder, c.OutputFolder, c.HelpFilePath, c.TaskResultReportKey,
                          c.CompetitionResultReportKey};
    values << QString::number(c.LauncherThreadId) << QString::number(c.RunningFromIDE)
           << address(c.AppLanguage.get()) << address(c.AppSettings.get()) << QString::number(c.Formulas.Count())
           << address(c.ReportModule.get()) << address(c.ReportCatalogue.get()) << QString::number(c.AppMainForm.isNull());
    for (int16_t number : {c.ClipboardFormatReportString, c.ClipboardFormatGlider, c.ClipboardFormatOrigin,
                           c.ClipboardFormatAttribute, c.ClipboardFormatAttributeValue, c.ClipboardFormatPilot,
                           c.ClipboardFormatTurnpoint, c.ClipboardFormatTask, c.ClipboardFormatResult})
        values << QString::number(number);
    return values;
}

// A context whose every value differs from a fresh one and from every other value.
modMain::ProgramContext Marked()
{
    modMain::ProgramContext c;
    QString* texts[] = {&c.AppFolder, &c.DataFolder, &c.TemplatesFolder, &c.TemplateDatabasePath, &c.ReportsFolder,
                        &c.LanguageFileBase, &c.WizardScratchPath, &c.StandardCatalogPath, &c.ImportLogPath,
                        &c.ReportTemplatesFolder, &c.OutputFolder, &c.HelpFilePath, &c.TaskResultReportKey,
                        &c.CompetitionResultReportKey};
    // One counter runs on through both loops: the texts become /marked/1 to /marked/14 and the
    // clipboard numbers -16015 to -16023, so no two values are alike.
    int n = 0;
    for (QString* text : texts)
        *text = QStringLiteral("/marked/%1").arg(++n);
    c.LauncherThreadId = 4711;
    c.RunningFromIDE = true;
    // New objects give addresses that a copy of this context keeps and any replacement changes.
    c.AppLanguage = std::make_shared<CLanguage>();
    c.AppSettings = std::make_shared<CSettings>();
    c.ReportCatalogue = std::make_shared<CReportCollection>();
    int16_t* numbers[] = {&c.ClipboardFormatReportString, &c.ClipboardFormatGlider, &c.ClipboardFormatOrigin,
                          &c.ClipboardFormatAttribute, &c.ClipboardFormatAttributeValue, &c.ClipboardFormatPilot,
                          &c.ClipboardFormatTurnpoint, &c.ClipboardFormatTask, &c.ClipboardFormatResult};
    for (int16_t* number : numbers)
        *number = static_cast<int16_t>(-16000 - ++n);
    return c;
}

TEST(ProgramContext, EveryNameReachesItsOwnValue)
{
    // The scope installs a context; equal addresses show that each modMain name refers to the
    // field of that installed context, not to a variable of its own.
    const modMain::ScopedProgramContext context;
    struct Case {
        const char* name;
        const void* byName;
        const void* inContext;
    };
    const modMain::ProgramContext& c = *context;
    const Case cases[] = {
        {"LauncherThreadId", &modMain::LauncherThreadId, &c.LauncherThreadId},
        {"RunningFromIDE", &modMain::RunningFromIDE, &c.RunningFromIDE},
        {"AppFolder", &modMain::AppFolder, &c.AppFolder},
        {"DataFolder", &modMain::DataFolder, &c.DataFolder},
        {"TemplatesFolder", &modMain::TemplatesFolder, &c.TemplatesFolder},
        {"TemplateDatabasePath", &modMain::TemplateDatabasePath, &c.TemplateDatabasePath},
        {"ReportsFolder", &modMain::ReportsFolder, &c.ReportsFolder},
        {"LanguageFileBase", &modMain::LanguageFileBase, &c.LanguageFileBase},
        {"WizardScratchPath", &modMain::WizardScratchPath, &c.WizardScratchPath},
        {"StandardCatalogPath", &modMain::StandardCatalogPath, &c.StandardCatalogPath},
        {"ImportLogPath", &modMain::ImportLogPath, &c.ImportLogPath},
        {"ReportTemplatesFolder", &modMain::ReportTemplatesFolder, &c.ReportTemplatesFolder},
        {"OutputFolder", &modMain::OutputFolder, &c.OutputFolder},
        {"HelpFilePath", &modMain::HelpFilePath, &c.HelpFilePath},
        {"AppLanguage", &modMain::AppLanguage, &c.AppLanguage},
        {"AppSettings", &modMain::AppSettings, &c.AppSettings},
        {"Formulas", &modMain::Formulas, &c.Formulas},
        {"ReportModule", &modMain::ReportModule, &c.ReportModule},
        {"ReportCatalogue", &modMain::ReportCatalogue, &c.ReportCatalogue},
        {"TaskResultReportKey", &modMain::TaskResultReportKey, &c.TaskResultReportKey},
        {"CompetitionResultReportKey", &modMain::CompetitionResultReportKey, &c.CompetitionResultReportKey},
        {"ClipboardFormatReportString", &modMain::ClipboardFormatReportString, &c.ClipboardFormatReportString},
        {"ClipboardFormatGlider", &modMain::ClipboardFormatGlider, &c.ClipboardFormatGlider},
        {"ClipboardFormatOrigin", &modMain::ClipboardFormatOrigin, &c.ClipboardFormatOrigin},
        {"ClipboardFormatAttribute", &modMain::ClipboardFormatAttribute, &c.ClipboardFormatAttribute},
        {"ClipboardFormatAttributeValue", &modMain::ClipboardFormatAttributeValue, &c.ClipboardFormatAttributeValue},
        {"ClipboardFormatPilot", &modMain::ClipboardFormatPilot, &c.ClipboardFormatPilot},
        {"ClipboardFormatTurnpoint", &modMain::ClipboardFormatTurnpoint, &c.ClipboardFormatTurnpoint},
        {"ClipboardFormatTask", &modMain::ClipboardFormatTask, &c.ClipboardFormatTask},
        {"ClipboardFormatResult", &modMain::ClipboardFormatResult, &c.ClipboardFormatResult},
        {"AppMainForm", &modMain::AppMainForm, &c.AppMainForm},
    };
    // The name is streamed with a failure so the mismatching value is named.
    for (const Case& one : cases)
        EXPECT_EQ(one.byName, one.inContext) << one.name;
}

TEST(ProgramContext, AScopePutsEveryValueBackHoweverItEnds)
{
    // The outer scope installs the marked context; every ending below must leave it exactly as
    // captured in before.
    const modMain::ScopedProgramContext outer(Marked());
    const QStringList before = Values(*outer);
    // Without this difference, a scope that ended by putting in a fresh context would pass the
    // check unnoticed.
    ASSERT_NE(before, Values(modMain::ProgramContext{})) << "the marked values differ from fresh ones";

    // What a test does inside its scope: start-up steps that write values, assignments by name
    // and through the scope, a fresh context, a nested scope; and then the way it ends.
    const auto changeEverything = [](bool fresh) {
        // Either a default scope or one starting from a fresh context; both must give back the
        // marked one when they end.
        const modMain::ScopedProgramContext scope =
            fresh ? modMain::ScopedProgramContext(modMain::ProgramContext{}) : modMain::ScopedProgramContext();
        modMain::AppFolder = QStringLiteral("/changed");
        // Start-up steps that write values through the names; the scope must take these writes
        // back as well.
        modMain::ParseCommandLine({QStringLiteral("/RunFromIDE"), QStringLiteral("/PID:99")});
        modMain::RegisterClipboardFormats();
        scope->AppLanguage.reset();
        // A new catalogue object changes the recorded address, so its restore is checked by
        // identity.
        scope->ReportCatalogue = std::make_shared<CReportCollection>();
        // Destroyed before the scope above it, in reverse order of declaration; the outer values
        // must still hold once both have ended.
        const modMain::ScopedProgramContext nested;
        nested->OutputFolder = QStringLiteral("/nested");
        scope->Formulas = FormulaCollection();
    };
    struct Case {
        const char* ending;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"normally", [&] { changeEverything(false); }},
        {"with a fresh context", [&] { changeEverything(true); }},
        {"by an exception", [&] {
             // The scope is destroyed while the exception unwinds, before the catch runs, and must
             // still restore the values written by name.
             try {
                 const modMain::ScopedProgramContext scope;
                 modMain::DataFolder = QStringLiteral("/thrown");
                 modMain::ClipboardFormatPilot = 1;
                 throw std::runtime_error("half-way");
             } catch (const std::runtime_error&) {
             }
         }},
    };
    // The cases run one after another under the same outer scope, so each must also leave nothing
    // behind for the next.
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(Values(*outer), before) << c.ending;
    }
}

} // namespace
