// The three import dialogs in the gallery, loaded with the paths a meet director would have
// entered.
#include "Gallery.h"

#include <Import/CImportDialog.h>

#include <QLineEdit>

namespace {

template <typename Dialog>
std::unique_ptr<QWidget> Loaded(const QString& source, const QString& target)
{
    auto dialog = std::make_unique<Dialog>();
    dialog->Form_Load();
    dialog->template findChild<QLineEdit*>(QStringLiteral("txtImportPath"))->setText(source);
    dialog->template findChild<QLineEdit*>(QStringLiteral("txtOutputPath"))->setText(target);
    return dialog;
}

const Gallery::Registration importForm(QStringLiteral("ImportForm"), [](Gallery::Sample&) {
    return Loaded<ImportForm>(QStringLiteral("/home/director/old/Alpine Open 2019.mdb"),
                              QStringLiteral("/home/director/Vexal/Alpine Open 2019.mdb"));
});
const Gallery::Registration importPilotForm(QStringLiteral("ImportPilotForm"), [](Gallery::Sample& s) {
    return Loaded<ImportPilotForm>(QStringLiteral("/home/director/Downloads/pilots.xml"), s.competitionPath);
});
const Gallery::Registration importTurnpointForm(QStringLiteral("ImportTurnpointForm"), [](Gallery::Sample& s) {
    return Loaded<ImportTurnpointForm>(QStringLiteral("/home/director/Downloads/alps.wpt"), s.competitionPath);
});

} // namespace
