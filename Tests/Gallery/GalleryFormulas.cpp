// The formula modules' windows in the gallery: each module's competition dialog, wizard page and
// task dialog (a module's copy of a shared form as a variant, "TaskPropertiesForm-PWC"), and the
// SAHPA maker of the cross-reference file. The modules are loaded from a scratch copy of the
// application folder, so that the maker's file never lands in the build's data folder.
#include "Gallery.h"
#include "../Scoring/Windows/FileChoiceAnswer.h"
#include "../Support/ScratchFormulaFolder.h"

#include <FormulaPlugins.h>
#include <IVXWizard.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

IVXFormula& Formula(int id)
{
    static ScratchFormulaFolder scratch;
    return *scratch.formulas.Item(QString::number(id));
}

class GalleryWizard : public IVXWizard {
public:
    QString FormulaParameter() const override { return m_parameter; }
    void setFormulaParameter(const QString& value) override { m_parameter = value; }
    int32_t FAIClass() const override { return 3; }
    void setState(enumWizardState) override {}

private:
    QString m_parameter;
};

// Runs work on the first modal window of the kind that comes up while the caller waits in a call.
void WhenModal(const std::function<bool(QWidget*)>& kind, const std::function<void(QWidget*)>& work)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, kind, work] {
        // Looked for among all windows: a modal window opened from another one is not always the
        // active one at once.
        QWidget* modal = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowModality() != Qt::NonModal && kind(w))
                modal = w;
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        work(modal);
    });
    timer->start();
}

QPixmap Settled(QWidget* window)
{
    QApplication::processEvents();
    QApplication::processEvents();
    return window->grab();
}

std::unique_ptr<QWidget> Picture(const QPixmap& shot)
{
    auto picture = std::make_unique<QLabel>();
    picture->setPixmap(shot);
    picture->setFixedSize(shot.size());
    return picture;
}

bool IsDialog(QWidget* w)
{
    return qobject_cast<QDialog*>(w) != nullptr;
}

// The dialog that show opens, pictured and then cancelled.
std::unique_ptr<QWidget> PictureOfDialog(const std::function<void()>& show)
{
    QPixmap shot;
    WhenModal(IsDialog, [&shot](QWidget* modal) {
        shot = Settled(modal);
        static_cast<QDialog*>(modal)->reject();
    });
    show();
    return Picture(shot);
}

struct Module {
    int id;
    const char* variant;
};

const Module kModules[] = {{1, "GAP"}, {3, "GAPDHV"}, {13, "OzGap"}, {2, "PWC"}, {6, "SAHPA"}};

QString Name(const char* form, const Module& m)
{
    return QString::fromLatin1(form) + QLatin1Char('-') + QLatin1String(m.variant);
}

struct Registrations {
    Registrations()
    {
        for (const Module& m : kModules) {
            const int id = m.id;
            windows.emplace_back(Name("CompetitionPropertiesForm", m), [id](Gallery::Sample&) {
                const auto dialog = Formula(id).CompetitionPropertiesForm();
                dialog->setFormulaParameter(QString());
                dialog->setFAIClass(3);
                dialog->setInputEnabled(true);
                return PictureOfDialog([&] { dialog->Show(); });
            });
            windows.emplace_back(Name("WizardCompetitionForm", m), [id](Gallery::Sample&) {
                GalleryWizard wizard;
                const auto page = Formula(id).CompetitionWizardForm();
                page->setWizard(&wizard);
                page->setCaption(QStringLiteral("New Competition 2/7"));
                return PictureOfDialog([&] { page->Show(); });
            });
            windows.emplace_back(Name("TaskPropertiesForm", m), [id](Gallery::Sample&) {
                const auto dialog = Formula(id).TaskPropertiesForm();
                dialog->setTaskType(QStringLiteral("RACE"));
                dialog->setFormulaParameter(QStringLiteral(" 1; 0; 0; 1;"));
                dialog->setInputEnabled(true);
                return PictureOfDialog([&] { dialog->Show(); });
            });
        }
        // The maker, made from the sample competition's attribute values through the SAHPA dialog.
        windows.emplace_back(QStringLiteral("mkavaPk"), [](Gallery::Sample& sample) {
            const Dao::Database& db = sample.database.DatabaseObject();
            db.Execute(QStringLiteral("INSERT OR IGNORE INTO tblAttribute (attPk, attName) VALUES (1, 'CATEGORY'), "
                                      "(2, 'LICENCE')"));
            db.Execute(QStringLiteral("INSERT OR IGNORE INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES "
                                      "(1, 1, 'OP'), (2, 1, 'SERIAL'), (3, 2, 'BASIC'), (4, 2, 'SPORTS'), "
                                      "(5, 2, 'ADVANCED')"));
            QPixmap shot;
            const QString path = sample.competitionPath;
            WhenModal(IsDialog, [&shot, path](QWidget* sahpa) {
                WhenModal([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                          [path](QWidget* choice) {
                              ChooseFile(static_cast<QFileDialog*>(choice), path);
                          });
                sahpa->findChild<QAbstractButton*>(QStringLiteral("cravapk"))->click();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("mkavaPk") && w->isVisible()) {
                        shot = Settled(w);
                        w->close();
                    }
                static_cast<QDialog*>(sahpa)->reject();
            });
            const auto dialog = Formula(6).CompetitionPropertiesForm();
            dialog->setInputEnabled(true);
            dialog->Show();
            return Picture(shot);
        });
        for (auto& [name, maker] : windows)
            registrations.emplace_back(name, maker);
    }
    std::vector<std::pair<QString, Gallery::WindowMaker>> windows;
    std::vector<Gallery::Registration> registrations;
};

const Registrations formulaWindows;

} // namespace
