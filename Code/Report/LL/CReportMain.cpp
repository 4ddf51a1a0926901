// The report module's main object (see CReportMain.h).
#include "CReportMain.h"

#include "CompetitionResultForm.h"
#include "PhotoReportForm.h"
#include "SimpleReportForm.h"
#include "TaskResultForm.h"
#include "modLLTools.h"

#include <Automation/Variant.h>
#include <Com/Module.h>
#include <Profile/Profile.h>

#include <QFileInfo>
#include <QStringList>

using Automation::Variant;

namespace {

// The catalogue is read whole: a long catalogue or statement must never be cut off silently.
constexpr int kWholeText = 1 << 20;

const QString kCatalogueSource = QStringLiteral("VXReport.CReport.ReportList");

[[noreturn]] void Malformed(const QString& what)
{
    Automation::Raise(Automation::errInvalidProcedureCall, kCatalogueSource, what);
}

QString Read(const QString& section, const QString& key, const QString& fallback, const QString& file)
{
    return Profile::GetPrivateProfileString(section, key, fallback, kWholeText, file);
}

EnumReportDatabaseType DatabaseType(const QString& text)
{
    if (text == QLatin1String("Competition"))
        return enumReportDatabaseCompetition;
    if (text == QLatin1String("Catalog"))
        return enumReportDatabaseCatalog;
    return enumReportDatabaseAll;
}

bool InAutomationRange(int32_t number)
{
    // Adding the base again would leave the 32-bit range: such errors keep their number.
    return number < 0;
}

} // namespace

CReportMain::CReportMain()
{
    m_environment.settings = std::make_shared<CSettings>();
    m_environment.settings->setPath(Com::ThisModuleFolder());
}

QString CReportMain::Name() const
{
    return QStringLiteral("LL");
}

void CReportMain::Init(const QString& strIniRoot, const QString& strVexalCopyright)
{
    m_root = strIniRoot;
    m_environment.copyright = strVexalCopyright;
    m_environment.outputFolder = strIniRoot + QStringLiteral("/Output");
}

std::shared_ptr<CReportCollection> CReportMain::ReportCollection()
{
    const QString file = m_root + QStringLiteral("/VXReport.ini");
    auto catalogue = std::make_shared<CReportCollection>();
    try {
        ReadCatalogue(*catalogue, file);
    } catch (const Automation::Error& error) {
        Automation::Raise(Automation::vbObjectError + enumReportErrorBuildList, kCatalogueSource,
                          QStringLiteral("Error scanning section in file '") + file + QLatin1Char('\'')
                              + Automation::ErrorText(error));
    }
    return catalogue;
}

void CReportMain::ReadCatalogue(CReportCollection& catalogue, const QString& file) const
{
    if (!QFileInfo(file).isFile())
        Automation::Raise(Automation::errFileNotFound, kCatalogueSource, QStringLiteral("File not found"));
    const QString language = m_environment.settings->GetLanguage();
    QStringList lines = Profile::GetPrivateProfileSection(QStringLiteral("Reports"), kWholeText, file)
                            .split(QChar(0), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        Malformed(QStringLiteral("The section [Reports] is missing or empty."));
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() < 2)
            Malformed(QStringLiteral("The line '%1' has no '='.").arg(line));
        const int32_t id = Automation::CLng(Variant(parts.at(0)));
        const QString section = parts.at(1);
        if (section == QLatin1String("-")) {
            catalogue.Add(QString(), QStringLiteral("0"), enumReportDatabaseAll, QStringLiteral("-"), QString(), id, 0,
                          QString(), QString(), QString());
            continue;
        }
        const QString module = Read(section, QStringLiteral("Module"), QStringLiteral("LL"), file);
        const int32_t formulaID =
            Automation::CLng(Variant(Read(section, QStringLiteral("FormulaID"), QStringLiteral("0"), file)));
        const QString content = Read(section, QStringLiteral("Content"), QStringLiteral("Simple"), file);
        const QString dialog = Read(section, QStringLiteral("Dialog"), QString(), file);
        const QString parameter = Read(section, QStringLiteral("Parameter"), QString(), file);
        const EnumReportDatabaseType dbType = DatabaseType(Read(section, QStringLiteral("DB"), QStringLiteral("All"), file));
        QString entry = Read(section, language, QString(), file);
        if (entry.isEmpty())
            entry = Read(section, QStringLiteral("ENG"), QString(), file);
        const QStringList nameAndFile = entry.split(QLatin1Char(';'));
        if (nameAndFile.size() < 2 || nameAndFile.at(0).size() < 2)
            Malformed(QStringLiteral("The report [%1] has no name and layout file for its language.").arg(section));
        const QString& name = nameAndFile.at(0);
        catalogue.Add(module, content, dbType, name.mid(1, name.size() - 2), QString(), id, formulaID,
                      nameAndFile.at(1), parameter, dialog);
    }
}

void CReportMain::DoReport(const std::shared_ptr<Dao::Database>& objDatabase,
                           const std::shared_ptr<IVXFormula>& ifcFormula, const std::shared_ptr<CReport>& objReport,
                           const QString& strReportPath, enumViewModus lModus, QWidget* parentWindow)
{
    static const QString source = QStringLiteral("VXLLReport.CReportMain.DoReport");
    try {
        if (!objReport || !objDatabase || objDatabase->IsNothing())
            Automation::Raise(Automation::errObjectNotSet, source,
                              QStringLiteral("A report needs its catalogue entry and an open database."));
        CReport& report = *objReport;
        const QString& content = report.Content();
        if (content == QLatin1String("Simple")) {
            SimpleReportForm(report, strReportPath, lModus, parentWindow, m_environment).DoReport(*objDatabase);
        } else if (content == QLatin1String("Photo")) {
            PhotoReportForm(report, strReportPath, lModus, parentWindow, m_environment).DoReport(*objDatabase, report);
        } else if (content == QLatin1String("TaskResult")) {
            TaskResultForm(report, strReportPath, lModus, parentWindow, m_environment)
                .DoReport(*objDatabase, ifcFormula, report);
        } else if (content == QLatin1String("CompetitionResult")) {
            CompetitionResultForm(report, strReportPath, lModus, parentWindow, m_environment)
                .DoReport(*objDatabase, ifcFormula);
        } else {
            // An entry that runs nothing would look to the user like a report that failed
            // without a word.
            Automation::Raise(enumReportErrorGeneral, source,
                              QStringLiteral("The report '%1' has the unknown content '%2'.").arg(report.Name(), content));
        }
    } catch (const Automation::Error& error) {
        const int32_t number =
            InAutomationRange(error.Number()) ? error.Number() : Automation::vbObjectError + error.Number();
        Automation::Raise(number, source, QStringLiteral("Error in creating report.") + Automation::ErrorText(error));
    }
}
