#include "StandInWindow.h"

#include "CMRUList.h"
#include "MainForm.h"

#include "Automation/Error.h"

#include <QCloseEvent>

QStringList& StandInWindow::Calls()
{
    static QStringList calls;
    return calls;
}

QString& StandInWindow::FailingPath()
{
    static QString path;
    return path;
}

int& StandInWindow::Alive()
{
    static int alive = 0;
    return alive;
}

StandInWindow::StandInWindow()
{
    ++Alive();
}

StandInWindow::~StandInWindow()
{
    --Alive();
}

void StandInWindow::SetDatabase(const QString& strPath)
{
    m_path = strPath;
    setWindowTitle(strPath);
    m_loaded = true;
    MainForm::Instance()->MDIOpenHandler();
    MainForm::Instance()->RecentFileList().RemoveEntry(strPath);
    if (!FailingPath().isEmpty() && strPath == FailingPath())
        Automation::Raise(3044, QStringLiteral("VXDatabase.CDatabase.OpenDB"), QStringLiteral("The file is damaged"));
}

void StandInWindow::closeEvent(QCloseEvent* event)
{
    if (m_loaded) {
        m_loaded = false;
        MainForm::Instance()->RecentFileList().AddEntry(m_path);
        MainForm::Instance()->MDICloseHandler();
    }
    event->accept();
}
