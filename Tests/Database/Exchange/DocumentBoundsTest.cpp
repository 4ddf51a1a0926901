// A document past the reader's bounds (an element of too many attributes, entities that would
// put in too many characters) is refused by every XML import before anything is read, naming
// the bound, and leaves the file as it was.
#include "ExchangeFixture.h"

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
        std::function<void(CDatabase&)> run;
    } imports[] = {
        {"database import", "VEXAL", "<tblPilot pilPk=\"5\"", [&](CDatabase& d) { d.ImportDBFromXML(document, nullptr); }},
        {"pilot import", "VEXAL", "<tblPilot pilPk=\"5\"", [&](CDatabase& d) { d.ImportPilotsFromXML(document, nullptr); }},
        {"turnpoint import", "VEXAL", "<tblTurnpoint trnPk=\"5\"",
         [&](CDatabase& d) { d.ImportTurnpointsFromXML(document, nullptr); }},
        {"task-result import", "VEXALTaskResult", "<Task ID=\"101\"><Pilots><Pilot ID=\"82\"",
         [&](CDatabase& d) { d.ImportTaskResultFromXML(document, nullptr); }},
    };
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
        struct Case {
            const char* what;
            QByteArray bytes;
            QString named;
        } cases[] = {
            {"too many attributes", Wrapped(import.root, {}, wide + close),
             QStringLiteral("has more than %1 attributes").arg(kMaxXMLAttributes)},
            {"too many characters from entities", Wrapped(import.root, declared, used),
             QStringLiteral("would put in more than %1 million characters").arg(kMaxXMLEntityCharacters / 1'000'000)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(import.what) + ", " + c.what);
            WriteFile(document, c.bytes);
            ExpectRefusedUnchanged(*db, db->Path(), [&] { import.run(*db); }, enumErrorImportXML, c.named);
        }
    }
}

} // namespace
