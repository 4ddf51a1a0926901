// One pilot of the open file. In a competition file the names are combo boxes that look new
// pilots up in the competition's pilot catalogue (a catalogue file of its own, opened read-only
// by the form) and take a found pilot over whole; the pilot carries the competition's four
// attributes. In a catalogue file the names are plain boxes and the pilot's attributes are a
// free list of name and value pairs, stored together with the pilot. In both, the header
// record's pilot-field flags decide which optional fields are shown; a hidden field is neither
// filled nor saved, so a stored pilot keeps its value there.
#pragma once

#include "CRecordForm.h"

#include <CDataObjectCollection.h>

#include <memory>

namespace Ui {
class PilotForm;
}

class QComboBox;
class QLabel;

class PilotForm : public CRecordForm {
    Q_OBJECT
public:
    explicit PilotForm(QWidget* parent = nullptr);
    ~PilotForm() override;

    bool Check() override;
    bool AfterUpdate() override;
    void Fill() override;
    bool OffersHandleSaveError() const override { return true; }
    bool HandleSaveError(int32_t number, VXDatabase::CDataObjectPtr& dobj, int32_t lastDuplicatedPk) override;

    // The catalogue the new pilots are looked up in; none while there is none to look in.
    VXDatabase::CDatabase* CatalogDatabase() const { return m_catalog.get(); }
    // The pilot's attribute list in a catalogue file.
    const VXDatabase::CDataObjectCollectionPtr& AttributeCollection() const { return m_attributes; }

    void done(int result) override;

protected:
    bool FormLoad() override;
    void NextObject() override;

private:
    void ApplyPilotFieldConfig();
    void ShowPilotField(QLabel* label, QWidget* control, bool show);
    void HideUnnamedAttributes();
    void ApplyFileTypeLayout();
    void OpenCatalog();
    void FillLastNameList();
    void FillFirstNameList();
    void CopyPilotFromCatalog();
    // A catalogue that cannot be read is reported once; the form goes on without look-up.
    void DropCatalog(const QString& reason);
    void NationLeft();
    void ManufacturerLeft();
    void FillAttributeList();
    void cmdAddAttributes_Click();
    void cmdEditAttributes_Click();
    void cmdDeleteAttributes_Click();
    void cmdAddress_Click();
    bool IsCatalogFile() const;
    bool IsNewPilot() const;
    // The box of the last name this kind of file shows (combo in a competition, text in a catalogue).
    QWidget* LastNameBox() const;
    void WatchFocus(QComboBox* combo, std::function<void()> gotFocus, std::function<void()> lostFocus);

    std::unique_ptr<Ui::PilotForm> m_ui;
    std::unique_ptr<VXDatabase::CDatabase> m_catalog;
    VXDatabase::CDataObjectCollectionPtr m_attributes;
    bool m_takenOver = false;
    QString m_nationText;
    QString m_manufacturerText;
};
