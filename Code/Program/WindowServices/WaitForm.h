// The window of a run without measurable progress (compacting a file, creating a competition):
// a status line while the run works.
#pragma once

#include "RunEventGate.h"


class QLabel;

class WaitForm : public CRunWindow {
    Q_OBJECT
public:
    explicit WaitForm(QWidget* parent = nullptr);

    // Shows the text at once and lets the pending events through, of which no input or close
    // request reaches another window.
    void SetInfo(const QString& text);

private:
    QLabel* m_lblStatus;
};
