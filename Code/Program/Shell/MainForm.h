// The program's multiple-document frame window. Every open competition or catalogue file
// becomes one child window of its workspace.
#pragma once

#include <QMainWindow>

class QMdiArea;

class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);

private:
    QMdiArea* m_workspace;
};
