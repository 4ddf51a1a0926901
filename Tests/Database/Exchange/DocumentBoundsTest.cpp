// A document past the reader's bounds (an element of too many attributes, entities that would
// put in too many characters, too many entity declarations) is refused by every XML import
// before anything is read, naming the bound, and leaves the file as it was; a refused value of
// millions of characters is quoted by its beginning only.
#include "ExchangeFixture.h"

#include <Automation/Error.h>
#include <Automation/QuotedValue.h>
#include <Automation/XMLBounds.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

class DocumentBounds : public ExchangeFixture {};

// The rows of a document of the given root, inside it.
QByteArray Wrapped(const char* root, const QByteArray& prolog, const QByteArray& rows)
{
    return prolog + '<' + root + '>' + rows + "</" + root + '>';
}

TEST_F(DocumentBounds, EveryXMLImportRefusesADocumentPastABoundAndChangesNothing)
{
    auto db = NewFile("c.mdb");
    Fill(*db); // pilots 81 and 82 with results in task 101
    const QString document = FilePath("hostile.xml");
    struct Import {
        const char* what;
        const char* root;
        const char* row; // a row element, its name and first attribute
        const char* text; // an attribute of the row that is text
        std::function<void(CDatabase&)> run;
    } imports[] = {
        {"database import", "VEXAL", "<tblPilot pilPk=\"5\"", "pilLastName",
         [&](CDatabase& d) { d.ImportDBFromXML(document, nullptr); }},
        {"pilot import", "VEXAL", "<tblPilot pilPk=\"5\"", "pilLastName",
         [&](CDatabase& d) { d.ImportPilotsFromXML(document, nullptr); }},
        {"turnpoint import", "VEXAL", "<tblTurnpoint trnPk=\"5\"", "trnName",
         [&](CDatabase& d) { d.ImportTurnpointsFromXML(document, nullptr); }},
        {"task-result import", "VEXALTaskResult", "<Task ID=\"101\"><Pilots><Pilot ID=\"82\"", "Status",
         [&](CDatabase& d) { d.ImportTaskResultFromXML(document, nullptr); }},
    };
    // Within the bounds, and so long that a message quoting it whole keeps the window that shows
    // it busy for minutes.
    const QByteArray longValue = QByteArray("0123456789").repeated(960'000);
    for (const Import& import : imports) {
        const bool task = QByteArray(import.root) == "VEXALTaskResult";
        const QByteArray close = task ? "/></Pilots></Task>" : "/>";
        QByteArray wide = import.row;
        for (int i = 0; i <= kMaxXMLAttributes; ++i)
            wide += " a" + QByteArray::number(i) + "=\"1\"";
        // An entity of 4,000 characters, used once more than the bound allows.
        const qint64 uses = kMaxXMLEntityCharacters / 4000 + 1;
        const QByteArray declared = "<!DOCTYPE " + QByteArray(import.root) + " [<!ENTITY e \"" + QByteArray(4000, 'x')
            + "\">]>\n";
        const QByteArray used = QByteArray(import.row) + " Comment=\"" + QByteArray("&e;").repeated(uses) + '"' + close;
        // e0 names e1, which names e2, and so on, 100,000 declarations of a few bytes each.
        QByteArray chain = "<!DOCTYPE " + QByteArray(import.root) + " [";
        for (int i = 0; i < 100'000; ++i)
            chain += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i + 1) + ";\">";
        chain += "<!ENTITY e100000 \"x\">]>\n";
        const QByteArray chained = QByteArray(import.row) + ' ' + import.text + "=\"&e0;\"" + close;
        struct Case {
            const char* what;
            QByteArray bytes;
            QString named;
        } cases[] = {
            {"too many attributes", Wrapped(import.root, {}, wide + close),
             QStringLiteral("has more than %1 attributes").arg(kMaxXMLAttributes)},
            {"too many characters from entities", Wrapped(import.root, declared, used),
             QStringLiteral("would put in more than %1 million characters").arg(kMaxXMLEntityCharacters / 1'000'000)},
            {"a chain of 100,000 entities", Wrapped(import.root, chain, chained),
             QStringLiteral("declares more than %1 entities").arg(kMaxXMLEntityDeclarations)},
            {"a value of 9.6 million characters",
             Wrapped(import.root, {}, QByteArray(import.row) + ' ' + import.text + "=\"" + longValue + '"' + close),
             '\'' + QString::fromLatin1(longValue.first(kQuotedCharacters)) + "...'"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(import.what) + ", " + c.what);
            WriteFile(document, c.bytes);
            ExpectRefusedUnchanged(
                *db, db->Path(),
                [&] {
                    try {
                        import.run(*db);
                    } catch (const Automation::Error& e) {
                        EXPECT_LT(e.Description().size(), 1000) << "the message quotes no more than a beginning";
                        throw;
                    }
                },
                enumErrorImportXML, c.named);
        }
    }
}

// Within the bound a chain of declarations, each naming the next, is read to its end: the
// pilot takes the text the last one holds.
TEST_F(DocumentBounds, AChainOfEntitiesAsLongAsAllowedIsReadToItsEnd)
{
    auto db = NewFile("c.mdb");
    const int last = kMaxXMLEntityDeclarations - 1;
    QByteArray bytes = "<!DOCTYPE VEXAL [";
    for (int i = 0; i < last; ++i)
        bytes += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i + 1) + ";\">\n";
    bytes += "<!ENTITY e" + QByteArray::number(last) + " \"Kofler\">]>\n"
             "<VEXAL><tblPilot><tblPilot pilPk=\"5\" pilFirstName=\"Eva\" pilLastName=\"&e0;\"/></tblPilot></VEXAL>";
    const QString document = FilePath("chain.xml");
    WriteFile(document, bytes);
    db->ImportPilotsFromXML(document, nullptr);
    EXPECT_EQ(CStr(Value(*db, "SELECT pilLastName FROM tblPilot WHERE pilFirstName = 'Eva'")), "Kofler");
}

} // namespace
