#include "SystemInfoForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The first "key: value" of a /proc file, or empty text. The file is read whole: a /proc file
// reports the size 0, so a read line by line up to atEnd() ends before its first line.
QString ProcValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QString Memory()
{
    const QString total = ProcValue(QStringLiteral("/proc/meminfo"), QStringLiteral("MemTotal"));
    bool ok = false;
    const qint64 kilobytes = total.section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
    return ok ? QLocale::system().formattedDataSize(kilobytes * 1024) : QString();
}

} // namespace

SystemInfoForm::SystemInfoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SystemInfoForm"));
    setWindowTitle(QStringLiteral("System Information"));
    auto* layout = new QVBoxLayout(this);
    auto* facts = new QPlainTextEdit(this);
    facts->setObjectName(QStringLiteral("txtSystemInfo"));
    facts->setReadOnly(true);
    facts->setPlainText(SystemFacts());
    facts->setMinimumSize(520, 300);
    layout->addWidget(facts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString SystemInfoForm::SystemFacts()
{
    QStringList lines;
    const auto add = [&lines](const char* label, const QString& value) {
        lines << QLatin1String(label) + QStringLiteral(": ") + (value.isEmpty() ? QStringLiteral("unknown") : value);
    };
    add("Operating system", QSysInfo::prettyProductName());
    add("Kernel", QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion());
    add("Machine name", QSysInfo::machineHostName());
    add("Processor", ProcValue(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name")));
    add("Architecture", QSysInfo::currentCpuArchitecture());
    add("Processor threads", QString::number(QThread::idealThreadCount()));
    add("Memory", Memory());
    add("Qt version", QString::fromLatin1(qVersion()));
    add("Display platform", QGuiApplication::platformName());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        add("Screen", QStringLiteral("%1 x %2 pixels, %3 dpi")
                          .arg(screen->size().width())
                          .arg(screen->size().height())
                          .arg(qRound(screen->logicalDotsPerInch())));
    add("Locale", QLocale::system().name());
    add("Program", QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion());
    add("Program folder", QCoreApplication::applicationDirPath());
    return lines.join(QLatin1Char('\n'));
}
