// The bounds every XML document the program reads is held to before it is parsed. A parser
// checks an element's attributes against each other (the time grows with the square of their
// number) and expands every use of an entity the document declares in full, so a small hostile
// file could otherwise keep the program busy for minutes or fill its memory. No document the
// program or its peers write comes near any of the bounds.
#pragma once

#include <QByteArray>
#include <QString>

namespace Automation {

// At most this many attributes on one element (the widest row of the exchange documents has
// fewer than fifty).
inline constexpr int kMaxXMLAttributes = 1000;
// At most this many characters, all uses together, put in by the entities a document declares
// itself (the program's own documents declare none).
inline constexpr qint64 kMaxXMLEntityCharacters = 10'000'000;
// At most this many entity declarations (the program's documents declare none): a chain of
// declarations, each naming the next, is expanded one level inside the other.
inline constexpr int kMaxXMLEntityDeclarations = 1000;

static_assert(kMaxXMLEntityCharacters % 1'000'000 == 0, "the messages name the bound in millions");

// Empty when the document keeps within the bounds; otherwise the sentence, without the file's
// name, that says which bound it passes and where, such as "the element <tblPilot> on line 3
// has more than 1000 attributes". Runs in time linear in the document's size.
QString XMLBeyondBounds(const QByteArray& document);

} // namespace Automation
