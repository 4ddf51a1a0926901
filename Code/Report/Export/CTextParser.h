// The template engine of the export. It copies a template's literal text to the target, fills its
// value marks, and collects the text of loop and condition blocks until their closing tag, when
// it hands the block to the content, which runs loops over its records and calls back here to
// test conditions and to write text with its marks filled.
//
//   <!VXLOOP:name> ... <!/VXLOOP>    the enclosed text once per record of the loop
//   <!VXIF:condition> ... <!/VXIF>   the enclosed text when the condition holds
//   <!VXNOBREAK>                     nothing, and drops a CR LF right after it
//   <%=Name%>, <%=Format(Name,"pattern")%>   a variable's or field's value
//
// Tags and names compare with letter case. At most eleven blocks are open at once. A tag of any
// other name (an HTML comment or DOCTYPE included) writes "Unknown Token".
#pragma once

#include "CDictionary.h"

#include <QString>
#include <QTextStream>

#include <array>
#include <memory>

namespace VXExport {

class CCondition;
class CConditionCollection;
class IVXReportContent;

// A condition and a text as the engine has read them: the operator, name and value of the
// condition, the literal pieces and marks of the text, and for each name that is a report variable
// the variable itself (variables do not change during an export, and are looked up first).
struct CCompiledItem {
    struct Condition {
        enum Kind { Always, Never, Equal, Differs } kind = Always;
        QString name;
        QString value;
        const Automation::Variant* variable = nullptr;
    };
    struct Mark {
        enum Kind { Value, SyntaxError, BadFormat } kind = Value;
        QString name;
        QString format;
        const Automation::Variant* variable = nullptr;
    };
    struct Piece {
        QString literal;
        bool hasMark = false;
        Mark mark;
    };
    const void* parser = nullptr;
    quint64 parse = 0;
    Condition condition;
    QList<Piece> pieces;
};

class CTextParser {
public:
    // Writes the whole report of the template text into the target.
    void Parse(const QString& templateText, QTextStream& target, IVXReportContent& content);
    // Writes the text with its value marks replaced, names looked up among the variables and then
    // in the fields when given.
    void SubstituteVariables(const QString& text, const CDictionary* fields);
    // "" and "1" hold; "name!=value" and "name=value" compare the named value's text with the value
    // (quotation marks removed, blanks trimmed); a name that is not found fails both.
    bool CheckCondition(const QString& condition, const CDictionary* fields) const;

    // The same for a block's item or main condition, read once and kept with it.
    bool CheckItem(const CCondition& item, const CDictionary* fields);
    bool CheckBlock(const CConditionCollection& block, const CDictionary* fields);
    void WriteItem(const CCondition& item, const CDictionary* fields);

private:
    struct Token {
        bool found = false;
        QString name;
        QString parameter;
        QString text;
    };
    Token ReadToken();
    CCompiledItem::Condition CompileCondition(const QString& condition) const;
    QList<CCompiledItem::Piece> CompileText(const QString& text) const;
    CCompiledItem::Mark CompileMark(const QString& expression) const;
    bool Check(const CCompiledItem::Condition& condition, const CDictionary* fields) const;
    void Write(const QList<CCompiledItem::Piece>& pieces, const CDictionary* fields);
    std::shared_ptr<const CCompiledItem> Compiled(const std::shared_ptr<const CCompiledItem>& kept,
                                                  const QString& condition, const QString* text) const;

    static constexpr int kMaxLevel = 10;

    QTextStream* m_target = nullptr;
    IVXReportContent* m_content = nullptr;
    QString m_text;
    int m_position = 0; // 0-based read position
    CDictionary m_variables;
    std::array<std::shared_ptr<CConditionCollection>, kMaxLevel + 1> m_stack;
    int m_level = -1;
    quint64 m_parse = 0;
};

} // namespace VXExport
