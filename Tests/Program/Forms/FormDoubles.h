// Doubles of the program's services and of the competition window for the record-form tests:
// they record what the forms showed and asked and answer as a test scripts them.
#pragma once

#include "FormsFixture.h"

#include <YesNoOptionalForm.h>
#include <modErrorBox.h>
#include <modMain.h>
#include <IListViewHost.h>
#include <IParentForm.h>
#include <IRecordForm.h>

#include <CDatabase.h>
#include <CLanguage.h>
#include <CSettings.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Answers the error box with "resume", a question with Yes (or yesNoAnswer) and every other box
// with OK, and keeps what was shown:
// the error boxes apart from the messages.
class FakeMessageBox : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString&) override
    {
        if ((style & 0x70) == Automation::vbCritical) {
            errors << prompt;
            if (onError)
                onError();
            return Automation::vbYes;
        }
        shown << prompt;
        styles.push_back(style);
        return (style & 0x0F) == Automation::vbYesNo ? yesNoAnswer : Automation::vbOK;
    }
    QStringList shown;
    // The answer to a question with Yes and No.
    int yesNoAnswer = Automation::vbYes;
    std::vector<int> styles;
    QStringList errors;
    // Runs while the error box is up, to see the file as the user does then.
    std::function<void()> onError;
};

class FakeBusy : public Automation::IBusyCursor {
public:
    void SetBusy(bool on) override { busy = on; }
    bool busy = false;
};

// The window as its record forms and list views see it: the keys of one topic in list order and
// the selected one.
class FakeCompetitionWindow : public IParentForm, public IListViewHost {
public:
    void RefreshListView(const QString& topic, int32_t key) override
    {
        refreshed.push_back({topic, key});
        if (failRefresh)
            Automation::Raise(
                5, QStringLiteral("Vexal.CompetitionMDIForm.RefreshListView"), QStringLiteral("Refresh failed"));
        if (!keys.contains(key))
            keys.append(key);
        selected = keys.indexOf(key);
    }
    bool MoveRecordset(const QString&, IRecordForm& form, int32_t direction) override
    {
        moves.push_back(direction);
        const int last = int(keys.size()) - 1;
        bool moved = false;
        switch (direction) {
        case 0: moved = selected != 0, selected = 0; break;
        case 1: moved = selected > 0, selected = std::max(0, selected - 1); break;
        case 2: moved = selected < last, selected = std::min(last, selected + 1); break;
        case 3: moved = selected < last, selected = last; break;
        default: break;
        }
        if (!moved)
            ++beeps;
        form.setPrimaryKey(keys.at(selected));
        return moved;
    }
    bool CtrlKey() const override { return ctrl; }
    void PopupMenu(const QPoint&) override { ++popups; }
    bool EditPropertiesEnabled() const override { return propertiesEnabled; }
    void mnuEditProperties_Click() override { ++propertiesRun; }
    QIcon ListViewHeaderIcon(int rank) const override
    {
        QPixmap pixmap(8, 8);
        pixmap.fill(QColor(rank * 20, 0, 0));
        QIcon icon(pixmap);
        icon.addPixmap(pixmap);
        return icon;
    }

    QList<int32_t> keys;
    int selected = 0;
    std::vector<std::pair<QString, int32_t>> refreshed;
    std::vector<int32_t> moves;
    int beeps = 0;
    bool failRefresh = false;
    bool ctrl = false;
    bool propertiesEnabled = true;
    int popups = 0;
    int propertiesRun = 0;
};

// A competition file and the program's services replaced by doubles for each test.
class FormTestBase : public FormsFixture {
public:
    // A record form opened by the fake window as the competition window opens it, loaded and
    // shown without the modal loop; m_loaded tells whether the load succeeded.
    template <typename Form>
    std::unique_ptr<Form> Open(const char* topic, int mode = enumModeNew, int key = 0)
    {
        auto form = std::make_unique<Form>();
        form->setDatabase(m_db.get());
        form->setMode(mode);
        form->setTopic(QLatin1String(topic));
        if (mode == enumModeExisting)
            form->setPrimaryKey(key);
        form->setParentForm(&m_window);
        m_loaded = form->Load();
        if (m_loaded) {
            form->show();
            form->activateWindow();
        }
        return form;
    }

protected:
    // An attribute stored in the file and listed last in the fake window's list.
    int AddAttribute(const char* name)
    {
        auto dobj = m_db->CreateDataObject(QStringLiteral("doAttribute"));
        dobj->Fields("attName")->setValue(Automation::Variant(name));
        const int key = m_db->AddDataObject(*dobj, VXDatabase::enumOverwriteRaiseError);
        m_window.keys.append(key);
        return key;
    }

    static void Click(QWidget* form, const char* button)
    {
        auto* b = form->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        b->click();
    }

    // After OK: the one message expected, the form left open and then cancelled; or, for no
    // message, none shown and the form closed with the record saved.
    static void ExpectSavedOrTold(QWidget* form, const FakeMessageBox& box, const QString& message)
    {
        EXPECT_EQ(box.shown, message.isEmpty() ? QStringList() : QStringList{message})
            << qPrintable(box.errors.join('\n'));
        EXPECT_TRUE(box.errors.isEmpty());
        EXPECT_EQ(form->isVisible(), !message.isEmpty());
        if (form->isVisible())
            Click(form, "cmdCancel");
    }

    void SetUp() override
    {
        m_db = NewFile();
        m_context->AppLanguage = std::make_shared<CLanguage>();
        QString base = AppDir() + QStringLiteral("/VXLang.eng");
        m_context->AppLanguage->Init(QStringLiteral("Vexal"), QStringLiteral("eng"), base);
        m_context->AppSettings = std::make_shared<CSettings>();
        m_context->AppSettings->setPath(m_dir.path());
        modMain::SetAppMessageBox(&m_messages);
        modMain::SetAppBusyCursor(&m_busy);
        m_previousEnd = modTools::SetEndProgramFunction([this](int code) { m_ended.push_back(code); });
    }
    void TearDown() override
    {
        modTools::SetEndProgramFunction(m_previousEnd);
        modMain::SetAppMessageBox(nullptr);
        modMain::SetAppBusyCursor(nullptr);
    }

    // Answers the save question, when it comes, with the button of that name.
    void AnswerQuestionWith(const char* button)
    {
        QTimer::singleShot(0, [this, button] {
            auto* question = qobject_cast<YesNoOptionalForm*>(QApplication::activeModalWidget());
            if (!question)
                return;
            if (auto* label = question->findChild<QLabel*>(QStringLiteral("lblMessage")))
                m_questions << label->text();
            if (auto* b = question->findChild<QPushButton*>(QLatin1String(button)))
                b->click();
        });
    }
    QStringList ErrorTitles() const
    {
        QStringList titles;
        for (const QString& text : m_messages.errors)
            titles << text.section(QLatin1Char('\r'), 0, 0);
        return titles;
    }

    // The program's values as the test sets them; the next test finds them as they were.
    modMain::ScopedProgramContext m_context;
    std::unique_ptr<VXDatabase::CDatabase> m_db;
    FakeMessageBox m_messages;
    FakeBusy m_busy;
    std::vector<int> m_ended;
    QStringList m_questions;
    bool m_loaded = false;
    modTools::EndProgramFunction m_previousEnd;
    FakeCompetitionWindow m_window;
};
