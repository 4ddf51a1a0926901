// The list print job: one report run through the kit, from the definition of its names to the
// preview or the printed pages. A report makes one job per run and shares nothing between runs.
//
// A run goes: StartVariables, DefineVariable..., StartFields, DefineField... (the names with
// their contents and type codes); then either Design, or Start, for a print SetOption and
// PrintOptionsDialog, SetPreviewPath, BeginPage, and for every table line DefineField... and
// PrintLine (RemainingLines tells whether the page has room, EnableObject switches tables and
// objects, SetBoxText moves the progress box), EndTable, End, and for a preview ShowPreview and
// DeletePreviewFiles.
//
// BeginPage begins the first page and every further one; the page objects are drawn then, with
// the variables of that moment. PrintLine prints into the first enabled table in layout order,
// with the first line definition whose condition the current fields and variables meet.
//
// Every operation that returns an int returns a KitCode. After a Cancel in the print options or
// the progress box every later call of the job answers kitUserAbort. Pages outside the chosen
// page range are laid out but not output. The drawing callback is called for each user-drawn
// object while its page begins; an error it raises passes to the caller of BeginPage.
#pragma once

#include "KitTypes.h"
#include "KitWindows.h"
#include "Layout.h"
#include "Names.h"
#include "RecordedPage.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace ReportKit {

class CListPrintJob {
public:
    using DrawingCallback = ReportKit::DrawingCallback;

    explicit CListPrintJob(std::shared_ptr<IKitWindows> windows = DefaultWindows());
    ~CListPrintJob();
    CListPrintJob(const CListPrintJob&) = delete;
    CListPrintJob& operator=(const CListPrintJob&) = delete;

    void setDrawingCallback(DrawingCallback callback) { m_drawing = std::move(callback); }
    // Where the preview's Save as PDF begins.
    void setPdfFolder(const QString& folder) { m_pdfFolder = folder; }
    // Names the report defines only while printing, which the designer therefore cannot offer.
    void setPrintTimeNames(const QStringList& names) { m_printTimeNames = names; }
    // What the pages are, as the user names them: the preview's title (and so the name its Save
    // as PDF proposes), the title of a PDF and the printer's document name. Without one the
    // preview names the layout file.
    void setDocumentTitle(const QString& title) { m_documentTitle = title; }
    // The report's kinds of page, for the designer and its sample view.
    void setPageKinds(const QString& variable, std::vector<PageKind> kinds)
    {
        m_pageKindVariable = variable;
        m_pageKinds = std::move(kinds);
    }

    // Names.
    void StartVariables() { m_names.StartVariables(); }
    void StartFields() { m_names.StartFields(); }
    void DefineVariable(const QString& name, const QString& contents, int32_t type);
    void DefineField(const QString& name, const QString& contents, int32_t type);
    // Whether the started job's layout names it anywhere; false before Start.
    bool IsVariableUsed(const QString& name) const { return m_usedNames.contains(name); }
    bool IsFieldUsed(const QString& name) const { return m_usedNames.contains(name); }

    // The layout designer on the file, with the names defined so far.
    int Design(QWidget* parent, const QString& title, int projectType, const QString& layoutFile);

    // The designer's sample view of a layout, with the contents of the names defined so far as
    // sample data: one page per kind of page the report prints of this layout, the kind's value
    // in its variable, then one page per table no kind shows (all tables when no kinds are set).
    // A page holds the page objects whose conditions hold and, of its table, one line of every
    // line definition and footer line, whatever its condition; user drawings in
    // kitPaintDesignView. A name nothing defines shows as itself in braces. What each page shows
    // goes into *shown.
    struct SamplePage {
        QString kind;    // the page kind's value; empty for a table's own page
        int table = -1;  // the layout's table whose lines it holds; -1 for none
    };
    std::vector<RecordedPage> DesignView(const Layout& layout, std::vector<SamplePage>* shown = nullptr);

    // The job. target is kitTargetPreview or kitTargetPrinter; boxKind is not looked at.
    int Start(int projectType, const QString& layoutFile, int target, int boxKind, QWidget* parent,
              const QString& boxTitle);
    int SetOption(int option, int value);
    int GetOption(int option);
    // The printer and the page range; kitNoPrinter when there is no printer to offer.
    int PrintOptionsDialog(QWidget* parent, const QString& title);
    // The preview needs no files of its own: accepted and not used.
    int SetPreviewPath(const QString& path);
    int BeginPage();
    // name: an object's or a table's name, with or without a leading ":".
    int EnableObject(const QString& name, bool enabled);
    // The table's next line on this page begins below the last line the previous table printed
    // on it (or where it stands, if lower), so that one list follows another on the page instead
    // of printing over it; a new page begins every table at its top again.
    int FollowTable(const QString& table, const QString& previous);
    // kitOK when printed or when no line definition is chosen; kitLineDoesNotFit, printing
    // nothing, when the chosen definition does not fit below the lines already on the page.
    int PrintLine();
    // How many lines of the definition the current fields choose (of the height their wrapped
    // columns give it) still fit on this page into the named table (empty: the table PrintLine
    // would use). With none chosen, lines of the table's lowest definition are counted.
    int RemainingLines(const QString& table);
    // The height in millimetres of the line the current fields choose in the named table (empty:
    // the table PrintLine would use), grown for its wrapped columns; 0 when none is chosen.
    double LineHeight(const QString& table);
    // The height in millimetres still free on this page below the named table's last line and
    // above its footer, in which lines of that height sum still fit.
    double RemainingHeight(const QString& table);
    int CurrentPage();
    int SetBoxText(const QString& text, int percent);
    // Ends the table PrintLine uses: prints its footer.
    int EndTable();
    // Ends the job; a print run outputs its pages now.
    int End(int pages);
    int ShowPreview(const QString& layoutFile, const QString& path, QWidget* parent);
    int DeletePreviewFiles(const QString& layoutFile, const QString& path);

    // What the job has laid out so far.
    const std::vector<RecordedPage>& Pages() const { return m_pages; }
    // Why the last failing call failed, for the log or a message.
    const QString& ErrorDetail() const { return m_errorDetail; }

private:
    enum class State { Idle, Running, Ended };

    int Check();
    int Abort();
    int Fail(int code, const QString& detail);
    const TableObject* CurrentTable() const;
    const TableObject* TableNamed(const QString& name) const;
    // The named table (empty: the one PrintLine would use) while a page is being printed.
    const TableObject* PageTable(const QString& name) const;
    const RowDefinition* ChosenRow(const TableObject& table, int& code);
    // The items of the line at top; *height: the line's height, grown for its wrapped columns.
    int LayOutRow(const TableObject& table, const RowDefinition& row, double top, std::vector<PageItem>& items,
                  double* height = nullptr);
    // The height of the line of that definition with the current fields: its definition's, grown
    // for its wrapped columns.
    double ChosenHeight(const TableObject& table, const RowDefinition& row);
    int DrawObject(const PageObject& object, RecordedPage& page);
    void DrawPlaceholder(const PageObject& object, PageItem item, RecordedPage& page);
    QString FitText(const QString& text, const FontSpec& font, double widthMm);
    // The longest beginning of the text that fits the width with an ellipsis after it; more: the
    // text is the last shown line of a longer one, which keeps all of itself where it can.
    QString CutText(const QString& text, const FontSpec& font, double widthMm, bool more);
    // A page text as its box shows it: whole when its lines fit the box's height, else the lines
    // that fit, the last ending in an ellipsis.
    QString FitBox(const QString& text, const FontSpec& font, const QSizeF& boxMm);
    // The text in lines that each fit the width, broken between words where it can; no more
    // than maxLines of its first lines when maxLines is above 0.
    QStringList WrapText(const QString& text, const FontSpec& font, double widthMm, qsizetype maxLines = 0);
    // The kit's page variables, Page.Number and Page.Count; nothing for any other name.
    const NameEntry* PageName(const QString& name);
    QPointF Origin() const { return {m_layout.margins.left(), m_layout.margins.top()}; }
    QString ResolvePath(const QString& path) const;
    bool InRange(int page) const;

    std::shared_ptr<IKitWindows> m_windows;
    DrawingCallback m_drawing;
    QString m_pdfFolder;
    QStringList m_printTimeNames;
    int m_pageNumber = 0;
    NameEntry m_pageNames[2];
    QString m_pageKindVariable;
    std::vector<PageKind> m_pageKinds;
    CNameStore m_names;
    NameLookup m_variableScope;
    NameLookup m_lineScope;

    State m_state = State::Idle;
    bool m_aborted = false;
    int m_target = kitTargetPreview;
    QString m_layoutFile;
    QString m_title;
    QString m_documentTitle;
    Layout m_layout;
    QSet<QString> m_usedNames;
    QSet<QString> m_disabled;
    std::unique_ptr<IProgressBox> m_box;
    std::optional<PrintChoice> m_choice;
    std::map<int, int> m_options;
    std::vector<RecordedPage> m_pages;
    int32_t m_paintMode = kitPaintOutput;
    QHash<QString, double> m_cursor;  // per table: where its next line begins on the page
    QString m_errorDetail;
    struct Metrics;
    std::unique_ptr<Metrics> m_metrics;
};

} // namespace ReportKit
