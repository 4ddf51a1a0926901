// The template engine (see CTextParser.h).
#include "CTextParser.h"

#include "CCondition.h"
#include "IVXReportContent.h"
#include "modExportText.h"

#include <Automation/Error.h>

namespace VXExport {

namespace {

const QString kSource = QStringLiteral("VXExport.CTextParser.Parse");

[[noreturn]] void SubscriptError()
{
    Automation::Raise(Automation::errSubscriptOutOfRange, kSource,
                      Automation::ErrorDescription(Automation::errSubscriptOutOfRange)
                          + QStringLiteral(": more than eleven open blocks, or a closing tag without an open block"));
}

// The segment without a CR LF at its start, when a no-break tag stands right before it.
QStringView AfterNoBreak(QStringView segment, bool noBreak)
{
    if (noBreak && segment.startsWith(u"\r\n"))
        return segment.mid(2);
    return segment;
}

} // namespace

CTextParser::Token CTextParser::ReadToken()
{
    Token token;
    bool noBreak = false;
    for (;;) {
        const int start = m_position;
        const int open = m_text.indexOf(u"<!", start);
        const int close = open < 0 ? -1 : m_text.indexOf(u'>', open + 2);
        if (close < 0) {
            token.text += AfterNoBreak(QStringView(m_text).mid(start), noBreak);
            m_position = static_cast<int>(m_text.size());
            return token;
        }
        token.text += AfterNoBreak(QStringView(m_text).mid(start, open - start), noBreak);
        const QStringView tag = QStringView(m_text).mid(open + 2, close - open - 2);
        const qsizetype colon = tag.indexOf(u':');
        token.name = (colon < 0 ? tag : tag.left(colon)).toString();
        token.parameter = colon < 0 ? QString() : tag.mid(colon + 1).toString();
        m_position = close + 1;
        if (token.name != QLatin1String("VXNOBREAK")) {
            token.found = true;
            return token;
        }
        noBreak = true;
    }
}

void CTextParser::Parse(const QString& templateText, QTextStream& target, IVXReportContent& content)
{
    m_target = &target;
    m_content = &content;
    m_text = templateText;
    m_position = 0;
    m_variables = content.VariablesDictionary();
    m_level = -1;
    ++m_parse;

    // Text before a tag goes out at once outside blocks and into the open block inside one.
    const auto takeText = [this](const QString& text) {
        if (m_level < 0) {
            if (!text.isEmpty())
                SubstituteVariables(text, nullptr);
        } else {
            m_stack[m_level]->Add(QStringLiteral("1"), text, nullptr);
        }
    };

    for (;;) {
        Token token = ReadToken();
        if (!token.found) {
            // The text after the last tag of a block that is never closed is not written either.
            if (m_level < 0 && !token.text.isEmpty())
                SubstituteVariables(token.text, nullptr);
            break;
        }
        const bool loop = token.name == QLatin1String("VXLOOP");
        if (loop || token.name == QLatin1String("VXIF")) {
            takeText(token.text);
            if (m_level >= kMaxLevel)
                SubscriptError();
            auto block = std::make_shared<CConditionCollection>();
            if (loop) {
                block->setName(token.parameter);
                block->setMainCondition(QStringLiteral("1"));
            } else {
                block->setMainCondition(token.parameter);
            }
            m_stack[++m_level] = std::move(block);
        } else if (token.name == QLatin1String("/VXLOOP") || token.name == QLatin1String("/VXIF")) {
            if (m_level < 0)
                SubscriptError();
            std::shared_ptr<CConditionCollection> block = m_stack[m_level];
            block->Add(QStringLiteral("1"), token.text, nullptr);
            // The closing tag's own kind decides, whatever kind of block it closes.
            if (token.name == QLatin1String("/VXLOOP"))
                m_content->EvaluateLoop(*block, *this);
            else if (m_level >= 1)
                m_stack[m_level - 1]->Add(block->MainCondition(), QString(), block);
            else
                m_content->EvaluateConditionCollection(*block, *this, nullptr);
            m_stack[m_level].reset();
            --m_level;
        } else {
            takeText(token.text);
            *m_target << QStringLiteral("Unknown Token");
        }
    }
    for (auto& slot : m_stack)
        slot.reset();
    m_level = -1;
    m_variables = CDictionary();
}

CCompiledItem::Mark CTextParser::CompileMark(const QString& expression) const
{
    CCompiledItem::Mark mark;
    mark.name = expression;
    if (expression.startsWith(QLatin1String("Format"))) {
        const qsizetype open = expression.indexOf(u'(');
        const qsizetype close = expression.indexOf(u')');
        if (open < 0 || close < 0) {
            mark.kind = CCompiledItem::Mark::SyntaxError;
            return mark;
        }
        const qsizetype comma = expression.indexOf(u',');
        const QString formatPart =
            comma > open && comma < close ? expression.mid(comma + 1, close - comma - 1).trimmed() : QString();
        if (formatPart.size() < 2) {
            // Fails the export when the mark is written, as a mark further on would.
            mark.kind = CCompiledItem::Mark::BadFormat;
            return mark;
        }
        mark.format = formatPart.mid(1, formatPart.size() - 2);
        mark.name = expression.mid(open + 1, comma - open - 1).trimmed();
    }
    mark.variable = m_variables.Find(mark.name);
    return mark;
}

QList<CCompiledItem::Piece> CTextParser::CompileText(const QString& text) const
{
    QList<CCompiledItem::Piece> pieces;
    qsizetype position = 0;
    const qsizetype length = text.size();
    while (position < length) {
        const qsizetype mark = text.indexOf(u"<%=", position);
        const qsizetype end = mark < 0 ? -1 : text.indexOf(u"%>", mark);
        CCompiledItem::Piece piece;
        if (end < 0) {
            piece.literal = text.mid(position);
            pieces.append(std::move(piece));
            break;
        }
        piece.literal = text.mid(position, mark - position);
        piece.hasMark = true;
        piece.mark = CompileMark(text.mid(mark + 3, end - mark - 3));
        pieces.append(std::move(piece));
        position = end + 2;
    }
    return pieces;
}

void CTextParser::Write(const QList<CCompiledItem::Piece>& pieces, const CDictionary* fields)
{
    for (const CCompiledItem::Piece& piece : pieces) {
        *m_target << piece.literal;
        if (!piece.hasMark)
            continue;
        const CCompiledItem::Mark& mark = piece.mark;
        switch (mark.kind) {
        case CCompiledItem::Mark::SyntaxError: *m_target << QStringLiteral("Syntax error in format statement"); continue;
        case CCompiledItem::Mark::BadFormat:
            Automation::Raise(Automation::errInvalidProcedureCall, QStringLiteral("VXExport.CTextParser.SubstituteVariables"),
                              QStringLiteral("Format statement without a quoted format text: ") + mark.name);
        case CCompiledItem::Mark::Value: break;
        }
        const Automation::Variant* value = mark.variable ? mark.variable : (fields ? fields->Find(mark.name) : nullptr);
        if (value)
            *m_target << modExportText::FormatText(mark.format, *value);
        else
            *m_target << QStringLiteral("Variable not found: ") << mark.name;
    }
}

void CTextParser::SubstituteVariables(const QString& text, const CDictionary* fields)
{
    Write(CompileText(text), fields);
}

CCompiledItem::Condition CTextParser::CompileCondition(const QString& condition) const
{
    CCompiledItem::Condition compiled;
    if (condition.isEmpty() || condition == QLatin1String("1"))
        return compiled;
    compiled.kind = CCompiledItem::Condition::Differs;
    qsizetype split = condition.indexOf(QLatin1String("!="));
    qsizetype width = 2;
    if (split < 0) {
        compiled.kind = CCompiledItem::Condition::Equal;
        split = condition.indexOf(u'=');
        width = 1;
        if (split < 0) {
            compiled.kind = CCompiledItem::Condition::Never;
            return compiled;
        }
    }
    compiled.name = condition.left(split);
    QString rest = condition.mid(split + width);
    // Only the piece up to the next operator counts; further pieces are ignored.
    const qsizetype next = rest.indexOf(width == 2 ? QStringLiteral("!=") : QStringLiteral("="));
    if (next >= 0)
        rest.truncate(next);
    rest.remove(u'"');
    compiled.value = rest.trimmed();
    compiled.variable = m_variables.Find(compiled.name);
    return compiled;
}

bool CTextParser::Check(const CCompiledItem::Condition& condition, const CDictionary* fields) const
{
    switch (condition.kind) {
    case CCompiledItem::Condition::Always: return true;
    case CCompiledItem::Condition::Never: return false;
    default: break;
    }
    const Automation::Variant* found =
        condition.variable ? condition.variable : (fields ? fields->Find(condition.name) : nullptr);
    if (!found)
        return false;
    const bool equal = modExportText::NullToText(*found) == condition.value;
    return condition.kind == CCompiledItem::Condition::Equal ? equal : !equal;
}

bool CTextParser::CheckCondition(const QString& condition, const CDictionary* fields) const
{
    return Check(CompileCondition(condition), fields);
}

std::shared_ptr<const CCompiledItem> CTextParser::Compiled(const std::shared_ptr<const CCompiledItem>& kept,
                                                           const QString& condition, const QString* text) const
{
    // A reading belongs to the parse whose variables it points into.
    if (kept && kept->parser == this && kept->parse == m_parse)
        return kept;
    auto compiled = std::make_shared<CCompiledItem>();
    compiled->parser = this;
    compiled->parse = m_parse;
    compiled->condition = CompileCondition(condition);
    if (text)
        compiled->pieces = CompileText(*text);
    return compiled;
}

bool CTextParser::CheckItem(const CCondition& item, const CDictionary* fields)
{
    std::shared_ptr<const CCompiledItem> compiled = Compiled(item.Compiled(), item.Condition(), &item.Content());
    item.setCompiled(compiled);
    return Check(compiled->condition, fields);
}

bool CTextParser::CheckBlock(const CConditionCollection& block, const CDictionary* fields)
{
    std::shared_ptr<const CCompiledItem> compiled = Compiled(block.Compiled(), block.MainCondition(), nullptr);
    block.setCompiled(compiled);
    return Check(compiled->condition, fields);
}

void CTextParser::WriteItem(const CCondition& item, const CDictionary* fields)
{
    std::shared_ptr<const CCompiledItem> compiled = Compiled(item.Compiled(), item.Condition(), &item.Content());
    item.setCompiled(compiled);
    Write(compiled->pieces, fields);
}

} // namespace VXExport
