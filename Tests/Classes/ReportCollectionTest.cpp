// The report catalogue: keyed access by position and by the identifier's text, the order of
// adding, and a duplicate identifier that changes nothing.
#include <CReportCollection.h>

#include "QStringPrinter.h"
#include "VBAssert.h"

namespace {

CReportCollection Catalogue()
{
    CReportCollection c;
    const int ids[] = {10, 5, 30, 40, 50, 60};
    for (int id : ids)
        c.Add("LL", "Simple", enumReportDatabaseAll, QStringLiteral("Report %1").arg(id), "", id, 0,
              QStringLiteral("r%1.lst").arg(id), "SELECT 1", "");
    c.Add("", "0", enumReportDatabaseAll, "-", "", 70, 0, "", "", ""); // a separator line
    return c;
}

TEST(ReportCollection, FindsByPositionAndByIdentifierText)
{
    const CReportCollection c = Catalogue();
    EXPECT_EQ(c.Count(), 7);
    EXPECT_EQ(c.Item(5)->ID(), 50);   // the fifth entry
    EXPECT_EQ(c.Item("5")->ID(), 5);  // the entry whose identifier is 5
    EXPECT_EQ(c.Item(7)->Name(), "-");
    EXPECT_VB_ERROR(c.Item(0), Automation::errSubscriptOutOfRange);
    EXPECT_VB_ERROR(c.Item(8), Automation::errSubscriptOutOfRange);
    EXPECT_VB_ERROR(c.Item("99"), Automation::errInvalidProcedureCall);

    QList<int32_t> order;
    for (const std::shared_ptr<CReport>& r : c)
        order << r->ID();
    EXPECT_EQ(order, (QList<int32_t>{10, 5, 30, 40, 50, 60, 70}));
}

TEST(ReportCollection, AddSetsItsTenValuesOnly)
{
    CReportCollection c;
    const std::shared_ptr<CReport> r = c.Add("LL", "TaskResult", enumReportDatabaseCompetition, "Task result",
                                             "a comment", 12, 3, "task.lst", "TaskList=1;", "dlgTask");
    EXPECT_EQ(r->Module(), "LL");
    EXPECT_EQ(r->Content(), "TaskResult");
    EXPECT_EQ(r->DBType(), enumReportDatabaseCompetition);
    EXPECT_EQ(r->Name(), "Task result");
    EXPECT_EQ(r->Comment(), "a comment");
    EXPECT_EQ(r->ID(), 12);
    EXPECT_EQ(r->FormulaID(), 3);
    EXPECT_EQ(r->File(), "task.lst");
    EXPECT_EQ(r->Parameter(), "TaskList=1;");
    EXPECT_EQ(r->Dialog(), "dlgTask");
    EXPECT_EQ(r->Title(), "");
    EXPECT_EQ(r->Subtitle(), "");
    EXPECT_EQ(r->Message(), "");
    EXPECT_EQ(r->Status(), "");
    // The entry is shared: what a run writes on it stays on the catalogue's entry.
    r->setTitle("Day 1");
    EXPECT_EQ(c.Item("12")->Title(), "Day 1");
}

TEST(ReportCollection, ADuplicateIdentifierAddsNothing)
{
    CReportCollection c = Catalogue();
    EXPECT_VB_ERROR(c.Add("LL", "Simple", enumReportDatabaseAll, "Second five", "", 5, 0, "", "", ""),
                    Automation::errKeyAlreadyAssociated);
    EXPECT_EQ(c.Count(), 7);
    EXPECT_EQ(c.Item("5")->Name(), "Report 5");

    c.Remove("5");
    c.Remove(1);
    EXPECT_EQ(c.Count(), 5);
    EXPECT_EQ(c.Item(1)->ID(), 30);
    EXPECT_VB_ERROR(c.Remove("5"), Automation::errInvalidProcedureCall);
}

} // namespace
