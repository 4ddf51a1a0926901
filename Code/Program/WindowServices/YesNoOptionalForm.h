// A Yes/No/Cancel question whose Yes or No the user may make permanent with a check box; the
// choice is stored in the settings under the topic the caller names ("ShowAskSaveDetail").
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

class YesNoOptionalForm : public QDialog {
    Q_OBJECT
public:
    enum { AnswerYes = 6, AnswerNo = 7, AnswerCancel = 2 };

    explicit YesNoOptionalForm(QWidget* parent = nullptr);

    void setSettingsTopic(const QString& topic);
    // The question, shown when the window is shown.
    void setMessage(const QString& message);
    // 6 Yes, 7 No, 2 Cancel; the close box and Escape are Cancel, and so is a window never
    // answered, so that the caller keeps the changes it asked about.
    int Answer() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Answered(int answer, bool store);

    QLabel* m_lblMessage;
    QCheckBox* m_chkAskAgain;
    QString m_topic;
    QString m_message;
    int m_answer = AnswerCancel;
};
