// The layout designer (see LayoutDesigner.h). The panel edits the layout in memory as the user
// types; a text or condition that does not parse leaves the layout as it was and says why
// below, so the layout never holds what its file could not.
#include "LayoutDesigner.h"

#include "KitTypes.h"
#include "LayoutEditor.h"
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

constexpr int kPathRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kOtherPaper = static_cast<int>(kNamedPapers.size());

QVariant PathData(const LayoutPath& path)
{
    return QVariantList{static_cast<int>(path.kind), path.object, path.row, path.footer, path.column};
}

LayoutPath PathOf(const QVariant& data)
{
    const QVariantList list = data.toList();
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
    default: return QStringLiteral("type 0x%1").arg(static_cast<quint32>(type), 8, 16, QLatin1Char('0'));
    }
}

QString Shortened(const QString& text)
{
    constexpr int kLength = 40;
    return text.size() > kLength ? text.left(kLength - 1) + QChar(0x2026) : text;
}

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

template <typename T>
bool InRange(const std::vector<T>& items, int index)
{
    return index >= 0 && index < static_cast<int>(items.size());
}

} // namespace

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
    m_ask = [](QWidget* owner, const QString& text) {
        return QMessageBox::question(owner, owner->windowTitle(), text,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    };
    m_tell = [](QWidget* owner, const QString& text) { QMessageBox::warning(owner, owner->windowTitle(), text); };

    ui->cboFont->addItems(QFontDatabase::families());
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
    if (code == kitLayoutNotFound) {
        // A report whose layout has not been made yet starts from one table over the page.
        m_layout = Layout();
        TableObject table;
        table.name = QStringLiteral("Table");
        const QSizeF page = m_layout.PageSizeMm();
        table.rect = QRectF(0, 20, page.width() - m_layout.margins.left() - m_layout.margins.right(),
                            page.height() - m_layout.margins.top() - m_layout.margins.bottom() - 20);
        m_layout.tables.push_back(table);
        m_modified = true;
        SetStatus(QStringLiteral("New layout: %1 does not exist yet.").arg(QDir::toNativeSeparators(m_session.layoutFile)));
    } else if (code != kitOK) {
        if (error)
            *error = reason;
        return code;
    }
    RebuildTree({});
    Refresh();
    return kitOK;
}

LayoutPath LayoutDesigner::CurrentPath() const
{
    const QTreeWidgetItem* item = ui->tvwLayout->currentItem();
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
        group->setFlags(Qt::ItemIsEnabled);
    }
    for (const NameEntry& entry : m_session.names) {
        auto* item = new QTreeWidgetItem(entry.isField ? fields : variables, {entry.name, TypeName(entry.type)});
        item->setData(0, kNameRole, entry.name);
        item->setToolTip(0, entry.name);
    }
    ui->lstNames->expandAll();
}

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

    for (QLineEdit* edit : {ui->txtName, ui->txtText, ui->txtCondition, ui->txtFormat, ui->txtFile, ui->txtVariable})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { ApplyText(edit); });
    for (QDoubleSpinBox* spin : {ui->txtX, ui->txtY, ui->txtWidth, ui->txtHeight, ui->txtPen})
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, spin](double value) { ApplyNumber(spin, value); });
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
    if (watched == ui->lblPreview
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
            || event->type() == QEvent::MouseButtonRelease))
        return PreviewMouse(static_cast<QMouseEvent*>(event)) || QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        m_lastEditor = qobject_cast<QLineEdit*>(watched);
    return QDialog::eventFilter(watched, event);
}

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

QString LayoutDesigner::Label(const LayoutPath& path) const
{
    switch (path.kind) {
    case LayoutPath::Page: {
        QString paper;
        for (const NamedPaper& named : kNamedPapers) {
            if (m_layout.pageSize.id() == named.id)
                paper = QLatin1String(named.name);
        }
        if (paper.isEmpty()) {
            const QSizeF size = m_layout.pageSize.size(QPageSize::Millimeter);
            paper = QStringLiteral("%1 x %2 mm").arg(size.width()).arg(size.height());
        }
        return QStringLiteral("Page: %1, %2").arg(paper, m_layout.orientation == QPageLayout::Landscape
                                                             ? QStringLiteral("landscape")
                                                             : QStringLiteral("portrait"));
    }
    case LayoutPath::Object: {
        if (!InRange(m_layout.objects, path.object))
            return {};
        const PageObject& object = m_layout.objects[static_cast<size_t>(path.object)];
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
        return detail.isEmpty() ? kind : kind + QStringLiteral(": ") + Shortened(detail);
    }
    case LayoutPath::Table:
        return InRange(m_layout.tables, path.object)
                   ? QStringLiteral("Table ") + m_layout.tables[static_cast<size_t>(path.object)].name
                   : QString();
    case LayoutPath::Row: {
        const auto* rows = const_cast<LayoutDesigner*>(this)->RowsOf(path);
        if (!rows || !InRange(*rows, path.row))
            return {};
        const QString condition = (*rows)[static_cast<size_t>(path.row)].condition.Source().trimmed();
        return (path.footer ? QStringLiteral("Footer line %1: ") : QStringLiteral("Line definition %1: "))
                   .arg(path.row + 1) +
               (condition.isEmpty() ? QStringLiteral("always") : Shortened(condition));
    }
    case LayoutPath::Column: {
        const auto* rows = const_cast<LayoutDesigner*>(this)->RowsOf(path);
        if (!rows || !InRange(*rows, path.row) || !InRange((*rows)[static_cast<size_t>(path.row)].columns, path.column))
            return {};
        const Column& column = (*rows)[static_cast<size_t>(path.row)].columns[static_cast<size_t>(path.column)];
        return QStringLiteral("Column %1: ").arg(path.column + 1) + Shortened(column.text.Source());
    }
    }
    return {};
}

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

std::vector<RowDefinition>* LayoutDesigner::RowsOf(const LayoutPath& path)
{
    if ((path.kind != LayoutPath::Row && path.kind != LayoutPath::Column) || !InRange(m_layout.tables, path.object))
        return nullptr;
    TableObject& table = m_layout.tables[static_cast<size_t>(path.object)];
    return path.footer ? &table.footer : &table.rows;
}

PageObject* LayoutDesigner::ChosenObject()
{
    const LayoutPath path = CurrentPath();
    if (path.kind != LayoutPath::Object || !InRange(m_layout.objects, path.object))
        return nullptr;
    return &m_layout.objects[static_cast<size_t>(path.object)];
}

TableObject* LayoutDesigner::ChosenTable()
{
    const LayoutPath path = CurrentPath();
    if (path.kind == LayoutPath::Page || path.kind == LayoutPath::Object || !InRange(m_layout.tables, path.object))
        return nullptr;
    return &m_layout.tables[static_cast<size_t>(path.object)];
}

RowDefinition* LayoutDesigner::ChosenRow()
{
    const LayoutPath path = CurrentPath();
    std::vector<RowDefinition>* rows = RowsOf(path);
    if (!rows || !InRange(*rows, path.row))
        return nullptr;
    return &(*rows)[static_cast<size_t>(path.row)];
}

Column* LayoutDesigner::ChosenColumn()
{
    const LayoutPath path = CurrentPath();
    RowDefinition* row = path.kind == LayoutPath::Column ? ChosenRow() : nullptr;
    if (!row || !InRange(row->columns, path.column))
        return nullptr;
    return &row->columns[static_cast<size_t>(path.column)];
}

void LayoutDesigner::ShowRows(const LayoutPath& path)
{
    const PageObject* object = path.kind == LayoutPath::Object ? ChosenObject() : nullptr;
    const ObjectKind kind = object ? object->kind : ObjectKind::Text;
    const bool isObject = object != nullptr;
    const bool page = path.kind == LayoutPath::Page;
    const bool table = path.kind == LayoutPath::Table;
    const bool row = path.kind == LayoutPath::Row;
    const bool column = path.kind == LayoutPath::Column;
    const bool text = isObject && kind == ObjectKind::Text;
    const std::pair<QWidget*, bool> rows[] = {
        {ui->txtName, isObject || table},
        {ui->txtText, text || column},
        {ui->txtCondition, isObject || row || column},
        {ui->txtFormat, column},
        {ui->txtFile, isObject && kind == ObjectKind::Picture},
        {ui->txtVariable, isObject && (kind == ObjectKind::Picture || kind == ObjectKind::Drawing)},
        {ui->txtX, isObject || table},
        {ui->txtY, isObject || table},
        {ui->txtWidth, isObject || table || column},
        {ui->txtHeight, isObject || table || row},
        {ui->txtPen, isObject && (kind == ObjectKind::Line || kind == ObjectKind::Rectangle)},
        {ui->cboFont, text || row},
        {ui->txtFontSize, text || row},
        {ui->chkBold, text || row},
        {ui->chkItalic, text || row},
        {ui->cboAlign, text || column},
        {ui->cboPaper, page},
        {ui->txtPaperWidth, page},
        {ui->txtPaperHeight, page},
        {ui->cboOrientation, page},
        {ui->txtMarginLeft, page},
        {ui->txtMarginTop, page},
        {ui->txtMarginRight, page},
        {ui->txtMarginBottom, page},
    };
    for (const auto& [widget, visible] : rows)
        ui->frmProperties->setRowVisible(widget, visible);
}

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
        int paper = kOtherPaper;
        for (int i = 0; i < kOtherPaper; ++i) {
            if (m_layout.pageSize.id() == kNamedPapers[static_cast<size_t>(i)].id)
                paper = i;
        }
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
    } else if (const PageObject* object = ChosenObject()) {
        ui->txtName->setText(object->name);
        ui->txtText->setText(object->text.Source());
        ui->txtCondition->setText(object->condition.Source());
        ui->txtFile->setText(object->file);
        ui->txtVariable->setText(object->variable);
        rect(object->rect);
        ui->txtPen->setValue(object->pen);
        font(object->font);
        ui->cboAlign->setCurrentIndex(AlignIndex(object->align));
    } else if (const Column* column = ChosenColumn()) {
        ui->txtText->setText(column->text.Source());
        ui->txtFormat->setText(column->format);
        ui->txtCondition->setText(column->condition.Source());
        ui->txtWidth->setValue(column->width);
        ui->cboAlign->setCurrentIndex(AlignIndex(column->align));
    } else if (const RowDefinition* row = ChosenRow()) {
        ui->txtCondition->setText(row->condition.Source());
        ui->txtHeight->setValue(row->height);
        font(row->font);
    } else if (const TableObject* table = ChosenTable()) {
        ui->txtName->setText(table->name);
        rect(table->rect);
    }
    // Long texts show from their beginning.
    for (QLineEdit* edit : {ui->txtName, ui->txtText, ui->txtCondition, ui->txtFormat, ui->txtFile, ui->txtVariable})
        edit->setCursorPosition(0);
    m_loading = false;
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
    const LayoutPath path = CurrentPath();
    int count = 0;
    int index = -1;
    switch (path.kind) {
    case LayoutPath::Page: break;
    case LayoutPath::Object:
        count = static_cast<int>(m_layout.objects.size());
        index = path.object;
        break;
    case LayoutPath::Table:
        count = static_cast<int>(m_layout.tables.size());
        index = path.object;
        break;
    case LayoutPath::Row:
        if (const auto* rows = RowsOf(path)) {
            count = static_cast<int>(rows->size());
            index = path.row;
        }
        break;
    case LayoutPath::Column:
        if (const RowDefinition* row = ChosenRow()) {
            count = static_cast<int>(row->columns.size());
            index = path.column;
        }
        break;
    }
    ui->cmdRemove->setEnabled(path.kind != LayoutPath::Page && index >= 0);
    ui->cmdUp->setEnabled(index > 0);
    ui->cmdDown->setEnabled(index >= 0 && index + 1 < count);
    const bool inTable = ChosenTable() != nullptr;
    m_actAddRow->setEnabled(inTable);
    m_actAddFooterRow->setEnabled(inTable);
    m_actAddColumn->setEnabled(ChosenRow() != nullptr);
}

void LayoutDesigner::SetStatus(const QString& text)
{
    ui->lblStatus->setText(text);
}

void LayoutDesigner::ApplyText(QLineEdit* edit)
{
    if (m_loading)
        return;
    const QString text = edit->text();
    PageObject* object = ChosenObject();
    Column* column = ChosenColumn();
    RowDefinition* row = column ? nullptr : ChosenRow();
    TableObject* table = ChosenTable();
    QString error;
    if (edit == ui->txtName) {
        if (object)
            object->name = text.trimmed();
        else if (table)
            table->name = text.trimmed();
    } else if (edit == ui->txtText) {
        const std::optional<CTextPattern> pattern = CTextPattern::Parse(text, &error);
        if (!pattern) {
            SetStatus(QStringLiteral("The text is not taken: %1").arg(error));
            m_inputError = ui->lblStatus->text();
            return;
        }
        if (object)
            object->text = *pattern;
        else if (column)
            column->text = *pattern;
    } else if (edit == ui->txtCondition) {
        const std::optional<CCondition> condition = CCondition::Parse(text, &error);
        if (!condition) {
            SetStatus(QStringLiteral("The condition is not taken: %1").arg(error));
            m_inputError = ui->lblStatus->text();
            return;
        }
        if (object)
            object->condition = *condition;
        else if (column)
            column->condition = *condition;
        else if (row)
            row->condition = *condition;
    } else if (edit == ui->txtFormat) {
        if (column)
            column->format = text;
    } else if (edit == ui->txtFile) {
        if (object)
            object->file = text.trimmed();
    } else if (edit == ui->txtVariable) {
        if (object)
            object->variable = text.trimmed();
    }
    m_inputError.clear();
    SetStatus({});
    Changed();
}

void LayoutDesigner::ApplyNumber(QObject* spin, double value)
{
    if (m_loading)
        return;
    PageObject* object = ChosenObject();
    Column* column = ChosenColumn();
    RowDefinition* row = column ? nullptr : ChosenRow();
    TableObject* table = column || row ? nullptr : ChosenTable();
    QRectF* rect = object ? &object->rect : table ? &table->rect : nullptr;
    if (spin == ui->txtX && rect)
        rect->moveLeft(value);
    else if (spin == ui->txtY && rect)
        rect->moveTop(value);
    else if (spin == ui->txtWidth && rect)
        rect->setWidth(value);
    else if (spin == ui->txtWidth && column)
        column->width = value;
    else if (spin == ui->txtHeight && rect)
        rect->setHeight(value);
    else if (spin == ui->txtHeight && row)
        row->height = value;
    else if (spin == ui->txtPen && object)
        object->pen = value;
    else
        return;
    Changed();
}

void LayoutDesigner::ApplyFont()
{
    if (m_loading)
        return;
    PageObject* object = ChosenObject();
    RowDefinition* row = ChosenColumn() ? nullptr : ChosenRow();
    FontSpec* font = object ? &object->font : row ? &row->font : nullptr;
    if (!font)
        return;
    font->family = ui->cboFont->currentText().trimmed().isEmpty() ? FontSpec().family : ui->cboFont->currentText();
    font->size = ui->txtFontSize->value();
    font->bold = ui->chkBold->isChecked();
    font->italic = ui->chkItalic->isChecked();
    Changed();
}

void LayoutDesigner::ApplyAlignment(int index)
{
    if (m_loading)
        return;
    if (PageObject* object = ChosenObject())
        object->align = AlignOf(index);
    else if (Column* column = ChosenColumn())
        column->align = AlignOf(index);
    else
        return;
    Changed();
}

void LayoutDesigner::ApplyPage()
{
    if (m_loading || CurrentPath().kind != LayoutPath::Page)
        return;
    const int paper = ui->cboPaper->currentIndex();
    if (paper >= 0 && paper < kOtherPaper) {
        m_layout.pageSize = QPageSize(kNamedPapers[static_cast<size_t>(paper)].id);
    } else {
        m_layout.pageSize = QPageSize(QSizeF(ui->txtPaperWidth->value(), ui->txtPaperHeight->value()),
                                      QPageSize::Millimeter, {}, QPageSize::ExactMatch);
    }
    m_layout.orientation = ui->cboOrientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    m_layout.margins = QMarginsF(ui->txtMarginLeft->value(), ui->txtMarginTop->value(), ui->txtMarginRight->value(),
                                 ui->txtMarginBottom->value());
    // The size fields follow a named paper and are the user's own for any other.
    m_loading = true;
    const QSizeF size = m_layout.pageSize.size(QPageSize::Millimeter);
    ui->txtPaperWidth->setValue(size.width());
    ui->txtPaperHeight->setValue(size.height());
    ui->txtPaperWidth->setEnabled(paper == kOtherPaper);
    ui->txtPaperHeight->setEnabled(paper == kOtherPaper);
    m_loading = false;
    Changed();
}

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
    m_problems = CheckLayout(m_layout, m_session.names, m_session.printTimeNames);
    ui->lstProblems->clear();
    for (const LayoutProblem& problem : m_problems) {
        auto* item = new QListWidgetItem(
            (problem.error ? QStringLiteral("Error: ") : QStringLiteral("Warning: ")) + problem.text, ui->lstProblems);
        item->setData(kPathRole, PathData(problem.where));
        item->setForeground(problem.error ? QColor(170, 0, 0) : QColor(140, 90, 0));
    }
    if (m_problems.empty())
        new QListWidgetItem(QStringLiteral("No problems found."), ui->lstProblems);
    m_samples = m_sampleJob->DesignView(m_layout, &m_sampleShown);
    ShowSamplePage(m_samplePage);
}

void LayoutDesigner::ShowSamplePage(int page)
{
    const int count = static_cast<int>(m_samples.size());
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
    const int room = std::max(200, ui->scrPreview->viewport()->width() - 16);
    const double dpi = std::clamp(room / widthInches, 24.0, 150.0);
    m_previewScale = dpi / 25.4;
    QImage image = RenderPage(sample, dpi);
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

std::optional<QRectF> LayoutDesigner::ChosenRectMm()
{
    const LayoutPath path = CurrentPath();
    const QPointF origin(m_layout.margins.left(), m_layout.margins.top());
    const auto visible = [](QRectF rect) {
        // A line has no height or no width; its frame still shows.
        if (rect.width() < 1)
            rect.adjust(-0.5, 0, 0.5, 0);
        if (rect.height() < 1)
            rect.adjust(0, -0.5, 0, 0.5);
        return rect;
    };
    if (const PageObject* object = ChosenObject())
        return visible(object->rect.normalized().translated(origin));
    const TableObject* table = ChosenTable();
    if (!table || !InRange(m_sampleShown, m_samplePage)
        || m_sampleShown[static_cast<size_t>(m_samplePage)].table != path.object)
        return std::nullopt;
    if (path.kind == LayoutPath::Table)
        return table->rect.translated(origin);
    // Lines stand one below the other as the sample page shows them, footer lines last.
    double top = table->rect.top();
    const RowDefinition* row = nullptr;
    for (const bool footer : {false, true}) {
        const std::vector<RowDefinition>& rows = footer ? table->footer : table->rows;
        for (int r = 0; r < static_cast<int>(rows.size()) && !row; ++r) {
            if (footer == path.footer && r == path.row)
                row = &rows[static_cast<size_t>(r)];
            else
                top += rows[static_cast<size_t>(r)].height;
        }
    }
    if (!row || top + row->height > table->rect.bottom() + 1e-6)
        return std::nullopt;
    QRectF rect(table->rect.left(), top, table->rect.width(), row->height);
    if (path.kind == LayoutPath::Column && InRange(row->columns, path.column)) {
        for (int c = 0; c < path.column; ++c)
            rect.moveLeft(rect.left() + row->columns[static_cast<size_t>(c)].width);
        rect.setWidth(row->columns[static_cast<size_t>(path.column)].width);
    }
    return visible(rect.translated(origin));
}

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
    QString drawingVariable;
    for (const NameEntry& entry : m_session.names) {
        if (!entry.isField && entry.type == kitTypeUserDrawing && drawingVariable.isEmpty())
            drawingVariable = entry.name;
    }
    const std::optional<LayoutPath> added = CLayoutEditor(m_layout).Add(CurrentPath(), kind, drawingVariable);
    if (!added)
        return false;
    m_modified = true;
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
    const std::optional<LayoutPath> moved = CLayoutEditor(m_layout).Reorder(CurrentPath(), step);
    if (!moved)
        return;
    m_modified = true;
    RebuildTree(*moved);
    Refresh();
}

std::optional<QPointF> LayoutDesigner::PreviewPointMm(QPoint at) const
{
    const QPixmap pixmap = ui->lblPreview->pixmap();
    if (pixmap.isNull() || m_previewScale <= 0)
        return std::nullopt;
    // The label shows the page at the top, across the middle of its width.
    const QRect contents = ui->lblPreview->contentsRect();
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
    CLayoutEditor editor(m_layout);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (event->button() != Qt::LeftButton)
            return false;
        LayoutPath path = CurrentPath();
        std::optional<QRectF> frame = editor.Rect(path);
        CLayoutEditor::Handle handle =
            frame ? CLayoutEditor::HandleAt(*frame, *at, grip) : CLayoutEditor::Handle::None;
        if (handle == CLayoutEditor::Handle::None) {
            const int table = InRange(m_sampleShown, m_samplePage) ? m_sampleShown[static_cast<size_t>(m_samplePage)].table : -1;
            const std::optional<LayoutPath> hit = editor.ItemAt(*at, grip, table);
            if (!hit)
                return true;
            path = *hit;
            Select(path);
            frame = editor.Rect(path);
            handle = frame ? CLayoutEditor::HandleAt(*frame, *at, grip) : CLayoutEditor::Handle::None;
        }
        if (frame && handle != CLayoutEditor::Handle::None)
            m_drag = PreviewDrag{path, handle, *frame, *at};
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_drag) {
            const std::optional<QRectF> frame = editor.Rect(CurrentPath());
            ui->lblPreview->setCursor(CursorFor(frame ? CLayoutEditor::HandleAt(*frame, *at, grip)
                                                      : CLayoutEditor::Handle::None));
            return false;
        }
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
    for (const LayoutProblem& problem : m_problems) {
        if (problem.error)
            errors << problem.text;
    }
    if (!errors.isEmpty()) {
        constexpr int kShown = 8;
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
    m_modified = false;
    SetStatus(QStringLiteral("Saved as %1.").arg(QDir::toNativeSeparators(m_session.layoutFile)));
    return true;
}

void LayoutDesigner::reject()
{
    if (m_modified) {
        const QMessageBox::StandardButton answer = m_ask(
            this, QStringLiteral("Save the changes to the layout %1?").arg(QDir::toNativeSeparators(m_session.layoutFile)));
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !Save()))
            return;
    }
    QDialog::reject();
}

} // namespace ReportKit
