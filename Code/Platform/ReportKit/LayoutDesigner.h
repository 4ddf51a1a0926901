// The layout designer: a structured editor of one layout file on the names a report defines.
// The names stand in a list with their types, variables and fields apart; the layout is a tree
// of the page, its page objects and its tables with their line definitions and columns; the
// chosen item's properties are edited in a panel beside it. Every change is checked at once
// against the names and shown in a preview that prints the layout with the names' contents as
// sample data. Save writes the kit's layout file; closing with unsaved changes asks first.
#pragma once

#include "KitWindows.h"
#include "Layout.h"
#include "LayoutCheck.h"
#include "LayoutEditor.h"
#include "LayoutProperties.h"
#include "ListPrintJob.h"
#include "RecordedPage.h"

#include <QCursor>
#include <QDialog>
#include <QMessageBox>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QLineEdit;
class QMouseEvent;
class QAction;
class QMenu;
class QTreeWidgetItem;
namespace Ui {
class LayoutDesigner;
}

namespace ReportKit {

class LayoutDesigner : public QDialog {
    Q_OBJECT
public:
    explicit LayoutDesigner(const DesignSession& session, QWidget* parent = nullptr);
    ~LayoutDesigner() override;

    // Reads the session's layout file; a file that does not exist yet becomes a new layout with
    // one table. kitOK, or kitNotALayout with the reason in *error (the designer then holds
    // nothing worth showing).
    int Load(QString* error = nullptr);

    const Layout& CurrentLayout() const { return m_layout; }
    bool IsModified() const { return m_modified; }
    const std::vector<LayoutProblem>& Problems() const { return m_problems; }
    const std::vector<RecordedPage>& SamplePages() const { return m_samples; }
    // The item whose properties the panel shows.
    LayoutPath CurrentPath() const;

    // The question before closing with unsaved changes (Yes, No or Cancel) and the message of a
    // failed save; message boxes unless replaced.
    using Question = std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text)>;
    using Message = std::function<void(QWidget* parent, const QString& text)>;
    void setQuestion(Question question) { m_ask = std::move(question); }
    void setMessage(Message message) { m_tell = std::move(message); }

public slots:
    // False, after telling why, when the layout has errors or the file cannot be written.
    bool Save();
    void Select(const ReportKit::LayoutPath& path);
    // Puts the name into the text or condition last edited: "{name}" into a text, the bare name
    // into a condition or a variable.
    void InsertName(const QString& name);
    void RemoveItem();
    void MoveUp() { Move(-1); }
    void MoveDown() { Move(1); }
    void ShowSamplePage(int page);

public:
    // What the Add button's menu adds: a page object of a kind, a table, a line definition or a
    // footer line to the chosen table, a column to the chosen line.
    using NewItem = CLayoutEditor::NewItem;
    // False when the chosen item has no place for it.
    bool AddItem(NewItem kind);

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillNames();
    void BuildMenu();
    void Connect();
    void RebuildTree(const LayoutPath& select);
    QTreeWidgetItem* AddTreeItem(QTreeWidgetItem* parent, const LayoutPath& path);
    QString Label(const LayoutPath& path) const;
    void LoadProperties();
    void ShowRows(const LayoutPath& path);
    void UpdateCommands();
    void Changed();
    void Refresh();
    void Move(int step);
    void SetStatus(const QString& text);
    // Where the chosen item stands on the sample page shown, in millimetres from the page's
    // corner; nothing for the page itself or an item of another page.
    std::optional<QRectF> ChosenRectMm();
    // The sample page that shows the lines of that table.
    int SamplePageOf(int table) const;
    // The table whose lines the sample page shown prints; -1 for none.
    int TableShown() const;
    // The press, the drag and the release of the mouse on the sample page: the item under it is
    // chosen, and its frame, or an edge or a corner of it, follows the mouse. True when the
    // event was the designer's.
    bool PreviewMouse(QMouseEvent* event);
    // A point of the sample page shown, in millimetres from the corner of its margins.
    std::optional<QPointF> PreviewPointMm(QPoint at) const;
    static QCursor CursorFor(CLayoutEditor::Handle handle);

    using Property = CLayoutProperties::Property;
    void ApplyText(QLineEdit* edit, Property property);
    void ApplyNumber(Property property, double value);
    void ApplyFont();
    void ApplyAlignment(int index);
    void ApplyPage();

    std::unique_ptr<Ui::LayoutDesigner> ui;
    DesignSession m_session;
    std::unique_ptr<CListPrintJob> m_sampleJob;
    Layout m_layout;
    bool m_modified = false;
    bool m_loading = false;
    std::vector<LayoutProblem> m_problems;
    std::vector<RecordedPage> m_samples;
    std::vector<CListPrintJob::SamplePage> m_sampleShown;
    double m_previewScale = 0;  // pixels of the sample page shown per millimetre
    struct PreviewDrag {
        LayoutPath path;
        CLayoutEditor::Handle handle;
        QRectF start;  // the frame as the drag found it
        QPointF from;
    };
    std::optional<PreviewDrag> m_drag;
    int m_samplePage = 0;
    QLineEdit* m_lastEditor = nullptr;
    QString m_inputError;  // why the text being typed is not taken yet
    QMenu* m_addMenu = nullptr;
    // The entries of the add menu that only a chosen table or line definition takes.
    QAction* m_actAddRow = nullptr;
    QAction* m_actAddFooterRow = nullptr;
    QAction* m_actAddColumn = nullptr;
    Question m_ask;
    Message m_tell;
};

} // namespace ReportKit
