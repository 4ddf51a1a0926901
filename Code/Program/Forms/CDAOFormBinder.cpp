// The binder's walks. Widget kinds map onto the controls the Tags were written for; the rules of
// showing, writing, checking and comparing a value are kept per kind and per conversion here.
#include "CDAOFormBinder.h"

#include "DateBoxes.h"

#include <IVXPositionControl.h>

#include <Automation/DateTime.h>
#include <Automation/Error.h>
#include <Dao/Field.h>
#include <Dao/SqlLiteral.h>

#include <modTools.h>
#include <modValues.h>

#include <FormControls.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTimeEdit>

#include <algorithm>

using Automation::Date;
using Automation::Variant;
using VXDatabase::CDataObject;
using VXDatabase::CDataObjectPtr;
using VXDatabase::CFieldPtr;

namespace {

// Each walk switches on this kind; Other, like a push button, is neither filled, saved, checked
// nor compared.
enum class Kind { Other, TextBox, Label, CheckBox, OptionButton, DTPicker, ComboBox, Position };

// The first matching cast decides; a QTimeEdit derives from QDateTimeEdit and so counts as a
// DTPicker, and a widget that only implements IVXPositionControl is a Position.
Kind KindOf(QWidget* control)
{
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
        return Kind::TextBox;
    if (qobject_cast<QComboBox*>(control))
        return Kind::ComboBox;
    if (qobject_cast<QCheckBox*>(control))
        return Kind::CheckBox;
    if (qobject_cast<QRadioButton*>(control))
        return Kind::OptionButton;
    if (qobject_cast<QDateTimeEdit*>(control))
        return Kind::DTPicker;
    if (qobject_cast<QLabel*>(control))
        return Kind::Label;
    if (dynamic_cast<IVXPositionControl*>(control))
        return Kind::Position;
    return Kind::Other;
}

// The property that keeps a plain text box's length: QPlainTextEdit has no limit of its own.
constexpr char kMaxLengthProperty[] = "vxMaxLength";

// Only kinds that show a text are read; any other widget, a date picker for one, raises error 438,
// so callers pass only text boxes, lists, labels and buttons.
QString TextOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    Automation::Raise(438, QString(), QStringLiteral("Object doesn't support this property or method"));
}

// Widgets of any other kind are left as they are.
void SetText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // As a drop-down combo box did: a text of the list selects its entry, any other text
        // stands alone with nothing selected.
        const int found = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // On a non-editable list, a text it lacks gives found = -1, which clears the selection;
        // only an editable list can show a free text.
        if (found >= 0 || !combo->isEditable()) {
            combo->setCurrentIndex(found);
        } else {
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        }
    }
}

// An entry without data, or with data that is no number, reads as 0, as QVariant::toInt gives.
int ItemData(const QComboBox* combo, int index)
{
    return combo->itemData(index).toInt();
}

// Whether the list's selection changed since the binder last filled it (by the director or by
// the form's own code).
constexpr char kChangedSinceFill[] = "vxChangedSinceFill";

bool ChangedSinceFill(const QComboBox* combo)
{
    return combo->property(kChangedSinceFill).toBool();
}

// Marks the list unchanged and has every later change of its selection mark it; the watch is
// the list's own, so it ends with the list.
void WatchChoice(QComboBox* combo)
{
    constexpr char kWatched[] = "vxChoiceWatched";
    if (!combo->property(kWatched).toBool()) {
        combo->setProperty(kWatched, true);
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                         [combo] { combo->setProperty(kChangedSinceFill, true); });
    }
    // Reset after the fill's own setCurrentIndex calls, which the connected lambda has already
    // marked on later fills, so only changes after the fill count.
    combo->setProperty(kChangedSinceFill, false);
}

// A value no entry carries selects nothing: the first entry would show, and a save store, a
// value the record never held.
void SelectByItemData(QComboBox* combo, int value)
{
    // When several entries carry the value, the first one is selected.
    for (int i = 0; i < combo->count(); ++i)
        if (ItemData(combo, i) == value) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(-1);
}

bool IsNumericType(int32_t type)
{
    using namespace VXDatabase;
    // Any other field type, text among them, is not numeric here, so a text box bound to it does
    // not go through ParseDecimal.
    return type == dbByte || type == dbInteger || type == dbLong || type == dbSingle || type == dbDouble ||
           type == dbNumeric;
}

// Null, an empty text, the number 0 or the date zero.
bool IsEmptyValue(const Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return true;
    if (value.IsString())
        return value.StringValue().isEmpty();
    // A date stored as 0.0 counts as empty, so Null2EmptyDate shows the current date and time for
    // it, as for Null.
    if (value.IsDate())
        return value.DateValue().value == 0.0;
    if (value.HasNumber())
        return value.NumberValue() == 0.0;
    return false;
}

// 1 only when Compare finds the value equal to True; no result from Compare, or any other value,
// leaves the box unchecked.
int Null2CheckValue(const Variant& value)
{
    if (IsEmptyValue(value))
        return 0;
    const std::optional<int> cmp = Automation::Compare(value, Variant(true));
    return cmp && *cmp == 0 ? 1 : 0;
}

// Built from the parts that SplitDate yields, down to the second; QTime gets no milliseconds.
QDateTime ToQDateTime(Date d)
{
    const Automation::DateParts p = Automation::SplitDate(d);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

// Milliseconds of the Qt value are dropped, so a picker value always lies on a whole second.
Date FromQDateTime(const QDateTime& dt)
{
    Automation::DateParts p;
    p.year = dt.date().year();
    p.month = dt.date().month();
    p.day = dt.date().day();
    p.hour = dt.time().hour();
    p.minute = dt.time().minute();
    p.second = dt.time().second();
    return Automation::JoinDate(p);
}

// For a Time conversion or a time editor, only the time is set and the picker keeps whatever date
// it held.
void SetPickerValue(QDateTimeEdit* picker, Date d, bool timeOnly)
{
    if (timeOnly || qobject_cast<QTimeEdit*>(picker))
        picker->setTime(ToQDateTime(d).time());
    else
        picker->setDateTime(ToQDateTime(d));
}

Date PickerValue(const QDateTimeEdit* picker)
{
    return FromQDateTime(picker->dateTime());
}

// Only the time of day, as a fraction of a day from TimeSerial; midnight gives 0.0, which
// SaveControl stores as Null.
Date TimeOfPicker(const QDateTimeEdit* picker)
{
    const QTime t = picker->time();
    return Automation::TimeSerial(t.hour(), t.minute(), t.second());
}

// A date box's text read as the file's field of dates reads a text written to it: a year
// alone is no date.
Date DateOfBox(const QString& text)
{
    // ReadsAsDate counts an Automation::Error raised here as a text that is no date.
    return Dao::DateOfText(text, QString());
}

// The date itself is discarded; only whether the read raised matters.
bool ReadsAsDate(const QString& text)
{
    try {
        DateOfBox(text);
        return true;
    } catch (const Automation::Error&) {
        return false;
    }
}

// A time box holds a time of day, read as every other way a result's time comes in reads it: a
// text read as a date ("1.1.2020" a day) or as a day and a time would be stored as such and shown
// as a date.
bool ReadsAsTimeOfDay(const QString& text)
{
    // Only values from 0 up to but not including 1 pass: "23:59:59" is just under one day, while a
    // text that reads as a whole date is one day or more.
    const std::optional<Automation::Date> time = modTools::ReadTimeText(text);
    return time && time->value >= 0.0 && time->value < 1.0;
}

// Values compared as values; a comparison with Null on one side is no difference.
bool Differs(const Variant& a, const Variant& b)
{
    // When Compare gives no result, both Differs and Equals are false, so the two are not
    // opposites.
    const std::optional<int> cmp = Automation::Compare(a, b);
    return cmp && *cmp != 0;
}

bool Equals(const Variant& a, const Variant& b)
{
    const std::optional<int> cmp = Automation::Compare(a, b);
    return cmp && *cmp == 0;
}

// The texts of a StringFromIndex list: the DataList verb and its five attributes.
bool StringList(const CTagParser& parser, const QString& tag, QString (&texts)[6])
{
    // List index i stands for texts[i], with i from 0 to 5; false when the Tag has no DataList
    // block.
    return parser.GetBlock(QStringLiteral("DataList"), tag, texts[0], &texts[1], &texts[2], &texts[3], &texts[4],
                           &texts[5]);
}

// The drop-down list opens as wide as its longest entry: entries joined from several fields
// (a nation's code and name) are longer than the box.
void FitDropDownToEntries(QComboBox* combo)
{
    // Only the popup's minimum width grows; the box keeps its size, and a list without any text
    // leaves the width as it was.
    QAbstractItemView* view = combo->view();
    const QFontMetrics metrics = view->fontMetrics();
    int entries = 0;
    for (int i = 0; i < combo->count(); ++i)
        entries = std::max(entries, metrics.horizontalAdvance(combo->itemText(i)));
    if (entries <= 0)
        return;
    // The entry's own margins, the list's frame and a scroll bar beside the entries.
    const QStyle* style = view->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin) + metrics.averageCharWidth());
    // For example, a longest entry of 180 px, margins of 2 × (2 + 6), a 1 px frame on each side
    // and a 16 px scroll bar give 180 + 16 + 2 + 16 = 214 px.
    view->setMinimumWidth(entries + margins + 2 * view->frameWidth() + style->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// A control's binding is its dynamic "Tag" property; a control without one gives an empty text.
QString TagOf(const QWidget* control)
{
    return control->property("Tag").toString();
}

} // namespace

// Only Null becomes the empty text; every other value, Empty included, goes through CStr.
QString CDAOFormBinder::Null2EmptyString(const Variant& value)
{
    return value.IsNull() ? QString() : Automation::CStr(value);
}

Date CDAOFormBinder::Null2EmptyDate(const Variant& value)
{
    // Any empty value (Null, a blank text, 0 or the date zero) stands for the current date and
    // time; any other value is converted through its text with CStr and then CDate.
    return IsEmptyValue(value) ? Automation::Now() : Automation::CDate(Variant(Automation::CStr(value)));
}

Date CDAOFormBinder::Null2EmptyTime(const Variant& value)
{
    // An empty value is 0.0, midnight, as the time pickers and time boxes show Null.
    return IsEmptyValue(value) ? Date{0.0} : Automation::CDate(Variant(Automation::CStr(value)));
}

QString CDAOFormBinder::Null2EmptyTimeString(const Variant& value)
{
    // Null shows as "00:00:00"; a blank text or 0 becomes the date 0.0 and shows as CStr writes
    // it.
    return value.IsNull() ? QStringLiteral("00:00:00") : Automation::CStr(Variant(Null2EmptyTime(value)));
}

// A null form gives an empty list, so every walk does nothing before Init; objects that are no
// widgets are dropped.
QList<QWidget*> CDAOFormBinder::Controls(QWidget* form)
{
    QList<QWidget*> widgets;
    if (!form)
        return widgets;
    for (QObject* control : FormControls(form))
        if (auto* widget = qobject_cast<QWidget*>(control))
            widgets.append(widget);
    return widgets;
}

// The data object and each recordset are registered under their own names, the names that the Data
// and DataList blocks of the Tags use. The collection is assigned only after every Add has run, so
// an Add that raises leaves the earlier sources in place.
void CDAOFormBinder::Init(QWidget* form, const CDataObjectPtr& dobj, const QList<Dao::Recordset>& recordsets)
{
    Automation::Collection<Source> sources;
    sources.Add(Source(dobj), dobj->Name());
    for (const Dao::Recordset& rs : recordsets)
        sources.Add(Source(rs), rs.Name());
    m_form = form;
    m_sources = std::move(sources);
    m_dirty = false;
    m_filling = false;
    DateBoxes::Prepare(form);
}

// A recordset added later joins under its name, for DataList blocks that name it.
void CDAOFormBinder::AddRecordset(const Dao::Recordset& rs)
{
    m_sources.Add(Source(rs), rs.Name());
}

// The entry of the same name is removed and the new object appended, so its position in the
// collection changes.
void CDAOFormBinder::setDataObject(const CDataObjectPtr& dobj)
{
    const int position = m_sources.PositionOf(dobj->Name());
    m_sources.Remove(position);
    m_sources.Add(Source(dobj), dobj->Name());
}

// A name registered for a recordset raises a type mismatch.
CDataObjectPtr CDAOFormBinder::DataObject(const QString& name) const
{
    const Source& source = m_sources.Item(name);
    if (!std::holds_alternative<CDataObjectPtr>(source))
        Automation::Raise(Automation::errTypeMismatch);
    return std::get<CDataObjectPtr>(source);
}

// Reads the Tag's Data block: the source name, the field, and an optional conversion such as Time,
// Ref, RefText, IntFromItemData, AsciiFromItemData, IntFromIndex or StringFromIndex. False means
// the control is not bound.
bool CDAOFormBinder::ReadDataBlock(const QWidget* control, DataBlock& block) const
{
    return m_tagParser.GetBlock(QStringLiteral("Data"), TagOf(control), block.source, &block.field, &block.conversion);
}

const CFieldPtr& CDAOFormBinder::SourceField(const DataBlock& block) const
{
    return DataObject(block.source)->Fields(block.field);
}

// Returns a reference into the collection, so a filter set on it, as RefreshDataList sets one,
// changes the registered recordset itself.
Dao::Recordset& CDAOFormBinder::ListRecordset(const QString& name)
{
    Source& source = m_sources.Item(name);
    if (!std::holds_alternative<Dao::Recordset>(source))
        Automation::Raise(Automation::errTypeMismatch);
    return std::get<Dao::Recordset>(source);
}

namespace {
// Sets the flag for the scope unless an outer walk holds it already; cleared however the walk ends.
class FillingScope {
public:
    // m_owner records whether this scope set the flag, so only the outermost of nested calls
    // clears it: FillControl run from Fill leaves the flag true until Fill ends.
    explicit FillingScope(bool& flag) : m_flag(flag), m_owner(!flag) { m_flag = true; }
    ~FillingScope()
    {
        if (m_owner)
            m_flag = false;
    }

private:
    bool& m_flag;
    bool m_owner;
};
} // namespace

// mode only matters to Ref and RefText lists, where mode 1 keeps the entries of a non-editable
// list instead of reloading them.
void CDAOFormBinder::Fill(int32_t mode)
{
    FillingScope filling(m_filling);
    for (QWidget* control : Controls(m_form))
        FillControl(control, mode);
}

void CDAOFormBinder::FillControl(QWidget* control, int32_t mode)
{
    FillingScope filling(m_filling);
    DataBlock block;
    if (!ReadDataBlock(control, block))
        return;
    const CFieldPtr& field = SourceField(block);
    const Variant value = field->Value();
    // Empty counts as Null here, but an empty text does not, unlike in ControlModified.
    const bool isNull = value.IsNull() || value.IsEmpty();
    const bool timeConversion = block.conversion == QLatin1String("Time");

    switch (KindOf(control)) {
    case Kind::TextBox:
        // A Time text box shows "00:00:00" for Null, the text that ControlModified takes as
        // unchanged for a Null date field.
        if (timeConversion)
            SetText(control, isNull ? QStringLiteral("00:00:00") : Null2EmptyTimeString(value));
        else
            SetText(control, isNull ? QString() : Automation::CStr(value));
        break;
    case Kind::Label:
        // Labels only show the value; SaveControl never writes them back.
        static_cast<QLabel*>(control)->setText(isNull ? QString() : Automation::CStr(value));
        break;
    case Kind::CheckBox:
        static_cast<QCheckBox*>(control)->setCheckState(
            isNull ? Qt::Unchecked : (Null2CheckValue(value) ? Qt::Checked : Qt::Unchecked));
        break;
    case Kind::OptionButton:
        // With a stored value, a button is checked when the value equals its conversion text; with
        // Null every button keeps its state.
        if (!isNull)
            static_cast<QRadioButton*>(control)->setChecked(Equals(value, Variant(block.conversion)));
        break;
    case Kind::DTPicker: {
        auto* picker = static_cast<QDateTimeEdit*>(control);
        // A Null date shows the current date and time, and a Null time midnight; ControlModified
        // counts a Null field as unchanged whatever the picker shows.
        if (timeConversion)
            SetPickerValue(picker, isNull ? Date{0.0} : Null2EmptyTime(value), true);
        else
            SetPickerValue(picker, isNull ? Automation::Now() : Null2EmptyDate(value), false);
        break;
    }
    case Kind::Position:
        // The position control reads the data object itself, given the field name, rather than one
        // field value.
        dynamic_cast<IVXPositionControl*>(control)->Fill(*DataObject(block.source), block.field);
        break;
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        const QString& conv = block.conversion;
        if ((conv == QLatin1String("Ref") || conv == QLatin1String("RefText")) && (mode != 1 || combo->isEditable()))
            RefreshDataList(combo);
        if (conv == QLatin1String("Ref") || conv == QLatin1String("IntFromItemData")) {
            if (isNull)
                combo->setCurrentIndex(-1);
            else
                SelectByItemData(combo, Automation::CLng(value));
        } else if (conv == QLatin1String("AsciiFromItemData")) {
            // The first character's code selects the entry carrying that code, so "M" selects the
            // entry whose data is 77; an empty text leaves the selection as it was.
            const QString text = Automation::CStr(value);
            if (isNull)
                combo->setCurrentIndex(-1);
            else if (!text.isEmpty())
                SelectByItemData(combo, text.at(0).unicode());
        } else if (conv == QLatin1String("IntFromIndex")) {
            // A stored index outside the list, such as 7 in a list of 5 entries, shows nothing.
            const int32_t index = isNull ? -1 : Automation::CLng(value);
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        } else if (conv == QLatin1String("StringFromIndex")) {
            // The stored text is looked up among the block's six texts, and the first one that
            // matches within the list's length gives the selection.
            int shown = -1;
            QString texts[6];
            if (!isNull && StringList(m_tagParser, TagOf(control), texts)) {
                const QString text = Automation::CStr(value);
                for (int i = 0; i < 6 && shown < 0; ++i)
                    if (texts[i] == text && i < combo->count())
                        shown = i;
            }
            combo->setCurrentIndex(shown);
        } else {
            // Any other conversion, RefText included, shows the value as the box's text and leaves
            // by the break, skipping the unshown-value record and WatchChoice below.
            SetText(control, isNull ? QString() : Automation::CStr(value));
            break;
        }
        // A list that shows nothing for the stored value (Null, or one it does not offer) saves
        // that value again while it is untouched: a box nobody chose in changes nothing.
        if (combo->currentIndex() < 0)
            m_unshown.insert(combo, value);
        else
            m_unshown.remove(combo);
        // Called last, so the selection set above does not count as a change.
        WatchChoice(combo);
        break;
    }
    case Kind::Other:
        break;
    }
}

// A given dobj takes every bound field in place of the sources the Tags name; a null dobj writes
// each control into its own source.
void CDAOFormBinder::Save(CDataObject* dobj)
{
    for (QWidget* control : Controls(m_form))
        SaveControl(control, dobj);
}

void CDAOFormBinder::SaveControl(QWidget* control, CDataObject* dobj)
{
    DataBlock block;
    if (!ReadDataBlock(control, block))
        return;
    const Kind kind = KindOf(control);
    // Labels and Other controls never write back.
    if (kind == Kind::Label || kind == Kind::Other)
        return;
    CDataObject& target = dobj ? *dobj : *DataObject(block.source);
    const CFieldPtr& field = target.Fields(block.field);
    const QString& conv = block.conversion;

    switch (kind) {
    case Kind::TextBox: {
        // An empty text stores Null for any type; numeric fields take ParseDecimal, date fields
        // DateOfBox and any other field the text with its double quotes replaced. The conversion
        // is not consulted, so a Time box on a date field also goes through DateOfBox.
        const QString text = TextOf(control);
        if (text.isEmpty())
            field->setValue(Variant::Null());
        else if (IsNumericType(field->DataType()))
            field->setValue(Variant(modTools::ParseDecimal(text)));
        else if (field->DataType() == VXDatabase::dbDate)
            field->setValue(Variant(DateOfBox(text)));
        else
            field->setValue(Variant(modTools::ReplaceDoubleQuotes(text)));
        break;
    }
    case Kind::DTPicker: {
        auto* picker = static_cast<QDateTimeEdit*>(control);
        // A time of exactly 00:00:00 is stored as Null.
        if (conv == QLatin1String("Time")) {
            const Date time = TimeOfPicker(picker);
            field->setValue(time.value == 0.0 ? Variant::Null() : Variant(time));
        } else {
            // Any other picker stores only the date part; the time it shows is dropped.
            field->setValue(Variant(Automation::DatePart(PickerValue(picker))));
        }
        break;
    }
    case Kind::CheckBox:
        // A partly checked box stores true as well.
        field->setValue(Variant(static_cast<QCheckBox*>(control)->checkState() != Qt::Unchecked));
        break;
    case Kind::OptionButton:
        // Only the checked button writes, storing its conversion text; unchecked buttons leave the
        // field as it is.
        if (static_cast<QRadioButton*>(control)->isChecked())
            field->setValue(Variant(conv));
        break;
    case Kind::Position:
        dynamic_cast<IVXPositionControl*>(control)->Save(target, block.field);
        break;
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        const int index = combo->currentIndex();
        // A list that shows nothing over a stored value it could not show, and that has not
        // changed since the fill, writes that value back unchanged; RefText lists never keep one.
        if (const auto unshown = m_unshown.constFind(combo); index < 0 && unshown != m_unshown.constEnd()
                                                             && !ChangedSinceFill(combo) && conv != QLatin1String("RefText")) {
            field->setValue(*unshown);
        } else if (conv == QLatin1String("Ref")) {
            // Nothing chosen stores Null; otherwise the entry's data is stored as the key.
            field->setValue(index < 0 ? Variant::Null() : Variant(int32_t(ItemData(combo, index))));
        } else if (conv == QLatin1String("IntFromItemData")) {
            // Nothing chosen stores 0 as a 16-bit integer.
            field->setValue(index < 0 ? Variant(int16_t(0)) : Variant(int32_t(ItemData(combo, index))));
        } else if (conv == QLatin1String("AsciiFromItemData")) {
            // Nothing chosen stores a single blank; otherwise it stores the character whose code
            // is the entry's data.
            field->setValue(index < 0 ? Variant(" ") : Variant(QString(QChar(ItemData(combo, index)))));
        } else if (conv == QLatin1String("IntFromIndex")) {
            // The position itself is stored, -1 when nothing is chosen.
            field->setValue(Variant(int32_t(index)));
        } else if (conv == QLatin1String("StringFromIndex")) {
            QString texts[6];
            // Nothing chosen, an index past the sixth text, or a Tag without a DataList block
            // stores Null.
            if (!StringList(m_tagParser, TagOf(control), texts) || index < 0 || index > 5)
                field->setValue(Variant::Null());
            else
                field->setValue(Variant(texts[index]));
        } else {
            const QString text = combo->currentText();
            field->setValue(text.isEmpty() ? Variant::Null() : Variant(modTools::ReplaceDoubleQuotes(text)));
        }
        break;
    }
    case Kind::Label:
    case Kind::Other:
        break;
    }
}

// Calls TakeAsDefaults on each position control that has a Data block; unbound ones are skipped.
void CDAOFormBinder::TakePositionDefaults()
{
    for (QWidget* control : Controls(m_form)) {
        DataBlock block;
        if (KindOf(control) == Kind::Position && ReadDataBlock(control, block))
            dynamic_cast<IVXPositionControl*>(control)->TakeAsDefaults();
    }
}

// Returns the first bound control, in form order, whose field is the wanted one, or a position
// control that covers it. A position control bound to "abcX" answers any field beginning
// "abcPosition", and geoPk and gedName go to the first bound position control met. Null when none
// matches.
QWidget* CDAOFormBinder::ControlOfField(const QString& field) const
{
    for (QWidget* control : Controls(m_form)) {
        DataBlock block;
        if (!ReadDataBlock(control, block))
            continue;
        if (block.field == field)
            return control;
        if (KindOf(control) == Kind::Position
            && (field.startsWith(block.field.left(3) + QStringLiteral("Position")) || field == QLatin1String("geoPk")
                || field == QLatin1String("gedName")))
            return control;
    }
    return nullptr;
}

// Each control is refilled once, even when several fields lead to it, in the order of its first
// field; fields without a control are ignored.
void CDAOFormBinder::FillFields(const QStringList& fields, int32_t mode)
{
    QList<QWidget*> shown;
    for (const QString& field : fields) {
        if (QWidget* control = ControlOfField(field); control && !shown.contains(control))
            shown << control;
    }
    for (QWidget* control : shown)
        FillControl(control, mode);
}

// The DataList block names the recordset, the key field, the display fields joined by "+", and
// optionally a filter field together with the control and property that give its value.
void CDAOFormBinder::RefreshDataList(QComboBox* combo)
{
    QString listName, keyField, displayFields, filterField, filterControl, filterProperty;
    if (!m_tagParser.GetBlock(QStringLiteral("DataList"), TagOf(combo), listName, &keyField, &displayFields,
                              &filterField, &filterControl, &filterProperty))
        return;
    // Cleared before anything can raise, so a failure below leaves the list empty.
    combo->clear();
    Dao::Recordset& list = ListRecordset(listName);
    // Without a filter, the rows are read through this copy of the registered recordset; with one,
    // they come from a recordset opened after the filter is set, which is closed afterwards.
    Dao::Recordset rows = list;
    if (!filterField.isEmpty()) {
        QWidget* filter = m_form ? m_form->findChild<QWidget*>(filterControl) : nullptr;
        // A filter control not on the form raises, naming the control.
        if (!filter)
            Automation::Raise(Automation::errObjectNotSet, QString(),
                              QStringLiteral("The control '%1' is not on the form.").arg(filterControl));
        QString value;
        // A Caption filter compares with the control's text as a quoted SQL literal.
        if (filterProperty == QLatin1String("Caption")) {
            value = Dao::SqlLiteral(TextOf(filter));
        } else if (filterProperty == QLatin1String("ItemData")) {
            auto* filterCombo = qobject_cast<QComboBox*>(filter);
            if (!filterCombo)
                Automation::Raise(438, QString(), QStringLiteral("Object doesn't support this property or method"));
            const int index = filterCombo->currentIndex();
            // Nothing chosen in the filter list gives the key 0; an entry with data 12 gives the
            // filter "FieldX = 12" for a filter field FieldX.
            value = index < 0 ? QStringLiteral("0") : QString::number(ItemData(filterCombo, index));
        } else {
            // Any other property name is read as the text, as Caption is.
            value = Dao::SqlLiteral(TextOf(filter));
        }
        // The filter stays set on the registered recordset after the refresh.
        list.setFilter(filterField + QStringLiteral(" = ") + value);
        rows = list.OpenRecordset();
    }
    // An empty recordset is not moved; the loop below then adds nothing.
    if (!rows.BOF())
        rows.MoveFirst();
    const QStringList fields = displayFields.split(QLatin1Char('+'));
    // The entry's text joins the non-empty display fields with a blank, so "Code+Name" holding
    // "SUI" and "Switzerland" gives "SUI Switzerland".
    for (; !rows.EOF_(); rows.MoveNext()) {
        QString text;
        for (int i = 0; i < fields.size(); ++i) {
            const QString part = Null2EmptyString(rows.Fields(fields[i]).Value());
            if (!part.isEmpty()) {
                text += part;
                if (i + 1 < fields.size())
                    text += QLatin1Char(' ');
            }
        }
        // The key, converted with CLng, becomes the entry's data, which Ref and the filter by
        // ItemData read back.
        combo->addItem(text, QVariant(int(Automation::CLng(rows.Fields(keyField).Value()))));
    }
    if (!filterField.isEmpty())
        rows.Close();
    // The first entry added is selected by the list itself; a refilled list shows nothing until
    // a value is chosen or filled in (a nation chosen must not give the pilot its first region).
    combo->setCurrentIndex(-1);
    // An editable box also clears the text that the first entry put into it.
    if (combo->isEditable())
        combo->clearEditText();
    FitDropDownToEntries(combo);
}

// Walks the controls in form order and stops at the first problem: a required field whose text box
// or list text is empty gives enumCheckMissing, and an unreadable text gives enumCheckInvalid.
// Position controls check themselves. The control with the problem is handed back through control;
// when all pass, control is left unchanged.
int32_t CDAOFormBinder::CheckTypesAndRequired(QWidget*& control)
{
    for (QWidget* candidate : Controls(m_form)) {
        DataBlock block;
        if (!ReadDataBlock(candidate, block))
            continue;
        const Kind kind = KindOf(candidate);
        const CFieldPtr& field = SourceField(block);
        // For a list this is currentText, so a non-editable list with nothing chosen counts as
        // missing.
        if (field->Required() && (kind == Kind::TextBox || kind == Kind::ComboBox) && TextOf(candidate).isEmpty()) {
            candidate->setFocus();
            control = candidate;
            return enumCheckMissing;
        }
        if (kind == Kind::Position) {
            const int32_t result = dynamic_cast<IVXPositionControl*>(candidate)->CheckTypesAndRequired();
            if (result == enumCheckMissing || result == enumCheckInvalid) {
                control = candidate;
                return result;
            }
        }
        if (kind == Kind::TextBox) {
            const QString text = TextOf(candidate);
            if (text.isEmpty())
                continue;
            // Numeric fields are tested first, then the Time conversion and then date fields, so a
            // Time box on a date field must hold a time of day and not a date.
            const bool valid = IsNumericType(field->DataType())           ? modTools::IsDecimalText(text)
                               : block.conversion == QLatin1String("Time") ? ReadsAsTimeOfDay(text)
                               : field->DataType() == VXDatabase::dbDate ? ReadsAsDate(text)
                                                                         : true;
            if (!valid) {
                candidate->setFocus();
                control = candidate;
                return enumCheckInvalid;
            }
        }
    }
    return enumCheckOK;
}

// A byte field gets 3 characters (up to 255), a date field 11, and a text or type 18 field its own
// size, so a text field of size 50 takes 50 characters; other types keep their limit.
void CDAOFormBinder::SetFormFieldSizes()
{
    for (QWidget* control : Controls(m_form)) {
        DataBlock block;
        if (!ReadDataBlock(control, block) || KindOf(control) != Kind::TextBox)
            continue;
        const CFieldPtr& field = SourceField(block);
        int length = -1;
        switch (field->DataType()) {
        case VXDatabase::dbByte:
            length = 3;
            break;
        case VXDatabase::dbDate:
            length = 11;
            break;
        case VXDatabase::dbText:
        case 18: // Char
            length = field->Size();
            break;
        default:
            break;
        }
        if (length < 0)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setMaxLength(length);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
            // The first limit hooks the editor once; later ones only change the number it reads.
            if (!plain->property(kMaxLengthProperty).isValid())
                QObject::connect(plain, &QPlainTextEdit::textChanged, plain, [plain] {
                    const int max = plain->property(kMaxLengthProperty).toInt();
                    const QString text = plain->toPlainText();
                    if (max > 0 && text.size() > max) {
                        plain->setPlainText(text.left(max));
                        plain->moveCursor(QTextCursor::End);
                    }
                });
            // Set after the check above, so the handler is connected only on the first call for an
            // editor.
            plain->setProperty(kMaxLengthProperty, length);
        }
    }
}

// Only bound text boxes and lists are cleared; checks, pickers, option buttons and position
// controls keep what they show, and the record is not touched. Clearing a list that WatchChoice
// watches and that had a selection marks it changed, so its unshown value is no longer written
// back.
void CDAOFormBinder::EmptyForm()
{
    for (QWidget* control : Controls(m_form)) {
        DataBlock block;
        if (!ReadDataBlock(control, block))
            continue;
        const Kind kind = KindOf(control);
        if (kind == Kind::TextBox)
            SetText(control, QString());
        else if (kind == Kind::ComboBox)
            static_cast<QComboBox*>(control)->setCurrentIndex(-1);
    }
}

// True when m_dirty is set, else as soon as one bound control differs from its field.
bool CDAOFormBinder::FieldModified()
{
    if (m_dirty)
        return true;
    for (QWidget* control : Controls(m_form)) {
        DataBlock block;
        if (ReadDataBlock(control, block) && ControlModified(control, block))
            return true;
    }
    return false;
}

// Compares the control with its field by the same conversion SaveControl uses, so a form that has
// just been filled reads as unchanged.
bool CDAOFormBinder::ControlModified(QWidget* control, const DataBlock& block)
{
    const Kind kind = KindOf(control);
    if (kind == Kind::Label || kind == Kind::Other)
        return false;
    const CFieldPtr& field = SourceField(block);
    const Variant value = field->Value();
    // A text the file holds empty (another program's writing, an older file) shows as an empty
    // box, as Null does: a box nobody typed in changes nothing.
    const bool isNull = value.IsNull() || value.IsEmpty() || (value.IsString() && Automation::CStr(value).isEmpty());
    const QString& conv = block.conversion;

    switch (kind) {
    case Kind::TextBox: {
        const QString text = TextOf(control);
        if (field->DataType() == VXDatabase::dbDate) {
            // For a date field, Null matches an empty box or "00:00:00"; a stored date against an
            // empty box is a change; otherwise the text is read as a date and compared.
            if (isNull)
                return !text.isEmpty() && text != QLatin1String("00:00:00");
            if (text.isEmpty())
                return true;
            // A text that no longer reads as a date is a change the user made.
            if (!ReadsAsDate(text))
                return true;
            return Differs(value, Variant(DateOfBox(text)));
        }
        if (isNull)
            return !text.isEmpty();
        if (text.isEmpty())
            return true;
        // Numbers are compared as values, so "5.0" against a stored 5 is no change.
        if (IsNumericType(field->DataType()))
            return Differs(value, Variant(modTools::ParseDecimal(text)));
        return Differs(value, Variant(modTools::ReplaceDoubleQuotes(text)));
    }
    case Kind::OptionButton:
        // A Null field counts as unchanged: no form binds option buttons, and a stored value
        // is the one that matters.
        return !isNull && Equals(value, Variant(conv)) && !static_cast<QRadioButton*>(control)->isChecked();
    case Kind::CheckBox: {
        const bool checked = static_cast<QCheckBox*>(control)->checkState() != Qt::Unchecked;
        // A Null field matches an unchecked box, as Fill shows it.
        if (isNull)
            return checked;
        return Differs(value, Variant(checked));
    }
    case Kind::DTPicker:
        // A Null field never reads as changed, because Fill put the current date and time, or
        // midnight, into the picker.
        if (isNull)
            return false;
        // Both to the second: the picker holds no finer time than that.
        return Differs(Variant(Automation::JoinDate(Automation::SplitDate(Automation::CDate(value)))),
                       Variant(PickerValue(static_cast<QDateTimeEdit*>(control))));
    case Kind::Position:
        return dynamic_cast<IVXPositionControl*>(control)->Modified();
    case Kind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(control);
        const int index = combo->currentIndex();
        if (index < 0 && m_unshown.contains(combo) && !ChangedSinceFill(combo) && conv != QLatin1String("RefText"))
            return false; // nothing chosen over a value the list does not show
        if (conv == QLatin1String("Ref")) {
            // A Null key matches an empty selection; a stored key against an empty selection is a
            // change.
            if (isNull)
                return index != -1;
            return index == -1 || Differs(value, Variant(int32_t(ItemData(combo, index))));
        }
        if (conv == QLatin1String("AsciiFromItemData")) {
            // A Null field never reads as changed; nothing chosen compares as the single blank
            // that SaveControl would store.
            if (isNull)
                return false;
            return Differs(value, index < 0 ? Variant(" ") : Variant(QString(QChar(ItemData(combo, index)))));
        }
        if (conv == QLatin1String("IntFromItemData")) {
            if (isNull)
                return false;
            // Nothing chosen compares as 0, the value that SaveControl would store.
            return Differs(value, Variant(int32_t(index < 0 ? 0 : ItemData(combo, index))));
        }
        if (conv == QLatin1String("IntFromIndex"))
            return !isNull && Differs(value, Variant(int32_t(index)));
        if (conv == QLatin1String("StringFromIndex")) {
            QString texts[6];
            if (isNull || !StringList(m_tagParser, TagOf(control), texts))
                return false;
            // An index outside 0 to 5 compares as an empty text.
            return Differs(value, Variant(index >= 0 && index <= 5 ? texts[index] : QString()));
        }
        const QString text = combo->currentText();
        if (isNull)
            return !text.isEmpty();
        // An empty text over a stored value is a change; otherwise the text with its double quotes
        // replaced is compared.
        return text.isEmpty() || Differs(value, Variant(modTools::ReplaceDoubleQuotes(text)));
    }
    case Kind::Label:
    case Kind::Other:
        break;
    }
    return false;
}

// True when a bound text box holds text or a bound list has a selection; a checked box alone, or
// an editable list with typed text but no entry chosen, leaves the form empty.
bool CDAOFormBinder::FieldNotEmpty()
{
    for (QWidget* control : Controls(m_form)) {
        DataBlock block;
        if (!ReadDataBlock(control, block))
            continue;
        const Kind kind = KindOf(control);
        if (kind == Kind::TextBox && !TextOf(control).isEmpty())
            return true;
        if (kind == Kind::ComboBox && static_cast<QComboBox*>(control)->currentIndex() != -1)
            return true;
    }
    return false;
}
