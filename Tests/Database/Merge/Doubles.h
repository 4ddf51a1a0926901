// Test doubles of the windows the data store calls during a merge or an import.
#pragma once

#include <Automation/UserInterface.h>

#include <QStringList>

#include <vector>

// Records every SetInfo; Cancel is "clicked" during the SetInfo call numbered cancelAt.
class FakeProgress : public Automation::IProgress {
public:
    // With cancelAt 0 Cancel is never clicked.
    explicit FakeProgress(int cancelAt = 0) : m_cancelAt(cancelAt) {}
    void SetInfo(std::optional<double> percent, std::optional<QString>) override
    {
        // A missing percent is recorded as -1.
        percents.push_back(percent.value_or(-1));
        if (m_cancelAt && int(percents.size()) == m_cancelAt)
            m_cancelled = true;
        // Once cancelled, every later call throws errCancelled while raise is true; with raise
        // false the caller must poll CancelPressed.
        if (m_cancelled && raise)
            throw Automation::Error(Automation::errCancelled);
    }
    void SetRange(double, double) override {}
    void setRaiseErrorIfCanceled(bool r) override { raise = r; }
    bool CancelPressed() const override { return m_cancelled; }

    std::vector<double> percents;
    bool raise = true;

private:
    int m_cancelAt;
    bool m_cancelled = false;
};

// Gives the scripted answers in turn and records each question.
class FakeAskOverwrite : public Automation::IAskOverwrite {
public:
    // The answers are handed out one per Show, in order.
    explicit FakeAskOverwrite(std::vector<int> answers) : m_answers(std::move(answers)) {}
    void setSingleObject(bool single) override { singleObject = single; }
    void setObjectName(const QString& name) override { m_name = name; }
    void Show(int) override
    {
        asked << m_name;
        // Records the name most recently set; when the scripted answers run out it answers
        // AnswerNo.
        m_answer = m_next < m_answers.size() ? m_answers[m_next++] : AnswerNo;
    }
    int Answer() const override { return m_answer; }

    QStringList asked;
    bool singleObject = false;

private:
    std::vector<int> m_answers;
    size_t m_next = 0;
    QString m_name;
    int m_answer = AnswerNo;
};

// Records the prompt, style and title of each message and always answers vbOK.
class FakeMessageBox : public Automation::IMessageBox {
public:
    int MsgBox(const QString& prompt, int style, const QString& title) override
    {
        shown << prompt;
        styles.push_back(style);
        titles << title;
        return Automation::vbOK;
    }
    QStringList shown;
    std::vector<int> styles;
    QStringList titles;
};
