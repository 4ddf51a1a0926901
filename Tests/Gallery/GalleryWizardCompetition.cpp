// The competition wizard's own six pages and its turnpoint picker in the gallery, on the sample
// competition's record and a sample catalogue with a few turnpoints. The formula's page is
// pictured with its plug-in (GalleryFormulas.cpp).
#include "Gallery.h"

#include <Competition/CWizardCompetition.h>
#include <Competition/WizardCompetitionAttributesForm.h>
#include <Competition/WizardCompetitionCatalogForm.h>
#include <Competition/WizardCompetitionDirectorForm.h>
#include <Competition/WizardCompetitionFileForm.h>
#include <Competition/WizardCompetitionInputConfigForm.h>
#include <Competition/WizardCompetitionStartForm.h>
#include <Competition/WizardCompetitionTurnpointForm.h>

#include <modMain.h>

#include <Automation/Variant.h>

#include <QTemporaryDir>

namespace {

using Automation::Variant;

// A catalogue of a few Swiss and Austrian turnpoints, made once.
QString SampleCatalog()
{
    // The folder is static, so the catalogue file outlives each call and every caller shares it.
    static QTemporaryDir folder;
    // The lambda runs only on the first call; later calls return the same path, so the catalogue
    // is created and filled once.
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("Alps Catalog.mdb"));
        VXDatabase::CDatabase catalog;
        // Create builds the file from the templates folder; it must be opened before the SQL runs
        // and is closed afterwards so that the wizard and the picker can open it themselves.
        catalog.Create(file, modMain::TemplatesFolder, VXDatabase::enumFileCatalog);
        catalog.OpenDB();
        const Dao::Database& db = catalog.DatabaseObject();
        db.Execute(QStringLiteral("UPDATE tblCompetition SET comFAIClass = 3, comName = 'Alps'"));
        // Three origins; the turnpoints below refer to them through oriPk 11, 12 and 13.
        db.Execute(QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (11, 756, 'Valais'), "
                                  "(12, 756, 'Bern'), (13, 40, 'Tirol')"));
        db.Execute(QStringLiteral("INSERT INTO tblAttribute (attName) VALUES ('Club'), ('Team'), ('Licence')"));
        // Seven turnpoints, each tied to one of the three origins above.
        db.Execute(QStringLiteral(
            "INSERT INTO tblTurnpoint (trnID, trnName, trnPositionType, trnPositionAltitude, oriPk) VALUES "
            "('FIE01', 'Fiesch Launch', 'GEO', 2210, 11), ('FIE02', 'Fiesch Landing', 'GEO', 1050, 11), "
            "('BET01', 'Bettmeralp', 'GEO', 1950, 11), ('NIE01', 'Niesen', 'GEO', 2362, 12), "
            "('INT01', 'Interlaken', 'GEO', 568, 12), ('STU01', 'Stubai Kreuzjoch', 'GEO', 2136, 13), "
            "('NEU01', 'Neustift', 'GEO', 993, 13)"));
        // Closed before the path is returned, so later openers find the file free.
        catalog.CloseDB();
        return file;
    }();
    return path;
}

// One wizard for all pictures, on the record a run starts on.
CWizardCompetition& Wizard(Gallery::Sample& s)
{
    // Static, so every page picture works on the same wizard, record and settings.
    static CWizardCompetition wizard;
    // Only the first call fills the wizard; later calls keep the record made from the first
    // sample's database, whichever sample they pass.
    if (!wizard.CompetitionDataObject()) {
        wizard.setCompetitionDataObject(CWizardCompetition::NewCompetitionRecord(s.database));
        wizard.setCatalogPath(SampleCatalog());
        wizard.setFileNameProposal(QStringLiteral("Alpine Open 2026"));
    }
    return wizard;
}

// Returns a maker that builds page type Page on the shared wizard and titles it with its step,
// e.g. number 3 gives "New Competition 3/7".
template <typename Page>
Gallery::WindowMaker PageMaker(int number)
{
    return [number](Gallery::Sample& s) -> std::unique_ptr<QWidget> {
        auto page = std::make_unique<Page>(Wizard(s));
        page->setWindowTitle(QStringLiteral("New Competition %1/7").arg(number));
        return page;
    };
}

const Gallery::Registration start(QStringLiteral("WizardCompetitionStartForm"), PageMaker<WizardCompetitionStartForm>(1));
const Gallery::Registration director(QStringLiteral("WizardCompetitionDirectorForm"),
                                     PageMaker<WizardCompetitionDirectorForm>(3));
const Gallery::Registration catalogPage(QStringLiteral("WizardCompetitionCatalogForm"),
                                        PageMaker<WizardCompetitionCatalogForm>(4));
const Gallery::Registration inputConfig(QStringLiteral("WizardCompetitionInputConfigForm"),
                                        PageMaker<WizardCompetitionInputConfigForm>(5));
const Gallery::Registration attributes(QStringLiteral("WizardCompetitionAttributesForm"),
                                       PageMaker<WizardCompetitionAttributesForm>(6));
const Gallery::Registration file(QStringLiteral("WizardCompetitionFileForm"), PageMaker<WizardCompetitionFileForm>(7));

const Gallery::Registration picker(QStringLiteral("WizardCompetitionTurnpointForm"), [](Gallery::Sample&) {
    // The picker keeps its own static connection to the sample catalogue, opened at first use and
    // left open for later pictures.
    static VXDatabase::CDatabase catalog;
    if (!catalog.IsOpen()) {
        catalog.setPath(SampleCatalog());
        catalog.OpenDB();
    }
    auto form = std::make_unique<WizardCompetitionTurnpointForm>();
    // The form gets a pointer to the static database, which outlives the form.
    form->setDatabase(&catalog);
    // The database and the turnpoint list are both set before Form_Load is called directly, so the
    // load sees both.
    form->setTurnpointList({1, 4});
    form->Form_Load();
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace
