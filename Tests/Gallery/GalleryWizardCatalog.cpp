// The three pages of the catalogue wizard in the gallery, each pictured while the real wizard
// shows it, with the entries of a meet director who sets up a club's catalogue. The wizard is
// cancelled after the picture, so no file is left.
#include "Gallery.h"

#include <Catalog/CWizardCatalog.h>

#include <modMain.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void Fill(QDialog& page)
{
    const auto set = [&page](const char* box, const char* text) {
        if (auto* edit = page.findChild<QLineEdit*>(QLatin1String(box)))
            edit->setText(QString::fromUtf8(text));
    };
    if (page.objectName() == QLatin1String("WizardCatalogStartForm")) {
        set("txtName", "Alpine Club Pilots");
        if (auto* classes = page.findChild<QComboBox*>(QStringLiteral("cboFAIClass")))
            classes->setCurrentIndex(classes->findData(3));
        if (auto* comment = page.findChild<QPlainTextEdit*>(QStringLiteral("txtComment")))
            comment->setPlainText(QStringLiteral("The club's pilots and the turnpoints of its flying sites."));
    } else if (page.objectName() == QLatin1String("WizardCatalogMaintainerForm")) {
        set("txtName", "Maria Meier");
        set("txtAddress1", "Bergweg 3");
        set("txtZipCity", "3984 Fiesch");
        set("Text1", "Switzerland");
        set("txtEmail", "maria@example.org");
    }
}

// The page of that number as the wizard shows it, as a picture.
std::unique_ptr<QWidget> Page(int number)
{
    QTemporaryDir scratch;
    modMain::ScopedProgramContext context;
    context->WizardScratchPath = scratch.filePath(QStringLiteral("__new__.mdb"));
    CWizardCatalog wizard;
    QPixmap picture;
    int shown = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* page = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!page || !page->isVisible())
            return;
        ++shown;
        Fill(*page);
        if (shown < number) {
            page->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
            return;
        }
        QApplication::processEvents();
        picture = page->grab();
        page->reject();
    });
    driver.start(5);
    wizard.Run();
    auto label = std::make_unique<QLabel>();
    label->setPixmap(picture);
    label->resize(picture.size());
    return label;
}

const Gallery::Registration startPage(QStringLiteral("WizardCatalogStartForm"), [](Gallery::Sample&) { return Page(1); });
const Gallery::Registration maintainerPage(QStringLiteral("WizardCatalogMaintainerForm"),
                                           [](Gallery::Sample&) { return Page(2); });
const Gallery::Registration filePage(QStringLiteral("WizardCatalogFileForm"), [](Gallery::Sample&) { return Page(3); });

} // namespace
