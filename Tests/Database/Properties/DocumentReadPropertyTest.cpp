// The reader of exchange documents reads the form the program writes by a plain reader of its
// own and every other document by the general XML reader. Over generated documents, near the
// program's form and past it (references, blanks and line breaks in and between tags, names the
// plain reader does not take, comments, text, a document type, faults of every kind), the plain
// reader gives the very nodes, names, values and lines the general one gives, or leaves the
// document to it; and the reader as a whole reads each document as the general reader does, or
// refuses it with the same words.
#include <modXMLExchange.h>

#include <Automation/Error.h>
#include <Automation/XMLBounds.h>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

using namespace VXDatabase::modXMLExchange;

namespace DocumentRead {

// The pieces the documents are built of: the program's own most often, then everything else.
const char* const kProlog[] = {"", "", "", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "\xEF\xBB\xBF", " ",
                               "<!DOCTYPE VEXAL>\n", "<!-- c -->"};
const char* const kElements[] = {"tblPilot", "tblPilot", "tblTurnpoint", "t-1.x_", "a:b", "1x", "\xC3\xA4", "_"};
const char* const kAttributes[] = {"pilPk", "pilLastName", "pilFirstName", "trnName", "x", "xmlns:p", "p:x", "-a"};
const char* const kCharacters[] = {
    "a", "7", " ", "Z\xC3\xBCrich", "\xF0\x9F\x98\x80", "&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#10;",
    "&#9;", "&#x41;", "&#X41;", "&#x1F600;", "&#0;", "&#xD800;", "&#;", "&bogus;", "&", "<", ">", "\t", "\n",
    "\r", "\r\n", "\"", "'", "\xEF\xBF\xBD", "\xEF\xBF\xBE", "\xED\xA0\x80", "\xFF", "\x01", "&#1114112;",
    "\xEF\xB7\x90", "\xC2\x85", "\x7F", "\xC0\x80", "\xF4\x90\x80\x80", "\xE0\x80\xAF", "&#xFFFD;"};
const char* const kBlanks[] = {" ", " ", " ", "  ", "\n", "\t", "", "\r\n", "\r"};
const char* const kBetween[] = {"\n", "\n", "\n", "", " \n ", "\r\n", "\r", "text", "<!-- c -->", "<?pi x?>",
                                "<![CDATA[x]]>", "&amp;"};
const char* const kEnding[] = {"", "", "\n", "\n\n", " x", "<a/>", "<!-- c -->", "</tblPilot>"};

template <size_t N> const char* Pick(const char* const (&pieces)[N], int index)
{
    return pieces[size_t(index) % N];
}

struct Row {
    int element = 0;
    bool empty = true; // <row/> rather than <row></row>
    std::vector<int> attributes;
    std::vector<std::vector<int>> values; // characters of each value
    std::vector<int> blanks;              // before each attribute, and before the end of the tag
    std::vector<int> between;             // after the row
    bool singleQuotes = false;
};

struct Document {
    int prolog = 0;
    std::vector<Row> rows;
    int ending = 0;
    bool mismatched = false; // the root ends under another name
};

QByteArray Bytes(const Document& d)
{
    QByteArray bytes = Pick(kProlog, d.prolog);
    bytes += "<VEXAL DocumentID=\"d-1\">\n<tblPilot>\n";
    for (const Row& row : d.rows) {
        const QByteArray element = Pick(kElements, row.element);
        bytes += '<' + element;
        for (size_t a = 0; a < row.attributes.size(); ++a) {
            bytes += Pick(kBlanks, row.blanks[a]);
            bytes += Pick(kAttributes, row.attributes[a]);
            bytes += row.singleQuotes ? "='" : "=\"";
            for (int c : row.values[a])
                bytes += Pick(kCharacters, c);
            bytes += row.singleQuotes ? '\'' : '"';
        }
        bytes += Pick(kBlanks, row.blanks.back());
        bytes += row.empty ? QByteArray("/>") : ">\n</" + element + '>';
        for (int b : row.between)
            bytes += Pick(kBetween, b);
    }
    bytes += d.mismatched ? "</tblPilot>\n</VEXA>" : "</tblPilot>\n</VEXAL>";
    return bytes + Pick(kEnding, d.ending);
}

void showValue(const Document& d, std::ostream& os)
{
    os << Bytes(d).toStdString();
}

// Mostly small indexes: the program's own pieces stand first in every list.
rc::Gen<int> Index()
{
    return rc::gen::weightedOneOf<int>({{6, rc::gen::just(0)}, {3, rc::gen::inRange(0, 3)}, {1, rc::gen::inRange(0, 40)}});
}

rc::Gen<Row> ARow()
{
    return rc::gen::exec([] {
        Row row;
        row.element = *Index();
        row.empty = *rc::gen::weightedOneOf<bool>({{5, rc::gen::just(true)}, {1, rc::gen::just(false)}});
        const int count = *rc::gen::inRange(0, 5);
        for (int a = 0; a < count; ++a) {
            // Mostly the attributes in the order of the list, as a table's rows give them.
            row.attributes.push_back(*rc::gen::weightedOneOf<int>({{8, rc::gen::just(a)}, {1, Index()}}));
            row.values.push_back(*rc::gen::container<std::vector<int>>(*rc::gen::inRange(0, 4), Index()));
            row.blanks.push_back(*Index());
        }
        row.blanks.push_back(*rc::gen::weightedOneOf<int>({{6, rc::gen::just(6)}, {1, Index()}}));
        row.between = *rc::gen::container<std::vector<int>>(*rc::gen::inRange(0, 2), Index());
        row.singleQuotes = *rc::gen::weightedOneOf<bool>({{9, rc::gen::just(false)}, {1, rc::gen::just(true)}});
        return row;
    });
}

rc::Gen<Document> ADocument()
{
    return rc::gen::exec([] {
        Document d;
        d.prolog = *Index();
        d.rows = *rc::gen::container<std::vector<Row>>(*rc::gen::inRange(0, 6), ARow());
        d.ending = *Index();
        d.mismatched = *rc::gen::weightedOneOf<bool>({{20, rc::gen::just(false)}, {1, rc::gen::just(true)}});
        return d;
    });
}

} // namespace DocumentRead

namespace rc {
template <> struct Arbitrary<DocumentRead::Document> {
    static Gen<DocumentRead::Document> arbitrary() { return DocumentRead::ADocument(); }
};
} // namespace rc

namespace {

// A document in words, node by node, or the refusal's text.
std::string Read(const QByteArray& bytes, XMLDocument::Reader reader)
{
    try {
        const XMLDocument document = XMLDocument::Read(bytes, 1, QStringLiteral("test"), QStringLiteral("doc: "), reader);
        std::string words;
        for (size_t i = 0; i < document.NodeCount(); ++i) {
            const XMLNode& node = document.Node(int(i));
            words += std::to_string(int(node.kind)) + ' ' + node.name.toStdString() + " line "
                + std::to_string(node.line) + ':';
            for (const XMLAttribute& attribute : node.attributes)
                words += ' ' + attribute.name.toStdString() + "=[" + attribute.value.toString().toStdString() + ']';
            words += " children";
            for (int child : node.children)
                words += ' ' + std::to_string(child);
            words += '\n';
        }
        for (const char* name : {"VEXAL", "tblPilot", "tblTurnpoint", "_"}) {
            words += std::string(name) + ':';
            for (int index : document.ElementsByTagName(QString::fromLatin1(name)))
                words += ' ' + std::to_string(index);
            words += '\n';
        }
        return words;
    } catch (const Automation::Error& error) {
        return "refused: " + error.Description().toStdString();
    }
}

bool IsNotPlain(const std::string& read)
{
    return read.find("is not of the form the program writes") != std::string::npos;
}

} // namespace

RC_GTEST_PROP(DocumentRead, ThePlainReaderReadsADocumentAsTheGeneralOneOrLeavesItToIt,
              (const DocumentRead::Document& d))
{
    const QByteArray bytes = DocumentRead::Bytes(d);
    const std::string general = Read(bytes, XMLDocument::Reader::General);
    const std::string plain = Read(bytes, XMLDocument::Reader::Plain);
    RC_CLASSIFY(!IsNotPlain(plain), "plain");
    if (!IsNotPlain(plain))
        RC_ASSERT(plain == general);
    RC_ASSERT(Read(bytes, XMLDocument::Reader::Any) == general);
}

// The form the program writes is read by the plain reader, its references and lines as the
// general reader reads them; a document past that form or with a fault is left to the general one.
TEST(DocumentRead, ThePlainReaderTakesTheProgramsFormAndLeavesTheRest)
{
    const struct {
        const char* document;
        bool plain;
    } cases[] = {
        {"<VEXAL DocumentID=\"x\">\n<tblPilot>\n<tblPilot pilPk=\"1\" pilLastName=\"M&amp;ller &lt;&gt;&quot;&apos;\"/>\n"
         "<tblPilot pilPk=\"2\" pilComment=\"a&#10;b&#9;c&#13;&#x1F600;\" pilFirstName=\"J\xC3\xBCrg\"/>\n</tblPilot>\n</VEXAL>\n",
         true},
        {"<VEXAL><tblPilot pilPk=\"1\"\n  pilLastName='a\"b' /></VEXAL>", true},
        {"<VEXAL><tblPilot pilPk=\"1\" pilPk=\"2\"/></VEXAL>", false},
        {"<VEXAL><tblPilot pilPk=\"1\" pilLastName=\"a\"/><tblPilot pilPk=\"2\" pilPk=\"3\"/></VEXAL>", false},
        {"<VEXAL>\r\n<tblPilot pilPk=\"1\"/>\r\n</VEXAL>", false},
        {"<VEXAL><tblPilot pilLastName=\"a\nb\"/></VEXAL>", false},
        {"<VEXAL><tblPilot pilLastName=\"&#0;\"/></VEXAL>", false},
        {"<VEXAL><tblPilot/></VEXAL> x", false},
        {"<VEXAL><tblPilot></VEXAL>", false},
        {"<VEXAL><tblPilot/>", false},
        {"<VEXAL><!-- c --><tblPilot/></VEXAL>", false},
        {"<?xml version=\"1.0\"?><VEXAL/>", false},
    };
    const auto check = [](const QByteArray& document, bool isPlain) {
        SCOPED_TRACE(document.left(200).toStdString());
        const std::string general = Read(document, XMLDocument::Reader::General);
        const std::string plain = Read(document, XMLDocument::Reader::Plain);
        EXPECT_EQ(!IsNotPlain(plain), isPlain) << plain;
        if (isPlain)
            EXPECT_EQ(plain, general);
        EXPECT_EQ(Read(document, XMLDocument::Reader::Any), general);
    };
    for (const auto& c : cases)
        check(c.document, c.plain);
    // An element past the bound of attributes is left to the bounds' refusal, which a file's
    // document meets before the general reader.
    for (const int count : {Automation::kMaxXMLAttributes, Automation::kMaxXMLAttributes + 1}) {
        QByteArray row = "<VEXAL><tblPilot";
        for (int i = 0; i < count; ++i)
            row += " a" + QByteArray::number(i) + "=\"1\"";
        check(row + "/></VEXAL>", count <= Automation::kMaxXMLAttributes);
    }
}
