// The main function of test programs that drive real widgets: one application object for the
// whole run, on the offscreen platform unless the caller chose another, in a home of the run's
// own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What Qt keeps for the user (the file dialog's QtProject.conf among it) goes into a home made
    // for this run and removed after it: a test never reads or writes the user's own settings.
    QTemporaryDir home;
    if (!home.isValid()) {
        fprintf(stderr, "No home for the run: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
