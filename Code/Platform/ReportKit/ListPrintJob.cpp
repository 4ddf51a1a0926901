// The list print job (see ListPrintJob.h): lays out pages from the layout and the names of the
// moment into recorded pages, which the preview shows and End prints.
#include "ListPrintJob.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ReportKit {

namespace {

// Lengths are compared with this slack, so that lines that add up exactly to the table's
// height still fit despite rounding in the sums.
constexpr double kSlackMm = 1e-6;
// The room a cut text leaves at the end of its column.
constexpr double kCutGapMm = 1.2;

QString ObjectName(const QString& name) { return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name; }

// The kit's own variables, which every layout may use: the number of the page being laid out and
// the number of pages of the job. That number is known only when the job ends, so the texts
// that show it carry a mark of the private use area until then.
const QString kPageNumber = QStringLiteral("Page.Number");
const QString kPageCount = QStringLiteral("Page.Count");
constexpr QChar kPageCountMark(0xE000);

void FillPageCount(std::vector<RecordedPage>& pages)
{
    const QString count = QString::number(pages.size());
    for (RecordedPage& page : pages) {
        for (PageItem& item : page.items) {
            if (item.kind == PageItem::Text && item.text.contains(kPageCountMark))
                item.text.replace(kPageCountMark, count);
        }
    }
}

// A text of megabytes in a box of a few words is measured only about as far as the box could
// show it: measuring a beginning costs its length, and shaping a whole text of 5 MB takes
// seconds every time.

// Whether the whole text is no wider than width: a beginning already wider says no.
bool WholeFits(const QFontMetricsF& metrics, const QString& text, double width)
{
    for (qsizetype n = 256; n < text.size(); n *= 4)
        if (metrics.horizontalAdvance(QStringView(text).left(n).toString()) > width)
            return false;
    return metrics.horizontalAdvance(text) <= width;
}

// The longest length from 0 to size for which fits holds, fits holding up to some length and
// not beyond it: grown fourfold from a few letters, then halved, so that the lengths measured
// stay within four times the answer.
qsizetype LongestFitting(qsizetype size, const std::function<bool(qsizetype)>& fits)
{
    qsizetype low = 0;
    qsizetype high = std::min<qsizetype>(size, 32);
    while (fits(high)) {
        if (high == size)
            return size;
        low = high;
        high = std::min(size, high * 4);
    }
    // fits(low) unless low is 0; not fits(high).
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle;
    }
    return low;
}

} // namespace

// Text widths are measured on a device of fixed high resolution, the same for every job, so a
// text is cut the same way whatever it is later drawn on.
struct CListPrintJob::Metrics {
    static constexpr double kDotsPerInch = 1200.0;
    QImage device;
    std::vector<std::pair<FontSpec, QFontMetricsF>> cache;

    Metrics() : device(1, 1, QImage::Format_RGB32)
    {
        const int dotsPerMeter = qRound(kDotsPerInch / 0.0254);
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
    }

    const QFontMetricsF& For(const FontSpec& font)
    {
        for (const auto& [item, metrics] : cache) {
            if (item == font)
                return metrics;
        }
        cache.emplace_back(font, QFontMetricsF(font.ToFont(), &device));
        return cache.back().second;
    }
};

CListPrintJob::CListPrintJob(std::shared_ptr<IKitWindows> windows)
    : m_windows(std::move(windows)), m_metrics(std::make_unique<Metrics>())
{
    m_variableScope = [this](const QString& name) {
        const NameEntry* page = PageName(name);
        return page ? page : m_names.Variable(name);
    };
    m_lineScope = [this](const QString& name) {
        const NameEntry* field = m_names.Field(name);
        return field ? field : m_variableScope(name);
    };
}

const NameEntry* CListPrintJob::PageName(const QString& name)
{
    if (name.compare(kPageNumber, Qt::CaseInsensitive) == 0) {
        m_pageNames[0] = NameEntry{kPageNumber, QString::number(m_pageNumber), kitTypeNumeric, false};
        return &m_pageNames[0];
    }
    if (name.compare(kPageCount, Qt::CaseInsensitive) == 0) {
        m_pageNames[1] = NameEntry{kPageCount, QString(kPageCountMark), kitTypeText, false};
        return &m_pageNames[1];
    }
    return nullptr;
}

CListPrintJob::~CListPrintJob() = default;

void CListPrintJob::DefineVariable(const QString& name, const QString& contents, int32_t type)
{
    m_names.DefineVariable(name, contents, type);
}

void CListPrintJob::DefineField(const QString& name, const QString& contents, int32_t type)
{
    m_names.DefineField(name, contents, type);
}

int CListPrintJob::Design(QWidget* parent, const QString& title, int projectType, const QString& layoutFile)
{
    if (projectType != kitListProject)
        return Fail(kitWrongParameter, QStringLiteral("Only list projects can be designed."));
    // The page variables are the kit's: the layout check knows them as it knows the names a
    // report defines only while printing.
    QStringList printTime = m_printTimeNames;
    printTime << kPageNumber << kPageCount;
    return m_windows->Design(parent, DesignSession{title, layoutFile, m_names.DefinedNames(), printTime, m_drawing,
                                                   m_pageKindVariable, m_pageKinds});
}

std::vector<RecordedPage> CListPrintJob::DesignView(const Layout& layout, std::vector<SamplePage>* shown)
{
    if (m_state != State::Idle) {
        Fail(kitWrongParameter, QStringLiteral("A running job has no sample view."));
        return {};
    }
    // A name nothing defines is shown as itself in braces, so the view shows every object and
    // the user sees at once which name is wrong. std::map keeps the entries where they are.
    std::map<QString, NameEntry> unknown;
    const auto fallback = [&unknown](const QString& name) -> const NameEntry* {
        auto it = unknown.find(name);
        if (it == unknown.end())
            it = unknown.emplace(name, NameEntry{name, QLatin1Char('{') + name + QLatin1Char('}'), kitTypeText, false})
                     .first;
        return &it->second;
    };
    // The job's own scopes and state come back whatever happens in between.
    struct Restore {
        CListPrintJob& job;
        NameLookup variables, lines;
        Layout layout;
        ~Restore()
        {
            job.m_variableScope = std::move(variables);
            job.m_lineScope = std::move(lines);
            job.m_layout = std::move(layout);
            job.m_paintMode = kitPaintOutput;
            job.m_cursor.clear();
        }
    } restore{*this, m_variableScope, m_lineScope, std::move(m_layout)};
    // The page kind of the page being laid out stands in its variable, before anything defined.
    std::optional<NameEntry> kind;
    const auto variable = [this, fallback, &kind](const QString& name) -> const NameEntry* {
        if (kind && name.compare(kind->name, Qt::CaseInsensitive) == 0)
            return &*kind;
        if (const NameEntry* page = PageName(name))
            return page;
        const NameEntry* entry = m_names.Variable(name);
        return entry ? entry : fallback(name);
    };
    m_variableScope = variable;
    m_lineScope = [this, variable](const QString& name) {
        const NameEntry* entry = m_names.Field(name);
        return entry ? entry : variable(name);
    };
    m_layout = layout;
    m_paintMode = kitPaintDesignView;

    std::vector<RecordedPage> pages;
    std::vector<SamplePage> samples;
    const auto tableIndex = [this](const QString& name) {
        for (size_t i = 0; i < m_layout.tables.size(); ++i) {
            if (m_layout.tables[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        return -1;
    };
    const auto newPage = [this, &pages, &samples](const SamplePage& sample) {
        RecordedPage page;
        page.number = static_cast<int>(pages.size()) + 1;
        m_pageNumber = page.number;
        page.pageSize = m_layout.pageSize;
        page.orientation = m_layout.orientation;
        for (const PageObject& object : m_layout.objects)
            DrawObject(object, page);
        pages.push_back(std::move(page));
        samples.push_back(sample);
        return &pages.back();
    };
    const auto tableLines = [this](const TableObject& table, RecordedPage& page) {
        double cursor = table.rect.top();
        for (const auto* rows : {&table.rows, &table.footer}) {
            for (const RowDefinition& row : *rows) {
                std::vector<PageItem> items;
                double height = row.height;
                LayOutRow(table, row, cursor, items, &height);
                if (cursor + height > table.rect.bottom() + kSlackMm)
                    break;
                cursor += height;
                page.items.insert(page.items.end(), std::make_move_iterator(items.begin()),
                                  std::make_move_iterator(items.end()));
            }
        }
    };
    std::vector<bool> tableShown(m_layout.tables.size(), false);
    const QStringList used = m_layout.UsedNames();
    for (const PageKind& pageKind : m_pageKinds) {
        const int table = pageKind.table.isEmpty() ? -1 : tableIndex(pageKind.table);
        if ((!pageKind.table.isEmpty() && table < 0) || (!pageKind.needs.isEmpty() && !used.contains(pageKind.needs, Qt::CaseInsensitive)))
            continue;
        kind = NameEntry{m_pageKindVariable, pageKind.value, kitTypeText, false};
        RecordedPage* page = newPage({pageKind.value, table});
        if (table >= 0) {
            tableLines(m_layout.tables[static_cast<size_t>(table)], *page);
            tableShown[static_cast<size_t>(table)] = true;
        }
    }
    kind.reset();
    for (size_t i = 0; i < m_layout.tables.size(); ++i) {
        if (!tableShown[i])
            tableLines(m_layout.tables[i], *newPage({QString(), static_cast<int>(i)}));
    }
    if (pages.empty())
        newPage({});
    FillPageCount(pages);
    if (shown)
        *shown = std::move(samples);
    return pages;
}

int CListPrintJob::Start(int projectType, const QString& layoutFile, int target, int boxKind, QWidget* parent,
                         const QString& boxTitle)
{
    if (m_state != State::Idle)
        return Fail(kitWrongParameter, QStringLiteral("The job has already been started."));
    if (projectType != kitListProject || (target != kitTargetPreview && target != kitTargetPrinter))
        return Fail(kitWrongParameter, QStringLiteral("Only list projects print, to the preview or a printer."));
    QString error;
    const int code = ReadLayout(layoutFile, m_layout, &error);
    if (code != kitOK)
        return Fail(code, error);
    if (m_layout.tables.empty())
        return Fail(kitNoTable, QStringLiteral("The layout %1 has no table.").arg(layoutFile));
    const QStringList used = m_layout.UsedNames();
    m_usedNames = QSet<QString>(used.begin(), used.end());
    m_layoutFile = layoutFile;
    m_title = boxTitle;
    m_target = target;
    m_state = State::Running;
    m_box = m_windows->OpenProgressBox(parent, boxTitle);
    return kitOK;
}

int CListPrintJob::SetOption(int option, int value)
{
    if (const int code = Check())
        return code;
    m_options[option] = value;
    return kitOK;
}

int CListPrintJob::GetOption(int option)
{
    if (m_aborted)
        return kitUserAbort;
    if (option == kitOptionLastPage)
        return m_choice && m_choice->toPage > 0 ? m_choice->toPage : std::numeric_limits<int32_t>::max();
    const auto it = m_options.find(option);
    return it == m_options.end() ? 0 : it->second;
}

int CListPrintJob::PrintOptionsDialog(QWidget* parent, const QString& title)
{
    if (const int code = Check())
        return code;
    if (m_target != kitTargetPrinter)
        return Fail(kitWrongParameter, QStringLiteral("A preview has no print options."));
    const QStringList printers = m_windows->PrinterNames();
    if (printers.isEmpty())
        return Fail(kitNoPrinter, QStringLiteral("No printer is installed."));
    m_choice = m_windows->ChoosePrinter(parent, title, printers);
    if (!m_choice)
        return Abort();
    return kitOK;
}

int CListPrintJob::SetPreviewPath(const QString&)
{
    return Check();
}

int CListPrintJob::BeginPage()
{
    if (const int code = Check())
        return code;
    RecordedPage page;
    page.number = static_cast<int>(m_pages.size()) + 1;
    page.pageSize = m_layout.pageSize;
    page.orientation = m_layout.orientation;
    page.output = InRange(page.number);
    m_pageNumber = page.number;
    for (const TableObject& table : m_layout.tables)
        m_cursor[table.name] = table.rect.top();

    int result = kitOK;
    for (const PageObject& object : m_layout.objects) {
        if (!object.name.isEmpty() && m_disabled.contains(object.name))
            continue;
        const int code = DrawObject(object, page);
        if (code != kitOK)
            result = code;
    }
    m_pages.push_back(std::move(page));
    return result;
}

int CListPrintJob::DrawObject(const PageObject& object, RecordedPage& page)
{
    const std::optional<bool> holds = object.condition.Evaluate(m_variableScope);
    if (!holds)
        return Fail(kitUnknownName, QStringLiteral("A condition names an unknown variable: %1")
                                        .arg(object.condition.Source()));
    if (!*holds)
        return kitOK;

    PageItem item;
    item.source = object.name;
    item.rect = object.rect.translated(Origin());
    switch (object.kind) {
    case ObjectKind::Text: {
        const std::optional<QString> text = object.text.Render(m_variableScope);
        if (!text)
            return Fail(kitUnknownName, QStringLiteral("A text names an unknown variable: %1").arg(object.text.Source()));
        item.kind = PageItem::Text;
        item.text = FitBox(*text, object.font, object.rect.size());
        item.font = object.font;
        item.flags = static_cast<int>(object.align | Qt::AlignTop) | Qt::TextWordWrap;
        break;
    }
    case ObjectKind::Line:
    case ObjectKind::Rectangle:
        item.kind = object.kind == ObjectKind::Line ? PageItem::Line : PageItem::Rectangle;
        item.pen = object.pen;
        break;
    case ObjectKind::Picture: {
        QString path = object.file;
        if (path.isEmpty()) {
            const NameEntry* variable = m_variableScope(object.variable);
            if (!variable)
                return Fail(kitUnknownName, QStringLiteral("A picture names an unknown variable: %1").arg(object.variable));
            path = variable->contents;
        }
        // A picture that is not there leaves its place empty; the list itself still prints.
        const QImage image = path.trimmed().isEmpty() ? QImage() : QImageReader(ResolvePath(path)).read();
        if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
            // The sample view shows where the picture goes even when there is none to show.
            if (m_paintMode == kitPaintDesignView)
                DrawPlaceholder(object, item, page);
            return kitOK;
        }
        const QSizeF fitted = QSizeF(image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
        item.rect = QRectF(item.rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        item.kind = PageItem::Image;
        item.image = image;
        break;
    }
    case ObjectKind::Drawing: {
        if (!m_variableScope(object.variable))
            return Fail(kitUnknownName, QStringLiteral("A drawing names an unknown variable: %1").arg(object.variable));
        if (!m_drawing) {
            if (m_paintMode == kitPaintDesignView)
                DrawPlaceholder(object, item, page);
            return kitOK;
        }
        auto picture = std::make_shared<QPicture>();
        const QRect rect(qRound(item.rect.x() * kDrawingUnitsPerMm), qRound(item.rect.y() * kDrawingUnitsPerMm),
                         qRound(item.rect.width() * kDrawingUnitsPerMm),
                         qRound(item.rect.height() * kDrawingUnitsPerMm));
        try {
            QPainter painter(picture.get());
            m_drawing(object.variable, &painter, rect, m_paintMode);
        } catch (...) {
            // The sample view runs inside the designer's window events: a drawing that fails
            // there leaves its frame, and printing reports the error.
            if (m_paintMode != kitPaintDesignView)
                throw;
            DrawPlaceholder(object, item, page);
            return kitOK;
        }
        item.kind = PageItem::Drawing;
        item.drawing = std::move(picture);
        break;
    }
    }
    page.items.push_back(std::move(item));
    return kitOK;
}

void CListPrintJob::DrawPlaceholder(const PageObject& object, PageItem item, RecordedPage& page)
{
    item.kind = PageItem::Rectangle;
    item.pen = 0.1;
    page.items.push_back(item);
    item.kind = PageItem::Text;
    item.text = object.file.isEmpty() ? object.variable : object.file;
    item.font = FontSpec();
    item.flags = Qt::AlignCenter | Qt::TextWordWrap;
    page.items.push_back(std::move(item));
}

int CListPrintJob::EnableObject(const QString& name, bool enabled)
{
    if (const int code = Check())
        return code;
    const QString objectName = ObjectName(name);
    bool exists = TableNamed(objectName) != nullptr;
    for (const PageObject& object : m_layout.objects)
        exists = exists || (!objectName.isEmpty() && object.name == objectName);
    if (!exists)
        return Fail(kitWrongParameter, QStringLiteral("The layout has no object named %1.").arg(name));
    if (enabled)
        m_disabled.remove(objectName);
    else
        m_disabled.insert(objectName);
    return kitOK;
}

int CListPrintJob::FollowTable(const QString& tableName, const QString& previousName)
{
    if (const int code = Check())
        return code;
    const TableObject* table = TableNamed(ObjectName(tableName));
    const TableObject* previous = TableNamed(ObjectName(previousName));
    if (!table || !previous)
        return Fail(kitWrongParameter, QStringLiteral("The layout has no table named %1.")
                                           .arg(table ? previousName : tableName));
    if (m_pages.empty())
        return Fail(kitWrongParameter, QStringLiteral("A table follows another on a page: no page has begun."));
    m_cursor[table->name] = std::max({m_cursor.value(table->name, table->rect.top()), table->rect.top(),
                                      m_cursor.value(previous->name, previous->rect.top())});
    return kitOK;
}

int CListPrintJob::PrintLine()
{
    if (const int code = Check())
        return code;
    if (m_pages.empty())
        return Fail(kitWrongParameter, QStringLiteral("A line needs a page: no page has begun."));
    const TableObject* table = CurrentTable();
    if (!table)
        return kitOK;
    int code = kitOK;
    const RowDefinition* row = ChosenRow(*table, code);
    if (!row)
        return code;
    double& cursor = m_cursor[table->name];
    std::vector<PageItem> items;
    double height = row->height;
    if (const int failed = LayOutRow(*table, *row, cursor, items, &height))
        return failed;
    if (cursor + height > table->rect.bottom() - table->FooterHeight() + kSlackMm)
        return kitLineDoesNotFit;
    cursor += height;
    auto& pageItems = m_pages.back().items;
    pageItems.insert(pageItems.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    return kitOK;
}

int CListPrintJob::RemainingLines(const QString& tableName)
{
    if (m_aborted)
        return kitUserAbort;
    if (m_state != State::Running || m_pages.empty())
        return 0;
    const TableObject* table = tableName.isEmpty() ? CurrentTable() : TableNamed(ObjectName(tableName));
    if (!table || table->rows.empty())
        return 0;
    int code = kitOK;
    const RowDefinition* row = ChosenRow(*table, code);
    double height = 0;
    if (row) {
        height = ChosenHeight(*table, *row);
    } else {
        height = table->rows.front().height;
        for (const RowDefinition& r : table->rows)
            height = std::min(height, r.height);
    }
    const double room = table->rect.bottom() - table->FooterHeight() - m_cursor.value(table->name);
    return std::max(0, static_cast<int>(std::floor((room + kSlackMm) / height)));
}

const TableObject* CListPrintJob::PageTable(const QString& tableName) const
{
    if (m_state != State::Running || m_pages.empty())
        return nullptr;
    return tableName.isEmpty() ? CurrentTable() : TableNamed(ObjectName(tableName));
}

double CListPrintJob::LineHeight(const QString& tableName)
{
    const TableObject* table = PageTable(tableName);
    int code = kitOK;
    const RowDefinition* row = table ? ChosenRow(*table, code) : nullptr;
    return row ? ChosenHeight(*table, *row) : 0;
}

double CListPrintJob::ChosenHeight(const TableObject& table, const RowDefinition& row)
{
    // A line that cannot be laid out (a name not yet defined) counts its definition's height;
    // printing it says what is wrong.
    const QString detail = m_errorDetail;
    std::vector<PageItem> items;
    double height = row.height;
    if (LayOutRow(table, row, 0, items, &height) != kitOK)
        height = row.height;
    m_errorDetail = detail;
    return height;
}

double CListPrintJob::RemainingHeight(const QString& tableName)
{
    const TableObject* table = PageTable(tableName);
    if (!table)
        return 0;
    return std::max(0.0, table->rect.bottom() - table->FooterHeight() - m_cursor.value(table->name) + kSlackMm);
}

int CListPrintJob::CurrentPage()
{
    if (m_aborted)
        return kitUserAbort;
    return static_cast<int>(m_pages.size());
}

int CListPrintJob::SetBoxText(const QString& text, int percent)
{
    if (const int code = Check())
        return code;
    if (m_box)
        m_box->SetText(text, std::clamp(percent, 0, 100));
    return kitOK;
}

int CListPrintJob::EndTable()
{
    if (const int code = Check())
        return code;
    const TableObject* table = CurrentTable();
    if (!table || m_pages.empty())
        return kitOK;
    double& cursor = m_cursor[table->name];
    for (const RowDefinition& row : table->footer) {
        const std::optional<bool> holds = row.condition.Evaluate(m_lineScope);
        if (!holds)
            return Fail(kitUnknownName, QStringLiteral("A footer condition names an unknown name: %1")
                                            .arg(row.condition.Source()));
        if (!*holds)
            continue;
        std::vector<PageItem> items;
        double height = row.height;
        if (const int failed = LayOutRow(*table, row, cursor, items, &height))
            return failed;
        cursor += height;
        auto& pageItems = m_pages.back().items;
        pageItems.insert(pageItems.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
    return kitOK;
}

int CListPrintJob::End(int)
{
    if (m_state == State::Idle)
        return Fail(kitWrongParameter, QStringLiteral("The job has not been started."));
    if (m_state == State::Ended)
        return m_aborted ? kitUserAbort : kitOK;
    FillPageCount(m_pages);
    int code = Check();
    if (code == kitOK && m_target == kitTargetPrinter) {
        if (!m_choice) {
            // A print without print options goes to the default printer, when there is one.
            if (m_windows->PrinterNames().isEmpty())
                code = Fail(kitNoPrinter, QStringLiteral("No printer is installed."));
            else
                m_choice = PrintChoice{std::make_shared<QPrinter>(QPrinter::HighResolution), {}, 0, 0};
        }
        if (code == kitOK) {
            const std::function<bool()> cancelled = [this] { return m_box && m_box->CancelPressed(); };
            const QString& title = m_documentTitle.isEmpty() ? m_title : m_documentTitle;
            QString why;
            if (!m_choice->pdfFile.isEmpty()) {
                code = WritePdf(m_choice->pdfFile, m_pages, title, cancelled, &why);
            } else {
                m_choice->printer->setFullPage(true);
                m_choice->printer->setDocName(title);
                code = WritePages(*m_choice->printer, m_pages, cancelled);
            }
            if (code == kitUserAbort)
                m_aborted = true;
            else if (code != kitOK)
                Fail(code, why.isEmpty() ? QStringLiteral("The pages could not be output.") : why);
        }
    }
    m_box.reset();
    m_state = State::Ended;
    return code;
}

int CListPrintJob::ShowPreview(const QString&, const QString&, QWidget* parent)
{
    if (m_aborted)
        return kitUserAbort;
    if (m_state != State::Ended || m_target != kitTargetPreview)
        return Fail(kitWrongParameter, QStringLiteral("Only an ended preview job can be shown."));
    const QString title = m_documentTitle.isEmpty()
                              ? QStringLiteral("Preview - %1").arg(QFileInfo(m_layoutFile).completeBaseName())
                              : m_documentTitle;
    m_windows->ShowPreview(parent, title, m_pdfFolder, m_pages);
    return kitOK;
}

int CListPrintJob::DeletePreviewFiles(const QString&, const QString&)
{
    return m_aborted ? kitUserAbort : kitOK;
}

int CListPrintJob::Check()
{
    if (m_aborted)
        return kitUserAbort;
    if (m_state != State::Running)
        return Fail(kitWrongParameter, QStringLiteral("The job is not running."));
    if (m_box && m_box->CancelPressed())
        return Abort();
    return kitOK;
}

int CListPrintJob::Abort()
{
    m_aborted = true;
    m_box.reset();
    m_errorDetail = QStringLiteral("The job was cancelled.");
    return kitUserAbort;
}

int CListPrintJob::Fail(int code, const QString& detail)
{
    m_errorDetail = detail;
    return code;
}

const TableObject* CListPrintJob::CurrentTable() const
{
    for (const TableObject& table : m_layout.tables) {
        if (!m_disabled.contains(table.name))
            return &table;
    }
    return nullptr;
}

const TableObject* CListPrintJob::TableNamed(const QString& name) const
{
    for (const TableObject& table : m_layout.tables) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

const RowDefinition* CListPrintJob::ChosenRow(const TableObject& table, int& code)
{
    for (const RowDefinition& row : table.rows) {
        const std::optional<bool> holds = row.condition.Evaluate(m_lineScope);
        if (!holds) {
            code = Fail(kitUnknownName,
                        QStringLiteral("A line condition names an unknown name: %1").arg(row.condition.Source()));
            return nullptr;
        }
        if (*holds)
            return &row;
    }
    return nullptr;
}

int CListPrintJob::LayOutRow(const TableObject& table, const RowDefinition& row, double top,
                             std::vector<PageItem>& items, double* height)
{
    double x = table.rect.left();
    qsizetype lines = 1;
    for (const Column& column : row.columns) {
        const std::optional<bool> holds = column.condition.Evaluate(m_lineScope);
        if (!holds)
            return Fail(kitUnknownName, QStringLiteral("A column condition names an unknown name: %1")
                                            .arg(column.condition.Source()));
        if (*holds) {
            const std::optional<QString> text = column.text.Render(m_lineScope, column.format);
            if (!text)
                return Fail(kitUnknownName, QStringLiteral("A column names an unknown name: %1").arg(column.text.Source()));
            const QStringList parts =
                text->isEmpty() ? QStringList()
                : column.wrap   ? WrapText(*text, row.font, column.width)
                                : QStringList{FitText(*text, row.font, column.width)};
            for (qsizetype i = 0; i < parts.size(); ++i) {
                PageItem item;
                item.kind = PageItem::Text;
                item.source = table.name;
                item.rect = QRectF(x, top + static_cast<double>(i) * row.height, column.width, row.height)
                                .translated(Origin());
                item.font = row.font;
                item.text = parts[i];
                item.flags = static_cast<int>(column.align | Qt::AlignVCenter) | Qt::TextSingleLine;
                items.push_back(std::move(item));
            }
            lines = std::max(lines, parts.size());
        }
        x += column.width;
    }
    if (height)
        *height = row.height * static_cast<double>(lines);
    return kitOK;
}

QString CListPrintJob::FitText(const QString& text, const FontSpec& font, double widthMm)
{
    if (WholeFits(m_metrics->For(font), text, widthMm / 25.4 * Metrics::kDotsPerInch))
        return text;
    return CutText(text, font, widthMm, false);
}

QString CListPrintJob::CutText(const QString& text, const FontSpec& font, double widthMm, bool more)
{
    const QFontMetricsF& metrics = m_metrics->For(font);
    // A text that is cut ends a gap before its column does: cut flush, it would touch the next
    // column's text and read as one word with it ("FriedricCHE"), and a printer's font a shade
    // wider than the measuring one would carry its last letter over.
    const double width = std::max(0.0, widthMm - kCutGapMm) / 25.4 * Metrics::kDotsPerInch;
    // The longest beginning that fits with the ellipsis after it, which shows the reader that
    // the text goes on (a cut name would pass for the whole one); a column never spills into
    // its neighbour.
    const QString ellipsis(QChar(0x2026));
    // A whole line that goes on in text not shown keeps all of itself where the ellipsis fits.
    if (more && WholeFits(metrics, text.trimmed() + ellipsis, width))
        return text.trimmed() + ellipsis;
    const qsizetype low = LongestFitting(text.size(), [&](qsizetype n) {
        return metrics.horizontalAdvance(QStringView(text).left(n).trimmed().toString() + ellipsis) <= width;
    });
    return low == 0 && metrics.horizontalAdvance(ellipsis) > width ? QString() : text.left(low).trimmed() + ellipsis;
}

QString CListPrintJob::FitBox(const QString& text, const FontSpec& font, const QSizeF& boxMm)
{
    const double toDots = Metrics::kDotsPerInch / 25.4;
    const QFontMetricsF& metrics = m_metrics->For(font);
    const qsizetype room =
        std::max<qsizetype>(1, static_cast<qsizetype>(std::floor((boxMm.height() * toDots + 1e-3) / metrics.lineSpacing())));
    // The lines the box shows and one more, which tells that the text goes on.
    QStringList lines;
    for (qsizetype start = 0; start <= text.size() && lines.size() <= room;) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QString paragraph = text.mid(start, end - start);
        lines += paragraph.isEmpty() ? QStringList{QString()}
                                     : WrapText(paragraph, font, boxMm.width(), room + 1 - lines.size());
        start = end + 1;
    }
    if (lines.size() <= room)
        return text;
    // The lines that fit the box; the last of them says with its ellipsis that the text goes on,
    // rather than the rest running over whatever stands below.
    lines = lines.mid(0, room);
    lines.last() = CutText(lines.last(), font, boxMm.width(), true);
    return lines.join(u'\n');
}

QStringList CListPrintJob::WrapText(const QString& text, const FontSpec& font, double widthMm, qsizetype maxLines)
{
    // The same fixed device as the measures of a cut text; the gap keeps the lines off the next column.
    const double width = std::max(0.0, widthMm - kCutGapMm) / 25.4 * Metrics::kDotsPerInch;
    if (WholeFits(m_metrics->For(font), text, widthMm / 25.4 * Metrics::kDotsPerInch))
        return {text};
    const auto wrap = [&](const QString& part, qsizetype most) {
        QTextLayout layout(part, font.ToFont(), &m_metrics->device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        // A line is made only when it is wanted: a line left without a width at the end of the
        // layout is given the rest of the text.
        while (most <= 0 || lines.size() < most) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            const QString shown = part.mid(line.textStart(), line.textLength()).trimmed();
            if (!shown.isEmpty())
                lines << shown;
        }
        layout.endLayout();
        return lines;
    };
    if (maxLines <= 0)
        return wrap(text, 0);
    // The first lines are laid out from a beginning of the text, grown until it holds one line
    // more than asked: lines are broken one after the other, so those before the last line of a
    // beginning are the text's own.
    for (qsizetype length = 4096;; length *= 4) {
        if (length >= text.size())
            return wrap(text, maxLines);
        QStringList lines = wrap(text.left(length), maxLines + 1);
        if (lines.size() > maxLines) {
            lines.removeLast();
            return lines;
        }
    }
}

QString CListPrintJob::ResolvePath(const QString& path) const
{
    if (QFileInfo(path).isAbsolute())
        return path;
    return QFileInfo(m_layoutFile).absoluteDir().filePath(path);
}

bool CListPrintJob::InRange(int page) const
{
    if (!m_choice)
        return true;
    return (m_choice->fromPage <= 0 || page >= m_choice->fromPage) && (m_choice->toPage <= 0 || page <= m_choice->toPage);
}

} // namespace ReportKit
