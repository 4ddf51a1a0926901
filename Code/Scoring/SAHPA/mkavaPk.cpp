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

bool mkavaPk::Show()
{
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
        return true;
    }
    Automation::IMessageBox* box = m_main.MessageBox();
    bool made = false;
    FormulaDialogs::Guarded(box, [&] {
        auto window = std::make_unique<QWidget>();
        Ui::mkavaPk ui;
        ui.setupUi(window.get());
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setAttribute(Qt::WA_QuitOnClose, false);
        modMain::AppLanguage().LoadResStrings(window.get());

        const QString target = modCrossReference::CrossReferencePath();
        const QString folder = QFileInfo(target).absolutePath();
        auto* CDVexal = new QFileDialog(window.get(),
                                        QStringLiteral("Select a VEXAL Competition Database with your Attributes"),
                                        folder, QStringLiteral("VEXAL mdb (*.mdb)"));
        CDVexal->setObjectName(QStringLiteral("CDVexal"));
        CDVexal->setFileMode(QFileDialog::ExistingFile);
        CDVexal->setAcceptMode(QFileDialog::AcceptOpen);
        if (CDVexal->exec() != QDialog::Accepted || CDVexal->selectedFiles().isEmpty())
            return;
        const QString chosen = CDVexal->selectedFiles().constFirst();
        delete CDVexal;

        QStringList listed;
        try {
            Dao::Database db = Dao::OpenDatabase(chosen);
            QDir().mkpath(folder);
            listed = modCrossReference::MakeCrossReferenceFile(db, target);
        } catch (const Automation::Error& error) {
            FormulaDialogs::ShowMessageText(
                box, modMain::AppLanguage().BuildMessage(QStringLiteral("MessageCrossReferenceNotMade"),
                                                         Automation::Variant(QDir::toNativeSeparators(chosen)),
                                                         Automation::Variant(error.Description())));
            return;
        }
        made = true;
        ui.List1->addItems(listed);
        KeepUsableBeside(window.get());
        m_window = window.release();
        m_window->show();
    });
    return made;
}

} // namespace SAHPA
