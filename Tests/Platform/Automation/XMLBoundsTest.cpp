// The bounds a document is held to before it is parsed: the attributes of one element and the
// characters its own entities put in, each at the bound and one past it, with the markup that
// must not be mistaken for attributes or uses.
#include <Automation/XMLBounds.h>

#include <gtest/gtest.h>

using Automation::kMaxXMLAttributes;
using Automation::kMaxXMLEntityCharacters;
using Automation::kMaxXMLEntityDeclarations;
using Automation::XMLBeyondBounds;

namespace {

// An element with that many attributes, each value holding the given text.
QByteArray Row(int attributes, const QByteArray& value = "1")
{
    QByteArray row = "<tblPilot";
    for (int i = 0; i < attributes; ++i)
        row += " a" + QByteArray::number(i) + "=\"" + value + '"';
    return row + "/>";
}

// A document declaring entity e of the given length, used that many times in attribute values.
QByteArray Uses(qint64 length, qint64 uses, const QByteArray& more = {})
{
    QByteArray document = "<!DOCTYPE VEXAL [<!ENTITY e \"" + QByteArray(length, 'x') + "\">" + more + "]>\n<VEXAL>";
    for (qint64 i = 0; i < uses; ++i)
        document += "<tblPilot pilPk=\"" + QByteArray::number(i) + "\" pilLastName=\"&e;\"/>";
    return document + "</VEXAL>";
}

// A document declaring e0 to e(links), each naming the next uses times and the last holding
// "x", with one use of e0.
QByteArray Chain(int links, int uses = 1)
{
    QByteArray document = "<!DOCTYPE VEXAL [";
    for (int i = 0; i < links; ++i)
        document += "<!ENTITY e" + QByteArray::number(i) + " \""
            + ("&e" + QByteArray::number(i + 1) + ";").repeated(uses) + "\">\n";
    document += "<!ENTITY e" + QByteArray::number(links) + " \"x\">]>\n";
    return document + "<VEXAL><tblPilot pilPk=\"1\" pilLastName=\"&e0;\"/></VEXAL>";
}

TEST(XMLBounds, RefusesADocumentPastABoundAndNothingWithin)
{
    const QByteArray many = Row(kMaxXMLAttributes + 1);
    const qint64 entity = 4000;
    const qint64 within = kMaxXMLEntityCharacters / entity;
    struct Case {
        const char* what;
        QByteArray document;
        QString fault; // empty: within the bounds
    } cases[] = {
        {"as many attributes as allowed", "<VEXAL>" + Row(kMaxXMLAttributes) + "</VEXAL>", {}},
        {"one attribute more", "<VEXAL>\n\n" + many + "</VEXAL>",
         QStringLiteral("the element <tblPilot> on line 3 has more than %1 attributes").arg(kMaxXMLAttributes)},
        {"the root itself", "<VEXAL" + many.sliced(9), QStringLiteral("the element <VEXAL> on line 1")},
        {"'=' and quotes inside the values", "<VEXAL>" + Row(kMaxXMLAttributes / 2, "a='b'=c") + "</VEXAL>", {}},
        {"a start tag inside a comment", "<VEXAL><!-- " + many + " --></VEXAL>", {}},
        {"a start tag inside character data", "<VEXAL><![CDATA[" + many + "]]></VEXAL>", {}},
        {"a start tag inside a processing instruction", "<VEXAL><?note " + many + "?></VEXAL>", {}},
        {"a quote in a comment of the document type",
         "<!DOCTYPE VEXAL [<!-- it's -->]><VEXAL>" + many + "</VEXAL>", QStringLiteral("the element <tblPilot>")},
        {"entity uses up to the bound", Uses(entity, within), {}},
        {"one use more", Uses(entity, within + 1), QStringLiteral("its entities would put in more than %1 million characters")
                                                           .arg(kMaxXMLEntityCharacters / 1'000'000)},
        {"an entity of entities", Uses(10, 0, "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">") + "<x a=\"&f;\"/>",
         {}},
        {"uses of an entity of entities past the bound",
         [] {
             QByteArray document = Uses(1000, 0, "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">");
             document.chop(8); // "</VEXAL>"
             for (int i = 0; i <= kMaxXMLEntityCharacters / 10'000; ++i)
                 document += "<x a=\"&f;\"/>";
             return document + "</VEXAL>";
         }(),
         QStringLiteral("its entities would put in")},
        {"predefined and character references", "<VEXAL>" + Row(1, QByteArray("&amp;&#65;&lt;").repeated(1000)) + "</VEXAL>",
         {}},
        {"a document type without entities", "<!DOCTYPE VEXAL><VEXAL>" + Row(3) + "</VEXAL>", {}},
        {"an entity declared and never used", Uses(entity * 100, 0), {}},
        {"no markup at all", "pilPk=1", {}},
        {"a chain of declarations as long as allowed", Chain(kMaxXMLEntityDeclarations - 1), {}},
        {"one declaration more", Chain(kMaxXMLEntityDeclarations),
         QStringLiteral("it declares more than %1 entities").arg(kMaxXMLEntityDeclarations)},
        {"a chain of 100,000 declarations", Chain(100'000),
         QStringLiteral("it declares more than %1 entities").arg(kMaxXMLEntityDeclarations)},
        {"a short chain doubling at each link, within", Chain(20, 2), {}}, // 2^20 characters
        {"a chain doubling at each link past the bound", Chain(24, 2), QStringLiteral("its entities would put in")},
        {"a chain doubling far past any number", Chain(kMaxXMLEntityDeclarations - 1, 2),
         QStringLiteral("its entities would put in")},
        {"declarations in a comment of the document type",
         "<!DOCTYPE VEXAL [<!-- " + QByteArray("<!ENTITY e \"x\">").repeated(kMaxXMLEntityDeclarations + 1)
             + " -->]><VEXAL/>",
         {}},
    };
    for (const Case& c : cases) {
        const QString fault = XMLBeyondBounds(c.document);
        if (c.fault.isEmpty())
            EXPECT_EQ(fault, QString()) << c.what;
        else
            EXPECT_TRUE(fault.startsWith(c.fault)) << c.what << ": " << fault.toStdString();
    }
}

} // namespace
