// The family of the five small record forms (attribute, attribute value, report string, glider,
// origin): a frame of bound controls, the standard buttons, input aids on the boxes, the lists
// their combo boxes need and one value carried from one new record to the next. None offers a
// hook: the binder's check and the data store's duplicate refusal are their validation.
#pragma once

#include "CRecordForm.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

class CSimpleForm : public CRecordForm {
    Q_OBJECT
public:
    explicit CSimpleForm(QWidget* parent = nullptr) : CRecordForm(parent) {}

protected:
    struct Setup {
        // Controls that stay usable in a finished competition.
        QStringList keepEnabled;
        QString focusFirst;
        QString focusNext;
        QStringList lists;
        // Aids: type-ahead on these combo boxes, select-on-focus on these text boxes.
        QList<QComboBox*> intelliCombos;
        QList<QComboBox*> intelliListCombos;
        QList<QLineEdit*> intelliTexts;
        // The combo box whose choice (or, for an editable one, whose text) the next new record
        // keeps; none for a form that keeps nothing.
        QComboBox* carryOver = nullptr;
    };
    virtual Setup FormSetup() const = 0;
    // After the controller's load (the glider's class, the attribute value's lock).
    virtual void AfterLoad() {}

    bool FormLoad() override;
    void NextObject() override;
};
