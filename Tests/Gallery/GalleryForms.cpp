// The simple record forms in the gallery: each for a new record and, as a variant, for a stored
// one with its navigation buttons.
#include "Gallery.h"

#include <AttributeForm.h>
#include <AttributeValueForm.h>
#include <GliderForm.h>
#include <OriginForm.h>
#include <ReportStringForm.h>

#include <Automation/Variant.h>

namespace {

using Automation::Variant;

// A stored record of the kind with the given fields, added to the sample once.
int32_t StoredRecord(
    VXDatabase::CDatabase& db, const QString& type, const QList<std::pair<const char*, Variant>>& fields)
{
    auto dobj = db.CreateDataObject(type);
    for (const auto& [name, value] : fields)
        dobj->Fields(QLatin1String(name))->setValue(value);
    return db.AddDataObject(*dobj, VXDatabase::enumOverwriteForce);
}

template <typename Form>
std::unique_ptr<QWidget> Opened(Gallery::Sample& sample, const char* topic, int32_t key)
{
    auto form = std::make_unique<Form>();
    form->setDatabase(&sample.database);
    form->setMode(key ? enumModeExisting : enumModeNew);
    form->setTopic(QLatin1String(topic));
    if (key)
        form->setPrimaryKey(key);
    form->Load();
    return form;
}

const Gallery::Registration attribute(QStringLiteral("AttributeForm"),
                                      [](Gallery::Sample& s) { return Opened<AttributeForm>(s, "Attribute", 0); });
const Gallery::Registration attributeStored(QStringLiteral("AttributeForm-stored"), [](Gallery::Sample& s) {
    return Opened<AttributeForm>(
        s, "Attribute", StoredRecord(s.database, "doAttribute", {{"attName", Variant("Club")}}));
});

const Gallery::Registration attributeValue(QStringLiteral("AttributeValueForm"), [](Gallery::Sample& s) {
    return Opened<AttributeValueForm>(s, "AttributeValue", 0);
});
const Gallery::Registration attributeValueStored(QStringLiteral("AttributeValueForm-stored"), [](Gallery::Sample& s) {
    return Opened<AttributeValueForm>(s, "AttributeValue",
        StoredRecord(
            s.database, "doAttributeValue", {{"attName", Variant("Club")}, {"avaValue", Variant("Alpine Club")}}));
});

const Gallery::Registration reportString(QStringLiteral("ReportStringForm"), [](Gallery::Sample& s) {
    return Opened<ReportStringForm>(s, "ReportString", 0);
});
const Gallery::Registration reportStringStored(QStringLiteral("ReportStringForm-stored"), [](Gallery::Sample& s) {
    return Opened<ReportStringForm>(
        s, "ReportString",
        StoredRecord(s.database, "doReportString",
                     {{"rstCategory", Variant("STATUS")}, {"rstText", Variant("Provisional results")}}));
});

const Gallery::Registration glider(QStringLiteral("GliderForm"),
                                   [](Gallery::Sample& s) { return Opened<GliderForm>(s, "Glider", 0); });
const Gallery::Registration gliderStored(QStringLiteral("GliderForm-stored"), [](Gallery::Sample& s) {
    return Opened<GliderForm>(s, "Glider",
                              StoredRecord(s.database, "doGlider",
                                           {{"manName", Variant("Skyworks")}, {"gliName", Variant("Zephyr 2")},
                                            {"gliFAIClass", Variant(3)}}));
});

const Gallery::Registration origin(QStringLiteral("OriginForm"),
                                   [](Gallery::Sample& s) { return Opened<OriginForm>(s, "Origin", 0); });
const Gallery::Registration originStored(QStringLiteral("OriginForm-stored"), [](Gallery::Sample& s) {
    return Opened<OriginForm>(s, "Origin",
                              StoredRecord(s.database, "doOrigin",
                                           {{"natPk", Variant(40)}, {"oriRegion", Variant("Tyrol")},
                                            {"oriRegionShort", Variant("T")}}));
});

} // namespace
