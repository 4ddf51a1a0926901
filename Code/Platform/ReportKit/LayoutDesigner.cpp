// The layout designer (see LayoutDesigner.h). The panel edits the layout in memory as the user
// types; a text or condition that does not parse leaves the layout as it was and says why
// below, so the layout never holds what its file could not.
#include "LayoutDesigner.h"

#include "KitTypes.h"
#include "LayoutEditor.h"
#include "LayoutProperties.h"
#include "ListPrintJob.h"
#include "ui_LayoutDesigner.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace ReportKit {

namespace {

// Tree items and problem items keep their LayoutPath under kPathRole. Items in the names list keep
// their insertable name under kNameRole, which the group headers lack.
constexpr int kPathRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
// The paper combo index for a size the user types. Every lower index names an entry of
// kNamedPapers.
constexpr int kOtherPaper = CLayoutProperties::kOtherPaper;

// The five fields are stored in a fixed order that PathOf reads back. A change to LayoutPath needs
// both functions changed together.
QVariant PathData(const LayoutPath& path)
{
    return QVariantList{static_cast<int>(path.kind), path.object, path.row, path.footer, path.column};
}

LayoutPath PathOf(const QVariant& data)
{
    const QVariantList list = data.toList();
    // Anything else, such as the "No problems found." item that carries no path, becomes the
    // default path, which is the page.
    if (list.size() != 5)
        return {};
    return {static_cast<LayoutPath::Kind>(list[0].toInt()), list[1].toInt(), list[2].toInt(), list[3].toBool(),
            list[4].toInt()};
}

QString TypeName(int32_t type)
{
    switch (type) {
    case kitTypeText: return QStringLiteral("text");
    case kitTypeNumeric: return QStringLiteral("numeric");
    case kitTypeBoolean: return QStringLiteral("boolean");
    case kitTypeDate: return QStringLiteral("date");
    case kitTypeDrawing: return QStringLiteral("drawing");
    case kitTypeUserDrawing: return QStringLiteral("user drawing");
    // Unknown type codes are shown as eight zero-padded hex digits; 255 gives "type 0x000000ff".
    default: return QStringLiteral("type 0x%1").arg(static_cast<quint32>(type), 8, 16, QLatin1Char('0'));
    }
}

QString Shortened(const QString& text)
{
    constexpr int kLength = 40;
    // Texts over 40 characters are cut to 39 characters plus an ellipsis, so the result is 40
    // characters long. Shorter texts pass unchanged.
    return text.size() > kLength ? text.left(kLength - 1) + QChar(0x2026) : text;
}

// Maps an alignment to the index in the alignment combo: 0 for left, 1 for centre, 2 for right.
// Any other horizontal flag and all vertical flags map to 0, and AlignOf maps any unknown index
// back to left.
int AlignIndex(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return 1;
    if (align & Qt::AlignRight)
        return 2;
    return 0;
}

Qt::Alignment AlignOf(int index)
{
    return index == 1 ? Qt::AlignHCenter : index == 2 ? Qt::AlignRight : Qt::AlignLeft;
}

// Guards int indexes taken from paths or sample data, which may be -1, before they index a vector.
template <typename T>
bool InRange(const std::vector<T>& items, int index)
{
    return index >= 0 && index < static_cast<int>(items.size());
}

} // namespace

// The sample job receives every session name with its sample contents, so the preview prints with
// those values. The three line edits are filtered so that focus on them records where InsertName
// puts a name. The layout stays empty until Load is called.
LayoutDesigner::LayoutDesigner(const DesignSession& session, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::LayoutDesigner>()), m_session(session),
      m_sampleJob(std::make_unique<CListPrintJob>(nullptr))
{
    ui->setupUi(this);
    setWindowTitle(session.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    for (const NameEntry& entry : session.names) {
        if (entry.isField)
            m_sampleJob->DefineField(entry.name, entry.contents, entry.type);
        else
            m_sampleJob->DefineVariable(entry.name, entry.contents, entry.type);
    }
    m_sampleJob->setDrawingCallback(session.drawing);
    m_sampleJob->setPageKinds(session.pageKindVariable, session.pageKinds);
    // Message boxes go through m_ask and m_tell. Yes is the default answer; reject treats Cancel
    // as staying open.
    m_ask = [](QWidget* owner, const QString& text) {
        return QMessageBox::question(owner, owner->windowTitle(), text,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    };
    m_tell = [](QWidget* owner, const QString& text) { QMessageBox::warning(owner, owner->windowTitle(), text); };

    ui->cboFont->addItems(QFontDatabase::families());
    // Starting pixel widths of the four panes. Only the fourth pane, the preview, takes extra
    // width when the window grows.
    ui->splMain->setSizes({330, 330, 290, 410});
    ui->splMain->setStretchFactor(3, 1);
    ui->lstNames->header()->setStretchLastSection(false);
    ui->lstNames->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->lstNames->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui->scrPreview->setBackgroundRole(QPalette::Dark);
    for (QLineEdit* edit : {ui->txtText, ui->txtCondition, ui->txtVariable})
        edit->installEventFilter(this);
    // Items are moved and resized with the mouse on the sample page.
    ui->lblPreview->installEventFilter(this);
    ui->lblPreview->setMouseTracking(true);
    FillNames();
    BuildMenu();
    Connect();
}

LayoutDesigner::~LayoutDesigner() = default;

int LayoutDesigner::Load(QString* error)
{
    QString reason;
    const int code = ReadLayout(m_session.layoutFile, m_layout, &reason);
    // A missing file starts a new layout that is already marked modified, so closing asks to save
    // it. Any other failure returns its code and reason before the tree is built.
    if (code == kitLayoutNotFound) {
        m_layout = CLayoutEditor::NewLayout();
        m_modified = true;
        SetStatus(QStringLiteral("New layout: %1 does not exist yet.").arg(QDir::toNativeSeparators(m_session.layoutFile)));
    } else if (code != kitOK) {
        if (error)
            *error = reason;
        return code;
    }
    // An empty path selects the page. Refresh then runs the checks and lays out the sample pages.
    RebuildTree({});
    Refresh();
    return kitOK;
}

LayoutPath LayoutDesigner::CurrentPath() const
{
    const QTreeWidgetItem* item = ui->tvwLayout->currentItem();
    // With no current item the page path is used, so the property and command code always has a
    // path.
    return item ? PathOf(item->data(0, kPathRole)) : LayoutPath{};
}

void LayoutDesigner::FillNames()
{
    ui->lstNames->clear();
    auto* variables = new QTreeWidgetItem(ui->lstNames, {QStringLiteral("Variables")});
    auto* fields = new QTreeWidgetItem(ui->lstNames, {QStringLiteral("Fields")});
    for (QTreeWidgetItem* group : {variables, fields}) {
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        // Group headers are enabled but not selectable, and they carry no kNameRole.
        // Double-clicking one therefore inserts nothing.
        group->setFlags(Qt::ItemIsEnabled);
    }
    for (const NameEntry& entry : m_session.names) {
        auto* item = new QTreeWidgetItem(entry.isField ? fields : variables, {entry.name, TypeName(entry.type)});
        item->setData(0, kNameRole, entry.name);
        item->setToolTip(0, entry.name);
    }
    ui->lstNames->expandAll();
}

// Each menu action calls AddItem with its kind. The line, footer line and column actions are kept
// so that UpdateCommands can enable them for the current item.
void LayoutDesigner::BuildMenu()
{
    m_addMenu = new QMenu(this);
    const auto add = [this](const char* name, const QString& text, NewItem kind) {
        QAction* action = m_addMenu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, kind] { AddItem(kind); });
        return action;
    };
    add("actAddText", QStringLiteral("Text"), NewItem::Text);
    add("actAddPicture", QStringLiteral("Picture"), NewItem::Picture);
    add("actAddLine", QStringLiteral("Line"), NewItem::Line);
    add("actAddRectangle", QStringLiteral("Rectangle"), NewItem::Rectangle);
    add("actAddDrawing", QStringLiteral("User drawing"), NewItem::Drawing);
    m_addMenu->addSeparator();
    add("actAddTable", QStringLiteral("Table"), NewItem::Table);
    m_actAddRow = add("actAddRow", QStringLiteral("Line definition"), NewItem::Row);
    m_actAddFooterRow = add("actAddFooterRow", QStringLiteral("Footer line"), NewItem::FooterRow);
    m_actAddColumn = add("actAddColumn", QStringLiteral("Column"), NewItem::Column);
    ui->cmdAdd->setMenu(m_addMenu);
    ui->cmdAdd->setPopupMode(QToolButton::InstantPopup);
}

void LayoutDesigner::Connect()
{
    // This also fires while RebuildTree refills the tree; LoadProperties ignores those calls
    // because m_loading is set.
    connect(ui->tvwLayout, &QTreeWidget::currentItemChanged, this, [this] { LoadProperties(); });
    connect(ui->lstNames, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString name = item->data(0, kNameRole).toString();
        if (!name.isEmpty())
            InsertName(name);
    });
    connect(ui->lstProblems, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { Select(PathOf(item->data(kPathRole))); });
    connect(ui->cmdRemove, &QPushButton::clicked, this, &LayoutDesigner::RemoveItem);
    connect(ui->cmdUp, &QPushButton::clicked, this, &LayoutDesigner::MoveUp);
    connect(ui->cmdDown, &QPushButton::clicked, this, &LayoutDesigner::MoveDown);
    connect(ui->cmdSave, &QPushButton::clicked, this, &LayoutDesigner::Save);
    connect(ui->cmdClose, &QPushButton::clicked, this, &LayoutDesigner::reject);
    connect(ui->cmdPreviewPrevious, &QPushButton::clicked, this, [this] { ShowSamplePage(m_samplePage - 1); });
    connect(ui->cmdPreviewNext, &QPushButton::clicked, this, [this] { ShowSamplePage(m_samplePage + 1); });

    // textChanged also fires when LoadProperties fills the edits, and ApplyText ignores those
    // calls through m_loading. Only typing reaches the layout.
    const std::pair<QLineEdit*, Property> edits[] = {
        {ui->txtName, Property::Name},     {ui->txtText, Property::Text}, {ui->txtCondition, Property::Condition},
        {ui->txtFormat, Property::Format}, {ui->txtFile, Property::File}, {ui->txtVariable, Property::Variable},
    };
    for (const auto& [edit, property] : edits) {
        QLineEdit* const target = edit;
        const Property what = property;
        connect(target, &QLineEdit::textChanged, this, [this, target, what] { ApplyText(target, what); });
    }
    const std::pair<QDoubleSpinBox*, Property> spins[] = {
        {ui->txtX, Property::X},           {ui->txtY, Property::Y},     {ui->txtWidth, Property::Width},
        {ui->txtHeight, Property::Height}, {ui->txtPen, Property::Pen},
    };
    for (const auto& [spin, property] : spins) {
        const Property what = property;
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, what](double value) { ApplyNumber(what, value); });
    }
    // All the page widgets funnel into ApplyPage, which reads every one of them at once, so the
    // combo boxes and spin boxes are always applied together.
    for (QDoubleSpinBox* spin : {ui->txtPaperWidth, ui->txtPaperHeight, ui->txtMarginLeft, ui->txtMarginTop,
                                 ui->txtMarginRight, ui->txtMarginBottom})
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { ApplyPage(); });
    connect(ui->cboPaper, &QComboBox::currentIndexChanged, this, [this] { ApplyPage(); });
    connect(ui->cboOrientation, &QComboBox::currentIndexChanged, this, [this] { ApplyPage(); });
    connect(ui->cboFont, &QComboBox::currentTextChanged, this, [this] { ApplyFont(); });
    connect(ui->txtFontSize, &QDoubleSpinBox::valueChanged, this, [this] { ApplyFont(); });
    connect(ui->chkBold, &QCheckBox::toggled, this, [this] { ApplyFont(); });
    connect(ui->chkItalic, &QCheckBox::toggled, this, [this] { ApplyFont(); });
    connect(ui->cboAlign, &QComboBox::currentIndexChanged, this, [this](int index) { ApplyAlignment(index); });
}

void LayoutDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Drawn again once the dialog is shown, when the preview's viewport has its real width for the
    // scale.
    ShowSamplePage(m_samplePage);
}

void LayoutDesigner::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The sample page keeps filling the preview's width.
    ShowSamplePage(m_samplePage);
}

bool LayoutDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // When PreviewMouse handles a mouse event on the sample page, the event goes no further.
    if (watched == ui->lblPreview
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
            || event->type() == QEvent::MouseButtonRelease))
        return PreviewMouse(static_cast<QMouseEvent*>(event)) || QDialog::eventFilter(watched, event);
    // Records the line edit that last took focus; for any other watched object the cast gives
    // null.
    if (event->type() == QEvent::FocusIn)
        m_lastEditor = qobject_cast<QLineEdit*>(watched);
    return QDialog::eventFilter(watched, event);
}

// Builds the tree in the order page, page objects, then tables with their body lines, footer lines
// and columns, which is the order CheckLayout reports in. m_loading keeps the selection changes
// during the rebuild from loading properties; the closing Select loads them once.
void LayoutDesigner::RebuildTree(const LayoutPath& select)
{
    m_loading = true;
    ui->tvwLayout->clear();
    AddTreeItem(nullptr, {});
    for (int i = 0; i < static_cast<int>(m_layout.objects.size()); ++i)
        AddTreeItem(nullptr, {LayoutPath::Object, i});
    for (int t = 0; t < static_cast<int>(m_layout.tables.size()); ++t) {
        QTreeWidgetItem* table = AddTreeItem(nullptr, {LayoutPath::Table, t});
        const TableObject& object = m_layout.tables[static_cast<size_t>(t)];
        for (const bool footer : {false, true}) {
            const std::vector<RowDefinition>& rows = footer ? object.footer : object.rows;
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                QTreeWidgetItem* row = AddTreeItem(table, {LayoutPath::Row, t, r, footer});
                for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].columns.size()); ++c)
                    AddTreeItem(row, {LayoutPath::Column, t, r, footer, c});
            }
        }
    }
    ui->tvwLayout->expandAll();
    m_loading = false;
    Select(select);
}

QTreeWidgetItem* LayoutDesigner::AddTreeItem(QTreeWidgetItem* parent, const LayoutPath& path)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->tvwLayout);
    item->setText(0, Label(path));
    item->setData(0, kPathRole, PathData(path));
    return item;
}

// A path whose item no longer exists gives an empty label.
QString LayoutDesigner::Label(const LayoutPath& path) const
{
    switch (path.kind) {
    case LayoutPath::Page: {
        const int named = CLayoutProperties::PaperIndex(m_layout.pageSize);
        QString paper;
        if (named < kOtherPaper) {
            paper = QLatin1String(kNamedPapers[static_cast<size_t>(named)].name);
        } else {
            const QSizeF size = m_layout.pageSize.size(QPageSize::Millimeter);
            paper = QStringLiteral("%1 x %2 mm").arg(size.width()).arg(size.height());
        }
        return QStringLiteral("Page: %1, %2").arg(paper, m_layout.orientation == QPageLayout::Landscape
                                                             ? QStringLiteral("landscape")
                                                             : QStringLiteral("portrait"));
    }
    case LayoutPath::Object: {
        const PageObject* found = ObjectAt(m_layout, path);
        if (!found)
            return {};
        const PageObject& object = *found;
        QString kind, detail;
        switch (object.kind) {
        case ObjectKind::Text:
            kind = QStringLiteral("Text");
            detail = object.text.Source();
            break;
        case ObjectKind::Picture:
            kind = QStringLiteral("Picture");
            detail = object.file.isEmpty() ? object.variable : object.file;
            break;
        case ObjectKind::Line: kind = QStringLiteral("Line"); break;
        case ObjectKind::Rectangle: kind = QStringLiteral("Rectangle"); break;
        case ObjectKind::Drawing:
            kind = QStringLiteral("User drawing");
            detail = object.variable;
            break;
        }
        if (!object.name.isEmpty())
            kind += QLatin1Char(' ') + object.name;
        // Example: a text object named Title with source "{Name}" gives "Text Title: {Name}".
        return detail.isEmpty() ? kind : kind + QStringLiteral(": ") + Shortened(detail);
    }
    case LayoutPath::Table:
        return InRange(m_layout.tables, path.object)
                   ? QStringLiteral("Table ") + m_layout.tables[static_cast<size_t>(path.object)].name
                   : QString();
    case LayoutPath::Row: {
        const RowDefinition* row = RowAt(m_layout, path);
        if (!row)
            return {};
        const QString condition = row->condition.Source().trimmed();
        // An empty condition reads as "always", as in "Line definition 2: always".
        return (path.footer ? QStringLiteral("Footer line %1: ") : QStringLiteral("Line definition %1: "))
                   .arg(path.row + 1) +
               (condition.isEmpty() ? QStringLiteral("always") : Shortened(condition));
    }
    case LayoutPath::Column: {
        const Column* column = ColumnAt(m_layout, path);
        if (!column)
            return {};
        return QStringLiteral("Column %1: ").arg(path.column + 1) + Shortened(column->text.Source());
    }
    }
    return {};
}

// Falls back to the first top-level item, the page, when no item carries the path. If the found
// item is already current, currentItemChanged does not fire, so properties are loaded directly.
void LayoutDesigner::Select(const LayoutPath& path)
{
    QTreeWidgetItemIterator it(ui->tvwLayout);
    QTreeWidgetItem* found = ui->tvwLayout->topLevelItem(0);
    for (; *it; ++it) {
        if (PathOf((*it)->data(0, kPathRole)) == path) {
            found = *it;
            break;
        }
    }
    if (found == ui->tvwLayout->currentItem())
        LoadProperties();
    else
        ui->tvwLayout->setCurrentItem(found);
}

void LayoutDesigner::ShowRows(const LayoutPath& path)
{
    // Several widgets share Property::Font or Property::Page, so one Has answer shows or hides
    // that whole group of rows.
    const std::pair<QWidget*, Property> rows[] = {
        {ui->txtName, Property::Name},
        {ui->txtText, Property::Text},
        {ui->txtCondition, Property::Condition},
        {ui->txtFormat, Property::Format},
        {ui->txtFile, Property::File},
        {ui->txtVariable, Property::Variable},
        {ui->txtX, Property::X},
        {ui->txtY, Property::Y},
        {ui->txtWidth, Property::Width},
        {ui->txtHeight, Property::Height},
        {ui->txtPen, Property::Pen},
        {ui->cboFont, Property::Font},
        {ui->txtFontSize, Property::Font},
        {ui->chkBold, Property::Font},
        {ui->chkItalic, Property::Font},
        {ui->cboAlign, Property::Align},
        {ui->cboPaper, Property::Page},
        {ui->txtPaperWidth, Property::Page},
        {ui->txtPaperHeight, Property::Page},
        {ui->cboOrientation, Property::Page},
        {ui->txtMarginLeft, Property::Page},
        {ui->txtMarginTop, Property::Page},
        {ui->txtMarginRight, Property::Page},
        {ui->txtMarginBottom, Property::Page},
    };
    const CLayoutProperties properties(m_layout);
    for (const auto& [widget, property] : rows)
        ui->frmProperties->setRowVisible(widget, properties.Has(path, property));
}

// Widget values are set under m_loading so that their change signals do not write back into the
// layout. Only the fields of the found item are filled; hidden rows keep older values. The item is
// tried as an object, column, line and table in that order, and the first that returns an item
// fills the fields.
void LayoutDesigner::LoadProperties()
{
    if (m_loading)
        return;
    m_loading = true;
    const LayoutPath path = CurrentPath();
    ShowRows(path);
    ui->lblItem->setText(DescribePath(m_layout, path));
    const auto font = [this](const FontSpec& fontSpec) {
        ui->cboFont->setCurrentText(fontSpec.family);
        ui->txtFontSize->setValue(fontSpec.size);
        ui->chkBold->setChecked(fontSpec.bold);
        ui->chkItalic->setChecked(fontSpec.italic);
    };
    const auto rect = [this](const QRectF& r) {
        ui->txtX->setValue(r.x());
        ui->txtY->setValue(r.y());
        ui->txtWidth->setValue(r.width());
        ui->txtHeight->setValue(r.height());
    };
    if (path.kind == LayoutPath::Page) {
        const int paper = CLayoutProperties::PaperIndex(m_layout.pageSize);
        ui->cboPaper->setCurrentIndex(paper);
        const QSizeF size = m_layout.pageSize.size(QPageSize::Millimeter);
        ui->txtPaperWidth->setValue(size.width());
        ui->txtPaperHeight->setValue(size.height());
        ui->txtPaperWidth->setEnabled(paper == kOtherPaper);
        ui->txtPaperHeight->setEnabled(paper == kOtherPaper);
        ui->cboOrientation->setCurrentIndex(m_layout.orientation == QPageLayout::Landscape ? 1 : 0);
        ui->txtMarginLeft->setValue(m_layout.margins.left());
        ui->txtMarginTop->setValue(m_layout.margins.top());
        ui->txtMarginRight->setValue(m_layout.margins.right());
        ui->txtMarginBottom->setValue(m_layout.margins.bottom());
    } else if (const PageObject* object = ObjectAt(m_layout, path)) {
        ui->txtName->setText(object->name);
        ui->txtText->setText(object->text.Source());
        ui->txtCondition->setText(object->condition.Source());
        ui->txtFile->setText(object->file);
        ui->txtVariable->setText(object->variable);
        rect(object->rect);
        ui->txtPen->setValue(object->pen);
        font(object->font);
        ui->cboAlign->setCurrentIndex(AlignIndex(object->align));
    } else if (const Column* column = ColumnAt(m_layout, path)) {
        ui->txtText->setText(column->text.Source());
        ui->txtFormat->setText(column->format);
        ui->txtCondition->setText(column->condition.Source());
        ui->txtWidth->setValue(column->width);
        ui->cboAlign->setCurrentIndex(AlignIndex(column->align));
    } else if (const RowDefinition* row = RowAt(m_layout, path)) {
        ui->txtCondition->setText(row->condition.Source());
        ui->txtHeight->setValue(row->height);
        font(row->font);
    } else if (const TableObject* table = TableAt(m_layout, path)) {
        ui->txtName->setText(table->name);
        rect(table->rect);
    }
    // Long texts show from their beginning.
    for (QLineEdit* edit : {ui->txtName, ui->txtText, ui->txtCondition, ui->txtFormat, ui->txtFile, ui->txtVariable})
        edit->setCursorPosition(0);
    m_loading = false;
    // Choosing an item drops a pending input error: the refused text never reached the layout, and
    // the fields now show the layout's values.
    m_inputError.clear();
    SetStatus({});
    UpdateCommands();
    // A table's items are shown on that table's sample page.
    if (path.kind == LayoutPath::Table || path.kind == LayoutPath::Row || path.kind == LayoutPath::Column)
        ShowSamplePage(SamplePageOf(path.object));
    else
        ShowSamplePage(m_samplePage);
}

void LayoutDesigner::UpdateCommands()
{
    // The footer line action shares the addRow flag with the body line action.
    const CLayoutEditor::Commands commands = CLayoutEditor(m_layout).CommandsFor(CurrentPath());
    ui->cmdRemove->setEnabled(commands.remove);
    ui->cmdUp->setEnabled(commands.up);
    ui->cmdDown->setEnabled(commands.down);
    m_actAddRow->setEnabled(commands.addRow);
    m_actAddFooterRow->setEnabled(commands.addRow);
    m_actAddColumn->setEnabled(commands.addColumn);
}

void LayoutDesigner::SetStatus(const QString& text)
{
    ui->lblStatus->setText(text);
}

void LayoutDesigner::ApplyText(QLineEdit* edit, Property property)
{
    if (m_loading)
        return;
    QString error;
    // When the text is refused, the layout keeps its old value. The status text is kept in
    // m_inputError, which makes Save refuse until a later edit is taken or another item is chosen.
    if (!CLayoutProperties(m_layout).SetText(CurrentPath(), property, edit->text(), &error)) {
        SetStatus((property == Property::Text ? QStringLiteral("The text is not taken: %1")
                                              : QStringLiteral("The condition is not taken: %1"))
                      .arg(error));
        m_inputError = ui->lblStatus->text();
        return;
    }
    m_inputError.clear();
    SetStatus({});
    Changed();
}

void LayoutDesigner::ApplyNumber(Property property, double value)
{
    // When SetNumber refuses, nothing is marked modified and no checks run.
    if (m_loading || !CLayoutProperties(m_layout).SetNumber(CurrentPath(), property, value))
        return;
    Changed();
}

void LayoutDesigner::ApplyFont()
{
    if (m_loading)
        return;
    // The whole font is rebuilt from all four widgets, so a change to any one of them writes all
    // four.
    FontSpec font;
    font.family = ui->cboFont->currentText();
    font.size = ui->txtFontSize->value();
    font.bold = ui->chkBold->isChecked();
    font.italic = ui->chkItalic->isChecked();
    if (!CLayoutProperties(m_layout).SetFont(CurrentPath(), font))
        return;
    Changed();
}

void LayoutDesigner::ApplyAlignment(int index)
{
    if (m_loading || !CLayoutProperties(m_layout).SetAlignment(CurrentPath(), AlignOf(index)))
        return;
    Changed();
}

void LayoutDesigner::ApplyPage()
{
    // The page widgets act only while the page item is current; otherwise their values are
    // ignored.
    if (m_loading || CurrentPath().kind != LayoutPath::Page)
        return;
    CLayoutProperties(m_layout).SetPage(
        ui->cboPaper->currentIndex(), QSizeF(ui->txtPaperWidth->value(), ui->txtPaperHeight->value()),
        ui->cboOrientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(ui->txtMarginLeft->value(), ui->txtMarginTop->value(), ui->txtMarginRight->value(),
                  ui->txtMarginBottom->value()));
    // The size fields follow a named paper and are the user's own for any other.
    m_loading = true;
    // The size fields are refilled from the stored page size under m_loading, so their own
    // valueChanged signals do not call ApplyPage again. Choosing a named paper thus shows its
    // millimetre size in the disabled fields.
    const int paper = ui->cboPaper->currentIndex();
    const QSizeF size = m_layout.pageSize.size(QPageSize::Millimeter);
    ui->txtPaperWidth->setValue(size.width());
    ui->txtPaperHeight->setValue(size.height());
    ui->txtPaperWidth->setEnabled(paper == kOtherPaper);
    ui->txtPaperHeight->setEnabled(paper == kOtherPaper);
    m_loading = false;
    Changed();
}

// Only the current tree item is relabelled, because property edits change nothing but the current
// item. Adding, removing and moving rebuild the whole tree instead.
void LayoutDesigner::Changed()
{
    m_modified = true;
    if (QTreeWidgetItem* item = ui->tvwLayout->currentItem())
        item->setText(0, Label(CurrentPath()));
    ui->lblItem->setText(DescribePath(m_layout, CurrentPath()));
    Refresh();
}

void LayoutDesigner::Refresh()
{
    // Every change runs the checks and lays out the sample pages again. Save relies on m_problems
    // being current.
    m_problems = CheckLayout(m_layout, m_session.names, m_session.printTimeNames);
    ui->lstProblems->clear();
    for (const LayoutProblem& problem : m_problems) {
        auto* item = new QListWidgetItem(
            (problem.error ? QStringLiteral("Error: ") : QStringLiteral("Warning: ")) + problem.text, ui->lstProblems);
        // The path lets a double-click on the problem select its item in the tree.
        item->setData(kPathRole, PathData(problem.where));
        item->setForeground(problem.error ? QColor(170, 0, 0) : QColor(140, 90, 0));
    }
    if (m_problems.empty())
        new QListWidgetItem(QStringLiteral("No problems found."), ui->lstProblems);
    // DesignView also fills m_sampleShown with the kind and table of each sample page. The page
    // index is kept and clamped by ShowSamplePage.
    m_samples = m_sampleJob->DesignView(m_layout, &m_sampleShown);
    ShowSamplePage(m_samplePage);
}

void LayoutDesigner::ShowSamplePage(int page)
{
    const int count = static_cast<int>(m_samples.size());
    // The page index is clamped into range; with 3 samples a request for page 5 shows page 3
    // (index 2). With no samples the index becomes 0 and the preview is cleared.
    m_samplePage = std::clamp(page, 0, std::max(0, count - 1));
    ui->cmdPreviewPrevious->setEnabled(m_samplePage > 0);
    ui->cmdPreviewNext->setEnabled(m_samplePage + 1 < count);
    if (count == 0) {
        ui->lblPreviewPage->clear();
        ui->lblPreview->clear();
        return;
    }
    const RecordedPage& sample = m_samples[static_cast<size_t>(m_samplePage)];
    QString caption = QStringLiteral("Sample page %1 of %2").arg(m_samplePage + 1).arg(count);
    if (InRange(m_sampleShown, m_samplePage)) {
        const CListPrintJob::SamplePage& shown = m_sampleShown[static_cast<size_t>(m_samplePage)];
        QStringList parts;
        if (!shown.kind.isEmpty())
            parts << shown.kind;
        if (InRange(m_layout.tables, shown.table))
            parts << QStringLiteral("table ") + m_layout.tables[static_cast<size_t>(shown.table)].name;
        if (!parts.isEmpty())
            caption += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    }
    ui->lblPreviewPage->setText(caption);
    // The page fills the width of the preview, at a resolution between a thumbnail and print.
    const double widthInches = sample.SizeMm().width() / 25.4;
    // Example: a page 210 mm wide is 8.27 inches; a viewport 816 px wide leaves 800 px, which
    // gives about 96.7 dpi and so about 3.8 px per mm. m_previewScale is in pixels per millimetre,
    // the unit PreviewPointMm divides by.
    const int room = std::max(200, ui->scrPreview->viewport()->width() - 16);
    const double dpi = std::clamp(room / widthInches, 24.0, 150.0);
    m_previewScale = dpi / 25.4;
    QImage image = RenderPage(sample, dpi);
    // The frame is drawn onto the rendered image and not into the layout, so it never reaches
    // print or the file.
    if (const std::optional<QRectF> chosen = ChosenRectMm()) {
        // The chosen item framed on the page: the tree says what it is, the frame where.
        const double scale = dpi / 25.4;
        QPainter painter(&image);
        painter.setPen(QPen(QColor(220, 0, 0), 2, Qt::DashLine));
        painter.drawRect(QRectF(chosen->x() * scale, chosen->y() * scale, chosen->width() * scale,
                                chosen->height() * scale));
    }
    ui->lblPreview->setPixmap(QPixmap::fromImage(image));
}

int LayoutDesigner::TableShown() const
{
    // Gives -1 when there is no sample information for the page shown.
    return InRange(m_sampleShown, m_samplePage) ? m_sampleShown[static_cast<size_t>(m_samplePage)].table : -1;
}

std::optional<QRectF> LayoutDesigner::ChosenRectMm()
{
    return CLayoutEditor(m_layout).FrameOnPage(CurrentPath(), TableShown());
}

// Finds the first sample page that shows the table. If no page shows it, the current page stays.
int LayoutDesigner::SamplePageOf(int table) const
{
    for (size_t i = 0; i < m_sampleShown.size(); ++i) {
        if (m_sampleShown[i].table == table)
            return static_cast<int>(i);
    }
    return m_samplePage;
}

void LayoutDesigner::InsertName(const QString& name)
{
    QLineEdit* target = m_lastEditor;
    // The last focused edit is used only while its row is visible. Otherwise the first visible one
    // of text, variable and condition is used.
    if (!target || !ui->frmProperties->isRowVisible(target)) {
        target = nullptr;
        for (QLineEdit* edit : {ui->txtText, ui->txtVariable, ui->txtCondition}) {
            if (!target && ui->frmProperties->isRowVisible(edit))
                target = edit;
        }
    }
    if (!target) {
        SetStatus(QStringLiteral("Choose an item with a text or a condition to put %1 into.").arg(name));
        return;
    }
    // A text gets the name in braces at the cursor, a variable is replaced by the name, and a
    // condition gets the bare name. Example: Town into a text gives "{Town}". Each change goes
    // through textChanged and ApplyText like typing.
    if (target == ui->txtText)
        target->insert(QLatin1Char('{') + name + QLatin1Char('}'));
    else if (target == ui->txtVariable)
        target->setText(name);
    else
        target->insert(name);
    target->setFocus();
    m_lastEditor = target;
}

bool LayoutDesigner::AddItem(NewItem kind)
{
    // The current path is where the new item is placed. A drawing variable chosen from the session
    // names is passed for new user drawings.
    const std::optional<LayoutPath> added =
        CLayoutEditor(m_layout).Add(CurrentPath(), kind, CLayoutEditor::DrawingVariable(m_session.names));
    if (!added)
        return false;
    m_modified = true;
    // The tree is rebuilt rather than patched, because indexes in later paths shift. The new item
    // ends up selected.
    RebuildTree(*added);
    Refresh();
    return true;
}

void LayoutDesigner::RemoveItem()
{
    const std::optional<LayoutPath> next = CLayoutEditor(m_layout).Remove(CurrentPath());
    if (!next)
        return;
    m_modified = true;
    RebuildTree(*next);
    Refresh();
}

void LayoutDesigner::Move(int step)
{
    // Reorder returns the item's new path, which is selected after the rebuild.
    const std::optional<LayoutPath> moved = CLayoutEditor(m_layout).Reorder(CurrentPath(), step);
    if (!moved)
        return;
    m_modified = true;
    RebuildTree(*moved);
    Refresh();
}

std::optional<QPointF> LayoutDesigner::PreviewPointMm(QPoint at) const
{
    // Converts a pixel on the preview label into millimetres from the corner inside the page
    // margins. This is the same unit used by the editor's frames and by the spin boxes.
    const QPixmap pixmap = ui->lblPreview->pixmap();
    if (pixmap.isNull() || m_previewScale <= 0)
        return std::nullopt;
    // The label shows the page at the top, across the middle of its width.
    const QRect contents = ui->lblPreview->contentsRect();
    // The pixmap is centred across the label's width and sits at its top. Example: at 4 px per mm
    // with a 10 mm left margin, a point 40 px right of the pixmap's corner gives 0 mm.
    const QPointF corner(contents.left() + std::max(0, (contents.width() - pixmap.width()) / 2), contents.top());
    return (QPointF(at) - corner) / m_previewScale - QPointF(m_layout.margins.left(), m_layout.margins.top());
}

bool LayoutDesigner::PreviewMouse(QMouseEvent* event)
{
    const std::optional<QPointF> at = PreviewPointMm(event->position().toPoint());
    if (!at)
        return false;
    // A few pixels around an edge take hold of it, whatever the page's scale.
    const double grip = 4.0 / m_previewScale;
    // At 4 px per mm the grip is 1 mm; at 2 px per mm it is 2 mm.
    CLayoutEditor editor(m_layout);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (event->button() != Qt::LeftButton)
            return false;
        const std::optional<CLayoutEditor::Grab> grab = editor.GrabAt(CurrentPath(), *at, grip, TableShown());
        // A press that hits nothing is still consumed but starts no drag.
        if (!grab)
            return true;
        // Grabbing another item first selects it, so the fields and the frame follow the item
        // being dragged.
        if (grab->path != CurrentPath())
            Select(grab->path);
        // The frame and point at the press are kept, and each move applies the whole offset to
        // that start frame. Small steps therefore do not pile up rounding.
        m_drag = PreviewDrag{grab->path, grab->handle, grab->frame, *at};
        return true;
    }
    case QEvent::MouseMove: {
        // Without a drag, only the cursor shape changes over the current item's edges, and the
        // event passes on.
        if (!m_drag) {
            const std::optional<QRectF> frame = editor.Rect(CurrentPath());
            ui->lblPreview->setCursor(CursorFor(frame ? CLayoutEditor::HandleAt(*frame, *at, grip)
                                                      : CLayoutEditor::Handle::None));
            return false;
        }
        // Drag has already changed the layout. The spin boxes are set under m_loading so that
        // ApplyNumber does not write them back again. The checks and the new page layout wait for
        // the release.
        const std::optional<QRectF> moved = editor.Drag(m_drag->path, m_drag->handle, m_drag->start, *at - m_drag->from);
        if (moved) {
            m_modified = true;
            m_loading = true;
            ui->txtX->setValue(moved->x());
            ui->txtY->setValue(moved->y());
            ui->txtWidth->setValue(moved->width());
            ui->txtHeight->setValue(moved->height());
            m_loading = false;
            // The frame follows the mouse on the page as it was laid out; the page itself is
            // laid out again when the drag ends.
            ShowSamplePage(m_samplePage);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Ending a drag runs Changed once: the label, the checks and the sample pages are brought
        // up to date.
        if (!m_drag || event->button() != Qt::LeftButton)
            return false;
        m_drag.reset();
        Changed();
        return true;
    default: return false;
    }
}

QCursor LayoutDesigner::CursorFor(CLayoutEditor::Handle handle)
{
    switch (handle) {
    case CLayoutEditor::Handle::Body: return Qt::SizeAllCursor;
    case CLayoutEditor::Handle::Left:
    case CLayoutEditor::Handle::Right: return Qt::SizeHorCursor;
    case CLayoutEditor::Handle::Top:
    case CLayoutEditor::Handle::Bottom: return Qt::SizeVerCursor;
    case CLayoutEditor::Handle::TopLeft:
    case CLayoutEditor::Handle::BottomRight: return Qt::SizeFDiagCursor;
    case CLayoutEditor::Handle::TopRight:
    case CLayoutEditor::Handle::BottomLeft: return Qt::SizeBDiagCursor;
    case CLayoutEditor::Handle::None: break;
    }
    return Qt::ArrowCursor;
}

bool LayoutDesigner::Save()
{
    // What the panel shows is what would be saved, or nothing is.
    if (!m_inputError.isEmpty()) {
        m_tell(this, QStringLiteral("The layout is not saved. ") + m_inputError);
        return false;
    }
    QStringList errors;
    // Warnings do not block saving; only errors do.
    for (const LayoutProblem& problem : m_problems) {
        if (problem.error)
            errors << problem.text;
    }
    if (!errors.isEmpty()) {
        constexpr int kShown = 8;
        // At most eight errors are listed. Eleven errors give eight lines plus "and 3 more".
        if (errors.size() > kShown) {
            const qsizetype more = errors.size() - kShown;
            errors = errors.mid(0, kShown);
            errors << QStringLiteral("and %1 more").arg(more);
        }
        m_tell(this, QStringLiteral("The layout is not saved: mend these errors first.\n\n") + errors.join(QLatin1Char('\n')));
        return false;
    }
    QString error;
    if (!WriteLayout(m_layout, m_session.layoutFile, &error)) {
        m_tell(this, QStringLiteral("The layout could not be saved as %1:\n%2")
                         .arg(QDir::toNativeSeparators(m_session.layoutFile), error));
        return false;
    }
    // Only a successful write clears the modified flag, so a failed save still asks again on
    // close.
    m_modified = false;
    SetStatus(QStringLiteral("Saved as %1.").arg(QDir::toNativeSeparators(m_session.layoutFile)));
    return true;
}

void LayoutDesigner::reject()
{
    if (m_modified) {
        const QMessageBox::StandardButton answer = m_ask(
            this, QStringLiteral("Save the changes to the layout %1?").arg(QDir::toNativeSeparators(m_session.layoutFile)));
        // Cancel, or Yes followed by a failed save, keeps the designer open. No closes it and
        // drops the changes.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !Save()))
            return;
    }
    QDialog::reject();
}

} // namespace ReportKit
