// What the wizard tests put in place of the program's services: the English language file of
// the build, a message box that answers as the test scripts it and keeps what it showed, a busy
// pointer that keeps its state, and a wizard that keeps the State its pages set.
#pragma once

#include <IVXWizard.h>
#include <modMain.h>

#include <Automation/UserInterface.h>
#include <CLanguage.h>
#include <CSettings.h>

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class RecordingMessageBox : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString&) override
    {
        shown << prompt;
        styles.push_back(style);
        if (whenAsked)
            whenAsked();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->inherits("CRunWindow")) {
                behindWaitWindow << prompt;
                break;
            }
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (style & 0x7) == Automation::vbYesNo ? Automation::vbYes : Automation::vbOK;
    }
    QStringList shown;
    // Those shown while a wait window stood open behind them.
    QStringList behindWaitWindow;
    std::vector<int> styles;
    // Given in turn to the boxes that ask; Yes or OK once they are used up.
    std::deque<int> answers;
    // Run before each box answers: what changes while the user reads it.
    std::function<void()> whenAsked;
};

class RecordingBusy : public Automation::IBusyCursor {
public:
    void SetBusy(bool on) override { busy = on; }
    bool busy = false;
};

class StateWizard : public IVXWizard {
public:
    QString FormulaParameter() const override { return m_parameter; }
    void setFormulaParameter(const QString& value) override { m_parameter = value; }
    int32_t FAIClass() const override { return 0; }
    void setState(enumWizardState value) override { state = value; }
    int state = -1;

private:
    QString m_parameter;
};

// Installs the doubles and the build's language and settings for one test; the program's other
// values may be changed through context, and all are as they were when the test ends.
class ProgramServices {
public:
    explicit ProgramServices(const QString& settingsFolder)
    {
        context->AppLanguage = std::make_shared<CLanguage>();
        QString base = QStringLiteral(VX_APP_DIR "/VXLang.eng");
        context->AppLanguage->Init(QStringLiteral("Vexal"), QStringLiteral("eng"), base);
        context->AppSettings = std::make_shared<CSettings>();
        context->AppSettings->setPath(settingsFolder);
        modMain::SetAppMessageBox(&messages);
        modMain::SetAppBusyCursor(&busy);
    }
    ~ProgramServices()
    {
        modMain::SetAppMessageBox(nullptr);
        modMain::SetAppBusyCursor(nullptr);
    }
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // A message of section "Messages" as the program builds it.
    static QString Message(const char* id, const QString& param = QString())
    {
        return param.isNull() ? modMain::AppLanguage->BuildMessage(QLatin1String(id))
                              : modMain::AppLanguage->BuildMessage(QLatin1String(id), Automation::Variant(param));
    }

    RecordingMessageBox messages;
    RecordingBusy busy;
    // Ends first, so that the plug-ins handed the doubles are released before them.
    modMain::ScopedProgramContext context;
};
