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

class CConditionCollection;
class IVXReportContent;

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

private:
    struct Token {
        bool found = false;
        QString name;
        QString parameter;
        QString text;
    };
    Token ReadToken();
    const Automation::Variant* Lookup(const QString& name, const CDictionary* fields) const;
    void WriteValueMark(const QString& expression, const CDictionary* fields);

    static constexpr int kMaxLevel = 10;

    QTextStream* m_target = nullptr;
    IVXReportContent* m_content = nullptr;
    QString m_text;
    int m_position = 0; // 0-based read position
    CDictionary m_variables;
    std::array<std::shared_ptr<CConditionCollection>, kMaxLevel + 1> m_stack;
    int m_level = -1;
};

} // namespace VXExport
