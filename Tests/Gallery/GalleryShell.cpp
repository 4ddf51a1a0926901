// The shell's windows in the gallery: the splash, the progress and wait windows in the middle of
// a run, the overwrite question for one record and for several, the optional question, and the
// error box with a chained error.
#include "Gallery.h"

#include "AskOverwriteForm.h"
#include "ProgramServices.h"
#include "ProgressForm.h"
#include "StartupForm.h"
#include "WaitForm.h"
#include "YesNoOptionalForm.h"
#include "modErrorBox.h"
#include "modMain.h"

#include <QMessageBox>

namespace {

// Looks up a window text in the program's language table by section and key, so the pictured
// windows show the strings the running program shows.
QString Text(const QString& section, const QString& key)
{
    return modMain::AppLanguage->LoadString(section, key);
}

// Each Registration pairs a gallery name with a maker that builds a new window from the sample;
// the splash needs nothing beyond construction.
const Gallery::Registration startup(QStringLiteral("StartupForm"),
                                    [](Gallery::Sample&) { return std::make_unique<StartupForm>(); });

const Gallery::Registration progress(QStringLiteral("ProgressForm"), [](Gallery::Sample&) {
    auto form = std::make_unique<ProgressForm>();
    form->SetInfo(0, Text("ProgressForm", "lblStatusCopying"));
    // SetInfo is called before and after SetRange, first with a status text and then with a
    // position alone, so the picture shows both a text and a bar within the narrowed range.
    form->SetRange(50, 100);
    form->SetInfo(30);
    return form;
});

const Gallery::Registration progressNoCancel(QStringLiteral("ProgressForm-nocancel"), [](Gallery::Sample&) {
    auto form = std::make_unique<ProgressForm>();
    // Cancel is switched off before the text and the position 80 are set, so this variant pictures
    // the window without an active cancel button.
    form->setCancelEnabled(false);
    form->SetInfo(80, Text("ProgressForm", "lblStatusExport"));
    return form;
});

const Gallery::Registration wait(QStringLiteral("WaitForm"), [](Gallery::Sample&) {
    auto form = std::make_unique<WaitForm>();
    form->SetInfo(Text("WaitForm", "lblStatusCompressDB"));
    return form;
});

const Gallery::Registration overwrite(QStringLiteral("AskOverwriteForm"), [](Gallery::Sample&) {
    auto form = std::make_unique<AskOverwriteForm>();
    // A record name is set, and adjustSize then lets the window fit its text before it is
    // pictured.
    form->setObjectName(QStringLiteral("Anna Alp"));
    form->adjustSize();
    return form;
});

const Gallery::Registration overwriteSingle(QStringLiteral("AskOverwriteForm-single"), [](Gallery::Sample&) {
    auto form = std::make_unique<AskOverwriteForm>();
    // Single mode is set before the name, so this variant shows the question for one record rather
    // than several.
    form->setSingleObject(true);
    form->setObjectName(QStringLiteral("Start"));
    form->adjustSize();
    return form;
});

const Gallery::Registration optional(QStringLiteral("YesNoOptionalForm"), [](Gallery::Sample&) {
    auto form = std::make_unique<YesNoOptionalForm>();
    // The settings topic names the stored choice that goes with this optional question.
    form->setSettingsTopic(QStringLiteral("ShowAskSaveDetail"));
    const QString question = modMain::AppLanguage->BuildMessage(QStringLiteral("QuestionSaveChanges"));
    // A bare "?" from BuildMessage is replaced by a fixed English question, so the picture never
    // shows only a question mark.
    form->setMessage(question == QLatin1String("?") ? QStringLiteral("Save changes ?") : question);
    return form;
});

const Gallery::Registration errorBox(QStringLiteral("ErrorBox"), [](Gallery::Sample& sample) {
    // The number equals vbObjectError + 513, and the description ends in a chain segment after the
    // sample's path, so the box pictures an error that wraps another.
    const Automation::Error error(-2147220991, QStringLiteral("VXDatabase.CDatabase.OpenDB"),
                                  QStringLiteral("Cannot open the file ") + sample.competitionPath +
                                      QStringLiteral("<Error/3024/DAO.Database/Could not find file>"));
    // MakeBox builds the box without showing it; its body is built from the error, a message and
    // the name of the failing place.
    std::unique_ptr<QMessageBox> box = CProgramMessageBox::MakeBox(
        modTools::UnhandledErrorText(error, QStringLiteral("Unable to open DB"),
                                     QStringLiteral("Vexal.CompetitionMDIForm.SetDatabase"), true),
        Automation::vbCritical | Automation::vbYesNo, QStringLiteral("Unhandeled Error"), nullptr);
    // The message box is handed back as a plain QWidget, and ownership moves with it.
    return std::unique_ptr<QWidget>(std::move(box));
});

} // namespace
