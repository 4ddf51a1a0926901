// What the settings store reads and writes of a data grid, a combo box and a list view when it
// saves or restores their layout. The program's windows adapt their Qt views to these; the
// settings library itself knows no widgets. Widths are in the unit the window uses and may carry
// fractions.
#pragma once

#include <QString>

#include <cstdint>

class IGridControl {
public:
    virtual ~IGridControl() = default;
    virtual QString Name() const = 0;
    virtual int ColumnCount() const = 0;
    // Columns are counted from 0.
    virtual double ColumnWidth(int column) const = 0;
    virtual void setColumnWidth(int column, double width) = 0;
};

class IComboBoxControl {
public:
    virtual ~IComboBoxControl() = default;
    virtual QString Name() const = 0;
    virtual int32_t ListIndex() const = 0;
    virtual void setListIndex(int32_t index) = 0;
};

class IListViewControl {
public:
    virtual ~IListViewControl() = default;
    virtual QString Name() const = 0;
    virtual int ColumnCount() const = 0;
    // Column headers are counted from 1.
    virtual double ColumnWidth(int column) const = 0;
    virtual void setColumnWidth(int column, double width) = 0;
};
