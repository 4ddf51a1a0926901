// The program: the application object, then start-up, then the main window's event loop.
#include "modMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    QApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    modMain::Main(QApplication::arguments().mid(1), QApplication::applicationDirPath());
    return QApplication::exec();
}
