// A second copy of the program for the tests of one file in two processes: it opens the file
// given on its command line as a window would and then does what each line on its input says,
// answering every command with one line.
//   save <name>   adds a glider of that name       -> "ok" or "error <number> <description>"
//   compress      compacts the file as a close does -> "ok" or "error ..."
//   count         reads the gliders                 -> "ok <how many>" or "error ..."
//   hang          writes a glider inside a transaction that it never ends -> "ok"
//   quit          closes the file and ends
// Its first line is "open", a blank and who else holds the file (empty when it is its own).
#include <CDatabase.h>

#include <Automation/Error.h>

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Answer(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

void AddGlider(VXDatabase::CDatabase& database, const QString& name)
{
    VXDatabase::CDataObjectPtr glider = database.CreateDataObject(QStringLiteral("doGlider"));
    glider->Fields(QStringLiteral("manName"))->setValue(Automation::Variant(QStringLiteral("Maker")));
    glider->Fields(QStringLiteral("gliName"))->setValue(Automation::Variant(name));
    database.AddDataObject(*glider, 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    VXDatabase::CDatabase database;
    database.setPath(QString::fromLocal8Bit(argv[1]));
    try {
        database.OpenDB();
    } catch (const Automation::Error& error) {
        Answer(QStringLiteral("error %1 %2").arg(error.Number()).arg(error.Description()));
        return 1;
    }
    Answer(QStringLiteral("open ") + database.LockOwner());
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        try {
            if (command.startsWith(QLatin1String("save "))) {
                AddGlider(database, command.mid(5));
            } else if (command == QLatin1String("count")) {
                Dao::Recordset rs = database.DatabaseObject().OpenRecordset(
                    QStringLiteral("SELECT COUNT(*) FROM tblGlider"), Dao::dbOpenSnapshot);
                Answer(QStringLiteral("ok ") + Automation::CStr(rs.Fields(0).Value()));
                continue;
            } else if (command == QLatin1String("compress")) {
                database.Compress();
            } else if (command == QLatin1String("hang")) {
                database.DatabaseObject().BeginTrans();
                AddGlider(database, QStringLiteral("Unfinished"));
            } else if (command == QLatin1String("quit")) {
                database.CloseDB();
                return 0;
            }
            Answer(QStringLiteral("ok"));
        } catch (const Automation::Error& error) {
            Answer(QStringLiteral("error %1 %2").arg(error.Number()).arg(error.Description()));
        }
    }
    return 0;
}
