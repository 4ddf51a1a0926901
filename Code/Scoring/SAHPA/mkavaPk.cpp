// The maker window of the cross-reference file (see mkavaPk.h).
#include "mkavaPk.h"

#include "modCrossReference.h"
#include "ui_mkavaPk.h"

#include <FormulaDialogs.h>
#include <modFormulaMain.h>

#include <Automation/Error.h>
#include <CLanguage.h>
#include <Dao/Database.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWindow>

#include <memory>

namespace SAHPA {

namespace {

// The window would be blocked by a modal window that is open (the SAHPA dialog that asked for it),
// so it stands beside that window instead of under it, without being owned by it.
void KeepUsableBeside(QWidget* window)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    window->winId();
    modal->winId();
    if (window->windowHandle() && modal->windowHandle())
        window->windowHandle()->setTransientParent(modal->windowHandle());
}

} // namespace

mkavaPk::~mkavaPk()
{
    // An open window goes with the plug-in while the application still runs; after the application
    // has gone there is nothing left to close it with.
    if (m_window && QApplication::instance())
        delete m_window.data();
}

QString mkavaPk::Make()
{
    const CLanguage& language = modMain::AppLanguage();
    m_cancelled = false;
    QString chosen;
    const auto notMade = [&](const QString& why) {
        return language.BuildMessage(QStringLiteral("MessageCrossReferenceNotMade"),
                                     Automation::Variant(QDir::toNativeSeparators(chosen)), Automation::Variant(why));
    };
    try {
        // The window of an earlier making, open or closed, is replaced only by that of a making
        // that succeeds: the file it lists stays until then.
        auto window = std::make_unique<QWidget>();
        Ui::mkavaPk ui;
        ui.setupUi(window.get());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setAttribute(Qt::WA_QuitOnClose, false);
        language.LoadResStrings(window.get());

        const QString target = modCrossReference::CrossReferencePath();
        const QString folder = QFileInfo(target).absolutePath();
        {
            QFileDialog CDVexal(window.get(), QStringLiteral("Select a VEXAL Competition Database with your Attributes"),
                                folder, QStringLiteral("VEXAL mdb (*.mdb)"));
            CDVexal.setObjectName(QStringLiteral("CDVexal"));
            CDVexal.setFileMode(QFileDialog::ExistingFile);
            CDVexal.setAcceptMode(QFileDialog::AcceptOpen);
            if (CDVexal.exec() == QDialog::Accepted && !CDVexal.selectedFiles().isEmpty())
                chosen = CDVexal.selectedFiles().constFirst();
        }
        if (chosen.isEmpty()) {
            m_cancelled = true;
            return language.BuildMessage(QStringLiteral("MessageCrossReferenceNotChosen"));
        }

        Dao::Database db = Dao::OpenDatabase(chosen);
        QDir().mkpath(folder);
        ui.List1->addItems(modCrossReference::MakeCrossReferenceFile(db, target));
        KeepUsableBeside(window.get());
        if (m_window)
            delete m_window.data();
        m_window = window.release();
        m_window->show();
        m_window->raise();
        return QString();
    } catch (const Automation::Error& error) {
        return notMade(error.Description());
    } catch (const std::exception& error) {
        return notMade(QString::fromLocal8Bit(error.what()));
    }
}

void mkavaPk::Show()
{
    const QString notMade = Make();
    if (!notMade.isEmpty() && !m_cancelled)
        FormulaDialogs::ShowMessageText(m_main.MessageBox(), notMade);
}

} // namespace SAHPA
