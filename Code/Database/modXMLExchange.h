// What the XML exchange documents share: the tables of the whole-database document with their
// attributes in the order the format fixes, a document read whole into memory before anything
// is written from it, a writer that builds a document in memory and replaces the target file
// only once the document is complete, and the one attribute rule the writers share.
#pragma once

#include <Automation/UserInterface.h>
#include <Automation/Variant.h>
#include <Dao/Field.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamWriter>

#include <vector>

namespace VXDatabase::modXMLExchange {

// One table of the whole-database document: its attributes in the order they are written, the
// first being the key, and those that are left out when their column is Null.
struct ExchangeTable {
    QString name;
    QStringList attributes;
    QStringList omittedWhenNull;

    const QString& KeyName() const { return attributes.front(); }
};

// The eighteen tables in the order of their containers in the document.
const std::vector<ExchangeTable>& DatabaseTables();
// One of them by its exact name; nullptr for any other name.
const ExchangeTable* DatabaseTable(const QString& name);

struct XMLAttribute {
    QString name;      // as written, prefix included
    QStringView value; // into the document's own text, valid as long as the document
};

struct XMLNode {
    enum Kind { Element, Comment, Text, ProcessingInstruction };
    Kind kind = Element;
    // An element's name as written; "#comment" and "#text" for those nodes, a processing
    // instruction's target.
    QString name;
    std::vector<XMLAttribute> attributes;
    std::vector<int> children;
    qint64 line = 0; // where an element starts in the file, for messages
};

// A document held whole in memory. Whitespace between elements is no node, as it carries no
// meaning in the exchange documents.
class XMLDocument {
public:
    // Reads the whole file. A file that cannot be read, is not well-formed or is cut short
    // raises number with source and a description naming the file and the place of the fault,
    // so that nothing is ever imported from half a document.
    static XMLDocument Load(const QString& path, int32_t number, const QString& source);
    // The document of the bytes, read as Load reads a file's (without its bounds); or by one
    // reader alone: the general one, as Load reads a document not of the form the program
    // writes, or the plain one, which raises for such a document. A fault raises number with
    // source and what, the words naming the document, before its description.
    enum class Reader { Any, General, Plain };
    static XMLDocument Read(const QByteArray& bytes, int32_t number, const QString& source, const QString& what,
                            Reader reader = Reader::Any);

    const XMLNode& Root() const { return m_nodes.front(); }
    const XMLNode& Node(int index) const { return m_nodes[size_t(index)]; }
    // Every element of that name at any depth, in document order.
    const std::vector<int>& ElementsByTagName(const QString& name) const;
    size_t NodeCount() const { return m_nodes.size(); }

private:
    QStringView Keep(QStringView text);
    bool ReadPlain(const QByteArray& bytes);
    void ReadGeneral(const QByteArray& bytes, int32_t number, const QString& source, const QString& what);
    void Add(XMLNode&& node, const std::vector<int>& open);

    std::vector<XMLNode> m_nodes; // in document order, the root first
    QHash<QString, std::vector<int>> m_byName;
    // The attribute values, in blocks that never grow beyond their first size so that the
    // views into them stay valid: a large document costs a few allocations, not one a value.
    std::vector<QString> m_blocks;
    // The whole text of a document read by the plain reader: most values are views into it.
    QString m_text;
};

// Builds a document in memory: UTF-8, no XML declaration, each element on a line of its own.
class XMLWriter {
public:
    XMLWriter();
    QXmlStreamWriter& Stream() { return m_stream; }
    void StartElement(const QString& name) { m_stream.writeStartElement(name); }
    void EndElement() { m_stream.writeEndElement(); }
    void Attribute(const QString& name, const QString& value) { m_stream.writeAttribute(name, value); }
    // Writes the document to path, replacing a file of that name only when the whole document
    // was written; a failure raises errPathFileAccess with source and leaves the file as it was,
    // and so does a value with a character XML cannot carry (errInvalidProcedureCall).
    void Save(const QString& path, const QString& source);

private:
    QByteArray m_buffer;
    QXmlStreamWriter m_stream;
};

// Sets the attribute to the XML text of the field's value, and leaves it out when the value is
// Null.
void SetAttributeFromField(XMLWriter& writer, const QString& name, const Dao::Field& field);
// The same for a value at hand.
void SetAttributeFromValue(XMLWriter& writer, const QString& name, const Automation::Variant& value);
// The decimal digits of a key or count; the empty text for Null.
QString PlainText(const Automation::Variant& value);

// Progress is optional for the library's own callers; the program always hands its window.
inline void SetInfo(Automation::IProgress* progress, double percent)
{
    if (progress)
        progress->SetInfo(percent);
}

} // namespace VXDatabase::modXMLExchange
