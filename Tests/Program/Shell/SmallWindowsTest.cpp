// The shared small windows on real widgets: the progress window's bar, range and Cancel, the
// event gate of a run (a click on another window and a close of the main window are not
// delivered), the overwrite question and the optional question with their close boxes, and a
// record merge between two files made from the template, its questions answered by a timer.
#include "ShellDoubles.h"

#include "AskOverwriteForm.h"
#include "ProgramServices.h"
#include "ProgressForm.h"
#include "WaitForm.h"
#include "YesNoOptionalForm.h"

#include "CDatabase.h"
#include "FormControls.h"
#include "CRecordHandler.h"
#include "QStringPrinter.h"
#include "VBAssert.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The program's English texts and a settings file of the test's own.
class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_context->AppLanguage = std::make_shared<CLanguage>();
        QString base = QStringLiteral(VX_APP_DIR "/VXLang");
        m_context->AppLanguage->Init("Vexal ", "eng", base);
        m_context->AppSettings = std::make_shared<CSettings>();
        m_context->AppSettings->setPath(m_settings.path());
    }

    template <typename T>
    static T* Child(QWidget* window, const char* name)
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // A click as the window system delivers it: queued, handled when events are processed.
    static void PostClick(QWidget* widget)
    {
        const QPointF at = QRectF(widget->rect()).center();
        const QPointF global = widget->mapToGlobal(at);
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    }

    QTemporaryDir m_settings;
    modMain::ScopedProgramContext m_context;
    ShellDoubles doubles;
};

TEST_F(Windows, ProgressBarFollowsTheRangeAndStaysWithinItsEnds)
{
    ProgressForm form;
    struct Step {
        std::optional<double> low, high; // a range to set first; nothing: reset it
        bool reset;
        std::optional<double> percent;
        std::optional<QString> text;
        int bar;
        QString status;
    };
    const Step steps[] = {
        {{}, {}, false, 0, QString("Copying"), 0, "Copying"},
        {50, 100, false, 50, {}, 75, "Copying"},       // within the range
        {{}, {}, false, {}, QString("Scoring"), 75, "Scoring"}, // a text alone leaves the bar
        {{}, {}, true, 50, {}, 50, "Scoring"},         // after ResetRange the percent itself
        {{}, {}, false, 130, {}, 100, "Scoring"},      // an overshoot is clamped, not an error
        {{}, {}, false, -5, {}, 0, "Scoring"},
        {{}, {}, false, std::nan(""), {}, 0, "Scoring"},
    };
    for (const Step& step : steps) {
        if (step.low)
            form.SetRange(*step.low, *step.high);
        if (step.reset)
            form.ResetRange();
        form.SetInfo(step.percent, step.text);
        EXPECT_EQ(form.BarValue(), step.bar);
        EXPECT_EQ(form.StatusText(), step.status);
    }
    EXPECT_EQ(form.windowTitle(), "Working, please wait ...");
}

TEST_F(Windows, CancelClickedDuringARun)
{
    {
        ProgressForm form;
        form.show();
        form.SetRange(0, 50);
        form.SetInfo(10, QString("Scoring"));
        PostClick(Child<QPushButton>(&form, "cmdCancel")); // reaches the window inside SetInfo
        EXPECT_VB_ERROR(form.SetInfo(20), Automation::errCancelled);
        EXPECT_TRUE(form.CancelPressed());
        EXPECT_EQ(form.BarValue(), 10); // the bar was set before the error
        EXPECT_VB_ERROR(form.SetInfo(30), Automation::errCancelled); // and every later call
        EXPECT_VB_ERROR(form.SetInfo({}, QString("x")), Automation::errCancelled);
    }
    {
        ProgressForm form;
        form.show();
        form.setRaiseErrorIfCanceled(false);
        EXPECT_FALSE(form.CancelPressed());
        PostClick(Child<QPushButton>(&form, "cmdCancel"));
        form.SetInfo(40);
        EXPECT_TRUE(form.CancelPressed());
        form.SetInfo(50); // returns normally
        EXPECT_EQ(form.BarValue(), 50);
    }
    {
        ProgressForm form;
        form.setCancelEnabled(true); // any value hides the button
        form.show();
        EXPECT_FALSE(Child<QPushButton>(&form, "cmdCancel")->isVisible());
    }
}

// Counts the close requests that reach it; one reaching it would close the file of a run.
class CountingMainWindow : public QMainWindow {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        event->ignore();
    }
};

TEST_F(Windows, NoOtherWindowIsReachedDuringARun)
{
    CountingMainWindow main;
    main.show();
    QWidget other;
    auto* button = new QPushButton("Command", &other);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    other.show();

    // Without a run the same events arrive, so the test sees what the gate holds back.
    PostClick(button);
    QCoreApplication::postEvent(&main, new QCloseEvent);
    QCoreApplication::processEvents();
    ASSERT_EQ(clicks, 1);
    ASSERT_EQ(main.closeRequests, 1);

    ProgressForm progress;
    progress.show();
    WaitForm wait;
    wait.show();
    for (const std::function<void()>& step : std::initializer_list<std::function<void()>>{
             [&] { progress.SetInfo(10); }, [&] { wait.SetInfo("Compressing"); }}) {
        PostClick(button);
        QCoreApplication::postEvent(&main, new QCloseEvent);
        step();
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(main.closeRequests, 1);
    }
    // The events were dropped, not kept for later.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(main.closeRequests, 1);
    EXPECT_EQ(wait.findChild<QLabel*>("lblStatus")->text(), "Compressing");
}

// Every window that asks or tells something while a run stands open shows alone: the run
// windows are aside while it is open and back when it closes, whoever shows it (the program's
// message box, a plug-in's plain one, a file chooser, the program's own questions).
TEST_F(Windows, NoQuestionShowsBesideARunWindow)
{
    const struct {
        const char* what;
        std::function<void()> ask;
    } questions[] = {
        {"the program's message box", [] { CProgramMessageBox().MsgBox("Make it now?", Automation::vbYesNo); }},
        {"a plain message box", [] { QMessageBox::question(nullptr, "SAHPA", "Make it now?"); }},
        {"a file chooser", [] {
             QFileDialog chooser(nullptr, "Select a file");
             chooser.setOption(QFileDialog::DontUseNativeDialog);
             chooser.exec();
         }},
        {"the overwrite question", [] { AskOverwriteForm().exec(); }},
        {"the optional question", [] { YesNoOptionalForm().exec(); }},
    };
    for (const auto& question : questions) {
        SCOPED_TRACE(question.what);
        ProgressForm progress;
        progress.show();
        WaitForm wait;
        wait.show();
        QWidget* asked = nullptr;
        bool runWindowsShown = true;
        QTimer::singleShot(0, [&] {
            asked = QApplication::activeModalWidget();
            runWindowsShown = progress.isVisible() || wait.isVisible();
            if (asked)
                asked->close();
        });
        question.ask();
        EXPECT_TRUE(asked) << "the question showed";
        EXPECT_FALSE(runWindowsShown);
        EXPECT_TRUE(progress.isVisible() && wait.isVisible()) << "the run windows are back";
    }
    // A run that closes its window while the question is open has it closed for good.
    WaitForm wait;
    wait.show();
    QTimer::singleShot(0, [&] {
        wait.hide();
        if (QWidget* asked = QApplication::activeModalWidget())
            asked->close();
    });
    QMessageBox::question(nullptr, "SAHPA", "Make it now?");
    EXPECT_FALSE(wait.isVisible());
}

// A message naming many rows fits the screen: its buttons stay on it and the rows scroll inside
// the box down to the last; a short message shows as it always did.
TEST_F(Windows, AMessageOfManyRowsFitsTheScreenAndScrolls)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList rows{QStringLiteral("The list was not taken: 120 rows are refused.")};
    for (int i = 1; i <= 120; ++i)
        rows << QStringLiteral("Pilot %1 of the document (line %2), Otto Huber: the start number '%1' belongs to "
                               "another pilot.")
                    .arg(i)
                    .arg(i + 1);
    // A file name of one word that no blank, hyphen or slash breaks.
    const QString path = QStringLiteral("/srv/") + QStringLiteral("open_day_2026_").repeated(30) + QStringLiteral("pilots.csv");
    const struct {
        const char* what;
        QString text;
        bool inView; // shown in a view of its own, not in the box's label
        bool scrolls;
    } cases[] = {
        {"120 rows", rows.join(QLatin1Char('\n')), true, true},
        {"one sentence", rows.first(), false, false},
        {"120 rows and a path", QStringLiteral("The file %1 was not taken.\n").arg(path) + rows.join(QLatin1Char('\n')),
         true, true},
        {"a path", QStringLiteral("The file %1 was not taken.").arg(path), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QMessageBox> box = CProgramMessageBox::MakeBox(c.text, Automation::vbExclamation, {}, nullptr);
        box->show();
        QCoreApplication::processEvents();
        EXPECT_LE(box->frameGeometry().height(), room.height());
        EXPECT_LE(box->frameGeometry().width(), room.width());
        QAbstractButton* ok = box->buttons().value(0);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(room.contains(QRect(ok->mapToGlobal(QPoint()), ok->size()))) << "OK is on the screen";
        auto* view = box->findChild<QPlainTextEdit*>(QStringLiteral("scrMessageText"));
        EXPECT_EQ(view != nullptr, c.inView);
        if (view) {
            QScrollBar* bar = view->verticalScrollBar();
            EXPECT_EQ(bar->maximum() > 0, c.scrolls);
            EXPECT_EQ(view->toPlainText(), c.text);
            // The last row is in view once scrolled to the end.
            bar->setValue(bar->maximum());
            QTextCursor end(view->document());
            end.movePosition(QTextCursor::End);
            EXPECT_LE(view->cursorRect(end).bottom(), view->viewport()->height() + 1);
            // The rows wrap at the box's width, and a word longer than the box (a path) breaks
            // inside it: no letter stands beyond the box's edge.
            for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
                for (int line = 0; line < block.layout()->lineCount(); ++line)
                    ASSERT_LE(block.layout()->lineAt(line).naturalTextWidth(), view->viewport()->width())
                        << block.text().toStdString();
            }
            EXPECT_GT(view->width(), room.width() / 4);
            EXPECT_LE(QRect(view->mapToGlobal(QPoint()), view->size()).right(), room.right());
            // Esc answers the box with the focus in its text as anywhere else in it.
            box->activateWindow();
            view->setFocus(Qt::MouseFocusReason);
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(view, &escape);
            EXPECT_FALSE(box->isVisible());
            EXPECT_EQ(box->clickedButton(), ok);
        }
        EXPECT_EQ(box->text(), c.text);
    }
}

TEST_F(Windows, OverwriteQuestion)
{
    AskOverwriteForm form;
    EXPECT_EQ(form.Answer(), Automation::IAskOverwrite::AnswerNo); // before any answer
    auto* label = Child<QLabel>(&form, "lblMessage");
    auto* yesAll = Child<QPushButton>(&form, "cmdYesAll");
    auto* noAll = Child<QPushButton>(&form, "cmdNoAll");

    struct Case {
        const char* name;
        bool single;
        const char* button; // nullptr: the close box
        int answer;
    };
    const Case cases[] = {
        {"Start", true, "cmdYes", Automation::IAskOverwrite::AnswerYes},
        {"Goal", false, "cmdNoAll", Automation::IAskOverwrite::AnswerNoAll},
        {"Tp 3", false, "cmdYesAll", Automation::IAskOverwrite::AnswerYesAll},
        {"Tp 4", false, nullptr, Automation::IAskOverwrite::AnswerNo}, // never the earlier Yes
        {"Tp 5", true, "cmdNo", Automation::IAskOverwrite::AnswerNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.single)
            form.setSingleObject(true);
        form.setObjectName(c.name);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            seen = true;
            EXPECT_TRUE(form.isModal() && form.isVisible());
            // The language text begins with its own blank.
            EXPECT_EQ(label->text(), QStringLiteral("'%1' already exists. Overwrite ?").arg(c.name));
            EXPECT_EQ(yesAll->isVisible(), !c.single);
            EXPECT_EQ(noAll->isVisible(), !c.single);
            if (c.button)
                form.findChild<QPushButton*>(c.button)->click();
            else
                form.close();
        });
        form.Show(1);
        EXPECT_TRUE(seen);
        EXPECT_EQ(form.Answer(), c.answer);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(doubles.cursor.states.last(), false); // shown with the arrow pointer
}

TEST_F(Windows, OptionalQuestionStoresWhetherToAskAgain)
{
    struct Case {
        const char* button; // nullptr: the close box
        bool ticked;
        int answer;
        int32_t stored; // what GetShowForm reads afterwards; 1 is also the default
    };
    const Case cases[] = {
        {"cmdYes", false, 6, 1}, {"cmdYes", true, 6, 0}, {"cmdNo", false, 7, 1},
        {"cmdNo", true, 7, 0},   {"cmdCancel", true, 2, 1}, {nullptr, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "close box");
        modMain::AppSettings->SaveShowForm("ShowAskSaveDetail", 1);
        YesNoOptionalForm form;
        form.setSettingsTopic("ShowAskSaveDetail");
        form.setMessage("Save the pilot Anna Alp ?");
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(form.findChild<QLabel*>("lblMessage")->text(), "Save the pilot Anna Alp ?");
            form.findChild<QCheckBox*>("chkAskAgain")->setChecked(c.ticked);
            if (c.button)
                form.findChild<QPushButton*>(c.button)->click();
            else
                form.close();
        });
        form.exec();
        EXPECT_EQ(form.Answer(), c.answer);
        EXPECT_EQ(modMain::AppSettings->GetShowForm("ShowAskSaveDetail"), c.stored);
    }
}

TEST(ProgramServices, OneBusyPointerAndOneBoxOfRemarks)
{
    CProgramBusyCursor cursor;
    cursor.SetBusy(true);
    cursor.SetBusy(true); // a second command asking for it
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    cursor.SetBusy(false); // one "not busy" gives the arrow back
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(cursor.IsBusy());

    CProgramRemarkSink sink;
    RecordingMessageBox box;
    sink.ShowCollected(box);
    EXPECT_TRUE(box.prompts.isEmpty()); // no remarks, no box
    sink.AddRemark("Task 1: no pilot reached goal");
    sink.AddRemark("Task 1: the minimum distance was used");
    sink.ShowCollected(box);
    ASSERT_EQ(box.prompts.size(), 1);
    EXPECT_EQ(box.prompts[0], "Task 1: no pilot reached goal\nTask 1: the minimum distance was used");
    EXPECT_TRUE(sink.Remarks().isEmpty());
}

// Every text of the windows comes from the English file: a missing key would show "?".
TEST_F(Windows, EachWindowTranslatedFromTheEnglishFileShowsNoQuestionMark)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<ProgressForm>());
    windows.push_back(std::make_unique<WaitForm>());
    windows.push_back(std::make_unique<AskOverwriteForm>());
    windows.push_back(std::make_unique<YesNoOptionalForm>());
    for (const auto& window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_NE(window->windowTitle(), "?");
        for (QObject* control : FormControls(window.get())) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(control))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                text = button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(control))
                text = group->title();
            EXPECT_NE(text, "?") << control->objectName().toStdString();
            if (auto* widget = qobject_cast<QWidget*>(control)) {
                EXPECT_NE(widget->toolTip(), "?") << control->objectName().toStdString();
            }
        }
    }
}

// Copies pilots between two files made from the template; the merge asks through the real
// overwrite question, which a timer answers with Yes.
TEST_F(Windows, MergeBetweenTwoFilesWithTheRealWindows)
{
    QTemporaryDir dir;
    const auto newFile = [&dir](const QString& name) {
        auto db = std::make_unique<VXDatabase::CDatabase>();
        db->Create(dir.filePath(name), QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
        db->OpenDB();
        return db;
    };
    const auto addPilot = [](VXDatabase::CDatabase& db, const QString& first, const QString& last, int number,
                             const QString& sponsor) {
        auto pilot = db.CreateDataObject("doPilot");
        pilot->Fields("pilFirstName")->setValue(Automation::Variant(first));
        pilot->Fields("pilLastName")->setValue(Automation::Variant(last));
        pilot->Fields("pilSex")->setValue(Automation::Variant(int32_t(0)));
        pilot->Fields("pilNumber")->setValue(Automation::Variant(int32_t(number)));
        pilot->Fields("pilSponsor")->setValue(Automation::Variant(sponsor));
        return db.AddDataObject(*pilot, VXDatabase::enumOverwriteRaiseError);
    };
    auto source = newFile("source.mdb");
    auto target = newFile("target.mdb");
    const QList<int32_t> keys = {addPilot(*source, "Anna", "Alp", 1, "new"), addPilot(*source, "Bert", "Berg", 2, "new")};
    addPilot(*target, "Anna", "Alp", 1, "old");
    source->CloseDB();

    ProgressForm progress;
    progress.SetInfo(0, QString("Copying"));
    progress.show();
    AskOverwriteForm ask;
    QStringList asked;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == &ask) {
            asked.append(ask.findChild<QLabel*>("lblMessage")->text());
            ask.findChild<QPushButton*>("cmdYes")->click();
        }
    });
    answerer.start(5);
    const QStringList messages{"number %s %s", "id %s %s", "turnpoint %s %s"};
    EXPECT_EQ(target->InsertDataObjectsFrom("doPilot", dir.filePath("source.mdb"), keys, &progress, &ask, messages,
                                            &doubles.box, &doubles.cursor),
              0);
    answerer.stop();
    EXPECT_EQ(asked, QStringList{"'Anna Alp' already exists. Overwrite ?"});
    EXPECT_EQ(progress.BarValue(), 100);
    Dao::Recordset rs = target->DatabaseObject().OpenRecordset(
        "SELECT pilLastName, pilSponsor FROM tblPilot ORDER BY pilLastName", Dao::dbOpenSnapshot);
    QStringList stored;
    for (; !rs.EOF_(); rs.MoveNext())
        stored << Automation::CStr(rs.Fields(0).Value()) + ":" + Automation::CStr(rs.Fields(1).Value());
    EXPECT_EQ(stored, (QStringList{"Alp:new", "Berg:new"}));
}

} // namespace
