// Doubles of the program's services and of the competition window for the record-form tests:
// they record what the forms showed and asked and answer as a test scripts them.
#pragma once

#include "FormsFixture.h"

#include <FormServices.h>
#include <ICompetitionWindow.h>
#include <IRecordForm.h>

#include <CDatabase.h>
#include <CLanguage.h>
#include <CSettings.h>

#include <QPixmap>
#include <QStringList>

#include <deque>
#include <vector>

struct ShownError {
    QString title;
    QString source;
    int32_t number;
};

class FakeMessageBox : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString&) override
    {
        shown << prompt;
        styles.push_back(style);
        return Automation::vbOK;
    }
    QStringList shown;
    std::vector<int> styles;
};

class FakeBusy : public Automation::IBusyCursor {
public:
    void SetBusy(bool on) override { busy = on; }
    bool busy = false;
};

// The window's list of one topic: the keys in list order and the selected one.
class FakeCompetitionWindow : public ICompetitionWindow {
public:
    void RefreshListView(const QString& topic, int32_t key) override
    {
        refreshed.push_back({topic, key});
        if (failRefresh)
            Automation::Raise(5, QStringLiteral("Vexal.CompetitionMDIForm.RefreshListView"), QStringLiteral("Refresh failed"));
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
protected:
    void SetUp() override
    {
        m_db = NewFile();
        auto& services = FormServices::Current();
        services = FormServices::Services();
        services.language = std::make_shared<CLanguage>();
        QString base = AppDir() + QStringLiteral("/VXLang.eng");
        services.language->Init(QStringLiteral("Vexal"), QStringLiteral("eng"), base);
        services.settings = std::make_shared<CSettings>();
        services.settings->setPath(m_dir.path());
        services.messageBox = &m_messages;
        services.busyCursor = &m_busy;
        services.showUnhandledError = [this](const QString& title, const QString& source, bool) {
            int32_t number = 0;
            try {
                throw;
            } catch (const Automation::Error& e) {
                number = e.Number();
            } catch (...) {
                number = -1;
            }
            m_errors.push_back({title, source, number});
        };
        services.askYesNoOptional = [this](const QString& topic, const QString& message) {
            m_questions << topic + QLatin1Char('|') + message;
            if (m_answers.empty())
                return int(Automation::vbCancel);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        };
        services.beep = [this] { ++m_beeps; };
        services.showHelp = [this](int32_t context) { m_helpShown.push_back(context); };
    }
    void TearDown() override { FormServices::Current() = FormServices::Services(); }

    std::unique_ptr<VXDatabase::CDatabase> m_db;
    FakeMessageBox m_messages;
    FakeBusy m_busy;
    std::vector<ShownError> m_errors;
    QStringList m_questions;
    std::deque<int> m_answers;
    int m_beeps = 0;
    std::vector<int32_t> m_helpShown;
    FakeCompetitionWindow m_window;
};
