#include "MainForm.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    QApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    // The application folder is the working folder, so relative paths of the settings resolve
    // against it.
    QDir::setCurrent(QApplication::applicationDirPath());

    MainForm frame;
    frame.show();
    return QApplication::exec();
}
