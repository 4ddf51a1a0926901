// The windows of the file commands in the gallery: the type chooser of New, as the program shows
// it with both wizards installed.
#include "Gallery.h"

#include <FileNewForm.h>
#include <NewFileWizards.h>

namespace {

const Gallery::Registration fileNew(QStringLiteral("FileNewForm"), [](Gallery::Sample&) {
    // The chooser offers a kind only while its wizard is registered; where the gallery runs
    // without the wizards, a stand-in registration is made for the picture and taken back.
    QList<NewFileWizards::Kind> standIns;
    for (NewFileWizards::Kind kind : {NewFileWizards::Kind::Competition, NewFileWizards::Kind::Catalog}) {
        if (!NewFileWizards::Registry::IsRegistered(kind)) {
            NewFileWizards::Registry::Register(kind, [] { return std::unique_ptr<INewFileWizard>(); });
            standIns << kind;
        }
    }
    auto form = std::make_unique<FileNewForm>();
    form->Form_Load();
    for (NewFileWizards::Kind kind : standIns)
        NewFileWizards::Registry::Register(kind, nullptr);
    return form;
});

} // namespace
