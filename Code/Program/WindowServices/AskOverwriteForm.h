// The question whether a record that already exists in the target file is to be overwritten,
// asked by the record merge through Automation::IAskOverwrite for every record that meets an
// existing one. The answer stays with the window object from one question to the next.
#pragma once

#include "Automation/UserInterface.h"

#include <QDialog>

class QLabel;
class QPushButton;

class AskOverwriteForm : public QDialog, public Automation::IAskOverwrite {
    Q_OBJECT
public:
    explicit AskOverwriteForm(QWidget* parent = nullptr);

    // Hides "Ye&s All" and "N&o All" whatever the value, until the window is loaded anew (after
    // an answer).
    void setSingleObject(bool single) override;
    // The name in apostrophes, directly followed by the window's text "lblMessage".
    void setObjectName(const QString& name) override;
    // Loads the window when an answer unloaded it, then asks modally.
    void Show(int modal = 1) override;
    // The last button's code; the close box and Escape answer No.
    int Answer() const override;

protected:
    void reject() override;

private:
    void EnsureLoaded();
    void Answered(int answer);

    QLabel* m_lblMessage;
    QPushButton* m_cmdYes;
    QPushButton* m_cmdNo;
    QPushButton* m_cmdYesAll;
    QPushButton* m_cmdNoAll;
    int m_answer = AnswerNo;
    bool m_loaded = false;
};
