// The Recordset and Field handles over their shared state (RecordsetCore, FieldSource).
#include "Recordset.h"

#include "DaoErrors.h"
#include "RecordsetCore.h"

namespace Dao {

namespace {

// Marked noreturn, so callers need no code path after the call.
[[noreturn]] void RaiseNothing(const char* objectName)
{
    RaiseDao(errObjectInvalid, objectName, QStringLiteral("Object invalid or no longer set."));
}

} // namespace

void Field::Check() const
{
    // A Field's source may be a recordset or a query's field list. The same checks and calls
    // therefore work for both.
    if (!m_source)
        RaiseNothing("Field");
    m_source->CheckAlive();
}

QString Field::Name() const
{
    Check();
    return m_source->Column(m_index).name;
}

int Field::Type() const
{
    Check();
    return m_source->Column(m_index).type.type;
}

int Field::Size() const
{
    Check();
    return m_source->Column(m_index).type.size;
}

Automation::Variant Field::Value() const
{
    Check();
    // Value and setValue pass straight to the source. For a query's field list this raises
    // errInvalidOperation.
    return m_source->Value(m_index);
}

void Field::setValue(const Automation::Variant& value) const
{
    Check();
    m_source->SetValue(m_index, value);
}

// Unlike QueryDef::Core, this checks only for a nothing handle. Members that report settings or
// look up fields call CheckAlive themselves, while navigation and editing members call straight
// through to the core.
Internal::RecordsetCore& Recordset::Core() const
{
    if (!m_core)
        RaiseNothing("Recordset");
    return *m_core;
}

QString Recordset::Name() const
{
    Core().CheckAlive();
    return Core().Name();
}

RecordsetTypeEnum Recordset::Type() const
{
    Core().CheckAlive();
    return Core().Type();
}

bool Recordset::Updatable() const
{
    Core().CheckAlive();
    return Core().Updatable();
}

bool Recordset::BOF() const
{
    return Core().BOF();
}

bool Recordset::EOF_() const
{
    return Core().EOF_();
}

void Recordset::MoveFirst()
{
    Core().MoveFirst();
}

void Recordset::MoveNext()
{
    Core().MoveNext();
}

void Recordset::MovePrevious()
{
    Core().MovePrevious();
}

void Recordset::MoveLast()
{
    Core().MoveLast();
}

int Recordset::RecordCount() const
{
    return Core().RecordCount();
}

void Recordset::FindFirst(const QString& criteria)
{
    Core().FindFirst(criteria);
}

bool Recordset::NoMatch() const
{
    return Core().NoMatch();
}

QString Recordset::Filter() const
{
    Core().CheckAlive();
    return Core().filter;
}

void Recordset::setFilter(const QString& condition)
{
    Core().CheckAlive();
    // This only stores the condition. It takes effect when OpenRecordset builds a new recordset;
    // this one keeps its rows.
    Core().filter = condition;
}

QString Recordset::Sort() const
{
    Core().CheckAlive();
    return Core().sort;
}

void Recordset::setSort(const QString& orderBy)
{
    Core().CheckAlive();
    Core().sort = orderBy;
}

bool Recordset::HoldsSourceRows() const
{
    return Core().HoldsSourceRows();
}

Recordset Recordset::OpenRecordset(RecordsetTypeEnum type) const
{
    // Reopen builds a separate core, so this recordset's rows and cursor stay as they were.
    return Recordset(Core().Reopen(type));
}

void Recordset::Requery()
{
    Core().Requery();
}

void Recordset::AddNew()
{
    Core().AddNew();
}

void Recordset::AddNew(const Automation::Variant& key)
{
    Core().AddNewWithKey(key);
}

void Recordset::Edit()
{
    Core().Edit();
}

void Recordset::Update()
{
    Core().Update();
}

void Recordset::CancelUpdate()
{
    Core().CancelUpdate();
}

void Recordset::Delete()
{
    Core().Delete();
}

EditModeEnum Recordset::EditMode() const
{
    return Core().EditMode();
}

Dao::Bookmark Recordset::Bookmark() const
{
    // A bookmark pairs this core's address with a row index. Copies of the handle share the core
    // and accept each other's bookmarks, while bookmarks from any other recordset fail the owner
    // check in setBookmark.
    return Dao::Bookmark(m_core.get(), Core().BookmarkIndex());
}

void Recordset::setBookmark(const Dao::Bookmark& bookmark)
{
    Core().CheckAlive();
    // A default Bookmark has a null owner. It fails this check too, because Core() has already
    // ensured m_core is set.
    if (bookmark.m_owner != m_core.get())
        RaiseDao(errInvalidBookmark, "Recordset", QStringLiteral("Not a valid bookmark."));
    Core().GotoBookmark(bookmark.m_index);
}

Dao::Bookmark Recordset::LastModified() const
{
    return Dao::Bookmark(m_core.get(), Core().LastModifiedIndex());
}

int Recordset::FieldCount() const
{
    Core().CheckAlive();
    return Core().FieldCount();
}

Field Recordset::Fields(int index) const
{
    Core().CheckAlive();
    // The position is checked against the current field count before a Field is made. A bad index
    // raises errItemNotFound, not an out-of-range access.
    if (index < 0 || index >= Core().FieldCount())
        RaiseDao(errItemNotFound, "Fields",
                 QStringLiteral("Item not found in this collection: there is no field %1.").arg(index));
    return Field(m_core, index);
}

Field Recordset::Fields(const QString& name) const
{
    Core().CheckAlive();
    const int index = Core().FieldIndex(name);
    if (index < 0)
        RaiseDao(errItemNotFound, "Fields",
                 QStringLiteral("Item not found in this collection: there is no field '%1'.").arg(name));
    return Field(m_core, index);
}

void Recordset::Close()
{
    Core().Close();
}

} // namespace Dao
