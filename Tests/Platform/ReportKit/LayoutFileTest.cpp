// Layout files: what the reader takes from them, what it refuses, and a written layout read
// back unchanged.
#include "KitTestSupport.h"

#include <ReportKit/KitTypes.h>
#include <Automation/XMLBounds.h>
#include <ReportKit/Layout.h>

#include <gtest/gtest.h>

using namespace ReportKit;
using KitTest::WriteLayout;

namespace {

// The conditions are quoted with single quotes so they can hold double-quoted text, and &amp; must
// read back as a plain "&".
const QString kFullLayout = QStringLiteral(R"(
  <text name="Head" x="0" y="0" width="80" height="8" font="Serif" size="14" bold="true" align="center"
        condition='Report.PageType = "ResultPage"'>{Report.Title} &amp; more</text>
  <picture x="60" y="0" width="20" height="10" file="Logo.png"/>
  <picture name="Sponsor" x="0" y="30" width="20" height="10" variable="Competition.SponsorGraphic"/>
  <line x="0" y="9" width="80" height="0" pen="0.5"/>
  <rectangle x="0" y="10" width="80" height="25"/>
  <drawing x="0" y="10" width="80" height="25" variable="Formula.Diagram" condition='Report.PageType = "DiagramPage"'/>
  <table name="ResultTable" x="0" y="10" width="80" height="25">
    <row condition='Table.LineType = "ResultsGoal"' height="4.5" size="8" italic="true">
      <column width="10" align="right" format="0">{Result.Place}</column>
      <column width="50" condition='Result.Nation != ""' wrap="true">{Result.Name}</column>
    </row>
    <footer><row height="4"><column width="80">{Report.Copyright}</column></row></footer>
  </table>
  <table name="CommentTable" x="0" y="10" width="80" height="25">
    <row height="5"><column width="80">{ResultComment.Text}</column></row>
  </table>)");

TEST(LayoutFile, ReadsPageObjectsAndTables)
{
    QTemporaryDir folder;
    Layout layout;
    QString error;
    // A landscape A4 page is 297 x 210 mm. The margins come in the order left, top, right, bottom.
    ASSERT_EQ(ReadLayout(WriteLayout(folder, kFullLayout,
                                     R"(<page size="A4" orientation="landscape" left="5" top="6" right="7" bottom="8"/>)"),
                         layout, &error),
              kitOK)
        << error.toStdString();
    EXPECT_EQ(layout.PageSizeMm(), QSizeF(297, 210));
    EXPECT_EQ(layout.margins, QMarginsF(5, 6, 7, 8));
    // Text, two pictures, a line, a rectangle and a drawing make six page objects; tables are kept
    // apart from them.
    ASSERT_EQ(layout.objects.size(), 6u);
    const PageObject& head = layout.objects[0];
    EXPECT_EQ(head.kind, ObjectKind::Text);
    EXPECT_EQ(head.name, QStringLiteral("Head"));
    EXPECT_EQ(head.font, (FontSpec{QStringLiteral("Serif"), 14, true, false}));
    EXPECT_EQ(head.align, Qt::AlignHCenter);
    EXPECT_EQ(head.text.Source(), QStringLiteral("{Report.Title} & more"));
    EXPECT_EQ(layout.objects[1].file, QStringLiteral("Logo.png"));
    EXPECT_EQ(layout.objects[2].variable, QStringLiteral("Competition.SponsorGraphic"));
    EXPECT_EQ(layout.objects[3].pen, 0.5);
    EXPECT_EQ(layout.objects[5].kind, ObjectKind::Drawing);
    ASSERT_EQ(layout.tables.size(), 2u);
    const TableObject& table = layout.tables[0];
    EXPECT_EQ(table.name, QStringLiteral("ResultTable"));
    EXPECT_EQ(table.rect, QRectF(0, 10, 80, 25));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].height, 4.5);
    // The line gives no font, so the family is "Sans Serif"; its size and italic come from the
    // line's own attributes.
    EXPECT_EQ(table.rows[0].font, (FontSpec{QStringLiteral("Sans Serif"), 8, false, true}));
    ASSERT_EQ(table.rows[0].columns.size(), 2u);
    EXPECT_EQ(table.rows[0].columns[0].align, Qt::AlignRight);
    EXPECT_EQ(table.rows[0].columns[0].format, QStringLiteral("0"));
    // A column wraps only when the file says so.
    EXPECT_FALSE(table.rows[0].columns[0].wrap);
    EXPECT_TRUE(table.rows[0].columns[1].wrap);
    EXPECT_EQ(table.FooterHeight(), 4.0);
    // Each name appears once, in order of first use: Report.PageType is used by two conditions and
    // listed once, and an object's condition comes before its text.
    EXPECT_EQ(layout.UsedNames(),
              (QStringList{"Report.PageType", "Report.Title", "Competition.SponsorGraphic", "Formula.Diagram",
                           "Table.LineType", "Result.Place", "Result.Nation", "Result.Name", "Report.Copyright",
                           "ResultComment.Text"}));
}

TEST(LayoutFile, AWrittenLayoutReadsBackTheSame)
{
    QTemporaryDir folder;
    Layout layout;
    // A page given by width and height must come back as the same size, not as a named paper.
    ASSERT_EQ(ReadLayout(WriteLayout(folder, kFullLayout, R"(<page width="150" height="100" left="1" top="2" right="3" bottom="4"/>)"),
                         layout),
              kitOK);
    const QString copy = folder.filePath(QStringLiteral("Copy.lay"));
    QString error;
    ASSERT_TRUE(WriteLayout(layout, copy, &error)) << error.toStdString();
    Layout again;
    ASSERT_EQ(ReadLayout(copy, again, &error), kitOK) << error.toStdString();
    EXPECT_EQ(again.PageSizeMm(), QSizeF(150, 100));
    EXPECT_EQ(again.margins, layout.margins);
    EXPECT_EQ(again.UsedNames(), layout.UsedNames());
    ASSERT_EQ(again.objects.size(), layout.objects.size());
    for (size_t i = 0; i < layout.objects.size(); ++i) {
        EXPECT_EQ(again.objects[i].kind, layout.objects[i].kind) << i;
        EXPECT_EQ(again.objects[i].rect, layout.objects[i].rect) << i;
        EXPECT_EQ(again.objects[i].condition.Source(), layout.objects[i].condition.Source()) << i;
        EXPECT_EQ(again.objects[i].text.Source(), layout.objects[i].text.Source()) << i;
    }
    ASSERT_EQ(again.tables.size(), 2u);
    // The quotes inside a condition survive writing and reading as plain characters.
    EXPECT_EQ(again.tables[0].rows[0].columns[1].condition.Source(), QStringLiteral("Result.Nation != \"\""));
    EXPECT_FALSE(again.tables[0].rows[0].columns[0].wrap);
    EXPECT_TRUE(again.tables[0].rows[0].columns[1].wrap) << "the designer keeps a name's room";
    EXPECT_EQ(again.tables[0].FooterHeight(), 4.0);
}

struct BadCase {
    const char* what;
    const char* body;
};

class NotALayout : public ::testing::TestWithParam<BadCase> {};

// Each broken body must give kitNotALayout, and the error must name the file so the user knows
// which layout failed.
TEST_P(NotALayout, IsRefusedWithItsReason)
{
    QTemporaryDir folder;
    Layout layout;
    QString error;
    const QString path = KitTest::WriteFile(folder.filePath(QStringLiteral("Bad.lay")), GetParam().body);
    EXPECT_EQ(ReadLayout(path, layout, &error), kitNotALayout);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotALayout,
    ::testing::Values(
        BadCase{"not XML", "This is a list of pilots."}, BadCase{"empty", ""},
        BadCase{"another root", "<report/>"}, BadCase{"a later version", "<layout version=\"2\"/>"},
        BadCase{"broken XML", "<layout version=\"1\"><table name=\"T\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">"},
        BadCase{"an unknown element", "<layout version=\"1\"><circle/></layout>"},
        BadCase{"a length that is no number",
                "<layout version=\"1\"><text x=\"a\" y=\"0\" width=\"1\" height=\"1\">T</text></layout>"},
        BadCase{"a length of nan",
                "<layout version=\"1\"><text x=\"0\" y=\"0\" width=\"nan\" height=\"1\">T</text></layout>"},
        BadCase{"a missing length", "<layout version=\"1\"><text x=\"0\" y=\"0\" width=\"1\">T</text></layout>"},
        BadCase{"a bad condition",
                "<layout version=\"1\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\" condition=\"A\">T</text></layout>"},
        BadCase{"an unclosed embedded name",
                "<layout version=\"1\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\">{Task.Name</text></layout>"},
        BadCase{"a row without height",
                "<layout version=\"1\"><table name=\"T\" x=\"0\" y=\"0\" width=\"9\" height=\"9\"><row height=\"0\"/></table></layout>"},
        BadCase{"a footer as high as its table",
                "<layout version=\"1\"><table name=\"T\" x=\"0\" y=\"0\" width=\"9\" height=\"9\"><footer><row height=\"9\"/></footer></table></layout>"},
        BadCase{"a table without name", "<layout version=\"1\"><table x=\"0\" y=\"0\" width=\"9\" height=\"9\"/></layout>"},
        BadCase{"an unknown paper", "<layout version=\"1\"><page size=\"B7\"/></layout>"},
        BadCase{"a picture with file and variable",
                "<layout version=\"1\"><picture x=\"0\" y=\"0\" width=\"1\" height=\"1\" file=\"a\" variable=\"b\"/></layout>"}),
    [](const auto& info) { return KitTest::CaseName(info.param.what); });

// A layout is an XML document like the exchange documents and is held to the same bounds.
TEST(LayoutFile, ALayoutPastTheDocumentBoundsIsRefusedUnread)
{
    QTemporaryDir folder;
    QString body = QStringLiteral("<layout version=\"1\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\"");
    // The loop runs from 0 to the bound inclusive, which adds one more attribute than the bound
    // allows, on top of x, y, width and height.
    for (int i = 0; i <= Automation::kMaxXMLAttributes; ++i)
        body += QStringLiteral(" a%1=\"1\"").arg(i);
    body += QStringLiteral(">T</text></layout>");
    Layout layout;
    QString error;
    const QString path = KitTest::WriteFile(folder.filePath(QStringLiteral("Wide.lay")), body.toUtf8());
    EXPECT_EQ(ReadLayout(path, layout, &error), kitNotALayout);
    // The error must state the bound that was passed.
    EXPECT_TRUE(error.contains(QStringLiteral("has more than %1 attributes").arg(Automation::kMaxXMLAttributes)))
        << error.toStdString();
}

TEST(LayoutFile, AMissingFileIsNotFound)
{
    QTemporaryDir folder;
    Layout layout;
    // A missing file and a folder both give kitLayoutNotFound, not the kitNotALayout given for a
    // file that exists but is broken.
    EXPECT_EQ(ReadLayout(folder.filePath(QStringLiteral("Missing.lay")), layout), kitLayoutNotFound);
    EXPECT_EQ(ReadLayout(folder.path(), layout), kitLayoutNotFound);
}

} // namespace
