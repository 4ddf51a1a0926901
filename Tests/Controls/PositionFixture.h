// A position control on a host dialog, with a competition file made from the built template
// and an application folder of its own for each case: its Vexal.ini holds the case's settings,
// beside the English language file of the build.
#pragma once

#include "ControlLibrary.h"
#include "VXPositionControl.h"

#include <CDatabase.h>
#include <CSettings.h>

#include "../Classes/QStringPrinter.h"
#include "VBAssert.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Place must be called before Box, List, Child or Focused, since they search the last control
// placed. The Store helpers write rows through the same database the control is bound to, so a
// control can Fill from them. Fields pairs field names with values for Set, and Boxes pairs box
// names with UTF-8 texts for Type.
class PositionFixture : public ::testing::Test {
protected:
    using Fields = std::vector<std::pair<const char*, Automation::Variant>>;
    using Boxes = std::vector<std::pair<const char*, const char*>>;

    // A failed ASSERT here ends the case before any control is built. Both temporary folders must
    // exist and the language file must copy, which QFile::copy refuses when the target already
    // exists, so the fresh folder matters.
    void SetUp() override
    {
        ASSERT_TRUE(m_app.isValid() && m_data.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/VXLang.eng"), m_app.filePath(QStringLiteral("VXLang.eng"))));
        // The library and the settings point at the temporary application folder before the
        // database is created, so messages and Vexal.ini come from this case's folder only.
        VXControls::SetLibraryFolder(m_app.path());
        m_settings.setPath(m_app.path());
        m_db = std::make_unique<VXDatabase::CDatabase>();
        // The competition file is created in the data folder from the templates of the build and
        // opened before any control binds to it.
        m_db->Create(m_data.filePath(QStringLiteral("Competition.mdb")), QStringLiteral(VX_APP_DIR "/Templates"),
                     VXDatabase::enumFileCompetition);
        m_db->OpenDB();
    }

    void TearDown() override
    {
        // Deleting the dialog also deletes the control, its Qt child, before the library folder is
        // cleared.
        m_host.reset();
        // Cleared so that no later code reads from a temporary folder that is removed with the
        // fixture.
        VXControls::SetLibraryFolder(QString());
    }

    // The control as a record form places it, on a dialog shown offscreen.
    VXPositionControl& Place(int32_t mode, int32_t format, bool altitude, bool selector = true)
    {
        // Any earlier dialog is deleted here together with its control, so m_control always points
        // at the control of the latest call.
        m_host = std::make_unique<QDialog>();
        m_host->resize(460, 120);
        m_control = new VXPositionControl(m_host.get());
        m_control->setObjectName(QStringLiteral("ctrlPosition"));
        m_control->setGeometry(10, 10, 420, 81);
        m_control->setDatabase(m_db->DatabaseObject());
        m_control->setPositionFormat(format);
        m_control->setMode(mode);
        m_control->setAltitude(altitude);
        m_control->setPositionTypeSelector(selector);
        // Qt records focus only in the active window, so the dialog is shown and activated for
        // setFocus, key clicks and Focused to work.
        m_host->show();
        QApplication::setActiveWindow(m_host.get());
        return *m_control;
    }

    // findChild returns nullptr for a name it does not find, and callers use the result directly.
    QLineEdit* Box(const char* name) const { return m_control->findChild<QLineEdit*>(QLatin1String(name)); }
    QComboBox* List(const char* name) const { return m_control->findChild<QComboBox*>(QLatin1String(name)); }
    QWidget* Child(const char* name) const { return m_control->findChild<QWidget*>(QLatin1String(name)); }
    QString Focused() const
    {
        QWidget* focus = QApplication::focusWidget();
        // The editable datum list's own edit field stands for the list.
        if (focus && focus->objectName().isEmpty() && focus->parentWidget())
            focus = focus->parentWidget();
        // Empty when no widget has the focus.
        return focus ? focus->objectName() : QString();
    }

    void Type(const Boxes& boxes) const
    {
        // Uses setText, so no key events reach the boxes.
        for (const auto& [name, text] : boxes)
            Box(name)->setText(QString::fromUtf8(text));
    }

    // A turnpoint stored with these fields; its key.
    int32_t StoreTurnpoint(const Fields& fields)
    {
        // The key returned is the one AddDataObject gives the new row.
        VXDatabase::CDataObjectPtr dobj = m_db->CreateDataObject(QStringLiteral("doTurnpoint"));
        // Turnpoints of one name and type are one turnpoint to the file.
        dobj->Fields(QStringLiteral("trnName"))->setValue(Automation::Variant(QStringLiteral("Gipfel %1").arg(++m_stored)));
        Set(*dobj, fields);
        return m_db->AddDataObject(*dobj, VXDatabase::enumOverwriteRaiseError);
    }

    // The result row of a new pilot in a new task, with these fields stored; its key.
    int32_t StoreResult(const Fields& fields)
    {
        // A numbered pilot and a task are added first. The query then reads the result row for
        // that pair, which the code expects to exist once both are stored. Its fields are set and
        // written back.
        VXDatabase::CDataObjectPtr pilot = m_db->CreateDataObject(QStringLiteral("doPilot"));
        pilot->Fields(QStringLiteral("pilLastName"))->setValue(Automation::Variant(QStringLiteral("Berg %1").arg(++m_stored)));
        const int32_t pilPk = m_db->AddDataObject(*pilot, VXDatabase::enumOverwriteRaiseError);
        VXDatabase::CDataObjectPtr task = m_db->CreateDataObject(QStringLiteral("doTask"));
        // Uses m_stored without raising it, so the pilot and task of one call share a number.
        task->Fields(QStringLiteral("tasName"))->setValue(Automation::Variant(QStringLiteral("Day %1").arg(m_stored)));
        const int32_t tasPk = m_db->AddDataObject(*task, VXDatabase::enumOverwriteRaiseError);
        Dao::Recordset rs = m_db->DatabaseObject().OpenRecordset(
            QStringLiteral("SELECT resPk FROM tblResult WHERE pilPk=?1 AND tasPk=?2"), Dao::dbOpenSnapshot,
            {Automation::Variant(pilPk), Automation::Variant(tasPk)});
        const int32_t resPk = Automation::CLng(rs.Fields(0).Value());
        rs.Close();
        VXDatabase::CDataObjectPtr result = Read(QStringLiteral("doResult"), resPk);
        Set(*result, fields);
        m_db->UpdateDataObject(*result, VXDatabase::enumOverwriteRaiseError);
        return resPk;
    }

    VXDatabase::CDataObjectPtr Read(const QString& type, int32_t key) const { return m_db->GetDataObject(type, key); }

    void Update(VXDatabase::CDataObject& dobj) { m_db->UpdateDataObject(dobj, VXDatabase::enumOverwriteRaiseError); }

    static void Set(VXDatabase::CDataObject& dobj, const Fields& fields)
    {
        for (const auto& [name, value] : fields)
            dobj.Fields(QLatin1String(name))->setValue(value);
    }

    // Text for failure messages: Null, a quoted string, or any other value followed by its type
    // name.
    static std::string Show(const Automation::Variant& value)
    {
        if (value.IsNull())
            return "Null";
        if (value.IsString())
            return '"' + value.StringValue().toStdString() + '"';
        return Automation::CStr(value).toStdString() + " (" + Automation::TypeName(value).toStdString() + ")";
    }

    // The same value, numbers compared by value whatever their type.
    static bool Same(const Automation::Variant& a, const Automation::Variant& b)
    {
        if (a.IsNull() || b.IsNull())
            return a.IsNull() && b.IsNull();
        if (a.HasNumber() && b.HasNumber())
            return a.NumberValue() == b.NumberValue();
        return a == b;
    }

    static Automation::Variant D(double v) { return Automation::Variant(v); }
    static Automation::Variant L(int32_t v) { return Automation::Variant(v); }
    static Automation::Variant Null() { return Automation::Variant::Null(); }

    QTemporaryDir m_app;
    QTemporaryDir m_data;
    CSettings m_settings;
    std::unique_ptr<VXDatabase::CDatabase> m_db;
    std::unique_ptr<QDialog> m_host;
    VXPositionControl* m_control = nullptr;
    // Counter that numbers the names of stored turnpoints, pilots and tasks.
    int m_stored = 0;
};
