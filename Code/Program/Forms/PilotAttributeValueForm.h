// One user-defined attribute of a catalogue pilot, chosen and given a value. The dialog works on
// the pilot's attribute collection in memory: the pilot form stores the collection with the
// pilot. An attribute or value typed that is not listed yet is added when the pilot is stored.
#pragma once

#include "CDAOFormBinder.h"

#include <CDataObject.h>
#include <CDataObjectCollection.h>

#include <Dao/Recordset.h>

#include <QDialog>

#include <memory>

namespace Ui {
class PilotAttributeValueForm;
}

namespace VXDatabase {
class CDatabase;
}

class PilotAttributeValueForm : public QDialog {
    Q_OBJECT
public:
    explicit PilotAttributeValueForm(QWidget* parent = nullptr);
    ~PilotAttributeValueForm() override;

    void setDatabase(VXDatabase::CDatabase* database) { m_database = database; }
    void setDataObject(const VXDatabase::CDataObjectPtr& dobj) { m_dataObject = dobj; }
    const VXDatabase::CDataObjectCollectionPtr& DataObjectCollection() const { return m_collection; }
    void setDataObjectCollection(const VXDatabase::CDataObjectCollectionPtr& c) { m_collection = c; }
    void setMode(int32_t mode) { m_mode = mode; }
    void setPrimaryKey(int32_t key) { m_primaryKey = key; }

    // Loads and shows the dialog modally.
    void Show();
    // The load alone, for the tests; False when it failed (the error box was shown).
    bool Load();
    // The smallest whole number from 1 up that is no key of the collection.
    int32_t NextFreeKey() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormLoad();
    void cmdOK_Click();
    bool SaveAttribute();
    bool CheckAttribute();
    void AttributeLeft();

    std::unique_ptr<Ui::PilotAttributeValueForm> m_ui;
    CDAOFormBinder m_binder;
    VXDatabase::CDatabase* m_database = nullptr;
    VXDatabase::CDataObjectPtr m_dataObject;
    VXDatabase::CDataObjectCollectionPtr m_collection;
    int32_t m_mode = 0;
    int32_t m_primaryKey = 0;
    Dao::Recordset m_attributes;
    Dao::Recordset m_values;
    QString m_attributeText;
};
