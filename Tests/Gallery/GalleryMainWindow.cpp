// The main window with no file open, the options dialog on each tab and the about box.
#include "Gallery.h"

#include "AboutForm.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "modMain.h"

#include <QTabWidget>

namespace {

std::unique_ptr<QWidget> Options(int tab)
{
    auto form = std::make_unique<OptionsForm>(*modMain::AppSettings, *modMain::AppLanguage,
                                              modMain::TemplateDatabasePath, modMain::AppMessageBox());
    form->findChild<QTabWidget*>("tabOptions")->setCurrentIndex(tab);
    return form;
}

const Gallery::Registration mainForm("MainForm", [](Gallery::Sample&) {
    modMain::AppSettings->SaveShowForm("ReloadAtStart", 0);
    auto frame = std::make_unique<MainForm>();
    frame->resize(900, 600);
    return std::unique_ptr<QWidget>(std::move(frame));
});
const Gallery::Registration optionsGeneral("OptionsForm", [](Gallery::Sample&) { return Options(0); });
const Gallery::Registration optionsPositions("OptionsForm-positions", [](Gallery::Sample&) { return Options(1); });
const Gallery::Registration about("AboutForm", [](Gallery::Sample&) {
    return std::unique_ptr<QWidget>(std::make_unique<AboutForm>(*modMain::AppLanguage, modMain::AppMessageBox()));
});

} // namespace
