// The designer's checks of a layout against the names a report defines: a name no definition
// holds and a layout without a table stop the print job (kitUnknownName, kitNoTable), and an
// item the layout file cannot hold (a picture without a source, a nameless table) would make a
// file that does not read back (kitNotALayout), so these are errors; a name the report defines
// only while printing is a warning, since the job will know it but the designer cannot show it.
#pragma once

#include "Layout.h"
#include "Names.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ReportKit {

// Where in a layout an item stands: the page, a page object, a table, one of a table's line
// definitions or footer lines, or a column of one of those.
struct LayoutPath {
    enum Kind { Page, Object, Table, Row, Column } kind = Page;
    int object = -1;  // the page object's or the table's index
    int row = -1;
    bool footer = false;
    int column = -1;

    friend bool operator==(const LayoutPath&, const LayoutPath&) = default;
};

struct LayoutProblem {
    bool error = true;  // false: a warning
    int code = 0;       // kitUnknownName, kitNoTable or kitNotALayout for an error
    QString text;
    LayoutPath where;
};

// Every problem of the layout, in the order of its items.
std::vector<LayoutProblem> CheckLayout(const Layout& layout, const std::vector<NameEntry>& names,
                                       const QStringList& printTimeNames);

// "page object 2 (text)", "table ResultTable, line definition 3, column 1": how the checks and
// the designer's tree name an item.
QString DescribePath(const Layout& layout, const LayoutPath& path);

} // namespace ReportKit
