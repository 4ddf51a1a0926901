// Where the competition window and a record form meet. The window creates the form for a topic
// (TopicForms.h), sets the five properties in this order: Database, mode, Topic, PrimaryKey
// (existing records only) and ParentForm, and shows it modally; the form calls back on its
// parent through IParentForm. The window deletes the form after Show returns; a form
// never deletes itself, since its handlers may still run after it unloaded.
#pragma once

#include <QString>

#include <cstdint>

class QWidget;
class IParentForm;

namespace VXDatabase {
class CDatabase;
}

// Record modes.
enum enumRecordMode : int32_t { enumModeNew = 0, enumModeExisting = 1 };

class IRecordForm {
public:
    virtual ~IRecordForm() = default;

    virtual void setDatabase(VXDatabase::CDatabase* database) = 0;
    virtual void setMode(int32_t mode) = 0;
    virtual void setTopic(const QString& topic) = 0;
    virtual void setPrimaryKey(int32_t key) = 0;
    virtual int32_t PrimaryKey() const = 0;
    virtual void setParentForm(IParentForm* parent) = 0;

    // Loads the form and shows it modally; returns when it was unloaded. A form whose load
    // failed has shown the error box and returns without being shown.
    virtual void Show() = 0;
    // The form's window, for the callers that place, test or grab it.
    virtual QWidget* Widget() = 0;
};
