// The template language through a small content double: its variables, and one loop "Rows" over
// two records (a goal line and a landed-out line); any other loop name writes nothing.
#include <CCondition.h>
#include <CTextParser.h>
#include <IVXReportContent.h>
#include <modExportText.h>

#include <Automation/Error.h>

#include <QTextStream>

#include <gtest/gtest.h>

#include <optional>

using Automation::Variant;
using namespace VXExport;

namespace {

class ContentDouble : public CReportContent {
public:
    CDictionary VariablesDictionary() override
    {
        CDictionary variables;
        variables.Add(QStringLiteral("Report.Title"), QStringLiteral("Title"));
        variables.Add(QStringLiteral("Report.IsTeamResult"), QStringLiteral("1"));
        variables.Add(QStringLiteral("Result.Time"), Variant(Automation::Date{(13 * 3600 + 5 * 60 + 9) / 86400.0}));
        variables.Add(QStringLiteral("Report.Empty"), Variant::Null());
        return variables;
    }
    void EvaluateLoop(const CConditionCollection& block, CTextParser& engine) override
    {
        if (block.Name() != QLatin1String("Rows"))
            return;
        for (const char* row : {"A", "B"}) {
            CDictionary fields;
            fields.Add(QStringLiteral("Row.Name"), QString::fromLatin1(row));
            fields.Add(QStringLiteral("Table.LineType"),
                       QString::fromLatin1(row[0] == 'A' ? "ResultGoal" : "ResultLO"));
            EvaluateConditionCollection(block, engine, &fields);
        }
    }
};

struct Case {
    const char* name;
    QString templateText;
    QString expected;                     // the whole output, when the template is written
    std::optional<int32_t> error = {};     // or the error that ends it
};

QString Nested(int depth)
{
    QString text;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("<!VXIF:1>%1").arg(i);
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("<!/VXIF>");
    return text;
}

QString RunTemplate(const QString& templateText)
{
    ContentDouble content;
    QString out;
    QTextStream target(&out);
    CTextParser().Parse(templateText, target, content);
    target.flush();
    return out;
}

class TemplateLanguage : public ::testing::TestWithParam<Case> {};

TEST_P(TemplateLanguage, WritesTheTemplate)
{
    const Case& c = GetParam();
    modExportText::setHTMLMode(false);
    if (c.error) {
        try {
            RunTemplate(c.templateText);
            FAIL() << "no error";
        } catch (const Automation::Error& e) {
            EXPECT_EQ(e.Number(), *c.error) << e.Description().toStdString();
        }
        return;
    }
    EXPECT_EQ(RunTemplate(c.templateText).toStdString(), c.expected.toStdString());
}

const Case kCases[] = {
    {"ValueMark", QStringLiteral("<%=Report.Title%>!"), QStringLiteral("Title!")},
    {"ValueMarkWithBlanks", QStringLiteral("<%= Report.Title %>"), QStringLiteral("Variable not found:  Report.Title ")},
    {"FormattedTime", QStringLiteral("<%=Format(Result.Time,\"hh:mm:ss\")%>"), QStringLiteral("13:05:09")},
    {"FormatWithoutParentheses", QStringLiteral("a<%=Format Report.Title%>b"),
     QStringLiteral("aSyntax error in format statementb")},
    {"FormatWithoutComma", QStringLiteral("<%=Format(Report.Title)%>"), {}, Automation::errInvalidProcedureCall},
    {"FormatInLowerCase", QStringLiteral("<%=format(Report.Title,\"0\")%>"),
     QStringLiteral("Variable not found: format(Report.Title,\"0\")")},
    {"FormatOfNull", QStringLiteral("<%=Format(Report.Empty,\"0.0\")%>|<%=Report.Empty%>|"), QStringLiteral("0.0||")},
    {"MarkNeverClosed", QStringLiteral("a <%=Report.Title"), QStringLiteral("a <%=Report.Title")},
    {"ConditionHolds", QStringLiteral("<!VXIF:Report.IsTeamResult=1>team<!/VXIF>"), QStringLiteral("team")},
    {"ConditionWithQuotes", QStringLiteral("<!VXIF:Report.IsTeamResult=\" 1 \">team<!/VXIF>"), QStringLiteral("team")},
    {"ConditionBlanksAroundOperator", QStringLiteral("<!VXIF:Report.IsTeamResult = 1>team<!/VXIF>"), QString()},
    {"NotEqualBlanksAroundOperator", QStringLiteral("<!VXIF:Report.IsTeamResult != 0>team<!/VXIF>"), QString()},
    {"NotEqualFails", QStringLiteral("<!VXIF:Report.IsTeamResult!=1>team<!/VXIF>"), QString()},
    {"EmptyAndOneHold", QStringLiteral("<!VXIF:>a<!/VXIF><!VXIF:1>b<!/VXIF>"), QStringLiteral("ab")},
    {"BareNameNeverHolds", QStringLiteral("<!VXIF:Report.Title>a<!/VXIF>"), QString()},
    {"UnknownNameFailsBothOperators", QStringLiteral("<!VXIF:X=1>a<!/VXIF><!VXIF:X!=1>b<!/VXIF>"), QString()},
    {"LineTypeInLoop", QStringLiteral("<!VXLOOP:Rows><!VXIF:Table.LineType!=\"ResultGoal\"><%=Row.Name%><!/VXIF><!/VXLOOP>"),
     QStringLiteral("B")},
    {"LineTypeOutsideLoops", QStringLiteral("<!VXIF:Table.LineType!=\"ResultGoal\">x<!/VXIF>"), QString()},
    {"LoopOverRecords", QStringLiteral("<!VXLOOP:Rows>[<%=Row.Name%>]<!/VXLOOP>."), QStringLiteral("[A][B].")},
    {"UnknownLoopName", QStringLiteral("a<!VXLOOP:Other>x<!/VXLOOP>b"), QStringLiteral("ab")},
    {"NestedLoopRunsFirst", QStringLiteral("<!VXLOOP:Rows>[<!VXLOOP:Rows><%=Row.Name%><!/VXLOOP>]<!/VXLOOP>"),
     QStringLiteral("AB[][]")},
    {"LoopInFailingCondition", QStringLiteral("<!VXIF:Report.Title=no>a<!VXLOOP:Rows><%=Row.Name%><!/VXLOOP>b<!/VXIF>"),
     QStringLiteral("AB")},
    {"NoBreakDropsCrLf", QStringLiteral("a<!VXNOBREAK>\r\nb"), QStringLiteral("ab")},
    {"NoBreakAtTheEnd", QStringLiteral("a<!VXNOBREAK>\r\n"), QStringLiteral("a")},
    {"NoBreakKeepsLoneLineFeed", QStringLiteral("a<!VXNOBREAK>\nb"), QStringLiteral("a\nb")},
    {"NoBreakWithParameter", QStringLiteral("<!VXLOOP:Rows><%=Row.Name%><!VXNOBREAK:x>\r\n<!/VXLOOP:y>"),
     QStringLiteral("AB")},
    {"LowerCaseTag", QStringLiteral("a<!vxloop:Rows>b"), QStringLiteral("aUnknown Tokenb")},
    {"HtmlComment", QStringLiteral("<p><!-- note -->x"), QStringLiteral("<p>Unknown Tokenx")},
    {"UnknownTagInBlock", QStringLiteral("<!VXIF:1>a<!DOCTYPE html>b<!/VXIF>"), QStringLiteral("Unknown Tokenab")},
    {"OpenWithoutClose", QStringLiteral("a <! b"), QStringLiteral("a <! b")},
    {"ElevenNestedBlocks", Nested(11), QStringLiteral("012345678910")},
    {"TwelveNestedBlocks", Nested(12), {}, Automation::errSubscriptOutOfRange},
    {"CloseWithoutBlock", QStringLiteral("a<!/VXIF>"), {}, Automation::errSubscriptOutOfRange},
    {"EndsInsideBlock", QStringLiteral("a<!VXIF:1>b<%=Report.Title%>"), QStringLiteral("a")},
    {"EndsInsideBlockAfterTag", QStringLiteral("a<!VXIF:1>b<!VXIF:1>c<!/VXIF>d"), QStringLiteral("a")},
    // The inner condition block closed as a loop runs as a loop without a name: the double writes nothing.
    {"CloseKindDecides", QStringLiteral("<!VXIF:1><!VXIF:1>x<!/VXLOOP>y<!/VXIF>"), QStringLiteral("y")},
};

INSTANTIATE_TEST_SUITE_P(Cases, TemplateLanguage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    bool html;
    Variant value;
    QString format;
    QString expected;
};

class ValueTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTexts, AreEscapedOnlyInHtmlMode)
{
    const TextCase& c = GetParam();
    modExportText::setHTMLMode(c.html);
    EXPECT_EQ(modExportText::FormatText(c.format, c.value).toStdString(), c.expected.toStdString());
    modExportText::setHTMLMode(false);
}

const TextCase kTexts[] = {
    {"TextNull", false, Variant::Null(), {}, QString()},
    {"TextMarkup", false, QStringLiteral("<b>O'Neill & \"Sons\"</b>"), {}, QStringLiteral("<b>O'Neill & \"Sons\"</b>")},
    {"TextUmlaut", false, QStringLiteral("J\u00e4ger"), {}, QStringLiteral("J\u00e4ger")},
    {"HtmlNull", true, Variant::Null(), {}, QStringLiteral("&nbsp;")},
    {"HtmlBlanks", true, QStringLiteral("   "), {}, QStringLiteral("&nbsp;")},
    {"HtmlMarkup", true, QStringLiteral("<b>O'Neill & \"Sons\"</b>"), {},
     QStringLiteral("&lt;b&gt;O'Neill &amp; &quot;Sons&quot;&lt;/b&gt;")},
    {"HtmlUmlauts", true, QStringLiteral("\u00e4\u00c4\u00f6\u00d6\u00fc\u00dc\u00df & \u00e9"), {},
     QStringLiteral("&auml;&Auml;&ouml;&Ouml;&uuml;&Uuml;&szlig; &amp; \u00e9")},
    {"HtmlFormattedNull", true, Variant::Null(), QStringLiteral("0.0"), QStringLiteral("0.0")},
    {"HtmlBoolean", true, Variant(true), {}, QStringLiteral("True")},
};

INSTANTIATE_TEST_SUITE_P(Cases, ValueTexts, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlTarget, IsChosenByTheEndingInAnyLetterCase)
{
    for (const char* path : {"a.htm", "a.html", "a.HTM", "a.Html", "result-htm"})
        EXPECT_TRUE(modExportText::IsHTMLTarget(QString::fromLatin1(path))) << path;
    for (const char* path : {"a.txt", "a.htm.txt", "a.hta", "a"})
        EXPECT_FALSE(modExportText::IsHTMLTarget(QString::fromLatin1(path))) << path;
}

// A template is HTML by its name or by any markup, whatever its elements are called; the
// export's own marks and a "<" among the words of a text template are no markup.
TEST(HtmlTemplate, IsKnownByItsNameOrItsMarkup)
{
    const struct {
        const char* path;
        const char* text;
        bool html;
    } cases[] = {
        {"Result.HTM", "plain words", true},
        {"Result.tpl", "<html><body></body></html>", true},
        {"Result.tpl", "<!DOCTYPE html>\n<%=Report.Title%>", true},
        {"Result.tpl", "<%=Report.Title%>\n<TABLE border=1><!VXLOOP:Result><TR>", true},
        {"Result.tpl", "<!VXLOOP:Result><%=Result.Name%></td>\n<!/VXLOOP>", true},
        {"Result.tpl", "Name<br/>", true},
        {"Result.txt", "<p class=\"x\">", true},
        {"Result.tpl", "<section>\n<header><%=Report.Title%></header>\n<dl><!VXLOOP:Result><dt><%=Result.Name%>"
                       "<!/VXLOOP></dl>\n</section>", true},
        {"Result.tpl", "<tablet>", true},
        {"Result.tpl", "<x-ray units=km>", true},
        {"Result.tpl", "<pilot-card/>", true},
        {"Result.tpl", "<a href=\"<%=Pilot.Url%>\">", true},
        {"Result.tpl", "Name</dt>", true},
        {"Result.tpl", "<!-- results -->", true},
        {"Result.tpl", "Place&nbsp;1", true},
        {"Result.tpl", "1&#160;km &#x2013; 2", true},
        {"Result.txt", "<%=Competition.Name%>\n<!VXLOOP:Result><%=Result.Name%>\t<!VXIF:Result.Score<5>low<!/VXIF>\n<!/VXLOOP>",
         false},
        {"Result.txt", "distance <5 km, a<b, b> a, a <b then, <! comment, R&D, & more, &#;, <>, </ >", false},
        {"Result.txt", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modExportText::IsHTMLTemplate(QString::fromLatin1(c.path), QString::fromLatin1(c.text)), c.html)
            << c.path << ": " << c.text;
}

} // namespace
