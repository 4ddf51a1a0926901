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
    modExportText::setMode(modExportText::Kind::Text);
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
    modExportText::Kind mode;
    Variant value;
    QString format;
    QString expected;
};

class ValueTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(ValueTexts, AreEscapedOnlyInHtmlAndXmlMode)
{
    const TextCase& c = GetParam();
    modExportText::setMode(c.mode);
    EXPECT_EQ(modExportText::FormatText(c.format, c.value).toStdString(), c.expected.toStdString());
    modExportText::setMode(modExportText::Kind::Text);
}

using modExportText::Kind;

const TextCase kTexts[] = {
    {"TextNull", Kind::Text, Variant::Null(), {}, QString()},
    {"TextMarkup", Kind::Text, QStringLiteral("<b>O'Neill & \"Sons\"</b>"), {}, QStringLiteral("<b>O'Neill & \"Sons\"</b>")},
    {"TextUmlaut", Kind::Text, QStringLiteral("J\u00e4ger"), {}, QStringLiteral("J\u00e4ger")},
    // The no-break space of an empty cell as its numeric reference, which an XML reader takes too.
    {"HtmlNull", Kind::Html, Variant::Null(), {}, QStringLiteral("&#160;")},
    {"HtmlBlanks", Kind::Html, QStringLiteral("   "), {}, QStringLiteral("&#160;")},
    {"HtmlMarkup", Kind::Html, QStringLiteral("<b>O'Neill & \"Sons\"</b>"), {},
     QStringLiteral("&lt;b&gt;O&#39;Neill &amp; &quot;Sons&quot;&lt;/b&gt;")},
    // Every letter beyond ASCII as its numeric reference, which HTML and XML read alike; a letter
    // beyond the basic plane as one reference, not two halves.
    {"HtmlLetters", Kind::Html, QStringLiteral("\u00e4\u00c4\u00f6\u00d6\u00fc\u00dc\u00df & \u00e9\u0160\U0001D11E"), {},
     QStringLiteral("&#228;&#196;&#246;&#214;&#252;&#220;&#223; &amp; &#233;&#352;&#119070;")},
    // Half of a pair alone is no character: it reads as the replacement character.
    {"HtmlLoneSurrogates", Kind::Html, QString(QChar(0xD800)) + u'a' + QChar(0xDC00), {},
     QStringLiteral("&#65533;a&#65533;")},
    {"HtmlFormattedNull", Kind::Html, Variant::Null(), QStringLiteral("0.0"), QStringLiteral("0.0")},
    {"HtmlBoolean", Kind::Html, Variant(true), {}, QStringLiteral("True")},
    {"XmlNull", Kind::Xml, Variant::Null(), {}, QString()},
    {"XmlBlanks", Kind::Xml, QStringLiteral("  "), {}, QString()},
    {"XmlMarkup", Kind::Xml, QStringLiteral("<b>O'Neill & \"M\u00fcller\"</b>"), {},
     QStringLiteral("&lt;b&gt;O&#39;Neill &amp; &quot;M&#252;ller&quot;&lt;/b&gt;")},
    // A control character no XML document may hold is left out; tab and line breaks stay.
    {"XmlControlCharacters", Kind::Xml, QStringLiteral("a\u0001b\u001Fc\td\ne\uFFFE"), {}, QStringLiteral("abc\td\ne")},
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

// A target whose name says its kind decides: text, HTML, XML. For any other name (".inc", ".php",
// none) the template tells: XML by its declaration (or name), HTML by its name or its markup: a
// tag of HTML with or without its end tag, an element of any other name written as one
// (self-closing, with its end tag, with an attribute given a value). The export's own marks, a
// "<" among the words of a text template and a bracketed word of another name are no markup; a
// processing instruction of a page a server runs is.
TEST(TemplateKinds, AreKnownByTheTargetsNameOrElseByTheTemplate)
{
    const struct {
        const char* path;
        const char* text;
        const char* target;
        Kind kind;
    } cases[] = {
        // What the rule has always given: the shipped templates to targets of their own kind,
        // lines of a page to a fragment, a bracketed word of a text list.
        {"TaskResult.htm", "<html>\n<head>\n<title><%=Competition.Name%></title>", "TaskResult.htm", Kind::Html},
        {"TaskResult.txt", "<%=Competition.Name%>\n<!VXLOOP:Result><%=Result.Place%>\t<%=Result.Name%>\n<!/VXLOOP>",
         "TaskResult.txt", Kind::Text},
        {"Results.tpl", "<!VXLOOP:Result><li><%=Result.Place%>. <%=Result.Name%>\n<!/VXLOOP>", "results.inc", Kind::Html},
        {"Results.tpl", "<!VXLOOP:Result><%=Result.Place%> <%=Result.Name%><br>\n<!/VXLOOP>", "results.inc", Kind::Html},
        {"Result.txt", "Place <none> Pilot\n<!VXLOOP:Result><%=Result.Place%>\t<%=Result.Name%>\n<!/VXLOOP>", "out.txt",
         Kind::Text},
        {"Result.tpl", "plain words", "out.html", Kind::Html},
        {"Results.tpl", "<p><%=Report.Title%>\n<!VXLOOP:Result><p><%=Result.Name%>\n<!/VXLOOP>", "results.htm", Kind::Html},
        {"Result.php", "<?php include 'head.php'; ?>\n<!VXLOOP:Result><%=Result.Name%>\n<!/VXLOOP>", "out.php", Kind::Html},
        {"Result.XML", "<results></results>", "out", Kind::Xml},
        {"Result.txt", "<tablet> <none yet> <x-ray> <Name>", "out.txt", Kind::Text},
        {"Result.txt", "<%=Competition.Name%>\n<!VXLOOP:Result><%=Result.Name%>\t<!VXIF:Result.Score<5>low<!/VXIF>\n<!/VXLOOP>",
         "out.txt", Kind::Text},
        {"Result.txt", "distance <5 km, a<b, b> a, a <b then, <! comment, R&D, & more, &#;, <>, </ >, <? a ?>, <?", "out.txt",
         Kind::Text},
        {"Result.txt", "", "out.txt", Kind::Text},
        // A text file is read as text, whatever words in angle brackets or markup its template
        // holds, and whatever the template is called.
        {"Result.txt", "Place\tPilot\t<time>\n<!VXLOOP:Result><%=Result.Place%>\t<%=Result.Name%>\n<!/VXLOOP>", "out.txt",
         Kind::Text},
        {"Result.txt", "<title> <%=Report.Title%>\n", "out.csv", Kind::Text},
        {"Result.txt", "bold ends here</b>", "out.CSV", Kind::Text},
        {"Result.HTM", "plain words", "out.txt", Kind::Text},
        {"Result.txt", "<p class=\"x\">a</p>", "out.txt", Kind::Text},
        {"Results.txt", "<P><%=Report.Title%>\n<!VXLOOP:Result><P><%=Result.Name%>\n<!/VXLOOP>", "results.tsv", Kind::Text},
        {"Result.tpl", "\xEF\xBB\xBF<?xml version='1.0'?><r/>", "out.text", Kind::Text},
        {"Result.tpl", "<html><body></body></html>", "out.tab", Kind::Text},
        // A page's or a document's name decides the same way.
        {"Result.HTM", "plain words", "out.xml", Kind::Xml},
        {"Result.tpl", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<results><!VXLOOP:Result><pilot/><!/VXLOOP></results>",
         "out.htm", Kind::Html},
        {"results.tpl", "<results><!VXLOOP:Result><pilot><%=Result.Name%></pilot><!/VXLOOP></results>", "results.xml",
         Kind::Xml},
        {"Result.txt", "Place <none> Pilot", "result-htm", Kind::Html},
        // Any other name: the template's markup tells.
        {"Result.HTM", "plain words", "out.inc", Kind::Html},
        {"Result.tpl", "<html><body></body></html>", "out", Kind::Html},
        {"Result.tpl", "<!DOCTYPE html>\n<%=Report.Title%>", "out", Kind::Html},
        {"Result.tpl", "<%=Report.Title%>\n<TABLE border=1><!VXLOOP:Result><TR><td>x</TD></tr></table>", "out", Kind::Html},
        {"Result.tpl", "<td><!VXLOOP:Result><%=Result.Name%></td>\n<!/VXLOOP>", "out", Kind::Html},
        {"Result.tpl", "Name<br/>", "out", Kind::Html},
        {"Result.tpl", "<pilot-card id=\"<%=Pilot.Number%>\" />", "out", Kind::Html},
        {"Result.tpl", "<pilot-card/>", "out", Kind::Html},
        {"Result.txt", "<p class=\"x\">a</p>", "out.php", Kind::Html},
        {"Result.tpl", "<section>\n<header><%=Report.Title%></header>\n<dl><!VXLOOP:Result><dt><%=Result.Name%>"
                       "<!/VXLOOP></dl>\n</section>", "out", Kind::Html},
        {"Result.tpl", "<a href=\"<%=Pilot.Url%>\">x</a>", "out", Kind::Html},
        {"Result.tpl", "<!-- results -->", "out", Kind::Html},
        {"Result.tpl", "Place&nbsp;1", "out", Kind::Html},
        {"Result.tpl", "1&#160;km &#x2013; 2", "out", Kind::Html},
        // A tag of HTML without its end tag: a table opened here and closed by another part of the
        // page, a cell's end alone, a paragraph, a link, a definition's end.
        {"Result.tpl", "<%=Report.Title%>\n<TABLE border=1><!VXLOOP:Result><TR>", "out", Kind::Html},
        {"Result.tpl", "<!VXLOOP:Result><%=Result.Name%></td>\n<!/VXLOOP>", "out", Kind::Html},
        {"Result.txt", "<p class=\"x\">", "out.inc", Kind::Html},
        {"Result.tpl", "<a href=\"<%=Pilot.Url%>\">", "out", Kind::Html},
        {"Result.txt", "Name</dt>", "out.inc", Kind::Html},
        {"Result.txt", "<x-ray units=km>", "out", Kind::Html},
        {"Results.txt", "<P><%=Report.Title%>\n<!VXLOOP:Result><P><%=Result.Name%>\n<!/VXLOOP>", "results", Kind::Html},
        {"Result.tpl", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<results><!VXLOOP:Result><pilot/><!/VXLOOP></results>",
         "out.inc", Kind::Xml},
        {"Result.tpl", "\xEF\xBB\xBF<?xml version='1.0'?><r/>", "out", Kind::Xml},
        // Without the declaration and an .xml name, an XML document is written as a page, whose
        // values an XML reader takes as well.
        {"results.tpl", "<results><!VXLOOP:Result><pilot><%=Result.Name%></pilot><!/VXLOOP></results>", "results.out",
         Kind::Html},
        {"Result.tpl", "<results><?xml-stylesheet href=\"a.css\"?></results>", "out", Kind::Html},
        {"Result.tpl", "Place <none> Pilot <tablet>", "out.inc", Kind::Text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modExportText::TemplateKind(QString::fromLatin1(c.path), QString::fromUtf8(c.text),
                                              QString::fromLatin1(c.target)),
                  c.kind)
            << c.path << ": " << c.text << " to " << c.target;
}

} // namespace
