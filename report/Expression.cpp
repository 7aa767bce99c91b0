/*
 * Cuts a text object's text into literal and bracketed parts, sorts the inside of a bracket into a
 * kind with its operands, and gives a value its printed form. ParseExpression takes the Text of a
 * part that SplitExpressions marked as an expression. Neither looks anything up or rejects bad
 * input: what fits no known form becomes an ekName.
 */
#include "report/Expression.h"

std::vector<TfrxTextPart> SplitExpressions(const String& text)
{
    std::vector<TfrxTextPart> parts;
    String literal;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        qsizetype j = i + 1;
        bool quoted = false;
        while (j < n && (quoted || text[j] != u']')) {
            if (text[j] == u'"')
                quoted = !quoted;
            ++j;
        }
        // An unclosed bracket takes the whole rest with it, so "a [b" stays one literal part.
        if (j >= n) {
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty()) {
            parts.push_back({false, literal});
            literal.clear();
        }
        parts.push_back({true, text.mid(i + 1, j - i - 1).trimmed()});
        i = j + 1;
    }
    if (!literal.isEmpty())
        parts.push_back({false, literal});
    return parts;
}

TfrxExpression ParseExpression(const String& text)
{
    const String s = text.trimmed();
    if (s.compare(u"PAGE#", Qt::CaseInsensitive) == 0)
        return {TfrxExprKind::ekPage, {}, {}};
    if (s.compare(u"DATE", Qt::CaseInsensitive) == 0)
        return {TfrxExprKind::ekDate, {}, {}};
    if (s.compare(u"TIME", Qt::CaseInsensitive) == 0)
        return {TfrxExprKind::ekTime, {}, {}};
    if (s.startsWith(u"COUNT", Qt::CaseInsensitive)) {
        const String rest = s.mid(5).trimmed();
        // Without both parentheses, as in COUNTRY, the text falls through to the later forms.
        if (rest.startsWith(u'(') && rest.endsWith(u')'))
            return {TfrxExprKind::ekCount, rest.mid(1, rest.size() - 2).trimmed(), {}};
    }
    const qsizetype quote = s.indexOf(u'"');
    // The size test keeps a lone quote from serving as both opening and closing one.
    // Ventas."Total" gives Name Ventas and Field Total.
    if (quote > 0 && s.endsWith(u'"') && s.size() - quote >= 2) {
        String head = s.left(quote).trimmed();
        if (head.endsWith(u'.')) {
            head.chop(1);
            return {TfrxExprKind::ekField, head.trimmed(), s.mid(quote + 1, s.size() - quote - 2)};
        }
    }
    return {TfrxExprKind::ekName, s, {}};
}

String ReportValueText(const Variant& value)
{
    if (value.VType() == varBytes || value.IsArray())
        return {};
    return VarToStr(value);
}
