// The window of a run without measurable progress (compacting a file, creating a competition):
// a status line while the run works.
#pragma once

#include <QDialog>

class QLabel;

class WaitForm : public QDialog {
    Q_OBJECT
public:
    explicit WaitForm(QWidget* parent = nullptr);

    // Shows the text at once and lets the pending events through, of which no input or close
    // request reaches another window.
    void SetInfo(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QLabel* m_lblStatus;
};
