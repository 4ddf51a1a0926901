// The header and pilot forms in the gallery: the competition (editable and finished), the
// catalogue, the meet director's and the pilot's address, the pilot configuration, the pilot in a
// competition and in a catalogue file, and the pilot attribute editor.
#include "Gallery.h"

#include <CatalogForm.h>
#include <CompetitionForm.h>
#include <MeetDirForm.h>
#include <PilotAddressForm.h>
#include <PilotAttributeValueForm.h>
#include <PilotConfigForm.h>
#include <PilotForm.h>

#include <CDataObjectCollection.h>
#include <modMain.h>

#include <Automation/DateTime.h>
#include <Automation/Variant.h>

#include <QDir>
#include <QFileInfo>

namespace {

using Automation::Variant;

void SetHeader(VXDatabase::CDatabase& db, const QList<std::pair<const char*, Variant>>& fields)
{
    VXDatabase::CDataObject& header = *db.CompetitionObject();
    for (const auto& [name, value] : fields)
        header.Fields(QLatin1String(name))->setValue(value);
    db.UpdateDataObject(header, VXDatabase::enumOverwriteForce);
}

// The sample as a director sets it up: a paragliding competition scored by the first formula,
// every pilot field shown and two attributes named.
void SetUpCompetition(VXDatabase::CDatabase& db)
{
    const int32_t formula = modMain::Formulas.Count() > 0 ? modMain::Formulas.Item(1)->FormulaID() : 1;
    QList<std::pair<const char*, Variant>> fields = {
        {"comFormulaID", Variant(formula)}, {"comFAIClass", Variant(3)}, {"comRange", Variant(2)},
        {"comDateFrom", Variant(Automation::DateSerial(2026, 7, 4))},
        {"comDateTo", Variant(Automation::DateSerial(2026, 7, 11))}, {"attName1", Variant("Club")},
        {"attName2", Variant("Licence")}, {"comSponsor", Variant("Fiesch Tourism")}};
    for (const char* flag : {"comPilotBirthdate", "comPilotNation", "comPilotRegion", "comPilotGlider",
                             "comPilotSign", "comPilotSponsor", "comPilotRank", "comPilotID"})
        fields.append({flag, Variant(true)});
    SetHeader(db, fields);
}

template <typename Form>
std::unique_ptr<Form> Opened(VXDatabase::CDatabase& db, const char* topic, int32_t mode, int32_t key)
{
    auto form = std::make_unique<Form>();
    form->setDatabase(&db);
    form->setMode(mode);
    form->setTopic(QLatin1String(topic));
    form->setPrimaryKey(key);
    form->Load();
    return form;
}

// A sub-dialog on the binder of its parent form, which it owns hidden for the picture's sake.
template <typename Dialog, typename Parent>
std::unique_ptr<QWidget> SubDialog(std::unique_ptr<Parent> parent)
{
    auto dialog = std::make_unique<Dialog>();
    parent->setParent(dialog.get(), parent->windowFlags());
    dialog->setFormBinder(parent->Detail().FormBinder());
    dialog->setParentForm(parent.get());
    parent.release()->hide();
    dialog->Load();
    return dialog;
}

// A pilot catalogue beside the sample, with one pilot who has two attributes.
VXDatabase::CDatabase& SampleCatalog(const Gallery::Sample& sample)
{
    static std::unique_ptr<VXDatabase::CDatabase> catalog;
    if (catalog)
        return *catalog;
    catalog = std::make_unique<VXDatabase::CDatabase>();
    catalog->Create(QFileInfo(sample.competitionPath).dir().filePath(QStringLiteral("Club Pilots.mdb")),
                    modMain::TemplatesFolder, VXDatabase::enumFileCatalog);
    catalog->OpenDB();
    SetHeader(*catalog, {{"comName", Variant("Club Pilots")}, {"comFAIClass", Variant(3)},
                         {"comMeetDirName", Variant("Maria Meier")}, {"comPilotNation", Variant(true)},
                         {"comPilotGlider", Variant(true)}, {"comPilotBirthdate", Variant(true)}});
    auto pilot = catalog->CreateDataObject(QStringLiteral("doPilot"));
    for (const auto& [name, value] : QList<std::pair<const char*, Variant>>{
             {"pilLastName", Variant("O'Brien")}, {"pilFirstName", Variant("Sean")}, {"pilSex", Variant(0)},
             {"natPk", Variant(372)}, {"manName", Variant("Skyworks")}, {"gliName", Variant("Zephyr 2")},
             {"pilBirthday", Variant(Automation::DateSerial(1984, 5, 17))}})
        pilot->Fields(QLatin1String(name))->setValue(value);
    const int32_t key = catalog->AddDataObject(*pilot, VXDatabase::enumOverwriteRaiseError);
    auto attributes = catalog->CreateDataObjectCollection(QStringLiteral("docPilotAttribute"));
    int32_t patPk = 0;
    for (const auto& [attribute, value] : {std::pair{"Club", "Alpine Club"}, std::pair{"Licence", "Pilot B2"}}) {
        auto member = catalog->CreateDataObject(QStringLiteral("doPilotAttribute"));
        member->Fields(QStringLiteral("patPk"))->setValue(Variant(++patPk));
        member->Fields(QStringLiteral("attName"))->setValue(Variant(attribute));
        member->Fields(QStringLiteral("avaValue"))->setValue(Variant(value));
        attributes->Add(member, QString::number(patPk));
    }
    attributes->setSelectorValue(key);
    catalog->UpdateDataObjectCollection(*attributes);
    return *catalog;
}

const Gallery::Registration competition(QStringLiteral("CompetitionForm"), [](Gallery::Sample& s) {
    SetUpCompetition(s.database);
    return std::unique_ptr<QWidget>(Opened<CompetitionForm>(s.database, "Competition", 1, 1));
});
const Gallery::Registration competitionFinished(QStringLiteral("CompetitionForm-finished"), [](Gallery::Sample& s) {
    SetUpCompetition(s.database);
    SetHeader(s.database, {{"comFinished", Variant(true)}});
    auto form = Opened<CompetitionForm>(s.database, "Competition", 1, 1);
    // The other pictures show an open competition.
    SetHeader(s.database, {{"comFinished", Variant(false)}});
    return std::unique_ptr<QWidget>(std::move(form));
});
const Gallery::Registration meetDir(QStringLiteral("MeetDirForm"), [](Gallery::Sample& s) {
    SetUpCompetition(s.database);
    return SubDialog<MeetDirForm>(Opened<CompetitionForm>(s.database, "Competition", 1, 1));
});
const Gallery::Registration pilotConfig(QStringLiteral("PilotConfigForm"), [](Gallery::Sample& s) {
    SetUpCompetition(s.database);
    SetHeader(s.database, {{"comCatalogDatabase", Variant(SampleCatalog(s).Path())}});
    return SubDialog<PilotConfigForm>(Opened<CompetitionForm>(s.database, "Competition", 1, 1));
});
const Gallery::Registration catalogForm(QStringLiteral("CatalogForm"), [](Gallery::Sample& s) {
    return std::unique_ptr<QWidget>(Opened<CatalogForm>(SampleCatalog(s), "Catalog", 1, 1));
});
const Gallery::Registration pilot(QStringLiteral("PilotForm"), [](Gallery::Sample& s) {
    SetUpCompetition(s.database);
    return std::unique_ptr<QWidget>(Opened<PilotForm>(s.database, "Pilot", 1, 1));
});
const Gallery::Registration pilotAddress(QStringLiteral("PilotAddressForm"), [](Gallery::Sample& s) {
    SetUpCompetition(s.database);
    return SubDialog<PilotAddressForm>(Opened<PilotForm>(s.database, "Pilot", 1, 1));
});
const Gallery::Registration cataloguePilot(QStringLiteral("PilotForm-catalog"), [](Gallery::Sample& s) {
    return std::unique_ptr<QWidget>(Opened<PilotForm>(SampleCatalog(s), "Pilot", 1, 1));
});
const Gallery::Registration attributeValue(QStringLiteral("PilotAttributeValueForm"), [](Gallery::Sample& s) {
    VXDatabase::CDatabase& catalog = SampleCatalog(s);
    auto collection = catalog.GetDataObjectCollection(QStringLiteral("docPilotAttribute"), 1);
    auto editor = std::make_unique<PilotAttributeValueForm>();
    editor->setMode(1);
    editor->setDatabase(&catalog);
    editor->setDataObject(collection->Item(1));
    editor->setDataObjectCollection(collection);
    editor->Load();
    return std::unique_ptr<QWidget>(std::move(editor));
});

} // namespace
