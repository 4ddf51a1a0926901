// Binding of a form's controls to the fields of data objects by the "Data" block of each
// control's Tag, and the lists of combo boxes by their "DataList" block. The binder walks the
// form's controls in the order the form created them; it raises no error of its own and catches
// none, so a bad Tag or a value a field refuses reaches the caller unchanged and ends the walk.
//
// Control kinds are told by widget type: QLineEdit and QPlainTextEdit are text boxes, QLabel a
// label, QCheckBox a check box, QRadioButton an option button, QDateTimeEdit (and its date and
// time editors) a date picker, QComboBox a combo box (a drop-down list when not editable), and a
// widget implementing IVXPositionControl the position control. A control is read by its Tag
// at every walk, because forms change Tags while they are open.
#pragma once

#include <CDataObject.h>

#include <Automation/Collection.h>
#include <Automation/Variant.h>
#include <Dao/Recordset.h>

#include <CTagParser.h>

#include <QList>
#include <QString>

#include <cstdint>
#include <variant>

class QComboBox;
class QWidget;

// Results of CheckTypesAndRequired.
enum enumBinderCheck : int32_t { enumCheckOK = 0, enumCheckMissing = 1, enumCheckInvalid = 2 };

class CDAOFormBinder {
public:
    static QString Null2EmptyString(const Automation::Variant& value);
    static Automation::Date Null2EmptyDate(const Automation::Variant& value);
    static Automation::Date Null2EmptyTime(const Automation::Variant& value);
    static QString Null2EmptyTimeString(const Automation::Variant& value);

    bool Filling() const { return m_filling; }

    // Starts a binding on the form with the record and the list recordsets given; the previous
    // sources are dropped and the dirty and filling flags cleared.
    void Init(QWidget* form, const VXDatabase::CDataObjectPtr& dobj, const QList<Dao::Recordset>& recordsets = {});
    // Under its Name; a name already among the sources fails with error 457.
    void AddRecordset(const Dao::Recordset& rs);
    QWidget* Form() const { return m_form; }
    void setForm(QWidget* form) { m_form = form; }
    // Replaces the source of the same Name; a name not among the sources fails with error 5.
    void setDataObject(const VXDatabase::CDataObjectPtr& dobj);
    // The data object held under that name; error 5 when there is none, 13 for a recordset.
    VXDatabase::CDataObjectPtr DataObject(const QString& name) const;

    // mode 0 first fill, 1 refill: a refill refreshes the lists of editable "Ref"/"RefText"
    // combo boxes only.
    void Fill(int32_t mode);
    void FillControl(QWidget* control, int32_t mode);
    // With a record given, its fields are written instead of those of the named sources.
    void Save(VXDatabase::CDataObject* dobj = nullptr);
    void SaveControl(QWidget* control, VXDatabase::CDataObject* dobj = nullptr);

    void RefreshDataList(QComboBox* combo);
    // Once the record is stored: the positions of the form hand their datum and zone on as the
    // defaults of the next position (IVXPositionControl::TakeAsDefaults).
    void TakePositionDefaults();
    // The bound control that shows the field: the control whose Tag names it, or the position
    // control for a field of its position (the prefix's "Position" fields and the datum); none
    // for a field no control shows.
    QWidget* ControlOfField(const QString& field) const;
    // Fills only the controls that show one of the fields, as FillControl does.
    void FillFields(const QStringList& fields, int32_t mode);
    // enumBinderCheck; on a failure control is set to the failing control.
    int32_t CheckTypesAndRequired(QWidget*& control);
    void SetFormFieldSizes();
    void EmptyForm();
    bool FieldModified();
    bool FieldNotEmpty();
    void SetDirty() { m_dirty = true; }

    // The widgets among the form's controls (FormControls.h), in the order the form created them.
    static QList<QWidget*> Controls(QWidget* form);

private:
    using Source = std::variant<VXDatabase::CDataObjectPtr, Dao::Recordset>;

    struct DataBlock {
        QString source;
        QString field;
        QString conversion;
    };
    bool ReadDataBlock(const QWidget* control, DataBlock& block) const;
    const VXDatabase::CFieldPtr& SourceField(const DataBlock& block) const;
    Dao::Recordset& ListRecordset(const QString& name);
    bool ControlModified(QWidget* control, const DataBlock& block);

    QWidget* m_form = nullptr;
    Automation::Collection<Source> m_sources;
    CTagParser m_tagParser;
    bool m_dirty = false;
    bool m_filling = false;
    // The stored values of the lists that show none of their entries for them (Null, or a value
    // no entry carries), by list, as the last fill read them.
    QHash<const QComboBox*, Automation::Variant> m_unshown;
};
