// The program: the application object, then start-up, then the main window's event loop.
#include "modMain.h"

#include <RegisterForms.h>
#include <RegisterResultForms.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    QApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    // The record forms live in a library above the shell, so the shell cannot name them; the
    // program hands them to the topic registry before any window can ask for one.
    Forms::RegisterTopicForms();
    ScoringForms::RegisterTopicForms();
    modMain::Main(QApplication::arguments().mid(1), QApplication::applicationDirPath());
    return QApplication::exec();
}
