// The competition window's rules without a window (see CompetitionWindowParts.h).
#include "CompetitionWindowParts.h"

#include "FileIdentity.h"
#include "modMain.h"

#include <CDatabase.h>
#include <CLanguage.h>
#include <CReportCollection.h>

#include <modTools.h>

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace CompetitionWindow {

const QList<ListTopic>& ListTopics()
{
    static const QList<ListTopic> topics = {
        {"Pilot", &modMain::ClipboardFormatPilot, {"pilFirstName", "pilLastName"}},
        {"Glider", &modMain::ClipboardFormatGlider, {"manName", "gliName"}},
        {"Origin", &modMain::ClipboardFormatOrigin, {"oriRegion", nullptr}},
        {"Attribute", &modMain::ClipboardFormatAttribute, {"attName", nullptr}},
        {"AttributeValue", &modMain::ClipboardFormatAttributeValue, {"avaValue", nullptr}},
        {"Task", &modMain::ClipboardFormatTask, {"tasName", nullptr}},
        {"Turnpoint", &modMain::ClipboardFormatTurnpoint, {"trnName", nullptr}},
        {"ReportString", &modMain::ClipboardFormatReportString, {nullptr, nullptr}},
        {"Result", &modMain::ClipboardFormatResult, {nullptr, nullptr}},
    };
    return topics;
}

const ListTopic* FindListTopic(const QString& topic)
{
    const QString key = topic.left(6) == QLatin1String("Result") ? QStringLiteral("Result") : topic;
    for (const ListTopic& entry : ListTopics()) {
        if (key == QLatin1String(entry.topic))
            return &entry;
    }
    return nullptr;
}

int32_t ResultTaskKey(const QString& topic)
{
    // The leading digits only: a key is never read as anything but a whole number.
    const QString rest = topic.mid(6);
    qsizetype digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit() && digits < 9)
        ++digits;
    return digits == 0 ? 0 : rest.left(digits).toInt();
}

QString TaskResultsTypeOf(const Dao::Database& db, int32_t task)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT tasResultsType FROM tblTask WHERE tasPk = ?1"),
                                         Dao::dbOpenSnapshot, {Automation::Variant(task)});
    const QString type = rs.EOF_() ? QString() : modTools::FormatValueOrEmpty(rs.Fields(0).Value());
    rs.Close();
    return type;
}

QString FormulaKey(const Automation::Variant& formulaId)
{
    return formulaId.IsNull() || formulaId.IsEmpty() ? QString() : QString::number(Automation::CLng(formulaId));
}

QString ScoringRefusal(const VXDatabase::CDatabase& database)
{
    if (database.FileType() == VXDatabase::enumFileCatalog)
        return QString();
    const Automation::Variant id = database.CompetitionObject()->Fields(QStringLiteral("comFormulaID"))->Value();
    if (modMain::Formulas.Exists(FormulaKey(id)))
        return QString();
    return modMain::AppLanguage->BuildMessage(QStringLiteral("MessageFormulaNotInstalled"), modTools::FormatValueOrEmpty(id));
}

QString SponsorGraphicName(const Automation::Variant& storedPath)
{
    if (storedPath.IsNull() || storedPath.IsEmpty())
        return QString();
    const QString path = Automation::CStr(storedPath);
    if (path.isEmpty() || modTools::FileExists(path))
        return QString();
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString ClipboardKindText(int16_t clipboardFormat)
{
    const QString digits = QString::number(std::abs(int(clipboardFormat))).rightJustified(6, QLatin1Char('0'));
    return clipboardFormat < 0 ? QLatin1Char('-') + digits : digits;
}

bool PasteOffered(const QString& clipboardText, int16_t clipboardFormat, const QString& ownPath)
{
    if (clipboardText.left(7) != ClipboardKindText(clipboardFormat))
        return false;
    const QStringList parts = clipboardText.split(QLatin1Char(';'));
    // The files are compared, not the spellings of their paths: records are never pasted into
    // the file they were copied from.
    return parts.size() >= 2 && !IsSameFile(parts.at(1), ownPath);
}

ReportMenuPlan PlanReportMenu(const CReportCollection* catalogue, int32_t formulaId, int32_t fileType)
{
    ReportMenuPlan plan;
    if (!catalogue)
        return plan;
    for (const std::shared_ptr<CReport>& report : *catalogue) {
        const bool formula = report->FormulaID() == 0 || report->FormulaID() == formulaId;
        const bool file = report->DBType() == 0 || int32_t(report->DBType()) == fileType;
        if (!formula || !file)
            continue;
        plan.placed << report;
        if (report->Content() == QLatin1String("TaskResult"))
            plan.taskResultKey = QString::number(report->ID());
        else if (report->Content() == QLatin1String("CompetitionResult"))
            plan.competitionResultKey = QString::number(report->ID());
        if (plan.placed.size() == ReportMenuEntries) {
            plan.full = true;
            break;
        }
    }
    return plan;
}

void PlaceReportEntry(QAction* entry, QMenu* dropDown, const CReport& report)
{
    const bool separator = report.Name() == QLatin1String("-");
    // A separator keeps no text: the menu styles draw a separator's text as a section title,
    // which would show the catalogue's "-" as an entry of its own.
    const QString text = separator ? QString() : report.Name();
    entry->setSeparator(separator);
    entry->setText(text);
    entry->setVisible(true);
    entry->setProperty("Tag", QString::number(report.ID()));
    QAction* item = dropDown->addAction(text);
    item->setSeparator(separator);
    item->setProperty("Key", QStringLiteral("K") + QString::number(report.ID()));
}

EditCommands PlanEditCommands(const EditNode& node)
{
    EditCommands commands;
    if (node.listTopic) {
        commands.add = node.editing;
        commands.remove = node.editing && node.hasItems;
        commands.properties = node.hasItems;
        commands.copy = node.hasItems;
        commands.paste = node.editing && node.pasteOffered;
    } else if (node.selected) {
        commands.properties = !node.resultsFolder;
    }
    return commands;
}

int CaptionHotKey(const QString& caption)
{
    if (caption.size() < 2 || !caption.endsWith(QLatin1Char(')')))
        return 0;
    return caption.at(caption.size() - 2).unicode();
}

CtrlKeyState::Captions CtrlKeyState::KeyDown(int keyCode, Qt::KeyboardModifiers shift)
{
    // A repeating Ctrl changes nothing: a caption changed meanwhile stays.
    const Captions captions = keyCode == Qt::Key_Control && !m_held ? Captions::Alternative : Captions::Keep;
    m_held = shift.testFlag(Qt::ControlModifier) || keyCode == Qt::Key_Control;
    return captions;
}

CtrlKeyState::Captions CtrlKeyState::KeyUp(int keyCode, Qt::KeyboardModifiers shift)
{
    // The release of another key while Ctrl stays down.
    if (shift.testFlag(Qt::ControlModifier) && keyCode != Qt::Key_Control) {
        m_held = true;
        return Captions::Keep;
    }
    const Captions captions = m_held ? Captions::Normal : Captions::Keep;
    m_held = false;
    return captions;
}

RecordMove PlanRecordMove(int position, int count, int32_t direction)
{
    using Step = RecordMove::Step;
    switch (direction) {
    case 0:
    case 1:
        if (position == 0)
            return {Step::Stay, true};
        return {direction == 0 ? Step::First : Step::Previous, false};
    case 2:
    case 3:
        if (position >= count - 1)
            return {Step::Stay, true};
        return {direction == 3 ? Step::Last : Step::Next, false};
    default:
        return {Step::Stay, false};
    }
}

int SplitterBarLeft(int wanted, int windowWidth)
{
    if (wanted < SplitterMargin)
        return SplitterMargin;
    if (wanted > windowWidth - SplitterMargin)
        return windowWidth - SplitterMargin;
    return wanted;
}

namespace Pictures {

namespace {

constexpr int kSize = 96;

QPixmap Canvas()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap Hangglider()
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A delta wing seen from below, with the pilot hanging under the keel.
    QPainterPath wing;
    wing.moveTo(48, 22);
    wing.lineTo(90, 58);
    wing.quadTo(48, 48, 6, 58);
    wing.closeSubpath();
    p.setPen(QPen(QColor(30, 60, 120), 2));
    p.setBrush(QColor(70, 130, 200));
    p.drawPath(wing);
    p.drawLine(48, 50, 48, 70);
    p.drawLine(40, 70, 56, 70);
    p.setBrush(QColor(30, 60, 120));
    p.drawEllipse(QPointF(48, 76), 4, 4);
    return pixmap;
}

QPixmap Paraglider()
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // An arched canopy with its lines meeting at the pilot.
    QPainterPath canopy;
    canopy.moveTo(8, 40);
    canopy.quadTo(48, 4, 88, 40);
    canopy.quadTo(48, 22, 8, 40);
    p.setPen(QPen(QColor(150, 50, 20), 2));
    p.setBrush(QColor(230, 110, 40));
    p.drawPath(canopy);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    for (int x : {12, 30, 48, 66, 84})
        p.drawLine(QPointF(x, x == 48 ? 22 : 34), QPointF(48, 78));
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QPointF(48, 82), 4, 4);
    return pixmap;
}

QPixmap Catalog()
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A stack of index cards.
    for (int i = 2; i >= 0; --i) {
        const QRectF card(14 + 8 * i, 20 + 8 * i, 52, 40);
        p.setPen(QPen(QColor(90, 80, 40), 2));
        p.setBrush(i == 0 ? QColor(250, 235, 170) : QColor(225, 205, 140));
        p.drawRoundedRect(card, 4, 4);
    }
    p.setPen(QPen(QColor(120, 100, 50), 1));
    for (int line = 0; line < 3; ++line)
        p.drawLine(22, 32 + 9 * line, 58, 32 + 9 * line);
    return pixmap;
}

QHash<QString, QIcon> TreeImages(const QStyle* style)
{
    const QIcon folder = style->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    return {
        {QStringLiteral("Folder"), folder},
        {QStringLiteral("OpenFolder"), open},
        {QStringLiteral("Competition"), QIcon(Hangglider())},
        {QStringLiteral("Catalog"), QIcon(Catalog())},
        {QStringLiteral("Pilots"), style->standardIcon(QStyle::SP_FileDialogContentsView)},
        {QStringLiteral("Tasks"), style->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {QStringLiteral("Results"), style->standardIcon(QStyle::SP_FileDialogInfoView)},
        {QStringLiteral("Turnpoints"), style->standardIcon(QStyle::SP_DriveNetIcon)},
        {QStringLiteral("ReportStrings"), style->standardIcon(QStyle::SP_FileIcon)},
        {QStringLiteral("Glider"), folder},
        {QStringLiteral("Origins"), folder},
        {QStringLiteral("Attributes"), folder},
        {QStringLiteral("Result"), folder},
        {QStringLiteral("ReportStrings2"), style->standardIcon(QStyle::SP_FileIcon)},
    };
}

QIcon SortRankIcon(int rank)
{
    // A small rising arrow with the rank beside it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 70));
    p.drawPolygon(QPolygonF({QPointF(1, 12), QPointF(5, 4), QPointF(9, 12)}));
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRectF(8, 4, 8, 12), Qt::AlignCenter, QString::number(rank));
    return QIcon(pixmap);
}

} // namespace Pictures

} // namespace CompetitionWindow
