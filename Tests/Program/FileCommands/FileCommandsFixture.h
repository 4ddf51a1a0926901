// The file commands as the program runs them: the real main window offscreen (WindowFixture),
// the commands registered as at start-up, and doubles in place of what other libraries of the
// program bring: the wizards, the import dialogs, the file chooser, the busy pointer and the
// desktop's viewer.
#pragma once

#include "TestFiles.h"
#include "WindowFixture.h"

#include <ExchangeCommands.h>
#include <FileChooser.h>
#include <ImportDialogs.h>
#include <NewFileWizards.h>
#include <ProgressForm.h>

#include <Automation/UserInterface.h>

#include <QApplication>
#include <QDesktopServices>
#include <modToolsGui.h>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>

// Answers the file questions in the order the test queued them; records each question.
class ScriptedChooser final : public IFileChooser {
public:
    struct Question {
        bool save;
        QString title, folder, fileName, filter, defaultExtension;
    };
    static std::deque<std::optional<QString>>& Answers()
    {
        static std::deque<std::optional<QString>> answers;
        return answers;
    }
    static QList<Question>& Asked()
    {
        static QList<Question> asked;
        return asked;
    }
    std::optional<QString> OpenFileName(QWidget*, const QString& title, const QString& folder,
                                        const QString& filter) override
    {
        Asked() << Question{false, title, folder, QString(), filter, QString()};
        return Next();
    }
    std::optional<QString> SaveFileName(QWidget*, const QString& title, const QString& folder, const QString& fileName,
                                        const QString& filter, const QString& defaultExtension) override
    {
        Asked() << Question{true, title, folder, fileName, filter, defaultExtension};
        return Next();
    }

private:
    static std::optional<QString> Next()
    {
        if (Answers().empty())
            return std::nullopt;
        std::optional<QString> answer = Answers().front();
        Answers().pop_front();
        return answer;
    }
};

// A wizard of one kind: what it was handed and how it ends. A finished wizard builds a real
// file from the template under the path the test chose.
struct WizardScript {
    int32_t result = 0;
    QString path;
    int runs = 0;
    QStringList openPaths;
    // The cause a failing run raises, as the data store words it.
    QString failure;
};

class WizardDouble final : public INewFileWizard {
public:
    WizardDouble(NewFileWizards::Kind kind, WizardScript& script) : m_kind(kind), m_script(script) {}
    void SetOpenPaths(const QStringList& paths) override { m_script.openPaths = paths; }
    int32_t Run() override
    {
        ++m_script.runs;
        if (!m_script.failure.isEmpty())
            Automation::Raise(VXDatabase::enumErrorCreate, QStringLiteral("VXDatabase.CDatabase.Rename"), m_script.failure);
        if (m_script.result == 1) {
            VXDatabase::CDatabase db;
            db.Create(m_script.path, QStringLiteral(VX_APP_DIR "/Templates"), static_cast<int32_t>(m_kind));
            db.OpenDB();
            db.DatabaseObject().Execute(QStringLiteral("UPDATE tblCompetition SET comName = 'Made by the wizard', "
                                                       "comFormulaID = 1, comFAIClass = 1, comFinished = 0"));
            db.CloseDB();
        }
        return m_script.result;
    }
    QString NewPath() const override { return m_script.path; }

private:
    NewFileWizards::Kind m_kind;
    WizardScript& m_script;
};

// An import dialog: closes at once with the test's answer.
struct DialogScript {
    bool canceled = true;
    QString importPath, outputPath;
    int shown = 0;
    // The file the command proposed as the database, the one in front.
    QString proposed;
};

class ImportDialogDouble final : public IImportDialog {
public:
    explicit ImportDialogDouble(DialogScript& script) : m_script(script) {}
    void ProposeDatabase(const QString& path) override { m_script.proposed = path; }
    void Show() override { ++m_script.shown; }
    bool Canceled() const override { return m_script.canceled; }
    QString ImportPath() const override { return m_script.importPath; }
    QString OutputPath() const override { return m_script.outputPath; }

private:
    DialogScript& m_script;
};

class RecordingCursor final : public Automation::IBusyCursor {
public:
    void SetBusy(bool busy) override { m_busy = busy; }
    bool m_busy = false;
};

// Receives what the program hands the desktop to open.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void openUrl(const QUrl& url) { opened << url; }
};

class FileCommandsFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        m_savedCurrent = QDir::currentPath();
        ScriptedChooser::Answers().clear();
        ScriptedChooser::Asked().clear();
        SetFileChooser(std::make_unique<ScriptedChooser>());
        RegisterWizard(NewFileWizards::Kind::Competition, m_competitionWizard);
        RegisterWizard(NewFileWizards::Kind::Catalog, m_catalogWizard);
        RegisterDialog(ImportDialogs::Kind::Database, m_databaseDialog);
        RegisterDialog(ImportDialogs::Kind::Pilot, m_pilotDialog);
        RegisterDialog(ImportDialogs::Kind::Turnpoint, m_turnpointDialog);
        Commands::RegisterFileCommands();
        WindowFixture::SetUp();
        // The conversion's scratch file is written in the working folder, the application folder.
        QDir::setCurrent(m_app);
        m_context->TemplatesFolder = QStringLiteral(VX_APP_DIR "/Templates");
        m_context->ImportLogPath = m_app + QStringLiteral("/Import.log");
        modMain::SetAppBusyCursor(&m_cursor);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_desktop, "openUrl");
        // The stand-in catches what the desktop service is asked, whatever opener the machine has.
        modTools::SetDocumentOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    }

    void TearDown() override
    {
        for (QTimer* timer : m_answerTimers)
            delete timer;
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        modTools::SetDocumentOpener({});
        WindowFixture::TearDown();
        modMain::SetAppBusyCursor(nullptr);
        for (const char* name : {"mnuFileExportDB", "mnuFileExportTask", "mnuFileExportTaskResult",
                                 "mnuFileImportTaskResult"})
            CompetitionMDIForm::RegisterCommand(QString::fromLatin1(name), nullptr);
        for (const char* name : {"mnuFileNew", "mnuFileImport", "mnuFileImportPilot", "mnuFileImportTurnpoint"})
            MainForm::RegisterCommand(QString::fromLatin1(name), nullptr);
        for (auto kind : {NewFileWizards::Kind::Competition, NewFileWizards::Kind::Catalog})
            NewFileWizards::Registry::Register(kind, nullptr);
        for (auto kind : {ImportDialogs::Kind::Database, ImportDialogs::Kind::Pilot, ImportDialogs::Kind::Turnpoint})
            ImportDialogs::Registry::Register(kind, nullptr);
        QDir::setCurrent(m_savedCurrent);
    }

    static void RegisterWizard(NewFileWizards::Kind kind, WizardScript& script)
    {
        NewFileWizards::Registry::Register(kind, [kind, &script] { return std::make_unique<WizardDouble>(kind, script); });
    }
    static void RegisterDialog(ImportDialogs::Kind kind, DialogScript& script)
    {
        ImportDialogs::Registry::Register(kind, [&script](QWidget*) { return std::make_unique<ImportDialogDouble>(script); });
    }

    // The commands registered anew and a new frame loaded on them, as a start of the program
    // with other wizards and dialogs installed does.
    void Restart()
    {
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Commands::RegisterFileCommands();
        m_frame = std::make_unique<MainForm>();
        m_frame->show();
    }

    // Acts on the modal dialog of the class once it is shown (the polling stops then).
    template <typename Dialog>
    void WhenShown(std::function<void(Dialog&)> act)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                timer->stop();
                act(*dialog);
            }
        });
        timer->start();
        m_answerTimers << timer;
    }

    // Records the status lines of the progress windows shown while the watch is on, each with
    // "+Cancel" when the window offered its Cancel button. The windows let events through at
    // every step of a run, so the watch sees each phase.
    void WatchProgress()
    {
        auto* timer = new QTimer;
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<ProgressForm*>(widget);
                if (!form || !form->isVisible())
                    continue;
                auto* cancel = form->findChild<QWidget*>(QStringLiteral("cmdCancel"));
                const QString seen = form->StatusText() + (cancel && cancel->isVisible() ? "+Cancel" : "");
                if (m_progressSeen.isEmpty() || m_progressSeen.last() != seen)
                    m_progressSeen << seen;
            }
        });
        timer->start();
        m_answerTimers << timer;
    }

    // The messages shown since SetUp that begin like the English text of the key: a message's
    // text up to its first parameter.
    QStringList MessagesOf(const char* key) const
    {
        const QString text = modMain::AppLanguage->LoadString(QStringLiteral("Messages"), QString::fromLatin1(key));
        EXPECT_NE(text, "?") << "no English text for " << key;
        const QString head = text.left(text.indexOf(QLatin1String("%s")));
        QStringList found;
        for (const QString& message : TestProgram::Messages()) {
            if (message.startsWith(head))
                found << message;
        }
        return found;
    }

    static int OpenProgressWindows()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<ProgressForm*>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    }

    static QByteArray Bytes(const QString& path) { return Contents(path); }
    static void WriteText(const QString& path, const QByteArray& text) { Put(path, text); }

    static int Count(const QString& path, const char* table)
    {
        return Automation::CLng(Read(path, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)));
    }

    // Adds a pilot to a closed file.
    static void AddPilot(const QString& path, const QString& first, const QString& last, int number)
    {
        Change(path, QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName, pilNumber) VALUES (?1, ?2, ?3)"),
               {Automation::Variant(first), Automation::Variant(last), Automation::Variant(number)});
    }

    WizardScript m_competitionWizard, m_catalogWizard;
    DialogScript m_databaseDialog, m_pilotDialog, m_turnpointDialog;
    RecordingCursor m_cursor;
    DesktopCatcher m_desktop;
    QList<QTimer*> m_answerTimers;
    QStringList m_progressSeen;
    QString m_savedCurrent;
};
