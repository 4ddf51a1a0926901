// The record and clipboard commands as the program runs them: the competition window in the real
// main window, offscreen, on files made from the template, with the commands registered as at
// start-up. A message box double answers from a script and keeps every prompt; a pointer double
// tells whether the busy pointer was left on.
#pragma once

#include "WindowFixture.h"

#include <RegisterCommands.h>

#include <CIntelliListView.h>

#include <CLanguage.h>

#include <Automation/UserInterface.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <functional>

class ScriptedMessageBox final : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString&) override
    {
        prompts << prompt;
        styles << style;
        return answers.isEmpty() ? Automation::vbYes : answers.takeFirst();
    }
    QStringList prompts;
    QList<int> styles;
    // The answers in the order of the questions; Yes once they are used up.
    QList<int> answers;
};

class PointerDouble final : public Automation::IBusyCursor {
public:
    void SetBusy(bool value) override { busy = value; }
    bool busy = false;
};

class CommandsFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        modMain::SetAppMessageBox(&m_box);
        modMain::SetAppBusyCursor(&m_pointer);
        Commands::RegisterCommands();
        QGuiApplication::clipboard()->clear();
        // A question that no test answers fails the test instead of waiting for a person.
        m_watchdog.setInterval(200);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            m_unansweredTicks = modal && modal->inherits("AskOverwriteForm") ? m_unansweredTicks + 1 : 0;
            if (m_unansweredTicks == 25) {
                ADD_FAILURE() << "The overwrite question was left unanswered";
                modal->close();
            }
        });
        m_watchdog.start();
    }

    void TearDown() override
    {
        m_watchdog.stop();
        WindowFixture::TearDown();
        modMain::SetAppMessageBox(nullptr);
        modMain::SetAppBusyCursor(nullptr);
    }

    // The text of the English language file's message.
    static QString Message(const char* key, const QString& p1 = QString(), const QString& p2 = QString())
    {
        std::optional<Automation::Variant> a, b;
        if (!p1.isNull())
            a = Automation::Variant(p1);
        if (!p2.isNull())
            b = Automation::Variant(p2);
        return modMain::AppLanguage->BuildMessage(QString::fromLatin1(key), a, b);
    }

    static QTreeWidget* List(CompetitionMDIForm* window, const QString& topic)
    {
        return window->TopicListView(topic)->ListView();
    }

    // Shows the node and selects the list's items of the keys alone.
    static void Select(CompetitionMDIForm* window, const QString& node, const QList<int>& keys)
    {
        ASSERT_TRUE(window->SelectNode(node));
        QTreeWidget* list = List(window, node);
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (keys.contains(item->data(0, Qt::UserRole).toString().mid(1).toInt()))
                item->setSelected(true);
        }
    }

    // The keys of the list's items, in list order.
    static QList<int> Keys(CompetitionMDIForm* window, const QString& topic)
    {
        QList<int> keys;
        QTreeWidget* list = List(window, topic);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            keys << list->topLevelItem(i)->data(0, Qt::UserRole).toString().mid(1).toInt();
        return keys;
    }

    static QStringList Column(const QString& path, const QString& sql)
    {
        QStringList values;
        Dao::Database db = Dao::OpenDatabase(path);
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            values << (rs.Fields(0).Value().IsNull() ? QStringLiteral("<null>") : Automation::CStr(rs.Fields(0).Value()));
        rs.Close();
        db.Close();
        return values;
    }

    void Activate(CompetitionMDIForm* window)
    {
        Frame().Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    }

    // Whether a window of the class is still shown.
    static bool Shown(const char* className)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits(className))
                return true;
        }
        return false;
    }

    ScriptedMessageBox m_box;
    PointerDouble m_pointer;
    QTimer m_watchdog;
    int m_unansweredTicks = 0;
};
