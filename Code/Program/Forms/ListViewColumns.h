// A list view's columns as the settings store reads and writes them: widths in twips, column
// headers counted from 1, a hidden column stored as width 0. The list controller, the task form's
// turnpoint list and the dialogs with task lists keep their widths through it.
#pragma once

#include <SettingsControls.h>
#include <Twips.h>

#include <QHeaderView>
#include <QTreeWidget>

class ListViewColumns : public IListViewControl {
public:
    explicit ListViewColumns(QTreeWidget* list) : m_list(list) {}
    QString Name() const override { return m_list->objectName(); }
    int ColumnCount() const override { return m_list->columnCount(); }
    double ColumnWidth(int column) const override
    {
        return m_list->isColumnHidden(column - 1) ? 0.0 : Twips::FromPixels(m_list->header()->sectionSize(column - 1));
    }
    void setColumnWidth(int column, double width) override
    {
        const int pixels = Twips::ToPixels(int(width));
        m_list->setColumnHidden(column - 1, pixels <= 0);
        if (pixels > 0)
            m_list->header()->resizeSection(column - 1, pixels);
    }

private:
    QTreeWidget* m_list;
};
