#include "ResultFormTools.h"

#include <CDetailForm.h>
#include <IParentForm.h>
#include <modTools.h>

#include <QWidget>

#include <utility>

#include <CDatabase.h>

#include <Automation/Variant.h>
#include <Dao/Recordset.h>

namespace ResultFormTools {

QString TaskCaption(const VXDatabase::CDatabase& database, int32_t taskKey)
{
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT tasName, tasDate FROM tblTask WHERE tasPk = ?1"), Dao::dbOpenSnapshot,
        {Automation::Variant(taskKey)});
    QString caption;
    if (!rs.EOF_())
        caption = modTools::FormatValueOrEmpty(rs.Fields(0).Value()) + QStringLiteral(" (") +
                  modTools::FormatValueOrEmpty(rs.Fields(1).Value(), QStringLiteral("Short Date")) +
                  QStringLiteral(")");
    rs.Close();
    return caption;
}

QString PilotName(const VXDatabase::CDatabase& database, int32_t pilotKey)
{
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT pilFirstName, pilLastName FROM tblPilot WHERE pilPk = ?1"), Dao::dbOpenSnapshot,
        {Automation::Variant(pilotKey)});
    QString name;
    if (!rs.EOF_())
        name = modTools::FormatValueOrEmpty(rs.Fields(0).Value()) + QLatin1Char(' ') +
               modTools::FormatValueOrEmpty(rs.Fields(1).Value());
    rs.Close();
    return name;
}

void EnableListMoves(const CDetailForm& detail, QWidget* form, bool offered)
{
    if (detail.mode() != 1 || !detail.ParentForm())
        return;
    const IParentForm::ListPlace place = detail.ParentForm()->PlaceInList(detail.Topic(), detail.PrimaryKey());
    const std::pair<const char*, bool> buttons[] = {
        {"cmdFirst", !place.first}, {"cmdPrev", !place.first}, {"cmdNext", !place.last}, {"cmdLast", !place.last}};
    for (const auto& [name, enabled] : buttons) {
        if (auto* button = form->findChild<QWidget*>(QLatin1String(name)))
            button->setEnabled(offered && enabled);
    }
}

} // namespace ResultFormTools
