// The help window in the gallery, over the help file of the application folder: on the welcome
// page with its first competition, and on the page of the pilot form.
#include "Gallery.h"

#include "HelpWindow.h"
#include "Automation/Error.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHelpContentModel>
#include <QHelpEngine>

namespace {

std::unique_ptr<QWidget> HelpAt(const QString& topic)
{
    HelpWindow* help = HelpWindow::Open(QStringLiteral(VX_APP_DIR "/VexalEng.qch"));
    if (!help)
        Automation::Raise(Automation::vbObjectError + 1, QStringLiteral("Gallery.Help"),
                          QStringLiteral("The help file of the application folder cannot be read"));
    help->ShowTopic(topic);
    // The contents tree is filled in the background; the picture shows it filled.
    const QDeadlineTimer deadline(10000);
    while (help->Engine().contentModel()->rowCount() == 0 && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return std::unique_ptr<QWidget>(help);
}

const Gallery::Registration welcome(QStringLiteral("HelpWindow"), [](Gallery::Sample&) { return HelpAt(QStringLiteral("1002")); });
const Gallery::Registration pilotPage(QStringLiteral("HelpWindow-form"), [](Gallery::Sample&) { return HelpAt(QStringLiteral("5000")); });

} // namespace
