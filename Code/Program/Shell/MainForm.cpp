#include "MainForm.h"

#include <QCoreApplication>
#include <QMdiArea>

MainForm::MainForm(QWidget* parent) : QMainWindow(parent), m_workspace(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MainForm"));
    // Two blanks before the dashes: the message title ends in a blank and the build text
    // starts with one.
    setWindowTitle(QStringLiteral("Vexal  -- Build ") + QCoreApplication::applicationVersion());
    setCentralWidget(m_workspace);
    resize(1024, 720);
}
