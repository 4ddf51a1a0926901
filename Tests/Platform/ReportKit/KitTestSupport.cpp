// The report kit's test doubles and helpers (see KitTestSupport.h).
#include "KitTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace KitTest {

namespace {

// The progress box OpenProgressBox hands out; it keeps only a reference to the TestWindows that
// made it, which must outlive it, and writes what it sees into that object's fields.
class TestBox : public ReportKit::IProgressBox {
public:
    explicit TestBox(TestWindows& windows) : m_windows(windows) {}
    // Appends in call order, so boxTexts[i] and boxPercents[i] come from the same call.
    void SetText(const QString& text, int percent) override
    {
        m_windows.boxTexts.append(text);
        m_windows.boxPercents.push_back(percent);
    }
    // boxCalls counts calls across every box and is not reset here. With cancelBoxAfter 3, calls 1
    // and 2 answer false and call 3 onward true; -1 never cancels.
    bool CancelPressed() override
    {
        ++m_windows.boxCalls;
        return m_windows.cancelBoxAfter >= 0 && m_windows.boxCalls >= m_windows.cancelBoxAfter;
    }

private:
    TestWindows& m_windows;
};

} // namespace

// Parent, title and printer list are ignored; unless cancelled, the choice carries the configured
// PDF file and page range.
std::optional<ReportKit::PrintChoice> TestWindows::ChoosePrinter(QWidget*, const QString&, const QStringList&)
{
    if (cancelPrintDialog)
        return std::nullopt;
    ReportKit::PrintChoice choice;
    choice.pdfFile = pdfFile;
    choice.fromPage = fromPage;
    choice.toPage = toPage;
    return choice;
}

// Counts each box opened and keeps only the last title.
std::unique_ptr<ReportKit::IProgressBox> TestWindows::OpenProgressBox(QWidget*, const QString& title)
{
    ++boxesOpened;
    boxTitle = title;
    return std::make_unique<TestBox>(*this);
}

// Records the last preview and returns at once.
void TestWindows::ShowPreview(QWidget*, const QString& title, const QString& pdfFolder,
                              const std::vector<ReportKit::RecordedPage>& pages)
{
    ++previews;
    previewTitle = title;
    previewFolder = pdfFolder;
    previewPages = pages;
}

// Records the session both field by field and whole, then answers kitNoDesigner.
int TestWindows::Design(QWidget*, const ReportKit::DesignSession& session)
{
    ++designs;
    designTitle = session.title;
    designFile = session.layoutFile;
    designNames = session.names;
    designPrintTimeNames = session.printTimeNames;
    designDrawing = session.drawing;
    designSession = session;
    return ReportKit::kitNoDesigner;
}

// A failed open fails the test, but the path is still returned and the write goes to the unopened
// file.
QString WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
    return path;
}

QString WriteLayout(const QTemporaryDir& folder, const QString& body, const QString& page, const QString& name)
{
    // The page element comes before the body, each on its own line.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\">\n") +
                         page + QLatin1Char('\n') + body + QStringLiteral("\n</layout>\n");
    return WriteFile(folder.filePath(name), text.toUtf8());
}

void Line(ReportKit::CListPrintJob& job, const QString& kind, const QString& item)
{
    job.DefineField(QStringLiteral("Table.LineType"), kind, ReportKit::kitTypeText);
    job.DefineField(QStringLiteral("Item"), item, ReportKit::kitTypeText);
}

// GoogleTest case names may hold only letters, digits and underscores, so spaces become
// underscores; other characters pass unchanged.
std::string CaseName(const char* what)
{
    QString name = QString::fromUtf8(what);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toStdString();
}

QString Poppler(const QString& program)
{
    return QStandardPaths::findExecutable(program);
}

// Waits at most 60 seconds. A timeout or nonzero exit code fails the test with the program's error
// output, but the standard output is returned either way.
QByteArray RunPoppler(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(Poppler(program), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

} // namespace KitTest
