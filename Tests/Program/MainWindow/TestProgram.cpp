#include "TestProgram.h"

#include "MainFormServices.h"
#include "modErrorBox.h"
#include "modMain.h"
#include "RunEventGate.h"

#include "Automation/UserInterface.h"

#include <QApplication>

#include <memory>

namespace TestProgram {

namespace {

class RecordingMessageBox final : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        Messages() << prompt;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<CRunWindow*>(window) && window->isVisible()) {
                BehindWaitWindows() << prompt;
                break;
            }
        return m_answer;
    }
    int m_answer = Automation::vbYes;
};

RecordingMessageBox& Box()
{
    static RecordingMessageBox box;
    return box;
}

int g_endRequests = 0;

} // namespace

void SetUp(modMain::ProgramContext& program, const QString& folder)
{
    program.AppFolder = folder;
    program.DataFolder = folder + QStringLiteral("/Data");
    program.TemplateDatabasePath = QStringLiteral(VX_APP_DIR "/Templates/Template.mdb");
    program.AppSettings = std::make_shared<CSettings>();
    program.AppSettings->setPath(folder);
    program.AppLanguage = std::make_shared<CLanguage>();
    QString base = folder + QStringLiteral("/VXLang");
    program.AppLanguage->Init(QStringLiteral("Vexal "), program.AppSettings->GetLanguage(), base);
    program.Formulas = FormulaCollection();
    // A launcher is waiting, so that its one notice can be counted.
    program.LauncherThreadId = 4711;
    modMain::SetAppMessageBox(&Box());
    modMain::WarnOfSettingsFailures();
    modTools::SetEndProgramFunction([](int) { ++g_endRequests; });
    Shell::SetHelpDisplay([](int context) { HelpShown() << context; });
    Messages().clear();
    BehindWaitWindows().clear();
    HelpShown().clear();
    Box().m_answer = Automation::vbYes;
}

QStringList& Messages()
{
    static QStringList messages;
    return messages;
}

QStringList& BehindWaitWindows()
{
    static QStringList messages;
    return messages;
}

void SetAnswer(int answer)
{
    Box().m_answer = answer;
}

QList<int>& HelpShown()
{
    static QList<int> shown;
    return shown;
}

int LauncherNotices()
{
    return modMain::LauncherNoticeCount();
}

int EndRequests()
{
    return g_endRequests;
}

} // namespace TestProgram
