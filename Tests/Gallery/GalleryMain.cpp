// The gallery's main function: start-up's values on the build's application folder, a sample
// competition made from the template, then one picture per registered window into the folder
// given as the first argument (build/gallery by default); further arguments name the only pictures
// to make (the help's build takes its pictures so). A window that fails is reported and the
// others are still pictured; the exit code tells whether all succeeded.
#include "Gallery.h"

#include "modErrorBox.h"
#include "modMain.h"
#include "ScratchFormulaFolder.h"

#include "CRecordHandler.h"

#include "Com/ObjectFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <map>

namespace Gallery {

namespace {

std::map<QString, PicturesMaker>& Windows()
{
    static std::map<QString, PicturesMaker> windows;
    return windows;
}

// The files of the gallery's run lie in temporary folders; a picture shows them where a director
// keeps his files. Every text of the window that names one of them names that file in the
// director's folder instead (only the text shown changes, nothing the window holds or does).
// A picture of the help shows the names a director would see: the answer is the first text the
// window shows that still names the gallery's own temporary folders or the build's folder, which
// a window would show only of this run; empty when none does.
QString ShowDirectorsFolder(QWidget& window)
{
    static const QRegularExpression runFolder(QRegularExpression::escape(QDir::tempPath())
                                              + QStringLiteral("/(?:[^/\\s]+/)+"));
    const QString director = QStringLiteral("/home/director/Competitions/");
    const QStringList ownFolders{QDir::tempPath() + QLatin1Char('/'), QStringLiteral(VX_APP_DIR)};
    QString runOwn;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        const QSignalBlocker quiet(w);
        const bool visible = w == &window || w->isVisibleTo(&window);
        // The text as the picture shows it: the director's folder in place of a run folder where
        // set puts the new text in (it answers false where the text stays as it is).
        const auto shown = [&](const QString& text, bool checked, const auto& set) {
            QString mapped = text;
            if (mapped.replace(runFolder, director) == text || !set(mapped))
                mapped = text;
            if (checked && visible && runOwn.isEmpty())
                for (const QString& folder : ownFolders)
                    if (mapped.contains(folder))
                        runOwn = mapped;
        };
        const auto kept = [](const QString&) { return false; };
        if (!w->windowTitle().isEmpty())
            shown(w->windowTitle(), w == &window || w->isWindow(), [w](const QString& t) {
                w->setWindowTitle(t);
                return true;
            });
        if (auto* label = qobject_cast<QLabel*>(w))
            shown(label->text(), true, [label](const QString& t) { label->setText(t); return true; });
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown(button->text(), true, [button](const QString& t) { button->setText(t); return true; });
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            shown(line->text(), true, [line](const QString& t) { line->setText(t); return true; });
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            shown(plain->toPlainText(), true, [plain](const QString& t) { plain->setPlainText(t); return true; });
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            shown(rich->toPlainText(), true, kept); // its formatting is kept
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                shown(combo->itemText(i), true, [combo, i](const QString& t) {
                    combo->setItemText(i, t);
                    return true;
                });
        else if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                for (int c = 0; c < (*it)->columnCount(); ++c)
                    shown((*it)->text(c), true, [item = *it, c](const QString& t) {
                        item->setText(c, t);
                        return true;
                    });
        else if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                shown(list->item(i)->text(), true, kept);
        else if (auto* table = qobject_cast<QTableWidget*>(w))
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (const QTableWidgetItem* item = table->item(r, c))
                        shown(item->text(), true, kept);
    }
    return runOwn;
}

// Shows the window, lets it settle and writes its picture; false after telling why not.
bool WritePicture(QWidget& window, const QString& file)
{
    window.show();
    // Two turns of the event loop: layouts settle, then everything is painted.
    QApplication::processEvents();
    QApplication::processEvents();
    const QString runOwn = ShowDirectorsFolder(window);
    QApplication::processEvents();
    if (!runOwn.isEmpty()) {
        std::fprintf(stderr, "%s shows a path of the gallery's run: %s\n", qPrintable(file), qPrintable(runOwn));
        return false;
    }
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

// The program's values as start-up fixes them, plug-ins included, without the main window.
void SetUpProgramValues()
{
    modMain::AppFolder = QStringLiteral(VX_APP_DIR);
    modMain::ParseCommandLine({});
    modMain::AppLanguage = Com::CreateObject<CLanguage>(QStringLiteral("VXClasses.CLanguage"));
    modMain::AppSettings = std::make_shared<CSettings>();
    modMain::DataFolder = modMain::AppFolder + QStringLiteral("/Data");
    modMain::TemplatesFolder = modMain::AppFolder + QStringLiteral("/Templates");
    modMain::TemplateDatabasePath = modMain::TemplatesFolder + QStringLiteral("/Template.mdb");
    modMain::LanguageFileBase = modMain::AppFolder + QStringLiteral("/VXLang");
    // The gallery's settings stay apart from the build's, so a picture never changes them.
    static QTemporaryDir settingsFolder;
    modMain::AppSettings->setPath(settingsFolder.path());
    QString base = modMain::LanguageFileBase;
    modMain::AppLanguage->Init(QStringLiteral("Vexal "), QStringLiteral("eng"), base);
    // The formula modules from a scratch copy of the application folder: a module keeps its
    // settings and the SAHPA cross-reference file in its own folder, which the gallery writes.
    modMain::AppFolder = TestFormulaFolder().Path();
    modMain::LoadFormulaPlugins();
    modMain::AppFolder = QStringLiteral(VX_APP_DIR);
    modMain::RegisterClipboardFormats();
    modMain::LoadReportModule();
}

// A competition of a few pilots, so that lists and summaries have something to show.
void FillSample(VXDatabase::CDatabase& database)
{
    database.DatabaseObject().Execute(
        QStringLiteral("UPDATE tblCompetition SET comName = ?1, comLocation = ?2, comMeetDirName = ?3"),
        {Automation::Variant(QStringLiteral("Alpine Open 2026")), Automation::Variant(QStringLiteral("Fiesch")),
         Automation::Variant(QStringLiteral("Maria Meier"))});
    const struct {
        const char* first;
        const char* last;
        int number;
    } pilots[] = {{"Anna", "Alp", 1}, {"Bert", "Berg", 2}, {"Cora", "Cima", 3}, {"Dario", "Dent", 4}};
    for (const auto& pilot : pilots) {
        auto record = database.CreateDataObject(QStringLiteral("doPilot"));
        record->Fields(QStringLiteral("pilFirstName"))->setValue(Automation::Variant(QString::fromLatin1(pilot.first)));
        record->Fields(QStringLiteral("pilLastName"))->setValue(Automation::Variant(QString::fromLatin1(pilot.last)));
        record->Fields(QStringLiteral("pilSex"))->setValue(Automation::Variant(int32_t(0)));
        record->Fields(QStringLiteral("pilNumber"))->setValue(Automation::Variant(int32_t(pilot.number)));
        database.AddDataObject(*record, VXDatabase::enumOverwriteRaiseError);
    }
    // Opened anew, so that the competition record holds the names written above.
    database.CloseDB();
    database.OpenDB();
}

} // namespace

Registration::Registration(const QString& pictureName, WindowMaker maker)
{
    Windows().emplace(pictureName, [maker = std::move(maker)](Sample& sample) {
        std::vector<Gallery::NamedWindow> one;
        one.emplace_back(QString(), maker(sample));
        return one;
    });
}

Registration::Registration(const QString& pictureName, PicturesMaker maker)
{
    Windows().emplace(pictureName, std::move(maker));
}

} // namespace Gallery

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    QApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QSet<QString> only;
    for (int i = 2; i < argc; ++i)
        only.insert(QString::fromLocal8Bit(argv[i]));
    QSet<QString> notFound = only;
    if (!QDir().mkpath(output)) {
        std::fprintf(stderr, "Cannot make the folder %s\n", qPrintable(output));
        return 2;
    }
    // A window that ends the program through the error box must not end the gallery.
    modTools::SetEndProgramFunction([](int code) { std::fprintf(stderr, "the program would end (%d)\n", code); });

    int failures = 0;
    try {
        Gallery::SetUpProgramValues();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Alpine Open 2026.mdb"));
        VXDatabase::CDatabase database;
        database.Create(path, modMain::TemplatesFolder, VXDatabase::enumFileCompetition);
        database.OpenDB();
        Gallery::FillSample(database);
        Gallery::Sample sample{database, path};
        for (const auto& [name, maker] : Gallery::Windows()) {
            if (!only.isEmpty() && !only.contains(name))
                continue;
            notFound.remove(name);
            try {
                std::vector<Gallery::NamedWindow> pictures = maker(sample);
                if (pictures.empty()) {
                    std::fprintf(stderr, "%s: nothing to picture\n", qPrintable(name));
                    ++failures;
                }
                for (auto& [end, window] : pictures) {
                    const QString picture = end.isEmpty() ? name : name + QLatin1Char('-') + end;
                    if (!Gallery::WritePicture(*window, QDir(output).filePath(picture + QStringLiteral(".png"))))
                        ++failures;
                }
            } catch (const Automation::Error& error) {
                std::fprintf(stderr, "%s: error %d, %s, %s\n", qPrintable(name), error.Number(),
                             qPrintable(error.Source()), qPrintable(error.Description()));
                ++failures;
            }
        }
        database.CloseDB();
        for (const QString& name : notFound) {
            std::fprintf(stderr, "%s: no such picture\n", qPrintable(name));
            ++failures;
        }
    } catch (const Automation::Error& error) {
        std::fprintf(stderr, "The sample competition failed: error %d, %s, %s\n", error.Number(),
                     qPrintable(error.Source()), qPrintable(error.Description()));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
