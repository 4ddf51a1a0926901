// Every command of the main window's and the competition window's menus and toolbars, and the
// keys F5, F6, Ctrl+V and Del, on a competition file this user can read but not write: as root on
// a file made read-only (0444), and as an ordinary user on a file in a folder he cannot write.
// Each gives a list, a window or one plain message, never the error box, and the file's bytes
// stay as they were. The tasks are marked for scoring, so every list of results is scored anew.
#include "ReportRunSetUp.h"
#include "WindowFixture.h"

#include "ChildProcess.h"
#include "TestFiles.h"

#include <RegisterCommands.h>
#include <ScoringFolder.h>
#include <RegisterWizards.h>

#include <ChosenFile.h>
#include <CRecordForm.h>
#include <CompetitionForm.h>
#include <FileChooser.h>
#include <RegisterForms.h>
#include <RegisterResultForms.h>
#include <ReportOutputForm.h>
#include <ScoringForm.h>
#include <SelectTaskForm.h>
#include <TaskForm.h>
#include <TaskTurnpointForm.h>

#include <CIntelliListView.h>
#include <CReportMain.h>
#include <FormulaPlugins.h>
#include <KitTestSupport.h>
#include <ReportKit/KitWindows.h>
#include <ScratchFormulaFolder.h>
#include <modLLTools.h>
#include <modToolsGui.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWhatsThis>

#include <functional>

#include <signal.h>
#include <sys/stat.h>
#include <utime.h>
#include <unistd.h>

namespace {

// The message box: every message kept, the unhandled-error box by its text, answered "go on".
class Box final : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        (prompt.contains(QLatin1String("Error Stack:")) ? errorBoxes : shown) << prompt;
        return Automation::vbNo;
    }
    QStringList shown;
    QStringList errorBoxes;
};

// Answers every modal window a command opens as a director would to get the command's result:
// the scoring and task dialogs with the first task and the preview, the output dialog with the
// preview; a record form is given OK once (its save is what a read-only file refuses) and then
// Cancel; any other window is closed. A row's script answers first where it wants to change
// something in a window before that (true: it answered).
class ModalAnswers {
public:
    using Script = std::function<bool(QWidget* modal)>;
    explicit ModalAnswers(Script script) : m_script(std::move(script))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    QStringList seen;

private:
    static void Click(QWidget* dialog, const char* name)
    {
        if (auto* button = dialog->findChild<QPushButton*>(QLatin1String(name)); button && button->isEnabled())
            button->click();
    }
    static void FirstTask(QWidget* dialog)
    {
        if (auto* tasks = dialog->findChild<QTreeWidget*>(QStringLiteral("lvwScoreTasks")); tasks && tasks->topLevelItemCount())
            tasks->setCurrentItem(tasks->topLevelItem(0));
        if (auto* output = dialog->findChild<QComboBox*>(QStringLiteral("cboOutputTo")))
            output->setCurrentIndex(0);
    }
    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_busy)
            return;
        m_busy = true;
        const QString name = QString::fromLatin1(modal->metaObject()->className());
        const bool first = !m_answered.contains(modal);
        if (first) {
            m_answered << modal;
            seen << name;
        }
        if (m_script && m_script(modal)) {
        } else if (qobject_cast<ScoringForm*>(modal) || qobject_cast<SelectTaskForm*>(modal)) {
            FirstTask(modal);
            Click(modal, "cmdOK");
        } else if (qobject_cast<ReportOutputForm*>(modal)) {
            if (auto* target = modal->findChild<QComboBox*>(QStringLiteral("cboOutputTarget")); target && target->isEnabled())
                target->setCurrentIndex(ReportOutputForm::TargetPreview);
            Click(modal, "cmdOK");
        } else if (qobject_cast<CRecordForm*>(modal) && first) {
            Click(modal, "cmdOK");
        } else if (qobject_cast<CRecordForm*>(modal)) {
            Click(modal, "cmdCancel");
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        m_busy = false;
    }

    Script m_script;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_answered;
    bool m_busy = false;
};

class ReadOnlyFileTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (!ReportRunSetUp::UseShippedScoringAndReports(*m_context, m_app, m_reports, m_windows))
            GTEST_SKIP() << "no GAP module in " VX_APP_DIR;
        // The other formulas, for the competition form to change to.
        for (const std::shared_ptr<IVXFormula>& formula : ReportRunSetUp::LoadedFormulas()) {
            if (formula->FormulaID() != 1)
                m_context->Formulas.Add(formula, QString::number(formula->FormulaID()));
        }
        m_context->OutputFolder = m_app + QStringLiteral("/Output");
        modMain::SetAppMessageBox(&m_box);
        modTools::SetDocumentOpener([this](const QUrl& url) {
            m_opened << url.toLocalFile();
            return true;
        });
        // The wizards first: the New command is registered only where there is one.
        static const bool wizards = [] {
            Wizards::RegisterWizards();
            return true;
        }();
        (void)wizards;
        Commands::RegisterCommands();
        Forms::RegisterTopicForms();
        ResultWindows::RegisterTopicForms();
        // The frame takes the commands of the later parts when it is made, as at start-up.
        m_frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_frame = std::make_unique<MainForm>();
        m_frame->resize(1000, 700);
        m_frame->show();
    }

    void TearDown() override
    {
        modTools::SetDocumentOpener({});
        modLLTools::SetKitWindows(nullptr);
        modMain::SetAppMessageBox(nullptr);
        SetFileChooser(nullptr);
        WindowFixture::TearDown();
    }

    // The competition the table runs on: four pilots, two tasks marked for scoring with their
    // results. A second file holds a pilot to paste and drag.
    QString NewLeague(const QString& name)
    {
        const QString path = NewCompetition(name);
        ReportRunSetUp::AddLeague(path);
        // A turnpoint for the course of a task.
        Change(path, "UPDATE tblTask SET tasPositionType = 'GEO'");
        Change(path, "INSERT INTO tblTurnpoint (trnPk, trnID, trnName, trnPositionType, trnPositionLatitudeDecimal, "
                     "trnPositionLatitudeDirection, trnPositionLongitudeDecimal, trnPositionLongitudeDirection, "
                     "trnPositionAltitude) VALUES (1, 'T01', 'Top', 'GEO', 46.0, 'N', 8.0, 'E', 1000)");
        return path;
    }

    // The text a message of the key starts with, before its first parameter.
    static QString Opening(const char* key)
    {
        return modMain::AppLanguage->BuildMessage(QLatin1String(key), QStringLiteral("@"), QStringLiteral("@"))
            .section(QLatin1Char('@'), 0, 0);
    }

    // What a command gave: "list" (a preview), "message <key>", "window <classes>", "help", or
    // "nothing".
    QString Outcome(int previewsBefore, const QStringList& windows, int helpBefore) const
    {
        if (m_windows->previews > previewsBefore)
            return QStringLiteral("list");
        if (!m_box.shown.isEmpty()) {
            for (const char* key : {"MessageNothingChanged", "MessageRecordNotSaved", "MessageImportTargetReadOnly",
                                    "MessageCompressRefused", "MessageFileReadOnly", "MessageListNotScored",
                                    "MessageCompetitionAlreadyOpen"}) {
                if (m_box.shown.first().startsWith(Opening(key)))
                    return QStringLiteral("message ") + QLatin1String(key);
            }
            if (m_box.shown.first().startsWith(QLatin1String("The layout could not be saved as ")))
                return QStringLiteral("message layout not saved");
            // The test's application folder has no help file, which the help commands say plainly.
            if (m_box.shown.first().startsWith(QLatin1String("The help file ")))
                return QStringLiteral("message no help file");
            return QStringLiteral("message: ") + m_box.shown.first();
        }
        if (!windows.isEmpty())
            return QStringLiteral("window ") + windows.join(QLatin1Char(','));
        if (TestProgram::HelpShown().size() > helpBefore)
            return QStringLiteral("help");
        return QStringLiteral("nothing");
    }

    // Runs every command on the window's file, which this user cannot write.
    void RunTable(const QString& path, const QString& other)
    {
        CompetitionMDIForm* source = Open(other);
        ASSERT_NE(source, nullptr);
        m_box.shown.clear();
        CompetitionMDIForm* window = Open(path);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(m_box.shown.size(), 1);
        EXPECT_TRUE(m_box.shown.first().startsWith(Opening("MessageFileReadOnly"))) << m_box.shown.first().toStdString();
        const QByteArray bytes = Contents(path);
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        const auto activate = [&] { Frame().Workspace()->setActiveSubWindow(sub); QTest::qWait(5); };
        // A topic's list with its first record selected: the pilots', the tasks'.
        const auto firstOf = [&](const char* topic) {
            return [&, topic] {
                activate();
                window->SelectNode(QLatin1String(topic), true);
                QTreeWidget* list = window->TopicListView(QLatin1String(topic))->ListView();
                list->setCurrentItem(list->topLevelItem(0));
                list->topLevelItem(0)->setSelected(true);
            };
        };
        const auto pilots = firstOf("Pilot");
        const auto tasks = firstOf("Task");
        const auto node = [&](const char* key) {
            return [&, key] {
                activate();
                window->SelectNode(QLatin1String(key), true);
            };
        };
        // A pilot of the other file on the clipboard, as its Copy puts it there.
        const auto copied = [&] {
            Frame().Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(source->parentWidget()));
            source->SelectNode(QStringLiteral("Pilot"), true);
            QTreeWidget* list = source->TopicListView(QStringLiteral("Pilot"))->ListView();
            list->topLevelItem(0)->setSelected(true);
            Item("mnuEditCopy")->trigger();
            pilots();
        };
        const auto item = [this](const char* name) { return [this, name] { Item(QLatin1String(name))->trigger(); }; };
        const auto button = [this](const char* key) {
            return [this, key] {
                QAction* action = Frame().ToolbarButton(QLatin1String(key));
                ASSERT_TRUE(action) << key;
                action->trigger();
            };
        };
        const auto key = [this](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            return [this, code, modifiers] {
                // A shortcut reaches only the active window.
                QApplication::setActiveWindow(m_frame.get());
                QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : m_frame.get();
                QTest::keyClick(focus, Qt::Key(code), modifiers);
            };
        };
        const QString exported = m_app + QStringLiteral("/exported.xml");
        const QString missingDocument = m_app + QStringLiteral("/no-such-results.xml");
        struct Row {
            const char* name;
            std::function<void()> before;
            std::function<void()> command;
            QString chosenFile;
            QString outcome;
            ModalAnswers::Script script = {};
            // For a row with a script: whether it went through all the windows it means to.
            std::function<bool()> answeredAll = {};
        };
        // The competition form's formula parameters changed, and with another formula installed
        // the formula too: OK marks every task for scoring besides saving the record.
        const auto changedFormula = [](bool otherFormula) {
            return [otherFormula](QWidget* modal) {
                auto* form = qobject_cast<CompetitionForm*>(modal);
                auto* settings = modal->findChild<QLineEdit*>(QStringLiteral("txtFormulaSettings"));
                if (!form || !settings || settings->text().endsWith(QLatin1String(";9")))
                    return false;
                if (auto* formula = modal->findChild<QComboBox*>(QStringLiteral("cboFormula"));
                    otherFormula && formula->count() > 1)
                    formula->setCurrentIndex(formula->currentIndex() == 0 ? 1 : 0);
                settings->setText(settings->text() + QStringLiteral(";9"));
                return false;
            };
        };
        // The task form: scored by its course now, a turnpoint added through the task turnpoint
        // form, then OK, which writes the course and the tasks' marks besides the record.
        int courseStep = 0;
        const ModalAnswers::Script addedTurnpoint = [&courseStep](QWidget* modal) {
            if (qobject_cast<TaskForm*>(modal)) {
                switch (courseStep) {
                case 0: {
                    courseStep = 1;
                    modal->findChild<QComboBox*>(QStringLiteral("cboScoring"))->setCurrentIndex(0);
                    // The editor is modal: it is answered at a later tick, not inside this one.
                    auto* add = modal->findChild<QPushButton*>(QStringLiteral("cmdAddTurnpoint"));
                    QTimer::singleShot(0, add, &QPushButton::click);
                    return true;
                }
                case 1:
                    return true;
                case 2:
                    courseStep = 3;
                    modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                    return true;
                default:
                    return false;
                }
            }
            if (qobject_cast<TaskTurnpointForm*>(modal) && courseStep == 1) {
                courseStep = 2;
                auto* turnpoint = modal->findChild<QComboBox*>(QStringLiteral("cboID"));
                if (turnpoint->count() > 0)
                    turnpoint->setCurrentIndex(0);
                modal->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                return true;
            }
            return false;
        };
        // The layout designer of Tools > Report Designer, on copies of the shipped layouts and of
        // the template (nothing of the build's folder is written), the layouts write-protected
        // or not: its Save writes the layout or says plainly why it cannot, and the designer
        // closes again.
        int designStep = 0;
        const ModalAnswers::Script savedLayout = [&designStep, this](QWidget* modal) {
            if (modal->objectName() == QLatin1String("LayoutDesigner")) {
                auto* status = modal->findChild<QLabel*>(QStringLiteral("lblStatus"));
                if (designStep == 0) {
                    designStep = 1;
                    // Its message is modal too: answered at a later tick.
                    QTimer::singleShot(0, modal->findChild<QPushButton*>(QStringLiteral("cmdSave")), &QPushButton::click);
                } else if (designStep == 1 && status && status->text().startsWith(QLatin1String("Saved as"))) {
                    designStep = 2;
                } else if (designStep == 2) {
                    designStep = 3;
                    modal->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
                }
                return true;
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && designStep == 1) {
                m_box.shown << box->text();
                designStep = 2;
                box->accept();
                return true;
            }
            return false;
        };
        const auto design = [&, this](bool writeProtected) {
            return [&, this, writeProtected] {
                const QString folder = m_app + (writeProtected ? QStringLiteral("/protected") : QStringLiteral("/layouts"));
                QDir().mkpath(folder);
                // A saved layout replaces its file: a new file under the name.
                const auto identity = [](const QString& path) {
                    struct stat status {};
                    ::stat(QFile::encodeName(path).constData(), &status);
                    return QByteArray::number(qulonglong(status.st_ino)) + ':' + Contents(path);
                };
                QHash<QString, QByteArray> before;
                for (const QString& name : QDir(QStringLiteral(VX_APP_DIR "/Reports")).entryList(QDir::Files)) {
                    const QString copy = folder + QLatin1Char('/') + name;
                    if (!QFile::exists(copy)) {
                        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/Reports/") + name, copy));
                    }
                    if (writeProtected)
                        ::chmod(QFile::encodeName(copy).constData(), 0444);
                    before.insert(copy, identity(copy));
                }
                const QString templ = m_app + QStringLiteral("/Template.mdb");
                if (!QFile::exists(templ)) {
                    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/Templates/Template.mdb"), templ));
                }
                const QString reports = modMain::ReportsFolder;
                const QString templateBefore = modMain::TemplateDatabasePath;
                m_context->ReportsFolder = folder;
                m_context->TemplateDatabasePath = templ;
                modLLTools::SetKitWindows(ReportKit::DefaultWindows());
                designStep = 0;
                Frame().mnuReportDesign(1)->trigger();
                modLLTools::SetKitWindows(m_windows);
                m_context->ReportsFolder = reports;
                m_context->TemplateDatabasePath = templateBefore;
                EXPECT_EQ(designStep, 3) << "the designer did not save and close";
                int written = 0;
                for (auto it = before.cbegin(); it != before.cend(); ++it)
                    written += identity(it.key()) == it.value() ? 0 : 1;
                EXPECT_EQ(written, writeProtected ? 0 : 1) << "layouts written";
            };
        };
        // The SAHPA settings of the competition form, reached by choosing that formula: "Create
        // avapk.csv" made from this very file, its window closed again, then Cancel on both.
        int makerStep = 0;
        const ModalAnswers::Script madeCrossReference = [&makerStep, &path](QWidget* modal) {
            const auto later = [](QWidget* window, const char* button) {
                QTimer::singleShot(0, window->findChild<QPushButton*>(QLatin1String(button)), &QPushButton::click);
            };
            auto* maker = modal->findChild<QPushButton*>(QStringLiteral("cravapk"));
            if (qobject_cast<CompetitionForm*>(modal)) {
                if (makerStep == 0) {
                    auto* formula = modal->findChild<QComboBox*>(QStringLiteral("cboFormula"));
                    const int sahpa = formula->findText(QStringLiteral("SAHPA"), Qt::MatchContains);
                    if (sahpa < 0)
                        return false;
                    makerStep = 1;
                    formula->setCurrentIndex(sahpa);
                    later(modal, "cmdFormulaSettings");
                } else if (makerStep == 4) {
                    makerStep = 5;
                    modal->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                }
                return makerStep != 0;
            }
            if (maker && makerStep == 1) {
                makerStep = 2;
                QTimer::singleShot(0, maker, &QPushButton::click);
                return true;
            }
            if (auto* chooser = qobject_cast<QFileDialog*>(modal); chooser && makerStep == 2) {
                makerStep = 3;
                chooser->selectFile(path);
                static_cast<QDialog*>(chooser)->accept();
                return true;
            }
            if (maker && makerStep == 3) {
                makerStep = 4;
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->objectName() == QLatin1String("mkavaPk") && top->isVisible())
                        top->close();
                qobject_cast<QDialog*>(modal)->reject();
                return true;
            }
            return false;
        };
        // Any change of the task's record.
        const ModalAnswers::Script renamedTask = [](QWidget* modal) {
            if (auto* name = qobject_cast<TaskForm*>(modal) ? modal->findChild<QLineEdit*>(QStringLiteral("txtName")) : nullptr;
                name && !name->text().endsWith(QLatin1String(" changed")))
                name->setText(name->text() + QStringLiteral(" changed"));
            return false;
        };
        const std::function<void()> none = [] {};
        const QString refused = QStringLiteral("message MessageNothingChanged");
        // The test's application folder has no help file: the help commands say so plainly.
        const QString kHelp = QStringLiteral("message no help file");
        std::vector<Row> rows = {
            {"File > New", none, item("mnuFileNew"), {}, "window FileNewForm"},
            {"File > Open, the file itself", none, item("mnuFileOpen"), path, "message MessageCompetitionAlreadyOpen"},
            {"File > Compress", none, item("mnuFileCompress"), {}, "message MessageCompressRefused"},
            {"File > Import (conversion)", none, item("mnuFileImport"), missingDocument, "window ImportForm"},
            {"File > Import Pilots", none, item("mnuFileImportPilot"), missingDocument, "window ImportPilotForm"},
            {"File > Import Turnpoints", none, item("mnuFileImportTurnpoint"), missingDocument, "window ImportTurnpointForm"},
            {"File > Export Database", none, item("mnuFileExportDB"), exported, "nothing"},
            {"File > Import Task Results", none, item("mnuFileImportTaskResult"), missingDocument,
             "message MessageImportTargetReadOnly"},
            {"File > Export Task", none, item("mnuFileExportTask"), exported, "window SelectTaskForm"},
            {"File > Export Task Results", none, item("mnuFileExportTaskResult"), exported, "window SelectTaskForm"},
            {"File > Properties, nothing changed", none, item("mnuFileProperties"), {}, "window CompetitionForm"},
            {"File > Properties, the formula's parameters changed", none, item("mnuFileProperties"), {},
             "message MessageRecordNotSaved", changedFormula(false)},
            {"File > Properties, another formula and its parameters", none, item("mnuFileProperties"), {},
             "message MessageRecordNotSaved", changedFormula(true)},
            {"File > Properties, SAHPA settings: Create avapk.csv from this file", none, item("mnuFileProperties"), {},
             "window CompetitionForm,QDialog,QFileDialog", madeCrossReference, [&] { return makerStep == 5; }},
            {"Edit > Properties, a task renamed", tasks, item("mnuEditProperties"), {}, "message MessageRecordNotSaved",
             renamedTask},
            {"Edit > Properties, a task given a turnpoint", tasks, item("mnuEditProperties"), {},
             "message MessageRecordNotSaved", addedTurnpoint, [&] { return courseStep == 3; }},
            {"Edit > Add, pilots", pilots, item("mnuEditAdd"), {}, refused},
            {"Edit > Add, tasks", node("Task"), item("mnuEditAdd"), {}, refused},
            {"Edit > Delete, a pilot", pilots, item("mnuEditDelete"), {}, refused},
            {"Del, a pilot", pilots, key(Qt::Key_Delete), {}, refused},
            {"Edit > Copy, a pilot", pilots, item("mnuEditCopy"), {}, "nothing"},
            {"Edit > Paste, a pilot of another file", copied, item("mnuEditPaste"), {}, refused},
            {"Ctrl+V, a pilot of another file", copied, key(Qt::Key_V, Qt::ControlModifier), {}, refused},
            {"drag, a pilot of another file",
             pilots,
             [&] {
                 std::unique_ptr<QMimeData> data(source->TopicListView(QStringLiteral("Pilot"))->DragData());
                 window->TopicListView(QStringLiteral("Pilot"))->Drop(data.get());
             },
             {}, refused},
            {"Edit > Properties, a pilot, nothing changed", pilots, item("mnuEditProperties"), {}, "window PilotForm"},
            {"Edit > Properties, the competition, nothing changed", node("Competition"), item("mnuEditProperties"), {},
             "window CompetitionForm"},
            {"Edit > Score Task", none, item("mnuEditScoreTask"), {}, "list"},
            {"F5", none, key(Qt::Key_F5), {}, "list"},
            {"Edit > Score Competition", none, item("mnuEditScoreCompetition"), {}, "list"},
            {"F6", none, key(Qt::Key_F6), {}, "list"},
            {"toolbar: New", none, button("mnuFileNew"), {}, "window FileNewForm"},
            {"toolbar: Open", none, button("mnuFileOpen"), path, "message MessageCompetitionAlreadyOpen"},
            {"toolbar: Properties, nothing changed", none, button("mnuFileProperties"), {}, "window CompetitionForm"},
            {"toolbar: Score Task", none, button("mnuEditScoreTask"), {}, "list"},
            {"toolbar: Score Competition", none, button("mnuEditScoreCompetition"), {}, "list"},
            {"toolbar: Tile Horizontal", none, button("mnuWindowTileHorizontal"), {}, "nothing"},
            {"toolbar: Tile Vertical", none, button("mnuWindowTileVertical"), {}, "nothing"},
            {"toolbar: Cascade", none, button("mnuWindowCascade"), {}, "nothing"},
            {"Tools > Options", none, item("mnuToolsOptions"), {}, "window OptionsForm"},
            {"Tools > Report Designer, the layout saved", none, design(false), {}, "window ReportKit::LayoutDesigner", savedLayout},
            {"Tools > Report Designer, the layout write-protected", none, design(true), {},
             "message layout not saved", savedLayout},
            {"Tools > Report Viewer", none, item("mnuToolsReportViewer"), {}, "nothing"},
            {"Window > Cascade", none, item("mnuWindowCascade"), {}, "nothing"},
            {"Window > Tile Horizontal", none, item("mnuWindowTileHorizontal"), {}, "nothing"},
            {"Window > Tile Vertical", none, item("mnuWindowTileVertical"), {}, "nothing"},
            {"Window > Arrange Icons", none, item("mnuWindowArrangeIcons"), {}, "nothing"},
            {"Help > Contents", none, item("mnuHelpContents"), {}, kHelp},
            {"Help > Index", none, item("mnuHelpIndex"), {}, kHelp},
            {"Help > Search", none, item("mnuHelpSearch"), {}, kHelp},
            {"Help > What's New", none, item("mnuHelpWhatsNew"), {}, "help"},
            {"Help > Support", none, item("mnuHelpSupport"), {}, "help"},
            {"Help > Using Help", none, item("mnuHelpOnHelp"), {}, kHelp},
            {"Help > What's This", none, item("mnuHelpWhatsThis"), {}, "nothing"},
            {"toolbar: What's This", none, button("mnuHelpWhatsThis"), {}, "nothing"},
            {"Help > About", none, item("mnuHelpAbout"), {}, "window AboutForm"},
            {"competition panel: Properties", node("Competition"),
             [&] { window->findChild<QPushButton*>(QStringLiteral("cmdCompetitionProperties"))->click(); }, {},
             "window CompetitionForm"},
            {"competition panel: Help", node("Competition"),
             [&] { window->findChild<QPushButton*>(QStringLiteral("cmdCompetitionHelp"))->click(); }, {}, "help"},
        };
        // Every entry of the Reports menu the window filled: lists of the file, scored anew.
        activate();
        for (int i = 1; i <= 50; ++i) {
            QAction* entry = Item(QStringLiteral("mnuReport_%1").arg(i));
            if (!entry || !entry->isVisible() || entry->isSeparator() || entry->text().trimmed() == QLatin1String("-"))
                continue;
            m_reportNames << QStringLiteral("Reports > ") + entry->text();
            rows.push_back({nullptr, none, [entry] { entry->trigger(); }, {}, "list"});
        }
        qsizetype reportIndex = 0;
        for (const Row& row : rows) {
            const std::string name = row.name ? row.name : m_reportNames.at(reportIndex++).toStdString();
            SCOPED_TRACE(name);
            activate();
            row.before();
            SetFileChooser(std::make_unique<ChosenFile>(row.chosenFile.isEmpty() ? missingDocument : row.chosenFile));
            m_box.shown.clear();
            m_box.errorBoxes.clear();
            const int previews = m_windows->previews;
            const int help = TestProgram::HelpShown().size();
            const int ends = TestProgram::EndRequests();
            QStringList windows;
            courseStep = 0;
            makerStep = 0;
            {
                ModalAnswers answers(row.script);
                activate();
                row.command();
                QTest::qWait(5);
                windows = answers.seen;
            }
            if (QWhatsThis::inWhatsThisMode())
                QWhatsThis::leaveWhatsThisMode();
            EXPECT_TRUE(m_box.errorBoxes.isEmpty()) << m_box.errorBoxes.join(" | ").toStdString();
            if (row.answeredAll) {
                EXPECT_TRUE(row.answeredAll()) << "the row did not reach all its windows: " << windows.join(',').toStdString();
            }
            EXPECT_EQ(TestProgram::EndRequests(), ends);
            EXPECT_LE(m_box.shown.size(), 1) << m_box.shown.join(" | ").toStdString();
            EXPECT_EQ(Outcome(previews, windows, help).toStdString(), row.outcome.toStdString())
                << m_box.shown.join(" | ").toStdString();
            ASSERT_EQ(Frame().OpenWindowCount(), 2) << "the window closed";
            EXPECT_TRUE(Contents(path) == bytes) << "the file was written";
        }
        // The last command: the window closes, the file as it was.
        activate();
        m_box.shown.clear();
        Item("mnuFileClose")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frame().OpenWindowCount(), 1);
        EXPECT_TRUE(m_box.shown.isEmpty()) << m_box.shown.join(" | ").toStdString();
        EXPECT_TRUE(m_box.errorBoxes.isEmpty());
        EXPECT_TRUE(Contents(path) == bytes) << "the file was written";
    }

    std::shared_ptr<CReportMain> m_reports;
    std::shared_ptr<KitTest::TestWindows> m_windows = std::make_shared<KitTest::TestWindows>();
    Box m_box;
    QStringList m_opened;
    QStringList m_reportNames;
};

// As root, whom the system lets write any file, on a file made read-only.
TEST_F(ReadOnlyFileTest, EveryCommandOnAWriteProtectedFileGivesItsListAWindowOrAPlainMessage)
{
    const QString path = NewLeague(QStringLiteral("league.mdb"));
    const QString other = NewLeague(QStringLiteral("other.mdb"));
    Change(other, "UPDATE tblPilot SET pilLastName = 'Other ' || pilLastName");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    RunTable(path, other);
}

// As an ordinary user on a file he may write in a folder he may not (a league folder of another
// user): as root the table runs in a copy of this test program as another user.
TEST_F(ReadOnlyFileTest, EveryCommandOnAFileInAFolderThisUserCannotWriteGivesItsListAWindowOrAPlainMessage)
{
    SKIP_WITHOUT_OTHER_USER(uid, gid);
    QTemporaryDir club;
    ASSERT_EQ(::chmod(QFile::encodeName(club.path()).constData(), 0755), 0);
    const QString folder = club.path() + "/shelf";
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + "/league.mdb";
    ASSERT_TRUE(QFile::copy(NewLeague(QStringLiteral("league.mdb")), path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QByteArray before = Contents(path);
    if (::geteuid() == 0) {
        if (const std::string why = OtherUserCannotRunThisProgram(); !why.empty()) {
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            GTEST_SKIP() << why;
        }
        const int answer = RunTestAsOtherUser("ReadOnlyFileTest.DISABLED_LeagueFileAsAnotherUser", "VX_LEAGUE_FILE",
                                              QFile::encodeName(path).toStdString(), 300);
        EXPECT_EQ(answer, 0) << "the table as user " << uid << " failed (its output is above)";
    } else {
        const QString other = NewLeague(QStringLiteral("other.mdb"));
        RunTable(path, other);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"league.mdb"});
}

// The table above, in the copy of this program that runs it as another user.
TEST_F(ReadOnlyFileTest, DISABLED_LeagueFileAsAnotherUser)
{
    const QString path = qEnvironmentVariable("VX_LEAGUE_FILE");
    if (path.isEmpty())
        GTEST_SKIP() << "run by EveryCommandOnAFileInAFolderThisUserCannotWriteGivesItsListAWindowOrAPlainMessage";
    RunTable(path, NewLeague(QStringLiteral("other.mdb")));
}

// The folders a list of such a file is scored in: one left by a run killed while it scored goes at
// the next start; one a running copy holds, one just made, and whatever else stands in the
// temporary folder under a like name (a link, a file, a folder of another name) stays.
TEST(ScoringFolderLeftovers, OnlyAFolderNoLivingProcessHoldsIsRemoved)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto restore = qScopeGuard([&] {
        if (savedTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp);
    });
    const QDir folder(temp.path());
    const auto made = [&folder](const QStringList& before) {
        QStringList now = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        for (const QString& name : before)
            now.removeAll(name);
        return now;
    };
    const auto age = [&folder](const QString& name) {
        const utimbuf old{::time(nullptr) - 600, ::time(nullptr) - 600};
        ::utime(QFile::encodeName(folder.filePath(name)).constData(), &old);
    };

    // A run killed while it scored: its folder and the copy in it outlive it.
    EXPECT_EQ(InChild(
                  [] {
                      auto* held = new Commands::ScoringFolder;
                      QFile copy(held->filePath(QStringLiteral("league.mdb")));
                      if (!held->isValid() || !copy.open(QIODevice::WriteOnly))
                          return 1;
                      copy.write("a copy of the file");
                      copy.close();
                      ::raise(SIGKILL);
                      return 2;
                  },
                  20),
              1000 + SIGKILL);
    const QStringList killed = made({});
    ASSERT_EQ(killed.size(), 1);
    age(killed[0]);

    Commands::ScoringFolder running;
    ASSERT_TRUE(running.isValid());
    const QString runningName = QFileInfo(running.path()).fileName();
    age(runningName);
    ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("vexal-scoring-Fresh1"))));
    const QStringList others = {QStringLiteral("vexal-scoring-Link01"), QStringLiteral("vexal-scoring-File01"),
                                QStringLiteral("vexal-scoring-mine-of-2026")};
    ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("vexal-scoring-mine-of-2026"))));
    ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("target"))));
    Put(folder.filePath(QStringLiteral("target/results.mdb")), QByteArrayLiteral("a director's file"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("target")), folder.filePath(others[0])));
    Put(folder.filePath(others[1]), QByteArrayLiteral("a file"));
    for (const QString& name : others)
        age(name);

    EXPECT_EQ(Commands::ScoringFolder::RemoveLeftovers(), 1);
    QStringList expected = QStringList{runningName, QStringLiteral("vexal-scoring-Fresh1"), QStringLiteral("target")}
                           + others;
    expected.sort();
    QStringList left = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Contents(folder.filePath(QStringLiteral("target/results.mdb"))), QByteArrayLiteral("a director's file"));
    EXPECT_TRUE(QFileInfo::exists(running.path()));
}

} // namespace
